/*
 * Opens a tip as an overlay and runs it from a single countdown. PlayPlot copies a tip's lines and
 * picture and opens the window, and InitWnd resets the typing state. Update then lets timeNow run
 * out, first for the opening delay and afterwards for each line. Each time it expires, NextLine
 * loads the text and voice at progress, or the window closes once no lines are left, while Type
 * reveals the current text between expiries.
 */
#include "ui/QuennaRoot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/ui/Utf8.h"
#include "framework/EventManager.h"
#include "framework/ResManager.h"
#include "map/AudioManaqer.h"

namespace {
const bool kPlotButton = engine::TypeRegistry::Struct<PlotButton>("PlotButton")
                             .Field("button", &PlotButton::button)
                             .Field("num", &PlotButton::num)
                             .Done();
const bool kRegistered = engine::TypeRegistry::Component<QuennaRoot>("QuennaRoot")
                             .Field("list", &QuennaRoot::list)
                             .Field("plots", &QuennaRoot::plots)
                             .Field("textFrame", &QuennaRoot::textFrame)
                             .Field("T_text", &QuennaRoot::T_text)
                             .Field("B_skip", &QuennaRoot::B_skip)
                             .Field("picture", &QuennaRoot::picture)
                             .Field("Jump", &QuennaRoot::Jump)
                             .Done();

// Every line stays this long at least: its length x 0.2 s, plus 2 s.
float LineTime(int length) { return length * 0.2f + 2; }
}  // namespace

void QuennaRoot::FirstInitWnd() {
    tips_.clear();
    // One entry is pushed per path, in order, so an index in tips_ is the tip number.
    for (const std::string& path : list)
        tips_.push_back(engine::Resources::LoadAsset<TipData_SO>(path));
    for (const PlotButton& p : plots) {
        const int num = p.num;
        WndRootTool::SetCilck(p.button.get(), [this, num] { PlayPlot(num); });
    }
    // The tips speak of the night: they do not play on over the next screen.
    EventManager::Add("GameEnd", this, &QuennaRoot::OnGameEnd);
}

void QuennaRoot::OnGameEnd() { CloseWnd(); }

// With three tips, 0 to 2 are in range, while -1 and 3 give null.
const TipData_SO* QuennaRoot::Tip(int num) const {
    return num >= 0 && num < static_cast<int>(tips_.size()) ? tips_[num].get() : nullptr;
}

void QuennaRoot::PlayPlot(int num) {
    const TipData_SO* tip = Tip(num);
    if (!tip || tip->list.empty()) {
        engine::Log::Error("没有这条提示: " + std::to_string(num));
        return;
    }
    // A tip asked for while another plays starts over with the new one.
    CloseWnd();
    // Both are filled before the window opens, since InitWnd takes the picture from image_ and
    // Update reads nowTip.
    nowTip = tip->list;
    image_ = tip->image;
    SetWndState(true);
}

void QuennaRoot::InitWnd() {
    timeNow = kFirstDelay;
    targetText.clear();
    shownText.clear();
    textNowLength = 0;
    textMaxLength = 0;
    progress = 0;
    WndRootTool::SetText(T_text.get(), "");
    if (!image_.empty()) WndRootTool::SetSprite(picture.get(), image_);
    ShowParts(false);
}

void QuennaRoot::UnInitWnd() {
    AudioManaqer::Stop(voice_);
    voice_.reset();
}

void QuennaRoot::ShowParts(bool shown) {
    for (const engine::NodeRef* n : {&picture, &textFrame, &T_text, &B_skip})
        WndRootTool::SetActive(n->get(), shown);
}

void QuennaRoot::Update() {
    const float dt = engine::Time::deltaTime();
    if (timeNow > 0) {
        timeNow -= dt;
    } else {
        // With two lines, progress is 2 after the second, so the next expiry closes the window.
        // The return keeps Type from running after that.
        if (progress >= static_cast<int>(nowTip.size())) {
            CloseWnd();
            return;
        }
        NextLine();
    }
    Type(dt);
}

void QuennaRoot::NextLine() {
    // The parts stay hidden through the first delay and appear together with the first line.
    if (progress == 0) ShowParts(true);
    const auto& line = nowTip[progress];
    targetText = line.key;
    // Counts code points, not bytes: three Chinese characters are 9 bytes in UTF-8 but count as 3,
    // so typing and line time go by characters.
    textMaxLength = static_cast<int>(engine::ui::Utf8::Decode(targetText).size());
    textNowLength = 0;
    voice_ = ResManager::LoadAudio(line.value);
    // The next line waits for this one's voice to end.
    timeNow = std::max(LineTime(textMaxLength), voice_ ? voice_->length() : 0.0f);
    AudioPlayInfo info;
    info.cilp = voice_;
    info.volume = kVoiceVolume;
    AudioManaqer::PlaySound(info);
    ++progress;
}

void QuennaRoot::Type(float dt) {
    // Adds a fraction of a character per frame and redraws only when a whole number was crossed,
    // which shows as a fractional part smaller than the step. At 0.02 s a frame the step is 0.1:
    // going from 0.95 to 1.05 leaves 0.05 and draws one character, while 1.15 draws nothing.
    if (textNowLength >= textMaxLength) return;
    const float step = kCharsPerSecond * dt;
    textNowLength += step;
    // Once per whole character passed.
    if (textNowLength - std::floor(textNowLength) >= step) return;
    // A long frame can carry the count past the end of the text, so it is capped.
    const int count = std::min(static_cast<int>(textNowLength), textMaxLength);
    shownText = engine::ui::Utf8::Encode(
        std::u32string_view(engine::ui::Utf8::Decode(targetText)).substr(0, count));
    WndRootTool::SetText(T_text.get(), shownText);
}
