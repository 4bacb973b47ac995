#pragma once
// Keyframed UI properties for one animation clip. The node's animator decides which clip plays
// and when (and fires the clip's events); the clip only says what the widgets look like at a time.
#include <string>
#include <vector>

namespace engine {
class Node;
}

namespace engine::ui {

enum class UIProperty { Position, Scale, Rotation, Alpha, Color, Active, Fill };
// As written in layouts and named in clip faults, in enum order.
inline constexpr const char* kUIPropertyNames[] = {"position", "scale",  "rotation", "alpha",
                                                   "color",    "active", "fill"};

struct UIKeyframe {
    float time = 0;            // seconds into the clip
    std::vector<float> value;  // position/scale: x, y; colour: r, g, b, a; others: one number
};

struct UITrack {
    std::string path;  // below the animated node; "" is the node itself
    UIProperty property = UIProperty::Position;
    std::vector<UIKeyframe> keys;  // in time order
};

struct UIClip {
    std::string name;
    std::vector<UITrack> tracks;

    // Applies every track at `time`: linear between keys, held before the first and after the
    // last; "active" steps. Tracks whose target is missing are skipped.
    void Sample(Node* root, float time) const;
    // The first problem found (an unsorted track, a value of the wrong size), naming the track; "" when sound.
    std::string Validate() const;
};

}  // namespace engine::ui
