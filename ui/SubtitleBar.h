#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/NodeRef.h"
#include "framework/Subtitle.h"

// The subtitles at the foot of the screen: the newest voice lines, each for as long as it is
// spoken, on a canvas of its own above the windows. Counted in real time, so a line shown when the
// game stands still still leaves. At most kLines at once; a new one pushes out the oldest.
class SubtitleBar : public engine::Behaviour, public Subtitle {
public:
    static constexpr int kLines = 3;

    engine::NodeRef backing, label;

    void Say(const std::string& speaker, const std::string& line, float seconds) override;
    // The lines shown, oldest first.
    std::string Shown() const;

    void Awake() override;
    void Update() override;

private:
    struct Line {
        std::string text;
        float left;
    };
    void Refresh();
    std::vector<Line> lines_;
};
