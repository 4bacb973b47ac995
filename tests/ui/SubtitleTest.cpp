#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/core/Node.h"
#include "map/BattleManager.h"
#include "tests/ui/LoadedGame.h"
#include "ui/DialogueWnd.h"
#include "ui/PlayWnd.h"
#include "ui/SubtitleBar.h"
#include "units/StudentController.h"
#include "units/UnitAudioData_SO.h"

namespace {

// A night of the game as it loads, with its subtitle bar; the first student of the night speaks.
class Subtitles : public LoadedGame {
protected:
    void SetUp() override {
        LoadedGame::SetUp();
        std::string error;
        ASSERT_TRUE(NightLauncher::Start("Basic:1", error)) << error;
        for (int i = 0; i < 10 && !PlayWnd::State(); ++i) Frames(1);
        ASSERT_TRUE(PlayWnd::State());
        // Only she has a voice, so nobody else's line comes between.
        for (const NightUnitRef& u : BattleManager::Instance()->students)
            if (auto* s = dynamic_cast<StudentController*>(u.Get())) {
                if (student) s->attribute->AudioCfg = nullptr;
                if (!student) student = s;
            }
        ASSERT_NE(student, nullptr);
        original = student->attribute->AudioCfg;
        ASSERT_NE(original, nullptr);
        bar = dynamic_cast<SubtitleBar*>(Seam<Subtitle>::Get());
        ASSERT_NE(bar, nullptr);
        Seconds(8);  // lines of the night's start have gone
        ASSERT_EQ(bar->Shown(), "");
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::Runtime::Step(1.0f / 60);
    }
    static void Seconds(float s) { Frames(static_cast<int>(s * 60)); }
    // Her only line, so the test knows what she says: the first of that category, with `text`.
    void OnlyLine(UnitAudioState type, const std::string& text) {
        const auto* lines = (*original)[type];
        ASSERT_TRUE(lines && !lines->empty());
        auto cfg = std::make_shared<UnitAudioData_SO>();
        cfg->data.push_back({type, {{lines->front().key, text}}});
        student->attribute->AudioCfg = cfg;
    }
    StudentController* student = nullptr;
    std::shared_ptr<const UnitAudioData_SO> original;
    SubtitleBar* bar = nullptr;
};

TEST_F(Subtitles, AVoiceLineIsSubtitledWhileSheSpeaksAndALittleAfter) {
    const std::string name = student->attribute->name;
    OnlyLine(UnitAudioState::Move, "北走廊，呼叫北走廊。");
    const auto clip = student->PlayAudio(UnitAudioState::Move, 0, true);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(bar->Shown(), name + "：北走廊，呼叫北走廊。");
    EXPECT_TRUE(bar->backing.get()->activeSelf());
    Seconds(clip->length() + 0.8f);
    EXPECT_NE(bar->Shown(), "");
    Seconds(0.4f);
    EXPECT_EQ(bar->Shown(), "");
    EXPECT_FALSE(bar->backing.get()->activeSelf());
}

TEST_F(Subtitles, AWordlessLineAndADialogueLineGetNoSubtitle) {
    OnlyLine(UnitAudioState::Move, "");
    ASSERT_NE(student->PlayAudio(UnitAudioState::Move, 0, true), nullptr);
    EXPECT_EQ(bar->Shown(), "");
    OnlyLine(UnitAudioState::Jump, "信号锁定，目标清除。");
    ASSERT_NE(student->PlayAudio(UnitAudioState::Jump, 0, true, true), nullptr);
    EXPECT_EQ(DialogueWnd::Instance()->shownText, "信号锁定，目标清除。");
    EXPECT_EQ(bar->Shown(), "");
}

TEST_F(Subtitles, OnlyAVoiceThePlayerCanHearIsSubtitled) {
    const engine::AudioListener* ear = engine::AudioListener::Active();
    ASSERT_NE(ear, nullptr);
    OnlyLine(UnitAudioState::Move, "北走廊，呼叫北走廊。");
    struct Case {
        float space, away;
        bool shown;
    };
    // Reach is the voice's own; a flat share is heard however far she is.
    // Near the player she would chase him and end the night: she only speaks here.
    student->SetEnabled(false);
    const engine::Handle<StudentController> she(student);
    for (const Case c :
         {Case{1, 2, true}, Case{1, 500, false}, Case{0.8f, 500, true}, Case{0, 500, true}}) {
        ASSERT_TRUE(she.Get()) << "she left the night before case " << c.space << " " << c.away;
        student->node()->SetPosition(ear->node()->position() + engine::Vector3(c.away, 0, 0));
        const auto clip = student->PlayAudio(UnitAudioState::Move, c.space, true);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(bar->Shown() != "", c.shown) << c.space << " " << c.away;
        Seconds(clip->length() + 1.3f);  // the line and its afterglow are gone
        EXPECT_EQ(bar->Shown(), "");
    }
}

TEST_F(Subtitles, TheNewestLinesShowAndPushOutTheOldest) {
    for (int i = 1; i <= SubtitleBar::kLines + 1; ++i) bar->Say("S", std::to_string(i), 5);
    EXPECT_EQ(bar->Shown(), "S：2\nS：3\nS：4");
}

}  // namespace
