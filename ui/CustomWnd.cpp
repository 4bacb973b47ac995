/*
 * The window edits one OutpostData_SO in place through the shared pointer data. Entry i of layout
 * stands for studentTemplete[i], and the last entry is the boss. Opening picks a night and hands
 * it to TakeNight; clicks then go through ShowStudent and the two toggles into mainStudents and
 * rescueStudents, and RefreshFrame derives each frame from those lists. Confirm loads the scene,
 * moves on to the next night or opens the campaign. SelectDiffWnd::day is shared with that window
 * and says which campaign night is being composed.
 */
#include "ui/CustomWnd.h"

#include <algorithm>

#include "campaign/OutpostManager.h"
#include "campaign/StudentTemplete.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Toggle.h"
#include "framework/ArchivesData_SO.h"
#include "framework/GameRoot.h"
#include "framework/Tool.h"
#include "map/AudioManaqer.h"
#include "ui/CaptionWnd.h"
#include "ui/SelectDiffWnd.h"
#include "ui/WndManager.h"
#include "ui/WndRootTool.h"

namespace {
// Registration happens as a side effect of initialising this constant; nothing in the file reads
// it.
const bool kRegistered = engine::TypeRegistry::Component<CustomWnd>("CustomWnd")
                             .Field("Temp", &CustomWnd::Temp)
                             .Field("layout", &CustomWnd::layout)
                             .Field("T_title", &CustomWnd::T_title)
                             .Field("T_Tip", &CustomWnd::T_Tip)
                             .Field("confirm", &CustomWnd::confirm)
                             .Field("up", &CustomWnd::up)
                             .Field("down", &CustomWnd::down)
                             .Field("random", &CustomWnd::random)
                             .Field("timeup", &CustomWnd::timeup)
                             .Field("timedown", &CustomWnd::timedown)
                             .Field("T_startTime", &CustomWnd::T_startTime)
                             .Field("T_havePower", &CustomWnd::T_havePower)
                             .Field("showRoot", &CustomWnd::showRoot)
                             .Field("showIcon", &CustomWnd::showIcon)
                             .Field("showText", &CustomWnd::showText)
                             .Field("showName", &CustomWnd::showName)
                             .Field("showHalo", &CustomWnd::showHalo)
                             .Field("come", &CustomWnd::come)
                             .Field("rescue", &CustomWnd::rescue)
                             .Field("Jump", &CustomWnd::Jump)
                             .Done();

constexpr engine::Color kComing = engine::Color::white();
constexpr engine::Color kRescued{1, 0.92156863f, 0.015686275f, 1};
constexpr const char* kLoopSound = "Camera_sound";

// Null for an unset reference as well as for a node without a Toggle, so the helpers below treat
// both as off and not interactable.
engine::ui::Toggle* ToggleOf(const engine::NodeRef& ref) {
    engine::Node* n = ref.get();
    return n ? n->GetComponent<engine::ui::Toggle>() : nullptr;
}

bool Interactable(const engine::NodeRef& ref) {
    engine::ui::Toggle* t = ToggleOf(ref);
    return t && t->interactable();
}

bool IsOn(const engine::NodeRef& ref) {
    engine::ui::Toggle* t = ToggleOf(ref);
    return t && t->isOn();
}

void SetSilently(const engine::NodeRef& ref, bool on) {
    if (engine::ui::Toggle* t = ToggleOf(ref)) t->SetIsOnWithoutNotify(on);
}

bool Holds(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

int TemplateCount() {
    OutpostManager* m = OutpostManager::Instance();
    return m ? static_cast<int>(m->studentTemplete.size()) : 0;
}

// The look the current game type plays: the other-look twin in Normal.
std::shared_ptr<const UnitData_SO> LookOf(const StudentTemplete& t) {
    return GameRoot::NowGameType() == GameRoot::GameType::Normal ? t.ParallelData() : t.data;
}

std::string TitleText(int day) { return "选择第" + std::to_string(day) + "夜出场的学生:"; }
}  // namespace

std::string CustomWnd::TimeText(int hour24) {
    // Taking one off before the modulo and adding it after keeps 12 from turning into 0: hour 12
    // gives 11 % 12 + 1 = 12 PM, and hour 17 gives 16 % 12 + 1 = 5 AM.
    return std::to_string((hour24 - 1) % 12 + 1) + (hour24 > 12 ? " AM" : " PM");
}

std::string CustomWnd::GradeText(const UnitData_SO& d) {
    // A definition without attributes yields an empty panel text instead of six blank grades.
    if (!d.AttrCfg) return "";
    const UnitAttrData_SO& a = *d.AttrCfg;
    auto rank = [](Rank r) { return EnumText<Rank>::Name(r); };
    return "初动：" + rank(a.E_physical) + "\n体力：" + rank(a.E_physicalMax) + "\n卑力：" +
           rank(a.E_ignoble) + "\n神秘：" + rank(a.E_mysterious) + "\n速度：" + rank(a.E_speed) +
           "\n攻击：" + rank(a.E_attackSpeed);
}

std::shared_ptr<const StudentTemplete> CustomWnd::IndexToStu(int index) {
    OutpostManager* m = OutpostManager::Instance();
    if (!m || index < 0 || index >= static_cast<int>(m->studentTemplete.size())) return nullptr;
    return m->studentTemplete[index];
}

int CustomWnd::StuToIndex(const std::string& path) {
    // A linear search over the roster; the -1 of a miss can go straight into IndexToStu, which
    // answers null for it, so the select and unselect methods ignore it.
    for (int i = 0; i < TemplateCount(); ++i)
        if (IndexToStu(i)->path == path) return i;
    return -1;
}

bool CustomWnd::Campaign() {
    CustomWnd* w = Instance();
    return SelectDiffWnd::IsCustom() || (w && w->choosingAgain_);
}

bool CustomWnd::LineupLost(const OutpostData_SO& night) {
    // TakeNight clears lineupChosen, and NextNight and Confirm set it once the player has accepted
    // the night. A day outside 1 to 4 is never reported as lost.
    return night.type == OutpostType::Custom && night.day >= 1 && night.day <= kCampaignNights &&
           !night.lineupChosen;
}

void CustomWnd::ChooseAgain(int day, bool isreminisc) {
    CustomWnd* w = Instance();
    if (!w) {
        engine::Log::Error("自定义夜: 没有自定义窗口来重新选择第" + std::to_string(day) +
                           "夜的学生");
        return;
    }
    // Both flags and the day are set before the window opens, because InitWnd reads them to find
    // the night and to decide whether recorded students are hidden.
    w->choosingAgain_ = true;
    w->replayAgain_ = isreminisc;
    SelectDiffWnd::day = day;
    w->SetWndState(true);
}

// ---- opening and closing ----------------------------------------------------------------------

void CustomWnd::FirstInitWnd() {
    // Entries are created in roster order and Entry(i) finds them by child position, so layout
    // must hold no other children before them. Stopping at the first failure keeps the positions
    // aligned with the indices; skipping one would shift all that follow.
    for (int i = 0; i < TemplateCount(); ++i) {
        engine::Node* entry = engine::Resources::Instantiate(Temp, layout.get());
        if (!entry) {
            engine::Log::Error("自定义夜: 名单模板无法创建: " + Temp);
            break;
        }
        entry->SetName(IndexToStu(i)->Identifier());
        if (auto* frame = WndRootTool::GetImage(entry)) frame->SetEnabled(false);
        WndRootTool::SetCilck(entry, [this, i] { ShowStudent(i); });
    }
    if (engine::ui::Toggle* t = ToggleOf(come))
        t->onValueChanged.AddListener([this](bool on) {
            // A toggle that is not interactable changes no list, even when code flips it with
            // notification.
            if (Interactable(come)) TrySelectStudent(on);
        });
    if (engine::ui::Toggle* t = ToggleOf(rescue))
        t->onValueChanged.AddListener([this](bool on) {
            if (Interactable(rescue)) TryRescueStudent(on);
        });
    WndRootTool::SetCilck(confirm.get(), [this] { Confirm(); });
    WndRootTool::SetCilck(up.get(), [this] { PowerStep(kPowerStep); });
    WndRootTool::SetCilck(down.get(), [this] { PowerStep(-kPowerStep); });
    WndRootTool::SetCilck(timeup.get(), [this] { TimeStep(1); });
    WndRootTool::SetCilck(timedown.get(), [this] { TimeStep(-1); });
    WndRootTool::SetCilck(random.get(), [this] { Random(); });
}

void CustomWnd::InitWnd() {
    const bool normal = GameRoot::NowGameType() == GameRoot::GameType::Normal;
    const float grey = normal ? 0.8f : 0.2f;
    WndRootTool::SetColor(node(), {grey, grey, grey, 1});
    for (int i = 0; i < TemplateCount(); ++i) {
        engine::Node* entry = Entry(i);
        if (!entry) continue;
        if (auto look = LookOf(*IndexToStu(i))) {
            WndRootTool::SetSprite(WndRootTool::GetTrans(entry, "icon"),
                                   "Image/" + look->customIcon);
            WndRootTool::SetText(WndRootTool::GetTrans(entry, "name/Text"), look->name);
        }
        if (auto* frame = WndRootTool::GetImage(entry)) frame->SetEnabled(false);
        // This brings back entries that NextNight or HideRecordedStudents hid on an earlier visit,
        // so the hiding further down has to come after this loop.
        WndRootTool::SetActive(entry, true);
    }
    WndManager::SetFeature(WndManager::FeatureState::Custom);
    AudioPlayInfo loop;
    loop.path = kLoopSound;
    loop.loop = true;
    AudioManaqer::PlaySound(loop);
    // Power starts afresh at each opening while I_Time keeps its last value. Both must be settled
    // before TakeNight, which copies them into the night.
    I_power = kStartPower;
    WndRootTool::SetText(T_havePower.get(), I_power);
    WndRootTool::SetText(T_startTime.get(), TimeText(I_Time));
    TakeNight(Campaign() ? OutpostManager::GetOutpost(OutpostType::Custom, SelectDiffWnd::day)
                         : OutpostManager::CustomData());
    // The boss closes every campaign and is never one of its picks.
    WndRootTool::SetActive(Entry(TemplateCount() - 1), !Campaign());
    // Only a campaign being continued hides them; in a replay the whole roster except the boss
    // stays available.
    if (choosingAgain_ && !replayAgain_) HideRecordedStudents();
    ShowNightHeader();
}

void CustomWnd::UnInitWnd() {
    AudioManaqer::Stop(kLoopSound);
    WndManager::SetFeature(WndManager::FeatureState::Front);
    // With the flags dropped, Campaign() depends on SelectDiffWnd::IsCustom() alone again, and day
    // is back at the first night. A close in any other mode leaves day as it stands.
    if (choosingAgain_) {
        choosingAgain_ = false;
        replayAgain_ = false;
        SelectDiffWnd::day = 1;
    }
}

void CustomWnd::HideRecordedStudents() {
    const ArchivesData_SO* arch = ArchivesData_SO::playArchive();
    if (!arch) return;
    for (int i = 0; i < TemplateCount(); ++i)
        if (Holds(arch->comeStudent, IndexToStu(i)->Identifier()))
            WndRootTool::SetActive(Entry(i), false);
}

// Null is logged and leaves data untouched. Otherwise the night object itself is emptied, so
// whatever lineup it held before is gone, and it counts as not chosen until the player confirms.
bool CustomWnd::TakeNight(std::shared_ptr<OutpostData_SO> night) {
    if (!night) {
        engine::Log::Error("自定义夜: 没有第" + std::to_string(SelectDiffWnd::day) + "夜的数据");
        return false;
    }
    data = std::move(night);
    data->lineupChosen = false;
    data->mainStudents.clear();
    data->rescueStudents.clear();
    // What the window shows is what the night starts with, whatever an earlier visit left.
    data->startTime = I_Time;
    data->startPower = I_power;
    return true;
}

void CustomWnd::ShowNightHeader() {
    WndRootTool::SetText(T_Tip.get());
    WndRootTool::SetActive(T_title.get(), Campaign());
    WndRootTool::SetText(T_title.get(), TitleText(SelectDiffWnd::day));
    // Alone, chosen again or on the last night, the confirm starts a night.
    const bool last = !Campaign() || choosingAgain_ || SelectDiffWnd::day >= kCampaignNights;
    WndRootTool::SetText(WndRootTool::GetTrans(confirm.get(), "Text"), last ? "开始" : "继续");
    WndRootTool::SetActive(showRoot.get(), false);
}

// ---- the roster -------------------------------------------------------------------------------

engine::Node* CustomWnd::Entry(int i) const {
    // Null for a missing layout or an index outside its children, which FrameOn and RefreshFrame
    // rely on when an entry was not created.
    engine::Node* l = layout.get();
    if (!l || i < 0 || i >= static_cast<int>(l->Children().size())) return nullptr;
    return l->Children()[i];
}

// Reads the picture and not the lists: data only knows the current night, while the frame also
// remembers students taken on nights composed earlier in this visit.
bool CustomWnd::FrameOn(int i) const {
    auto* frame = WndRootTool::GetImage(Entry(i));
    return frame && frame->enabled();
}

bool CustomWnd::Coming(int i) const {
    auto t = IndexToStu(i);
    // mainStudents stores template paths, whereas rescueStudents stores identifiers; mixing the
    // two keys would make the lookups miss.
    return data && t && Holds(data->mainStudents, t->path);
}

bool CustomWnd::Rescued(int i) const {
    auto t = IndexToStu(i);
    return data && t && Holds(data->rescueStudents, t->Identifier());
}

void CustomWnd::RefreshFrame(int i) {
    auto* frame = WndRootTool::GetImage(Entry(i));
    if (!frame) return;
    // Judged by the current night's lists alone. Refreshing the hidden entry of an earlier night's
    // student would switch her frame off and lose the mark FrameOn reads.
    frame->SetEnabled(Coming(i) || Rescued(i));
    frame->color = Rescued(i) ? kRescued : kComing;
}

void CustomWnd::SyncToggles() {
    // Notifying here would run the handlers, which would play clicks and edit the lists only
    // because another student is being shown.
    SetSilently(come, Coming(nowSelect));
    SetSilently(rescue, Rescued(nowSelect));
}

void CustomWnd::ShowStudent(int index) {
    auto t = IndexToStu(index);
    if (!t || !data) return;
    WndRootTool::SetActive(showRoot.get(), true);
    nowSelect = index;
    if (auto look = LookOf(*t)) {
        WndRootTool::SetText(showText.get(), GradeText(*look));
        WndRootTool::SetSprite(showIcon.get(), "Image/" + look->customIcon);
        WndRootTool::SetSprite(showHalo.get(), "Image/" + look->haloIcon);
        WndRootTool::SetText(showName.get(), look->name);
    }
    // Someone already chosen is only displayed; her lists stay as they are.
    if (Coming(index) || Rescued(index)) {
        SyncToggles();
    } else {
        // A click on someone not chosen yet chooses her to come.
        if (IsOn(come))
            TrySelectStudent(true);
        else if (engine::ui::Toggle* c = ToggleOf(come))
            c->SetIsOn(true);
        // The toggles may still show the previous student. Setting a toggle to the value it
        // already has raises no change, so in that case the handler is called directly; otherwise
        // the change itself triggers it.
        if (!IsOn(rescue))
            TryRescueStudent(false);
        else if (engine::ui::Toggle* r = ToggleOf(rescue))
            r->SetIsOn(false);
    }
    if (engine::ui::Toggle* r = ToggleOf(rescue)) r->SetInteractable(!Campaign());
}

void CustomWnd::TrySelectStudent(bool on) {
    // The size is tested before adding, so with five in the list the sixth is turned away. Outside
    // a campaign there is no such limit.
    if (Campaign() && on && data &&
        static_cast<int>(data->mainStudents.size()) >= kMaxCampaignStudents) {
        Deny("至多只能选择5个学生!");
        // The toggle has already flipped when its handler runs, so it is put back without notice.
        SetSilently(come, false);
        return;
    }
    WndRootTool::PlayClip("Click");
    if (!on)
        UnSelectStudent(nowSelect);
    else if (!Coming(nowSelect)) {
        // Leaving the other list first keeps a student from being both coming and rescued.
        UnRescueStudent(nowSelect);
        SelectStudent(nowSelect);
    }
}

void CustomWnd::TryRescueStudent(bool on) {
    WndRootTool::PlayClip("Click");
    if (!on)
        UnRescueStudent(nowSelect);
    else if (!Rescued(nowSelect)) {
        // UnSelectStudent also clears the come toggle silently, so the panel shows one choice at
        // most.
        UnSelectStudent(nowSelect);
        RescueStudent(nowSelect);
    }
}

void CustomWnd::SelectStudent(int i) {
    auto t = IndexToStu(i);
    // Choosing twice is a no-op, so a path is in the list at most once.
    if (!t || !data || Coming(i)) return;
    data->mainStudents.push_back(t->path);
    engine::Log::Warning("选择了" + t->data->name);
    RefreshFrame(i);
}

void CustomWnd::UnSelectStudent(int i) {
    auto t = IndexToStu(i);
    if (!t || !data) return;
    engine::Log::Warning("取消选择了" + t->data->name);
    std::erase(data->mainStudents, t->path);
    RefreshFrame(i);
    // Random removes students who are not on display too, and their removal must not touch the
    // toggles of the one who is.
    if (i == nowSelect) SetSilently(come, false);
}

void CustomWnd::RescueStudent(int i) {
    auto t = IndexToStu(i);
    if (!t || !data || Rescued(i)) return;
    data->rescueStudents.push_back(t->Identifier());
    RefreshFrame(i);
}

void CustomWnd::UnRescueStudent(int i) {
    auto t = IndexToStu(i);
    if (!t || !data) return;
    std::erase(data->rescueStudents, t->Identifier());
    RefreshFrame(i);
    if (i == nowSelect && Interactable(rescue)) SetSilently(rescue, false);
}

// ---- buttons ----------------------------------------------------------------------------------

void CustomWnd::PowerStep(int delta) {
    WndRootTool::PlayClip("Click");
    // Clamping makes a step at either end do nothing: 24000 goes to 30000, but 96000 + 6000 stays
    // 96000.
    I_power = std::clamp(I_power + delta, 0, kMaxPower);
    if (data) data->startPower = I_power;
    WndRootTool::SetText(T_havePower.get(), I_power);
}

void CustomWnd::TimeStep(int delta) {
    WndRootTool::PlayClip("Click");
    I_Time = std::clamp(I_Time + delta, kEarliestHour, kLatestHour);
    if (data) data->startTime = I_Time;
    WndRootTool::SetText(T_startTime.get(), TimeText(I_Time));
}

void CustomWnd::Random() {
    WndRootTool::PlayClip("Click");
    if (!data) return;
    // Copies: unchoosing takes them out of the lists.
    const std::vector<std::string> coming = data->mainStudents, rescued = data->rescueStudents;
    // Unselecting also turns frames off, so this night's former picks can be drawn again below.
    for (auto it = coming.rbegin(); it != coming.rend(); ++it) UnSelectStudent(StuToIndex(*it));
    for (auto it = rescued.rbegin(); it != rescued.rend(); ++it)
        for (int i = 0; i < TemplateCount(); ++i)
            if (IndexToStu(i)->Identifier() == *it) UnRescueStudent(i);
    const int n = TemplateCount();
    std::vector<int> picks;
    if (!Campaign()) {
        // For n = 10, k comes from RandomInt(1, 5); for n = 2 or 3 the half is 1 and k is simply
        // 1. Passing n - 1 keeps the boss out.
        const int k = n / 2 <= 1 ? 1 : Tool::RandomInt(1, n / 2);
        picks = Tool::RandomTakes(n - 1, k);
    } else {
        OptShow.clear();
        // Hidden: chosen for an earlier night, here or in the archive's record.
        for (int i = 0; i < n - 1; ++i)
            if (!FrameOn(i) && Entry(i) && Entry(i)->activeSelf()) OptShow.push_back(i);
        // Every student already has her night: nobody is left to draw.
        const int bound = std::min(static_cast<int>(OptShow.size()), kMaxCampaignStudents);
        // With eight free students the bound is min(8, 5) = 5. With none left picks stays empty
        // and the night has nobody.
        if (bound > 0)
            picks = Tool::RandomTakes(OptShow, bound == 1 ? 1 : Tool::RandomInt(1, bound));
    }
    // SelectStudent does not check the campaign limit; the bound above is what keeps the draw
    // within five.
    for (int i : picks) SelectStudent(i);
    SyncToggles();
}

void CustomWnd::Confirm() {
    WndRootTool::PlayClip("Click");
    if (!data) return;
    if (!Campaign()) {
        WndManager::LoadScene(data, false);
    } else if (choosingAgain_) {
        // The window's own rule: only the last night may have nobody.
        if (SelectDiffWnd::day < kCampaignNights && RefuseNobody()) return;
        // Set before loading, so LineupLost no longer reports this night.
        data->lineupChosen = true;
        WndManager::LoadScene(data, replayAgain_);
    } else if (SelectDiffWnd::day < kCampaignNights) {
        NextNight();
    } else {
        data->lineupChosen = true;
        if (ArchivesData_SO* arch = ArchivesData_SO::playArchive())
            arch->outpostType = static_cast<int>(OutpostType::Custom);
        CaptionWnd::Show(CaptionEnum::Start);
        SelectDiffWnd::WndState(false);
    }
}

void CustomWnd::NextNight() {
    if (RefuseNobody()) return;
    // The next night is fetched before anything changes, so a failure leaves the current one still
    // open for editing.
    auto next = OutpostManager::GetOutpost(OutpostType::Custom, SelectDiffWnd::day + 1);
    if (!next) {
        engine::Log::Error("自定义夜: 没有第" + std::to_string(SelectDiffWnd::day + 1) +
                           "夜的数据");
        return;
    }
    // This night's students cannot be chosen again.
    for (int i = 0; i < TemplateCount(); ++i)
        if (FrameOn(i)) WndRootTool::SetActive(Entry(i), false);
    // This must precede TakeNight, which points data at the next night; the header comes last
    // because it reads the new day.
    data->lineupChosen = true;
    ++SelectDiffWnd::day;
    TakeNight(std::move(next));
    ShowNightHeader();
}

bool CustomWnd::RefuseNobody() {
    if (data && !data->mainStudents.empty()) return false;
    Deny("必须选择至少1个学生!");
    return true;
}

void CustomWnd::Deny(const std::string& tip) {
    WndRootTool::SetText(T_Tip.get(), tip);
    WndRootTool::PlayClip("Denied");
}
