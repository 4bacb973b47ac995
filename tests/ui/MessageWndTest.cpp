/*
 * Checks the message view from its sender list up to the pixels on screen. The fixture tests post
 * through the static MessageWnd calls, then read the result back from the view's fields and its
 * node tree; a derived fixture starts a night first, so that students, the clock and notice boards
 * take part. Separate tests scan the data assets, replay scripted clicks and photograph the real
 * game. The sender list, the shown page and item, and the engine's time scale carry over from step
 * to step within a test, so the order of calls matters.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Json.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIScript.h"
#include "framework/EventManager.h"
#include "furniture/Furniture_Billboard.h"
#include "map/BattleManager.h"
#include "tests/ui/GameShot.h"
#include "tests/ui/ScriptedNight.h"
#include "tests/ui/UiFixture.h"
#include "ui/MessageWnd.h"
#include "ui/MonitoWnd.h"
#include "ui/PlayWnd.h"
#include "ui/SettingWnd.h"
#include "units/StudentController.h"
#include "units/UnitData_SO.h"

namespace fs = std::filesystem;

namespace {

// The order is part of the check: the tests index senders by it, the message counts run parallel
// to it, and a night's students start at index 5, right after it.
const std::vector<std::string> kBuiltIn = {"来自Quenna", "来自Vossa", "总则", "Oblen", "关于学生"};

// The message view on the game's own layout, with no night running.
class Messages : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        view = MessageWnd::Instance();
        ASSERT_NE(view, nullptr);
        // B is the number of senders on a page, so sender i sits on page i / B at button i % B.
        B = view->PageSize();
        ASSERT_GT(B, 0);
        // The tests turn to page 1, so one page would not do.
        ASSERT_GT(view->PageCount(), 1);
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const MessageItem& m : view->messageDic) out.push_back(m.name);
        return out;
    }
    // Senders "S0", "S1", ... until there are count of them.
    void FillTo(int count) {
        // Numbering goes on from the current size: after the five built-in senders the first name
        // added is "S5". A list that already has count senders is left alone. Each post also moves
        // the view, so tests that need a certain page set it afterwards.
        for (int i = static_cast<int>(view->messageDic.size()); i < count; ++i)
            MessageWnd::AddMessage("S" + std::to_string(i), {"m"});
    }
    // i is the place on the shown page, not the index in messageDic.
    engine::Node* Button(int i) const { return view->buttonGroup->GetChild(i); }
    // Child 0 of a sender button holds its name and child 1 its unread mark.
    bool Marked(int i) const { return Button(i)->GetChild(1)->activeSelf(); }
    static std::string Label(engine::Node* n) { return WndRootTool::GetText(n)->text(); }
    static bool TabletMark() { return MonitoWnd::Instance()->toMessage->GetChild(0)->activeSelf(); }
    MessageWnd* view = nullptr;
    int B = 0;
};

TEST_F(Messages, TheBuiltInSendersComeFirstInOrderAndSurviveTheNightStart) {
    ASSERT_EQ(Names(), kBuiltIn);
    // In the order of kBuiltIn, so a message added to a built-in sender changes its number here.
    const size_t counts[] = {9, 7, 7, 4, 6};
    for (size_t i = 0; i < kBuiltIn.size(); ++i) {
        EXPECT_EQ(view->messageDic[i].messages.size(), counts[i]) << kBuiltIn[i];
        EXPECT_FALSE(view->messageDic[i].canClear) << kBuiltIn[i];
    }
    // The colour tag is part of the stored string, so it is compared as raw text.
    EXPECT_EQ(
        view->messageDic[2].messages[4],
        "不要注视神秘，因为神秘之物可能隐藏在天空之中，<color=#881015>而天空是真实的。</color>");
    // The third argument decides what a night start removes: the sender posted with true goes, the
    // one with false stays behind the built-in ones.
    MessageWnd::AddMessage("学生会", {"a"}, true);
    MessageWnd::AddMessage("校长", {"b"}, false);
    MessageWnd::InitMessages();  // no night, so no students
    std::vector<std::string> expected = kBuiltIn;
    expected.push_back("校长");
    EXPECT_EQ(Names(), expected);
}

TEST_F(Messages, PostingToASenderAppendsNumbersOnAndJumpsToIt) {
    FillTo(B + 3);
    // Filling left the view on the last sender. Starting from page 0, item 0 means that the move
    // to item 1 below can only come from the post.
    view->SetPag(0);
    view->SetItem(0);
    MessageWnd::AddMessage("来自Vossa", {"追加一", "追加二"});
    EXPECT_EQ(view->messageDic.size(), static_cast<size_t>(B + 3)) << "no second sender";
    EXPECT_EQ(view->nowPag, 0);
    EXPECT_EQ(view->nowItem, 1);
    EXPECT_EQ(Label(view->titleText.get()), "来自Vossa");
    const std::string main = Label(view->mainText.get());
    // This sender already has seven messages, so the two new ones must be numbered 8 and 9 and
    // come after the old text.
    const std::string tail = "7.拯救学生会提供加成，反之则会在最后一夜受惩罚\n8.追加一\n9.追加二\n";
    ASSERT_GE(main.size(), tail.size());
    EXPECT_EQ(main.substr(main.size() - tail.size()), tail);
    // The same board read twice lists its messages twice.
    for (int read = 0; read < 2; ++read) MessageWnd::AddMessage("保健室", {"一", "二"});
    EXPECT_EQ(Label(view->mainText.get()), "1.一\n2.二\n3.一\n4.二\n");
    // The list held B + 3 senders, so the new one has index B + 3. With a B of 8 that is index 11:
    // page 1, button 3.
    EXPECT_EQ(view->nowPag, (B + 3) / B);
    EXPECT_EQ(view->nowItem, (B + 3) % B);
}

TEST_F(Messages, PagesShowTheirSendersAndClampBeyondThePageButtons) {
    // Page indices start at 0, so this is the highest one that has a button.
    const int last = view->PageCount() - 1;
    FillTo(B + 3);
    struct Case {
        int sender;  // the item posted to, -1 for a page set by hand
        int page, expectPage, expectItem, shown;
    };
    const Case cases[] = {
        {B + 2, -1, 1, 2, 3},  // item B + 2 is button 2 of page 1
        {1, -1, 0, 1, B},      // back to the first page
        {-1, 1, 1, 1, 3},      // a page by hand keeps the chosen button
        {-1, last + 5, last, 1, 0}, {-1, -3, 0, 1, B},
    };
    // The rows run in order on one view, each starting where the last one left it: button 1,
    // chosen by the second row, is still expected in the rows that only set a page. Page 1 shows 3
    // senders because B + 3 are listed, and the fourth row's empty last page needs a layout with
    // more than two pages.
    for (const Case& c : cases) {
        // An empty post adds no text but still jumps to its sender.
        if (c.sender >= 0)
            MessageWnd::AddMessage(view->messageDic[c.sender].name, {});
        else
            view->SetPag(c.page);
        EXPECT_EQ(view->nowPag, c.expectPage) << c.sender << " " << c.page;
        EXPECT_EQ(view->nowItem, c.expectItem) << c.sender << " " << c.page;
        int shown = 0;
        for (int i = 0; i < B; ++i) shown += Button(i)->activeSelf();
        EXPECT_EQ(shown, c.shown) << c.sender << " " << c.page;
        // Place i on the page must carry the name of sender nowPag * B + i; on an empty page the
        // loop has nothing to compare.
        for (int i = 0; i < c.shown; ++i)
            EXPECT_EQ(Label(Button(i)->GetChild(0)), view->messageDic[view->nowPag * B + i].name);
    }
    // A sender past the last page button is kept; the view stays on the last page.
    FillTo((last + 1) * B);
    // Every page is full now, so this sender gets index (last + 1) * B. With three pages of 8 that
    // is 24, which would belong to a fourth page.
    MessageWnd::AddMessage("远方", {"x"});
    EXPECT_EQ(view->messageDic.back().name, "远方");
    EXPECT_EQ(view->nowPag, last);
    EXPECT_NE(Label(view->titleText.get()), "远方");
}

TEST_F(Messages, TheChosenPageButtonIsHighlightedAndStaysSoOnReopening) {
    // One sender more than a page holds, so pages 0 and 1 are in use and page 2 is empty.
    FillTo(B + 1);
    view->SetPag(1);
    // Looks the image up on each call, so the checks after reopening see the current colour and
    // not a saved one.
    auto color = [&](int p) { return WndRootTool::GetImage(view->pagGroup->GetChild(p))->color; };
    EXPECT_FLOAT_EQ(color(1).r, 0.54f);
    EXPECT_FLOAT_EQ(color(0).r, 1);
    view->SetWndState(true);
    view->SetWndState(false);
    view->SetWndState(true);
    EXPECT_FLOAT_EQ(color(1).r, 0.54f);
    EXPECT_FLOAT_EQ(color(0).r, 1);
    EXPECT_FALSE(view->pagGroup->GetChild(2)->activeSelf()) << "a page with no sender";
}

TEST_F(Messages, ASenderIsReadOnceTheOpenViewShowsIt) {
    FillTo(B);  // the two posts share page 1
    // Senders start out unread, and one of them left so would keep the tablet's mark lit to the
    // end of the test.
    for (MessageItem& m : view->messageDic) m.haveNew = false;
    MessageWnd::AddMessage("学生会", {"a"});
    MessageWnd::AddMessage("保健室", {"b"});
    // The list held B senders, so the first post has index B and the second B + 1: buttons 0 and 1
    // of page 1.
    const int board = B;
    EXPECT_TRUE(view->messageDic[board].haveNew && view->messageDic[board + 1].haveNew);
    EXPECT_TRUE(Marked(board % B));
    EXPECT_TRUE(TabletMark());
    view->SetWndState(true);  // shows the clinic, posted last
    // Opening reads only the sender on show; the other one on the same page stays unread and keeps
    // the tablet's mark up.
    EXPECT_TRUE(view->messageDic[board].haveNew);
    EXPECT_FALSE(view->messageDic[board + 1].haveNew);
    EXPECT_TRUE(TabletMark());
    std::string error;
    // Goes through the button's own click handling instead of calling SetItem, so the wiring in
    // the layout is tested too.
    ASSERT_TRUE(engine::ui::UIScript::ClickPath(
        "MessageWnd/buttonGroup/" + std::to_string(board % B), error))
        << error;
    EXPECT_FALSE(view->messageDic[board].haveNew);
    EXPECT_FALSE(Marked(board % B));
    EXPECT_FALSE(TabletMark()) << "nothing unread is left";
    MessageWnd::AddMessage("学生会", {"c"});  // the open view shows it at once
    EXPECT_FALSE(view->messageDic[board].haveNew);
    view->SetWndState(false);
    // The view still has this sender chosen, but a closed view reads nothing, so the post counts
    // as new.
    MessageWnd::AddMessage("学生会", {"d"});
    EXPECT_TRUE(view->messageDic[board].haveNew);
    EXPECT_TRUE(TabletMark());
}

TEST_F(Messages, GameTimeRunsAtHalfSpeedExactlyWhileTheViewIsOpen) {
    struct Case {
        float before, open, after;
    };
    // A view opened while time stood still has nothing to give back.
    const Case cases[] = {{1, 0.5f, 1}, {0.25f, 0.5f, 0.25f}, {0, 0.5f, 0.5f}};
    // Opening sets the scale to 0.5 outright and does not halve it: 0.25 goes up to 0.5 while the
    // view is open and returns to 0.25 on closing.
    for (const Case& c : cases) {
        engine::Time::SetTimeScale(c.before);
        view->SetWndState(true);
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), c.open) << c.before;
        view->SetWndState(false);
        EXPECT_FLOAT_EQ(engine::Time::timeScale(), c.after) << c.before;
    }
    // The last row left the scale at 0.5, which would hide whether the night's end gives back full
    // speed.
    engine::Time::SetTimeScale(1);
    view->SetWndState(true);
    EventManager::Trigger("GameEnd");  // the night ends with the view up
    EXPECT_FALSE(MessageWnd::State());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(Messages, TheBatteryAndClockFollowThePowerAndTheNight) {
    PlayWnd* play = PlayWnd::Instance();
    ASSERT_NE(play, nullptr);
    struct Case {
        float power;
        double minutes;
        const char* percent;
        float fill;
        const char* clock;
    };
    // Full power is 24000. 239 of that is 0.996 percent, which the label cuts down to "0%" while
    // the bar keeps its sliver of about 0.00996. The clock counts minutes from twelve, so 0 reads
    // 12:00 rather than 00:00, and 75 reads 01:15.
    const Case cases[] = {{24000, 0, "100%", 1, "12:00"},
                          {12000, 75, "50%", 0.5f, "01:15"},
                          {239, 359, "0%", 239 / 24000.0f, "05:59"}};
    view->SetWndState(true);
    for (const Case& c : cases) {
        play->RemainPower = c.power;
        play->time = c.minutes;
        // The view picks up the new values in its frame update, so the labels are stale until one
        // frame has run.
        Frames(1, 1.0f / 60);
        EXPECT_EQ(Label(view->reminText.get()), c.percent) << c.power;
        EXPECT_NEAR(WndRootTool::Fill(view->BatteryImage.get()), c.fill, 1e-4) << c.power;
        EXPECT_EQ(Label(view->timeText.get()), c.clock) << c.minutes;
    }
}

// Every student and notice board has something to say, as the message view shows it.
TEST(MessageData, EveryStudentAndNoticeBoardHasItsSenderAndMessages) {
    // There is no fixture here, so the test points the resources at the game's data itself.
    engine::Resources::SetRoot(WENDRY_DATA_DIR);
    int students = 0;
    for (const std::string& path : engine::Resources::List("StudentData")) {
        // Other kinds of asset in the folder are passed over and not counted.
        if (engine::Resources::AssetTypeName(path) != "UnitData_SO") continue;
        auto d = engine::Resources::LoadAsset<UnitData_SO>(path);
        ASSERT_TRUE(d) << path;
        EXPECT_FALSE(d->name.empty()) << path;
        EXPECT_GE(d->messages.size(), 2u) << path;
        for (const std::string& m : d->messages) EXPECT_FALSE(m.empty()) << path;
        ++students;
    }
    // Without a lower bound an empty listing would pass, since the loop would have checked
    // nothing.
    EXPECT_GE(students, 20);
    int boards = 0;
    for (const std::string& path : engine::Resources::List("Object")) {
        engine::Json doc;
        std::string error;
        ASSERT_TRUE(engine::Resources::LoadJson(path, doc, error)) << error;
        // Boards are found in the raw JSON by component type, without building the objects.
        for (const engine::Json& c : doc.find("components")->items()) {
            if (c.find("type")->asString() != "Furniture_Billboard") continue;
            ++boards;
            const engine::Json* name = c.find("messageName");
            const engine::Json* messages = c.find("messages");
            // Both fields must exist before the checks below follow their pointers.
            ASSERT_TRUE(name && messages) << path;
            EXPECT_FALSE(name->asString().empty()) << path;
            EXPECT_FALSE(messages->items().empty()) << path;
            // Posts are merged by sender name, so a board with a built-in name would add its text
            // to that sender instead of getting its own entry.
            for (const std::string& b : kBuiltIn) EXPECT_NE(name->asString(), b) << path;
        }
    }
    EXPECT_GE(boards, 3);
}

// A night on the game's map.
class NightMessages : public Messages {
protected:
    void SetUp() override {
        // The base setup comes first: it loads the game root and finds the view that the night
        // then fills.
        Messages::SetUp();
        std::string error;
        ASSERT_TRUE(NightLauncher::Start("Basic:1", error)) << error;
        // Waits at most 30 frames, half a second of game time, for the play window to come up, and
        // stops as soon as it does.
        for (int i = 0; i < 30 && !PlayWnd::State(); ++i) Frames(1, 1.0f / 60);
        ASSERT_TRUE(PlayWnd::State());
    }
    static std::vector<StudentController*> Students() {
        std::vector<StudentController*> out;
        // The cast drops references that are empty or point to another kind of unit.
        for (const NightUnitRef& r : BattleManager::Instance()->students)
            if (auto* s = dynamic_cast<StudentController*>(r.Get())) out.push_back(s);
        return out;
    }
};

TEST_F(NightMessages, TonightsStudentsFollowTheBuiltInSendersWithTheirOwnMessages) {
    const auto students = Students();
    ASSERT_FALSE(students.empty());
    // Checked before the loop, which indexes the list from 5 onwards and relies on one entry per
    // student in the same order.
    ASSERT_EQ(view->messageDic.size(), kBuiltIn.size() + students.size());
    for (size_t i = 0; i < students.size(); ++i) {
        const MessageItem& m = view->messageDic[kBuiltIn.size() + i];
        EXPECT_EQ(m.name, students[i]->attribute->name);
        EXPECT_EQ(m.messages, students[i]->attribute->messages);
        // Being clearable is what lets the next night's start replace these entries, unlike the
        // built-in ones.
        EXPECT_TRUE(m.canClear && m.haveNew) << m.name;
    }
    // The next night's start does not list them twice.
    MessageWnd::InitMessages();
    EXPECT_EQ(view->messageDic.size(), kBuiltIn.size() + students.size());
}

TEST_F(NightMessages, TheNightsClockRunsAtHalfSpeedWhileReading) {
    PlayWnd* play = PlayWnd::Instance();
    double from = play->time;
    Seconds(3);
    const double closed = play->time - from;
    // The later checks compare against this span; with a stopped clock they would all hold as 0
    // against 0.
    ASSERT_GT(closed, 0);
    view->SetWndState(true);
    from = play->time;
    Seconds(3);
    // Half of the pace just measured, within 2 percent of it, so the test does not depend on how
    // long a night lasts.
    EXPECT_NEAR(play->time - from, closed / 2, closed * 0.02);
    view->SetWndState(false);
    from = play->time;
    Seconds(3);
    EXPECT_NEAR(play->time - from, closed, closed * 0.02);
}

TEST_F(NightMessages, ReadingANoticeBoardPostsItAndRaisesTheTabletOnTheMessages) {
    Furniture_Billboard* board = nullptr;
    // Searches below every root of the scene and keeps the first board found; any board will do.
    for (engine::Node* root : engine::SceneManager::Get().ActiveScene()->RootNodes())
        for (Furniture_Billboard* b : root->GetComponentsInChildren<Furniture_Billboard>())
            if (!board) board = b;
    ASSERT_NE(board, nullptr);
    board->Operate();
    // Gives the tablet time to come up before the windows are checked.
    Seconds(0.5f);
    EXPECT_TRUE(MessageWnd::State());
    EXPECT_FALSE(MonitoWnd::State());
    EXPECT_EQ(Label(view->titleText.get()), board->messageName);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.5f);
    // The pause menu over the messages gives back their half pace when it closes.
    SettingWnd::WndState(true);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0);
    SettingWnd::WndState(false);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.5f);
    // From the messages to the cameras and back through the tablet's own buttons.
    std::string error;
    ASSERT_TRUE(engine::ui::UIScript::ClickPath("MessageWnd/toMonito", error)) << error;
    EXPECT_TRUE(MonitoWnd::State());
    EXPECT_FALSE(MessageWnd::State());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
    ASSERT_TRUE(engine::ui::UIScript::ClickPath("MonitoWnd/toMessage", error)) << error;
    EXPECT_TRUE(MessageWnd::State());
    EXPECT_FALSE(MonitoWnd::State());
    // Puts the tablet away straight from the messages, which must also end their half speed.
    PlayWnd::CloseMonitoNow();
    EXPECT_FALSE(MessageWnd::State());
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
}

// A scripted player reaches the messages from the tablet, asks for a tip and goes back to the
// cameras; the trace lists each window while it is up.
TEST_F(ScriptedNight, TheTabletsMessagesAndTipsAreReachedByClicks) {
    // One JSON object per line. The samples fall between the clicks: 3 comes after the clicks at
    // 2.0 and 2.5, and 10 after the return to the cameras at 9.0.
    Run(R"({"at": 1.0, "tap": "Q"}
{"at": 2.0, "click": "MonitoWnd/toMessage"}
{"at": 2.5, "click": "MessageWnd/quenna/scene"}
{"at": 9.0, "click": "MessageWnd/toMonito"}
)",
        12);
    // The message is only built when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
    using W = std::vector<std::string>;
    EXPECT_EQ(Windows(At(3)), (W{"MessageWnd", "PlayWnd", "QuennaRoot"}));
    // The tip's window is still up after the messages have given way to the cameras.
    EXPECT_EQ(Windows(At(10)), (W{"MonitoWnd", "PlayWnd", "QuennaRoot"}));
}

// These tests take channels from 0 to 255 and serve as the pass argument of Share. They can
// overlap: (20, 30, 60) is both Navy and Ink, so it is the box that tells which thing was found.
bool Green(int r, int g, int b) { return g > 180 && r < 150 && b < 160; }
bool Red(int r, int g, int b) { return r > 180 && g < 90 && b < 90; }
bool Navy(int r, int g, int b) { return r < 30 && g < 50 && b > 40 && b < 110; }
bool Ink(int r, int g, int b) { return r < 60 && g < 60 && b < 80; }
bool White(int r, int g, int b) { return r > 200 && g > 200 && b > 200; }
// Blue is capped below 245, so pure white does not count as the light screen.
bool Screen(int r, int g, int b) { return r > 150 && g > 160 && b > 170 && b < 245; }

// The message view over a real frame on the tablet: its light screen, the senders with their
// unread marks, the chosen one in navy with its messages, the battery's charge, and the play
// screen's clock above it.
TEST(MessageShot, TheMessageViewShowsTheSendersTheirMarksAndTheBattery) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (run under xvfb-run)";
    const fs::path script =
        fs::temp_directory_path() / ("wendry_messages_" + std::to_string(::getpid()) + ".jsonl");
    // The temporary stream closes at the end of the statement, so the script is complete on disk
    // before the game reads it. The page click comes before the sender click because button 2
    // means the third sender of whichever page is shown.
    std::ofstream(script) << "{\"at\": 1.5, \"tap\": \"Q\"}\n"
                             "{\"at\": 2.5, \"click\": \"MonitoWnd/toMessage\"}\n"
                             "{\"at\": 2.8, \"click\": \"MessageWnd/pagGroup/0\"}\n"
                             "{\"at\": 3.0, \"click\": \"MessageWnd/buttonGroup/2\"}\n";
    Shot shot;
    // The run lasts 1.5 seconds beyond the last click. TakeShot returns after the game has exited,
    // so the script can then be deleted.
    ASSERT_TRUE(TakeShot("--night Basic:1 --seconds 4.5 --script " + script.string(), shot));
    fs::remove(script);
    EXPECT_GT(shot.Share(0.32f, 0.66f, 0.82f, 0.75f, Screen), 0.9);    // the screen
    EXPECT_GT(shot.Share(0.05f, 0.32f, 0.27f, 0.38f, Navy), 0.5);      // the chosen sender
    // The strip is narrow but as tall as the sender list, and the marks are small, so a share of 2
    // percent is enough.
    EXPECT_GT(shot.Share(0.26f, 0.11f, 0.28f, 0.66f, Red), 0.02);      // unread marks
    EXPECT_GT(shot.Share(0.165f, 0.035f, 0.21f, 0.055f, Green), 0.5);  // the battery
    // Text covers little of its box, hence a far lower bound than for the plain screen area.
    EXPECT_GT(shot.Share(0.32f, 0.2f, 0.82f, 0.65f, Ink), 0.01);       // its messages
    // The play screen's clock and tablet button stay in view above the messages.
    EXPECT_GT(shot.Share(0.85f, 0.05f, 0.97f, 0.11f, White), 0.05);
}

}  // namespace
