/*
 * Tests the window that plays spoken tips: how fast a line is typed, when the next one starts,
 * what closes the window, and whether the tips on disk are complete. The timing tests hand lines
 * straight to the window and step the clock, while the others go through tip numbers as the game's
 * controls do. The last test works without the window: it points the resource root at a temporary
 * folder, loads faulty tips from there and reads the list of refused assets.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/ui/UIScript.h"
#include "engine/ui/Utf8.h"
#include "framework/EventManager.h"
#include "tests/ui/UiFixture.h"
#include "ui/QuennaRoot.h"

namespace fs = std::filesystem;

namespace {

class Tips : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        tips = QuennaRoot::Instance();
        ASSERT_NE(tips, nullptr);
    }
    // Plays these lines as a tip would.
    void Play(std::vector<KVP<std::string, std::string>> lines) {
        // The lines must be in place before the window opens, since opening starts playing them.
        // Going round PlayPlot lets a test use lines that belong to no authored tip.
        tips->nowTip = std::move(lines);
        tips->SetWndState(true);
    }
    // Counts characters, not bytes: 好 takes three bytes in UTF-8 and counts as one.
    int Shown() const { return static_cast<int>(engine::ui::Utf8::Decode(tips->shownText).size()); }
    bool TextShown() const { return tips->T_text->activeSelf(); }
    QuennaRoot* tips = nullptr;
};

TEST_F(Tips, ALineIsTypedAtFiveCharactersASecondAndTheTipClosesAfterItsLastLine) {
    // A 10-character line and a 1-character one, each with a click for its voice.
    Play({{"一二三四五六七八九十", "Effect/Click"}, {"好", "Effect/Click"}});
    struct Step {
        float at;  // seconds since the tip opened
        bool open, text;
        int progress, shown;
    };
    // The first line runs from 5 to 9 s: 10 characters at 5 a second take 2 s, and it then stays 2
    // s more. The second runs from 9 to 11.2 s. The rows sit just before and after these moments,
    // so a change in the pace shows up.
    const Step steps[] = {
        {4.9f, true, false, 0, 0},                               // the first 5 s show nothing
        {6.1f, true, true, 1, 5},                                // typed for a second
        {6.9f, true, true, 1, 9},    {7.1f, true, true, 1, 10},  // typed in 2 s
        {8.9f, true, true, 1, 10},                               // and on screen for 4 s in all
        {9.3f, true, true, 2, 1},  // the next line    {11.1f, true, true, 2, 1},  // 0.2 + 2 s for one character
        {11.3f, false, false, 2, 1},
    };
    float now = 0;
    for (const Step& s : steps) {
        // The steps hold times since opening, so only the difference from the previous step is
        // played.
        Seconds(s.at - now);
        now = s.at;
        EXPECT_EQ(QuennaRoot::State(), s.open) << s.at;
        // Once the tip has closed only its state matters; the last row's progress and count are
        // not compared.
        if (!s.open) continue;
        EXPECT_EQ(TextShown(), s.text) << s.at;
        EXPECT_EQ(tips->progress, s.progress) << s.at;
        EXPECT_EQ(Shown(), s.shown) << s.at;
    }
}

TEST_F(Tips, TheNextLineWaitsForTheVoiceToEnd) {
    auto voice = engine::AudioClip::Load("Audio/Voice/Tip/Tablet2");
    ASSERT_TRUE(voice);
    // The voice must outlast the line's own 2.2 s by a clear margin, or the check 3 s into the
    // line would prove nothing.
    ASSERT_GT(voice->length(), 4);
    Play({{"好", "Voice/Tip/Tablet2"}, {"再", "Effect/Click"}});
    // The 5 silent seconds plus 3 s of the line. By its text alone it would have given way after
    // 2.2 s.
    Seconds(5 + 3);
    EXPECT_EQ(tips->progress, 1) << "a short line with a long voice";
    // Plays the rest of the voice and 0.2 s more, so the change is looked for just after the voice
    // ends.
    Seconds(voice->length() - 3 + 0.2f);
    EXPECT_EQ(tips->progress, 2);
}

TEST_F(Tips, SkipOrTheNightsEndCloseTheTipAndATipThatIsNotThereOpensNothing) {
    tips->PlayPlot(0);
    ASSERT_TRUE(QuennaRoot::State());
    EXPECT_EQ(tips->nowTip.size(), tips->Tip(0)->list.size());
    Seconds(6);
    std::string error;
    ASSERT_TRUE(engine::ui::UIScript::ClickPath("QuennaRoot/textFrame/B_skip", error)) << error;
    EXPECT_FALSE(QuennaRoot::State());
    tips->PlayPlot(1);
    EventManager::Trigger("GameEnd");
    EXPECT_FALSE(QuennaRoot::State()) << "not over the next screen";
    // The two numbers just outside the valid range, one on either side.
    for (int num : {-1, static_cast<int>(tips->list.size())}) {
        // Empties the log so that the last line read below must come from this call.
        engine::Log::ClearLines();
        tips->PlayPlot(num);
        EXPECT_FALSE(QuennaRoot::State()) << num;
        ASSERT_FALSE(engine::Log::Lines().empty()) << num;
        EXPECT_NE(engine::Log::Lines().back().text.find(std::to_string(num)), std::string::npos);
    }
}

// Every control that plays a tip has its tip, and every tip its lines, voices and picture.
TEST_F(Tips, EveryTipPlayedIsAuthoredWithItsVoicesAndPicture) {
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(tips->plots.empty());
    for (const PlotButton& p : tips->plots) {
        EXPECT_TRUE(p.button) << p.button.path;
        EXPECT_NE(tips->Tip(p.num), nullptr) << p.num;
    }
    const fs::path data = WENDRY_DATA_DIR;
    for (size_t n = 0; n < tips->list.size(); ++n) {
        const TipData_SO* tip = tips->Tip(static_cast<int>(n));
        ASSERT_NE(tip, nullptr) << tips->list[n];
        EXPECT_FALSE(tip->list.empty()) << tips->list[n];
        EXPECT_TRUE(fs::exists(data / (tip->image + ".png"))) << tip->image;
        for (const auto& line : tip->list) {
            EXPECT_FALSE(line.key.empty()) << tips->list[n];
            EXPECT_TRUE(fs::exists(data / "Audio" / (line.value + ".ogg"))) << line.value;
        }
    }
    // A tip no control plays is dead content.
    for (const std::string& path : engine::Resources::List("Tips")) {
        // Goes the other way, from the files to the controls: each tip in the folder must have a
        // place in the list, and that place is the number some control has to play.
        const auto at = std::find(tips->list.begin(), tips->list.end(), path);
        ASSERT_NE(at, tips->list.end()) << path;
        const int num = static_cast<int>(at - tips->list.begin());
        EXPECT_TRUE(std::any_of(tips->plots.begin(), tips->plots.end(), [num](const PlotButton& p) {
            return p.num == num;
        })) << path;
    }
}

// A tip that would play nothing, or a line without its voice, is refused naming the file and key.
TEST(TipData, ATipWithoutLinesOrWithoutAVoiceIsRefusedByName) {
    // The process id keeps test runs at the same time out of each other's folder.
    const fs::path root = fs::temp_directory_path() / ("wendry_tips_" + std::to_string(::getpid()));
    fs::create_directories(root / "Tips");
    const struct {
        const char* file;
        const char* body;
    } cases[] = {
        {"NoLines", R"({"asset": "TipData_SO", "list": [], "image": "UI/Wnd/Tablet"})"},
        {"NoVoice", R"({"asset": "TipData_SO", "list": [{"key": "按Q", "value": ""}]})"},
    };
    engine::Resources::SetRoot(root.string());
    // Throws away refusals recorded earlier, so that the count of one below belongs to this case
    // alone.
    engine::Resources::TakeBroken();
    for (const auto& c : cases) {
        // The temporary stream closes at the end of the statement, so the file is fully written
        // before it is loaded.
        std::ofstream(root / "Tips" / (std::string(c.file) + ".json")) << c.body;
        EXPECT_EQ(engine::Resources::LoadAsset<TipData_SO>(std::string("Tips/") + c.file), nullptr)
            << c.file;
        const auto broken = engine::Resources::TakeBroken();
        ASSERT_EQ(broken.size(), 1u) << c.file;
        EXPECT_NE(broken[0].find(c.file), std::string::npos) << broken[0];
        EXPECT_NE(broken[0].find("list"), std::string::npos) << broken[0];
    }
    // The root is shared by the whole process, so it has to point at the game's data again for the
    // tests that follow.
    engine::Resources::SetRoot(WENDRY_DATA_DIR);
    fs::remove_all(root);
}

}  // namespace
