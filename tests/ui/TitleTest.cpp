/*
 * Checks the windows around a night: the title menu, difficulty selection, captions, the loading
 * card, dialogue lines, update notes and the tutorial. The fixture tests set the archive or a
 * window's state directly, click buttons, let game time pass and read the windows back, so the
 * order of setting, refreshing and waiting matters. The scripted nights replay timed input and
 * inspect the recorded state at chosen seconds. The screenshot tests need a display and judge a
 * picture by the share of matching colours in parts of it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "campaign/EndingCaption.h"
#include "campaign/OutpostManager.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Utf8.h"
#include "framework/ArchivesData_SO.h"
#include "framework/GameRoot.h"
#include "tests/ui/GameShot.h"
#include "tests/ui/ScriptedNight.h"
#include "tests/ui/UiFixture.h"
#include "ui/CaptionWnd.h"
#include "ui/DialogueWnd.h"
#include "ui/FrontOption.h"
#include "ui/FrontWnd.h"
#include "ui/InterludeWnd.h"
#include "ui/PlayWnd.h"
#include "ui/SelectDiffWnd.h"
#include "ui/TutorialWnd.h"
#include "ui/UpdateWnd.h"
#include "ui/WndRootTool.h"
#include "units/DialogueLine.h"

namespace {

struct CardCase {
    int startTime, day;
    const char* text;
};

TEST(InterludeCard, ShowsTheHourHalfOfTheDayAndTheNightsOrdinal) {
    // Hours run on past midnight: up to 12 they are PM, above that 12 is subtracted and the half
    // becomes AM, so 17 gives 05 and 24 gives 12 AM. Night 22 takes "th", although it ends in 2.
    const CardCase cases[] = {
        {10, 1, "10 : 0 0   P M\n1 s t     N i g h t"},
        {13, 2, "01 : 0 0   A M\n2 n d     N i g h t"},
        {12, 3, "12 : 0 0   P M\n3 r d     N i g h t"},
        {17, 0, "05 : 0 0   A M\n0 t h     N i g h t"},
        {24, 22, "12 : 0 0   A M\n22 t h     N i g h t"},
    };
    for (const CardCase& c : cases)
        EXPECT_EQ(InterludeWnd::DayText(c.startTime, c.day), c.text) << c.startTime << " " << c.day;
}

class Titles : public UiFixture {
protected:
    // An empty reference counts as not shown, so a positive check also proves that the reference
    // is bound, while a negative one does not.
    static bool Shown(const engine::NodeRef& ref) { return ref.get() && ref.get()->activeSelf(); }
    static CaptionWnd& Caption() { return *CaptionWnd::Instance(); }
};

TEST_F(Titles, TheMenuOffersOnlyWhatTheArchiveAllows) {
    struct Case {
        bool hasArchive;
        int outpost;
        bool continued, reminisc;
    };
    // The order matters: the last case leaves replay on offer, and the click on B_Reminisc after
    // the loop relies on that.
    const Case cases[] = {{false, 1, false, false}, {true, 3, true, false}, {true, 5, true, true}};
    FrontWnd* front = FrontWnd::Instance();
    ASSERT_TRUE(front && FrontWnd::State());
    for (const Case& c : cases) {
        ArchivesData_SO::playArchive()->hasArchive = c.hasArchive;
        ArchivesData_SO::playArchive()->outpost = c.outpost;
        // The archive is changed first because Finish is what brings the menu in line with it; the
        // checks below read the result.
        front->Finish();
        EXPECT_TRUE(Shown(front->lay1));
        EXPECT_FALSE(Shown(front->lay2));
        EXPECT_TRUE(Shown(front->B_NewGame));
        EXPECT_EQ(Shown(front->B_Continued), c.continued) << c.outpost;
        EXPECT_EQ(Shown(front->B_Reminisc), c.reminisc) << c.outpost;
    }
    WndRootTool::ClickButton(front->B_Reminisc.get());
    EXPECT_TRUE(Shown(front->lay2));
    EXPECT_FALSE(Shown(front->lay1));
    WndRootTool::ClickButton(front->B_Cancel.get());
    EXPECT_TRUE(Shown(front->lay1));
}

TEST_F(Titles, ContinuingWithoutANightStaysOnTheTitleAndANewPlayerGetsTheTeachingNight) {
    ArchivesData_SO& arch = *ArchivesData_SO::playArchive();
    arch.hasArchive = true;
    arch.outpostType = 7;  // an edited save names a kind nobody authored
    arch.outpost = 3;
    ASSERT_TRUE(arch.SaveFile());
    // Reads the save back from disk as raw bytes, so a comparison notices any rewritten content
    // and not just a changed field in memory.
    const auto text = [&] {
        std::ifstream in(arch.FullPath(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string before = text();
    FrontWnd::Instance()->Finish();
    WndRootTool::ClickButton(FrontWnd::Instance()->B_Continued.get());
    Seconds(0.5f);
    // The refusal has to be visible in three ways: an error in the log, the title still open
    // without a card, and the game state still at Select.
    EXPECT_TRUE(engine::Log::Contains("存档指向的夜晚不存在", engine::LogLevel::Error));
    EXPECT_TRUE(FrontWnd::State());
    EXPECT_FALSE(InterludeWnd::State());
    EXPECT_EQ(GameRoot::GameState(), GameRoot::WindowState::Select);
    // A failed continue must leave the player's save byte for byte as it was.
    EXPECT_EQ(text(), before);

    // Day 0 of a kind without a teaching night of its own: the teaching night.
    arch.outpostType = static_cast<int>(OutpostType::Challeng);
    arch.outpost = 0;
    WndRootTool::ClickButton(FrontWnd::Instance()->B_Continued.get());
    EXPECT_TRUE(InterludeWnd::State());
    ASSERT_NE(OutpostManager::UseData(), nullptr);
    // Compares pointers, so the night in use must be the very Basic 0 entry and not a lookalike of
    // the chosen kind.
    EXPECT_EQ(OutpostManager::UseData(), OutpostManager::GetOutpost(OutpostType::Basic, 0).get());
}

TEST_F(Titles, TheCardSaysItIsLoadingUntilTheNightIsThere) {
    WndManager::LoadScene(OutpostManager::GetOutpost(OutpostType::Basic, 1), false);
    ASSERT_TRUE(InterludeWnd::State());
    const engine::NodeRef& loading = InterludeWnd::Instance()->loading;
    EXPECT_TRUE(Shown(loading));
    // Polls frame by frame for up to half a second, so the checks below run right after the night
    // appears, while the card is still open.
    for (int i = 0; i < 30 && !PlayWnd::State(); ++i) Seconds(1.0f / 60);
    ASSERT_TRUE(PlayWnd::State());
    EXPECT_TRUE(InterludeWnd::State());  // playing out
    EXPECT_FALSE(Shown(loading));
}

TEST_F(Titles, ATitleButtonLightsUpUnderThePointerAndNotOnceItLeavesOrTheTitleCloses) {
    FrontWnd* front = FrontWnd::Instance();
    front->Finish();
    engine::Node* button = front->B_NewGame.get();
    auto* option = button->GetComponent<FrontOption>();
    ASSERT_NE(option, nullptr);
    const auto* label = WndRootTool::GetText(option->label.get());
    // Copied before the pointer arrives, because label->color is read live and changes with the
    // hover.
    const engine::Color normal = label->color;
    const auto* rt = engine::ui::RectTransform::Of(button);
    // The rectangle's centre is in the button's own coordinates, so it goes through LocalToScreen
    // first, and pointAt then converts it for the input.
    const engine::Vector2 centre = rt->LocalToScreen().Apply(rt->rect().center());
    const auto pointAt = [](engine::Vector2 screen) {
        engine::Input::SetPointerPosition(engine::ui::Canvas::WindowToScreen(screen));
        // One frame has to pass before the hover state follows the new pointer position.
        Seconds(1.0f / 60);
    };
    pointAt(centre);
    EXPECT_TRUE(option->Hovered());
    EXPECT_TRUE(Shown(option->mark));
    EXPECT_EQ(label->color, option->hoverColor);
    pointAt({5, 5});
    EXPECT_FALSE(option->Hovered());
    EXPECT_FALSE(Shown(option->mark));
    EXPECT_EQ(label->color, normal);
    // Every button of the title and of its replay list has the look.
    for (const engine::NodeRef* lay : {&front->lay1, &front->lay2})
        for (engine::Node* b : lay->get()->Children())
            EXPECT_NE(b->GetComponent<FrontOption>(), nullptr) << b->name();

    // The pointer rests on the button while the title closes and reopens, with no frame in
    // between. The highlight must therefore be cleared by the closing or opening itself, not by
    // the pointer leaving.
    pointAt(centre);
    FrontWnd::WndState(false);
    FrontWnd::WndState(true);
    EXPECT_FALSE(option->Hovered());
    EXPECT_FALSE(Shown(option->mark));
}

TEST_F(Titles, TheTutorialsTestLinesAreHidden) {
    TutorialWnd* tutorial = TutorialWnd::Instance();
    // With an empty list the loop below would pass without checking anything.
    ASSERT_FALSE(tutorial->testText.empty());
    for (const engine::NodeRef& n : tutorial->testText) {
        ASSERT_NE(n.get(), nullptr);
        EXPECT_FALSE(n.get()->activeSelf()) << n.get()->name();
    }
}

TEST_F(Titles, TheOpeningAnimationShowsTheMenu) {
    // Closing and reopening starts the opening afresh: the menu is hidden right after it and must
    // be there two seconds later.
    FrontWnd::WndState(false);
    FrontWnd::WndState(true);
    EXPECT_FALSE(Shown(FrontWnd::Instance()->lay1));
    Seconds(2);
    EXPECT_TRUE(Shown(FrontWnd::Instance()->lay1));
}

TEST_F(Titles, NewGameOpensTheSelectionWhichResetsTheCustomSetupOnClosing) {
    WndRootTool::ClickButton(FrontWnd::Instance()->B_NewGame.get());
    ASSERT_TRUE(SelectDiffWnd::State());
    // Both values are moved away from what closing should restore, custom off and day 1, so the
    // checks cannot pass on untouched defaults.
    SelectDiffWnd::Instance()->isCustom = true;
    SelectDiffWnd::day = 3;
    WndRootTool::ClickButton(SelectDiffWnd::Instance()->B_Cancel.get());
    EXPECT_FALSE(SelectDiffWnd::State());
    EXPECT_FALSE(SelectDiffWnd::IsCustom());
    EXPECT_EQ(SelectDiffWnd::day, 1);
}

TEST_F(Titles, ChoosingAKindRecordsItAndOpensTheStartCaption) {
    SelectDiffWnd::WndState(true);
    WndRootTool::ClickButton(SelectDiffWnd::Instance()->B_Challeng.get());
    EXPECT_EQ(ArchivesData_SO::playArchive()->outpostType, 2);
    EXPECT_FALSE(SelectDiffWnd::State());
    ASSERT_TRUE(CaptionWnd::State());
    EXPECT_EQ(Caption().type, CaptionEnum::Start);
    EXPECT_EQ(GameRoot::GameState(), GameRoot::WindowState::Transition);
}

struct EndingCase {
    const char* name;
    CaptionEnum type;
    const char* second;
};

class Endings : public Titles, public ::testing::WithParamInterface<EndingCase> {};

TEST_P(Endings, TypeOutShowTheSecondLineAndCloseThreeSecondsLater) {
    const EndingCase& c = GetParam();
    EndingCaption::Show(c.type);
    ASSERT_TRUE(CaptionWnd::State());
    CaptionWnd& w = Caption();
    // Counts characters, not bytes, because typing advances by character: "我永远不会放过你的" is 9
    // characters but 27 bytes in UTF-8.
    const int length = static_cast<int>(engine::ui::Utf8::Decode(w.text).size());
    Seconds(1);
    EXPECT_TRUE(w.descText.empty());  // the fade-in comes before the typing
    Seconds(2);
    // Three seconds in, typing must have begun but not finished; the upper bound would fail if the
    // whole text appeared at once.
    EXPECT_GT(w.textCount, 0);
    EXPECT_LT(w.textCount, length);
    // Searching backwards from position 0 can only match at the start, so this tests that the
    // typed part is a prefix of the full text.
    EXPECT_EQ(w.text.rfind(w.descText, 0), 0u);
    // A full typing time on top of the three seconds already spent covers the fade-in too, and the
    // window must still be open to show its second line.
    Seconds(length * CaptionWnd::kCharTime + 0.5f);
    EXPECT_EQ(w.descText, w.text);
    EXPECT_EQ(w.desc2Text, c.second);
    EXPECT_TRUE(CaptionWnd::State());
    Seconds(3);
    EXPECT_FALSE(CaptionWnd::State());
}

INSTANTIATE_TEST_SUITE_P(Captions, Endings,
                         ::testing::Values(EndingCase{"NE", CaptionEnum::NE, "我永远不会放过你的"},
                                           EndingCase{"HE", CaptionEnum::HE, ""},
                                           EndingCase{"DE", CaptionEnum::DE, "她还会再回来的"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Titles, ASecondCaptionWhileOneShowsOnlyChangesWhatItsEndDoes) {
    EndingCaption::Show(CaptionEnum::HE);
    Seconds(4);
    const int typed = Caption().textCount;
    ASSERT_GT(typed, 0);
    EndingCaption::Show(CaptionEnum::Reminisc);
    EXPECT_EQ(Caption().type, CaptionEnum::Reminisc);
    // A count that has not dropped shows that the second call did not start the typing over.
    EXPECT_GE(Caption().textCount, typed);
    // Skipping runs the ending of the type set last, so the replay notice appears although the
    // caption began as HE.
    WndRootTool::ClickButton(Caption().skip.get());
    EXPECT_FALSE(CaptionWnd::State());
    ASSERT_TRUE(DialogueWnd::State());
    EXPECT_EQ(DialogueWnd::Instance()->shownText,
              "追忆模式已解锁，您可以在此模式重新进行某一夜的游玩");
    // Together the two waits place the end of the notice between 7.5 and 8.5 seconds after the
    // skip.
    Seconds(7.5f);
    EXPECT_TRUE(DialogueWnd::State());
    Seconds(1);
    EXPECT_FALSE(DialogueWnd::State());
}

TEST_F(Titles, TheFirstReturnFromTheLastNightUnlocksReplayAndTheTitleAnswersAfterTheCaption) {
    ArchivesData_SO& arch = *ArchivesData_SO::playArchive();
    arch.hasArchive = true;
    arch.outpost = 3;
    FrontWnd::Instance()->Finish();  // the title as last seen: no replay yet
    // The archive reaches the last night while the title still shows no replay button; that
    // difference is what brings the caption on this return.
    arch.outpost = FrontWnd::kLastNight;
    OutpostManager::SetOutpost(OutpostManager::GetOutpost(OutpostType::Basic, 5), false);
    WndManager::Tofront();
    Seconds(0.5f);
    ASSERT_TRUE(CaptionWnd::State());
    EXPECT_EQ(Caption().type, CaptionEnum::Reminisc);
    EXPECT_EQ(GameRoot::GameState(), GameRoot::WindowState::Transition);
    WndRootTool::ClickButton(Caption().skip.get());
    EXPECT_EQ(GameRoot::GameState(), GameRoot::WindowState::Select);
    Seconds(2);  // the title's opening
    EXPECT_TRUE(FrontWnd::State());
    EXPECT_TRUE(Shown(FrontWnd::Instance()->B_Reminisc));

    // Once replay shows on the title, later returns bring no caption.
    WndManager::Tofront();
    Seconds(0.5f);
    EXPECT_FALSE(CaptionWnd::State());
}

TEST_F(Titles, ADialogueLineStaysAsLongAsAskedAndANewOneStartsItsTimeAgain) {
    DialogueLine::Show("门推不开", 2);
    ASSERT_TRUE(DialogueWnd::State());
    EXPECT_EQ(DialogueWnd::Instance()->shownText, "门推不开");
    Seconds(1.5f);
    DialogueLine::Show("门无法从这一侧打开", 2);
    // Three seconds have passed since the first line, which would have ended at 2. The second
    // began at 1.5 and lasts until 3.5, so it is still up here and gone at 4.
    Seconds(1.5f);
    EXPECT_TRUE(DialogueWnd::State());
    EXPECT_EQ(DialogueWnd::Instance()->shownText, "门无法从这一侧打开");
    Seconds(1);
    EXPECT_FALSE(DialogueWnd::State());
}

TEST_F(Titles, TheUpdateNotesOpenOnTheNewestPageAndShowOnePageAtATime) {
    engine::Node* title = FrontWnd::Instance()->node();
    WndRootTool::ClickButton(WndRootTool::GetTrans(title, "lay1/B_Update"));
    ASSERT_TRUE(UpdateWnd::State());
    UpdateWnd& notes = *UpdateWnd::Instance();
    // Gives one flag per page in child order, so a comparison with the whole vector also catches a
    // second page left open. The newest page is the last child.
    auto shown = [&notes] {
        std::vector<bool> pages;
        for (engine::Node* page : notes.TextGroup.get()->Children())
            pages.push_back(page->activeSelf());
        return pages;
    };
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, true}));
    WndRootTool::ClickButton(notes.ButtonGroup.get()->Children()[0]);
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));
    WndRootTool::ClickButton(WndRootTool::GetTrans(notes.node(), "panel/close"));
    EXPECT_FALSE(UpdateWnd::State());
}

TEST_F(ScriptedNight, ANewGameClicksFromTheTitleIntoTheTeachingNightThenNightOne) {
    // One JSON object per line, each with its time in seconds; the clicks are spaced so that each
    // window is open before its button is pressed.
    const std::string script = R"({"at": 2, "click": "FrontWnd/lay1/B_NewGame"}
{"at": 2.5, "click": "SelectDiffWnd/panel/B_Extra1"}
{"at": 4, "click": "CaptionWnd/skip"}
)";
    Run(script, 7, "");
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(Windows(At(1)), std::vector<std::string>{"FrontWnd"});
    EXPECT_EQ(Windows(At(3)), (std::vector<std::string>{"FrontWnd", "CaptionWnd"}));
    EXPECT_EQ(Windows(At(6)), (std::vector<std::string>{"PlayWnd", "TutorialWnd"}));
    // The first campaign opens with the teaching night whatever kind was chosen.
    EXPECT_EQ(At(6).find("night")->find("type")->asString(), "Basic");
    EXPECT_EQ(At(6).find("night")->find("day")->asInt(), 0);

    // A campaign was played before: the next new game goes to night 1 of the chosen kind.
    Run(script, 7, "");
    EXPECT_EQ(Windows(At(6)), std::vector<std::string>{"PlayWnd"});
    EXPECT_EQ(At(6).find("night")->find("type")->asString(), "Extra1");
    EXPECT_EQ(At(6).find("night")->find("day")->asInt(), 1);
}

struct TutorialCase {
    const char* name;
    // A piece of a JSON object, not a whole one: the test puts it behind the time, giving for
    // instance {"at": 2, "tap": "K"}.
    const char* input;
};

class TutorialNight : public ScriptedNight, public ::testing::WithParamInterface<TutorialCase> {};

TEST_P(TutorialNight, SkipAndKBringTheTeachingNightToItsDawn) {
    Run(std::string(R"({"at": 2, )") + GetParam().input + "}\n", 6, "Basic:0");
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_EQ(Windows(At(1)), (std::vector<std::string>{"PlayWnd", "TutorialWnd"}));
    EXPECT_EQ(At(1).find("clock")->asString(), "12  PM");
    EXPECT_EQ(Windows(At(5)), std::vector<std::string>{"PlayWnd"});
    // The clock goes from 12 PM to 6 AM within three seconds of the input, so the night was cut
    // short and not played through.
    EXPECT_EQ(At(5).find("clock")->asString(), "6  AM");
}

INSTANTIATE_TEST_SUITE_P(Tutorial, TutorialNight,
                         ::testing::Values(TutorialCase{"Skip", R"("click": "TutorialWnd/skip")"},
                                           TutorialCase{"K", R"("tap": "K")"}),
                         [](const auto& info) { return std::string(info.param.name); });

bool Light(int r, int g, int b) { return r > 200 && g > 200 && b > 200; }
// Looser than Light: a pixel of 220, 220, 220 passes both, one of 150, 150, 150 only this one.
bool Grey(int r, int g, int b) { return r > 110 && g > 110 && b > 110; }
bool Red(int r, int g, int b) { return r > 150 && g < 80 && b < 80; }

// The title as a player first sees it, and its settings panel opened with Escape.
TEST(TitleScreenShot, TheTitleShowsItsMenuAndEscapeItsSettings) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (run under xvfb-run)";
    Shot title, settings;
    ASSERT_TRUE(TakeShot("--seconds 3", title));
    EXPECT_GT(title.Share(0.35f, 0.15f, 0.65f, 0.28f, Red), 0.05);    // the game's name
    EXPECT_GT(title.Share(0.08f, 0.36f, 0.18f, 0.42f, Light), 0.03);  // "新的游戏"
    EXPECT_LT(title.Share(0.08f, 0.45f, 0.18f, 0.7f, Light), 0.001);  // nothing to continue yet
    EXPECT_GT(title.Share(0.93f, 0.94f, 0.99f, 0.99f, Grey), 0.01);   // the version
    // The process id keeps test processes running side by side from overwriting each other's
    // script.
    const std::filesystem::path script = std::filesystem::temp_directory_path() /
                                         ("wendry_title_" + std::to_string(::getpid()) + ".jsonl");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before TakeShot hands its path on.
    std::ofstream(script) << R"({"at": 1.5, "tap": "Escape"}
{"at": 2, "click": "SettingWnd/menu/buttons/settings"}
)";
    ASSERT_TRUE(TakeShot("--seconds 3 --script " + script.string(), settings));
    std::filesystem::remove(script);
    EXPECT_GT(settings.Share(0.06f, 0.13f, 0.14f, 0.7f, Light), 0.03);   // the rows' names
    EXPECT_GT(settings.Share(0.3f, 0.31f, 0.5f, 0.34f, Red), 0.5);       // the music slider
    EXPECT_GT(settings.Share(0.585f, 0.19f, 0.66f, 0.7f, Light), 0.03);  // the actions' names
    EXPECT_GT(settings.Share(0.72f, 0.19f, 0.82f, 0.7f, Light), 0.01);   // their main keys
    EXPECT_GT(settings.Share(0.84f, 0.73f, 0.94f, 0.78f, Light), 0.03);  // "默认按键"
    EXPECT_GT(settings.Share(0.32f, 0.82f, 0.7f, 0.88f, Light), 0.02);   // revert, confirm, close
}

// Back on the title from a night: the menu over a black backdrop, nothing of the night behind it.
TEST(TitleScreenShot, ReturningFromANightShowsTheTitleOverBlack) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs a display (run under xvfb-run)";
    const std::filesystem::path script = std::filesystem::temp_directory_path() /
                                         ("wendry_back_" + std::to_string(::getpid()) + ".jsonl");
    // The way back is clicked at 2.5 seconds and the run lasts 6, which leaves 3.5 seconds for the
    // title to return and open.
    std::ofstream(script) << R"({"at": 2, "tap": "Escape"}
{"at": 2.5, "click": "SettingWnd/menu/buttons/back"}
)";
    Shot back;
    ASSERT_TRUE(TakeShot("--night Basic:1 --seconds 6 --script " + script.string(), back));
    std::filesystem::remove(script);
    EXPECT_GT(back.Share(0.35f, 0.15f, 0.65f, 0.28f, Red), 0.05);    // the game's name
    EXPECT_GT(back.Share(0.08f, 0.36f, 0.18f, 0.42f, Light), 0.03);  // "新的游戏"
    // Allows each channel up to 11, so slight deviations from pure black still count.
    const auto black = [](int r, int g, int b) { return r < 12 && g < 12 && b < 12; };
    EXPECT_GT(back.Share(0.3f, 0.45f, 0.9f, 0.85f, black), 0.97);    // no night behind it
    EXPECT_LT(back.Share(0.03f, 0.78f, 0.2f, 0.86f, Light), 0.001);  // nor the power left
}

}  // namespace
