#pragma once
// Bends a FigureLook's joints into the pose of an animation state. Each frame after the animators
// have run it reads the nearest Animator up the tree (layer 0: state name and normalised time);
// without one it plays the state set with Hold().
#include <array>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

class FigurePoser : public engine::Behaviour {
public:
    static constexpr int kJoints = 12;  // the hips and the joints below them

    // States with a pose of their own: "Move"/"Walk", "Flee", "Crawl", "Grand_Crawl", "Crawl_Grand",
    // "Attack", "Look", "Jump", "Assassin", "Farewell", "Drink", "Cook"; anything else stands idle.
    static void Apply(engine::Node* figure, const std::string& state, float normalizedTime);

    // Plays `state` on the poser's own clock when no Animator drives the figure.
    void Hold(const std::string& state) { state_ = state; }
    const std::string& state() const { return state_; }

    void LateUpdate() override;

private:
    struct Joint {
        engine::Handle<engine::Node> node;
        bool found = false;
        engine::Vector3 euler;  // as last bent here, and the rotation that gave
        engine::Quaternion rotation;
        bool set = false;
    };
    using Joints = std::array<Joint, kJoints>;
    static void Find(engine::Node* figure, Joints& joints);
    static void Bend(Joint& joint, engine::Vector3 euler);
    static void PoseJoints(Joints& joints, const std::string& state, float normalizedTime);
    void PoseOwn(const std::string& state, float normalizedTime);

    Joints joints_;
    bool found_ = false;
    std::string state_ = "Grand";
    float time_ = 0;
};
