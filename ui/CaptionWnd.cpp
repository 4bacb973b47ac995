/*
 * Plays one caption from opening to what follows it. Creat stores the kind and opens the window,
 * InitWnd resets the state and loads that kind's texts, StartDesc starts the music and the typing,
 * Update types and then holds, and EndDesc closes the window and goes on by kind. The play flag
 * gates Update, so nothing is typed before StartDesc or after EndDesc. The skip button calls the
 * same EndDesc as the natural end.
 */
#include "ui/CaptionWnd.h"

#include "campaign/OutpostManager.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Utf8.h"
#include "framework/ArchivesData_SO.h"
#include "framework/AudioPlayInfo.h"
#include "framework/GameRoot.h"
#include "map/AudioManaqer.h"
#include "ui/WndManager.h"
#include "ui/WndRootTool.h"
#include "units/DialogueLine.h"

namespace {
const bool kRegistered = engine::TypeRegistry::Component<CaptionWnd>("CaptionWnd")
                             .Field("anim", &CaptionWnd::anim)
                             .Field("desc", &CaptionWnd::desc)
                             .Field("desc2", &CaptionWnd::desc2)
                             .Field("skip", &CaptionWnd::skip)
                             .Field("lay", &CaptionWnd::lay)
                             .Field("Jump", &CaptionWnd::Jump)
                             .Done();

// text is typed out character by character; text2 appears at once after it. An empty text2 also
// means the music plays on and no extra sound is heard.
struct Caption {
    const char* bgm;
    const char* text;
    const char* text2;
};

// By CaptionEnum; the runs of spaces are pauses in the typing.
const Caption kCaptions[] = {
    {"BGM1",
     "深夜，你从床上惊醒    \n睁开眼睛，四周一片漆黑。    \n你坐起身，在扭曲的阴影中，仿佛有东西"
     "在窥视，在监视。    \n你想要呼喊，却发现声音被压抑在喉咙里。    \n恐惧如潮水般涌来    \n\n你只"
     "知道，这绝不是你所认识的Kelmora......    ",
     ""},
    {"Ashwake", "我是什么时候走到如今这个地步的?           \n\n如果能早些行动......    ", ""},
    {"Gravenstep",
     "深夜，你再次从床上惊醒    \n窗外的月光透过窗帘洒在房间里，温柔而宁静。    \n夜晚依旧深邃，但"
     "你知道，她不会再回来了。    \n\n至少，暂时如此......     \n        \n",
     "我永远不会放过你的"},
    {"Lullmark",
     "深夜，你再次从床上惊醒    \n窗外的月光透过窗帘洒在房间里，温柔而宁静。    \n四周静谧，只有窗"
     "外微弱的风声。    \n\n你笑了，因为你知道，她再也不会回来了。    ",
     ""},
    {"BGM8",
     "深夜，你再次从床上惊醒    \n月光透过窗帘，映出你微微颤抖的身影。    \n回忆起曾经的选择，内心"
     "的挣扎如潮水般涌来。    \n\n夜晚依旧深邃，你知道,     ",
     "她还会再回来的"},
};

engine::Animator* AnimatorOf(const engine::NodeRef& ref) {
    engine::Node* n = ref.get();
    return n ? n->GetComponent<engine::Animator>() : nullptr;
}
}  // namespace

void CaptionWnd::FirstInitWnd() {
    EndingCaption::Serve(this);
    // Skipping takes the full closing path, so a skipped start caption still loads the night.
    WndRootTool::SetCilck(skip.get(), [this] { EndDesc(); });
    if (engine::Animator* a = AnimatorOf(anim))
        a->AddEventListener("StartDesc", [this] { StartDesc(); });
}

void CaptionWnd::OnDestroy() {
    // Withdrawn before the base is torn down, so the seam does not keep a pointer to a destroyed
    // window.
    EndingCaption::Withdraw(this);
    WindowRoot<CaptionWnd>::OnDestroy();
}

void CaptionWnd::Creat(CaptionEnum kind) {
    GameRoot::SetGameState(GameRoot::WindowState::Transition);
    // Set before the window opens, because InitWnd picks the caption by it.
    type = kind;
    SetWndState(true);
}

void CaptionWnd::InitWnd() {
    descText.clear();
    desc2Text.clear();
    WndRootTool::SetText(desc.get(), descText);
    WndRootTool::SetText(desc2.get(), desc2Text);
    // Typing waits for the animation's StartDesc event; without an animator the call at the end of
    // this method takes its place.
    play = false;
    textCount = 0;
    time1 = time2 = 0;
    // The enum value is the index, so the table needs one row for each CaptionEnum value, in the
    // same order.
    const Caption& c = kCaptions[static_cast<int>(type)];
    bgm = c.bgm;
    text = c.text;
    text2 = c.text2;
    if (engine::Animator* a = AnimatorOf(anim))
        a->Play("Idle", 0, 0);
    else
        StartDesc();
}

void CaptionWnd::StartDesc() {
    play = true;
    AudioManaqer::PlayMusic(bgm, 0.5f, 1);
}

void CaptionWnd::Update() {
    if (!play) return;
    const float dt = engine::Time::deltaTime();
    // Counted in code points, not bytes: a Chinese character takes three bytes in UTF-8, and
    // cutting between them would break the text.
    const std::u32string all = engine::ui::Utf8::Decode(text);
    if (textCount < static_cast<int>(all.size())) {
        time1 += dt;
        if (time1 > kCharTime) {
            // Keeps the remainder so the pace does not drift. At most one character is typed a
            // frame, and time left from a long frame is worked off in the next ones.
            time1 -= kCharTime;
            ++textCount;
            descText = engine::ui::Utf8::Encode(std::u32string_view(all).substr(0, textCount));
            WndRootTool::SetText(desc.get(), descText);
            engine::Node* layNode = lay.get();
            auto* group = layNode ? layNode->GetComponent<engine::ui::LayoutGroup>() : nullptr;
            // The layout is rebuilt only when the character just typed starts a new line.
            if (group && all[textCount - 1] == U'\n') group->Rebuild();
        }
        return;
    }
    // Zero marks the first frame after the typing; storing dt moves past it, so the second text
    // and its sound come once.
    if (time2 == 0) {
        time2 = dt;
        desc2Text = text2;
        WndRootTool::SetText(desc2.get(), desc2Text);
        if (!text2.empty()) {
            AudioManaqer::StopMusic(1);
            AudioPlayInfo info;
            info.path = "Nightcairn";
            AudioManaqer::PlaySound(info);
        }
        return;
    }
    time2 += dt;
    // The hold is measured from the end of the typing, whether or not there is a second text.
    if (time2 > kHoldTime) EndDesc();
}

void CaptionWnd::EndDesc() {
    // Stops Update first, so the hold cannot end the caption a second time.
    play = false;
    CloseWnd();
    // Every caption but the start one ends on the title, which must answer its keys again.
    if (type != CaptionEnum::Start) GameRoot::SetGameState(GameRoot::WindowState::Select);
    switch (type) {
        case CaptionEnum::Reminisc:
            DialogueLine::Show("追忆模式已解锁，您可以在此模式重新进行某一夜的游玩", 8);
            break;
        case CaptionEnum::NE:
        case CaptionEnum::HE:
        case CaptionEnum::DE: AudioManaqer::PlayMusic("Dimhollow", 0.4f, 1); break;
        case CaptionEnum::Start: {
            ArchivesData_SO* arch = ArchivesData_SO::playArchive();
            if (!arch) return;
            // A campaign played before starts at night 1; the first one with the teaching night.
            const int day = arch->hasArchive ? 1 : 0;
            // Must agree with day above: night 1 for a campaign played before, otherwise night 0
            // of the Basic type.
            auto night = arch->hasArchive ? OutpostManager::GetOutpost(1)
                                          : OutpostManager::GetOutpost(OutpostType::Basic, 0);
            if (!night) {
                // Missing night data: back on the title with the save as it was.
                engine::Log::Error("没有第" + std::to_string(day) + "夜的数据");
                GameRoot::SetGameState(GameRoot::WindowState::Select);
                return;
            }
            // The archive is changed only from here on, once the night's data is known to exist.
            arch->outpost = day;
            WndManager::LoadScene(night, false);
            ArchivesData_SO::NewArch();
            break;
        }
    }
}
