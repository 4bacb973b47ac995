/*
 * Keeps the senders of the tablet's message view in one list, messageDic, and shows it page by
 * page. Posts arrive through the static AddMessage, and Add merges them by sender name and turns
 * the view to that sender. A sender's place follows from its index: index / PageSize is the page
 * and the remainder is the button. SetPag draws a page's buttons, SetItem fills the text pane and
 * clears the unread flag if the view is open. InitWnd and UnInitWnd slow game time and put it
 * back.
 */
#include "ui/MessageWnd.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Reflection.h"
#include "engine/core/Time.h"
#include "framework/EventManager.h"
#include "framework/Tool.h"
#include "map/BattleManager.h"
#include "map/MapRoot.h"
#include "ui/MonitoWnd.h"
#include "ui/PlayWnd.h"
#include "units/StudentController.h"
#include "units/UnitData_SO.h"

namespace {
const bool kRegistered = engine::TypeRegistry::Component<MessageWnd>("MessageWnd")
                             .Field("timeText", &MessageWnd::timeText)
                             .Field("reminText", &MessageWnd::reminText)
                             .Field("titleText", &MessageWnd::titleText)
                             .Field("mainText", &MessageWnd::mainText)
                             .Field("BatteryImage", &MessageWnd::BatteryImage)
                             .Field("buttonGroup", &MessageWnd::buttonGroup)
                             .Field("pagGroup", &MessageWnd::pagGroup)
                             .Field("Jump", &MessageWnd::Jump)
                             .Done();

const engine::Color kPagChosen{0.54f, 1, 1, 1};
const engine::Color kItemIdle{0.5f, 0.5f, 0.5f, 0.5f};
const engine::Color kItemChosen{0.02f, 0.12f, 0.28f, 1};

struct Sender {
    const char* name;
    std::vector<std::string> messages;
};

// The game's rules and hints, there from the first night on.
const std::vector<Sender>& BuiltIn() {
    static const std::vector<Sender> senders = {
        {"来自Quenna",
         {"为了您有良好的游戏体验，说明一下平板机制",
          "广播从摄像头位置发出声音，会吸引学生到指定房间", "声呐会吸引学生到你所在的房间",
          "两者都会发出声音，可以击退靠近的畏惧噪音的学生",
          "空调会降低学生的体力恢复，畏惧寒冷的学生会避开寒冷房间",
          "F键切换手电筒状态，连续按F可以击退畏惧闪光的学生", "请小心，学生们也会根据手电光发现您",
          "发电机提供电器功能，但消耗电量，可以手动关闭", "光环炸弹布置后通过平板来远程引爆"}},
        {"来自Vossa",
         {"为了您有良好的游戏体验，说明一下场景机制", "场景中有各种掩体，可以躲藏来防止被学生发现",
          "初始点旁的床底大部分学生不会检查", "学生能透过透明的玻璃门发现您，不透明的门则不能",
          "您的体力槽在(Shift键)奔跑时会消耗，耗尽时会大声喘气",
          "Zorvite耗尽后，学生会发现您的位置", "拯救学生会提供加成，反之则会在最后一夜受惩罚"}},
        {"总则",
         {"前来拜访您的学生有3个。", "学生是危险的，但你发现学生靠近时，不需要隐蔽。",
          "如果您看见学生出现在附近，请保持安静，并立即离开",
          "只有坚持到早上6点，才能安全，提前离开可能会带来危险。",
          "不要注视神秘，因为神秘之物可能隐藏在天空之中，<color=#881015>而天空是真实的。</color>",
          "若您听到异常的声音，这可能是幻觉的征兆，请立即饮用咖啡。",
          "咖啡因可以使您的头脑保持清醒，但不能多喝，因为咖啡因具有成瘾性"}},
        {"Oblen",
         {"Oblen并不能直接保护您。", "阅览规则界面时，时间流速会变慢。",
          "神秘面对更高级别的神秘时会失效",
          "波动是双向的，<color=#881015>当猎物发现猎人时，猎人也发现了猎物。</color>"}},
        {"关于学生",
         {"使用手电筒(F键)照射学生是极其不明智的行为",
          "<color=#10607E>每个学生有不同的诉求和恐惧，请仔细阅览对应的学生条目</color>",
          "学生们是敏感的，她们听见异常的声音时，会前去查看。",
          "学生们是慵懒的，当环境适合时，她们更愿意休息，当环境不合适时，她们不愿靠近。",
          "学生们是神秘的，您无法一直囚禁她们。", "学生们是勇敢的，经过锻炼可以克服恐惧"}},
    };
    return senders;
}

// Gives null for a missing parent or an index outside its children, so a smaller layout never
// leads to a read past the end.
engine::Node* Child(engine::Node* n, int i) {
    return n && i >= 0 && i < static_cast<int>(n->childCount()) ? n->GetChild(i) : nullptr;
}

int Count(const engine::NodeRef& group) {
    return group ? static_cast<int>(group->childCount()) : 0;
}
}  // namespace

int MessageWnd::PageSize() const { return Count(buttonGroup); }
int MessageWnd::PageCount() const { return Count(pagGroup); }
engine::Node* MessageWnd::SenderButton(int i) const { return Child(buttonGroup.get(), i); }
engine::Node* MessageWnd::PageButton(int p) const { return Child(pagGroup.get(), p); }

void MessageWnd::FirstInitWnd() {
    // Emptying the list first keeps the built-in senders from being appended to themselves if this
    // runs again.
    messageDic.clear();
    for (int i = 0; i < PageCount(); ++i)
        WndRootTool::SetCilck(PageButton(i), [this, i] { SetPag(i); });
    // The captured i is a position on the page, not a sender's index; SetItem adds the current
    // page's offset.
    for (int i = 0; i < PageSize(); ++i)
        WndRootTool::SetCilck(SenderButton(i), [this, i] { SetItem(i); });
    AddBuiltIn();
    // A night that ends with the view open must not leave the next screen at half speed.
    EventManager::Add("GameEnd", this, &MessageWnd::OnGameEnd);
}

void MessageWnd::OnGameEnd() { CloseWnd(); }

void MessageWnd::AddBuiltIn() {
    // Posted with canClear false, so InitMessages keeps them from night to night.
    for (const Sender& s : BuiltIn()) Add(s.name, s.messages, false);
}

// ---- posting -----------------------------------------------------------------------------------

void MessageWnd::AddMessage(const std::string& name, const std::vector<std::string>& messages,
                            bool canClear) {
    MessageWnd* w = Instance();
    // Without a window the post is logged and lost; nothing queues it for later.
    if (!w) {
        engine::Log::Warning("没有消息窗口，消息未送达: " + name);
        return;
    }
    w->Add(name, messages, canClear);
}

void MessageWnd::Add(const std::string& name, const std::vector<std::string>& messages,
                     bool canClear) {
    // The name is the sender's identity: two posts under one name share one entry, which keeps the
    // canClear value of the first.
    auto it = std::find_if(messageDic.begin(), messageDic.end(),
                           [&](const MessageItem& m) { return m.name == name; });
    if (it == messageDic.end()) {
        messageDic.push_back({name, messages, true, canClear});
        // push_back may move the list's storage, so the iterator is taken afresh.
        it = messageDic.end() - 1;
    } else {
        it->Append(messages);
    }
    const int n = static_cast<int>(it - messageDic.begin());
    // With 6 buttons per page, the sender at index 7 lands on page 1, button 1. The minimum of 1
    // avoids dividing by zero when the layout has no sender buttons.
    const int b = std::max(PageSize(), 1);
    SetPag(n / b);
    // A sender past the last page button cannot be shown; the view stays where it was clamped.
    if (nowPag == n / b) SetItem(n % b);
    // Needed here as well, because SetItem may be skipped or return early and leave the tablet
    // mark out of date.
    ShowTabletMark();
}

void MessageWnd::InitMessages() {
    if (MessageWnd* w = Instance()) {
        auto& d = w->messageDic;
        // Removal keeps the remaining senders in their order, so the built-in ones stay in front.
        d.erase(std::remove_if(d.begin(), d.end(), [](const MessageItem& m) { return m.canClear; }),
                d.end());
        // Steps back if the current page lost its senders: with 5 left and 6 per page, the last
        // page is (5 - 1) / 6 = 0. SetPag clamps a negative result.
        w->SetPag(
            std::min(w->nowPag, (static_cast<int>(d.size()) - 1) / std::max(w->PageSize(), 1)));
    }
    StudentMessage();
}

void MessageWnd::StudentMessage() {
    BattleManager* bm = BattleManager::Instance();
    if (!bm) return;
    // References that no longer lead to a student are skipped, as are students without attributes.
    for (const NightUnitRef& r : bm->students)
        if (auto* s = dynamic_cast<StudentController*>(r.Get()))
            if (s->attribute) AddMessage(s->attribute->name, s->attribute->messages, true);
}

// ---- the view ------------------------------------------------------------------------------------

void MessageWnd::SetPag(int p) {
    // The inner maximum keeps the upper bound at 0 when there are no page buttons, since
    // std::clamp needs a range that is not reversed.
    p = std::clamp(p, 0, std::max(PageCount() - 1, 0));
    // The old button is whitened before the new one is tinted, so choosing the current page again
    // still leaves it tinted.
    WndRootTool::SetColor(PageButton(nowPag), engine::Color::white());
    WndRootTool::SetColor(PageButton(p), kPagChosen);
    nowPag = p;
    const int b = PageSize(), count = static_cast<int>(messageDic.size());
    // Pages with no sender on them have nothing to offer.
    for (int j = 1; j < PageCount(); ++j) WndRootTool::SetActive(PageButton(j), j * b < count);
    for (int i = 0; i < b; ++i) {
        engine::Node* button = SenderButton(i);
        // On page 1 of 7 senders with 6 per page, 7 - 6 = 1, so just button 0 shows. This test
        // also keeps the index below inside the list.
        const bool shown = i < count - p * b;
        WndRootTool::SetActive(button, shown);
        if (!shown) continue;
        const MessageItem& item = messageDic[i + p * b];
        WndRootTool::SetText(Child(button, 0), item.name);
        WndRootTool::SetActive(Child(button, 1), item.haveNew);
    }
}

void MessageWnd::SetItem(int i) {
    const int index = i + nowPag * PageSize();
    // The page size is checked too, as a larger i could still hit a valid sender, but one on a
    // later page.
    if (i < 0 || i >= PageSize() || index >= static_cast<int>(messageDic.size())) return;
    // The old button is reset before the new one is marked, so picking the same button twice
    // leaves it marked.
    engine::Node* old = SenderButton(nowItem);
    WndRootTool::SetColor(old, kItemIdle);
    WndRootTool::SetColor(Child(old, 0), kItemChosen);
    engine::Node* button = SenderButton(i);
    WndRootTool::SetColor(button, kItemChosen);
    WndRootTool::SetColor(Child(button, 0), engine::Color::white());
    nowItem = i;
    MessageItem& item = messageDic[index];
    WndRootTool::SetText(titleText.get(), item.name);
    WndRootTool::SetText(mainText.get(), item.MainText());
    // Only what the open view shows has been read.
    if (!State()) return;
    item.haveNew = false;
    WndRootTool::SetActive(Child(button, 1), false);
    ShowTabletMark();
}

void MessageWnd::ShowTabletMark() const {
    MonitoWnd* pad = MonitoWnd::Instance();
    if (!pad) return;
    // Looks at every sender, not just the current page, so an unread one further back keeps the
    // mark lit.
    const bool unread = std::any_of(messageDic.begin(), messageDic.end(),
                                    [](const MessageItem& m) { return m.haveNew; });
    WndRootTool::SetActive(Child(pad->toMessage.get(), 0), unread);
}

void MessageWnd::InitWnd() {
    // The scale must be recorded before it is overwritten, because UnInitWnd restores this value.
    recordTimeScale = engine::Time::timeScale();
    engine::Time::SetTimeScale(kOpenTimeScale);
    // The page comes first, since SetItem works out its sender from nowPag.
    SetPag(nowPag);
    SetItem(nowItem);
    if (MapRoot* mr = MapRoot::Instance()) mr->ToCamera(0);
    // Fills the battery and clock at once, without waiting for the next frame.
    Update();
}

void MessageWnd::UnInitWnd() {
    // A recorded zero is not written back, as that would stop game time.
    if (recordTimeScale > 0) engine::Time::SetTimeScale(recordTimeScale);
}

void MessageWnd::Update() {
    const float power = PlayWnd::RemainPowerNow();
    WndRootTool::SetFill(BatteryImage.get(), power / kFullPower);
    // 240 is one hundredth of kFullPower: a store of 12000 fills half the battery and reads 50%.
    // Rounding down shows 0% for anything from 0 up to 240.
    WndRootTool::SetText(reminText.get(),
                         std::to_string(static_cast<int>(std::floor(power / 240))) + "%");
    WndRootTool::SetText(timeText.get(), Tool::FillZero(PlayWnd::Hour(), 2) + ":" +
                                             Tool::FillZero(PlayWnd::Min(), 2));
}
