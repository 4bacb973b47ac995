#pragma once
// Bends a FigureLook's joints into the pose of an animation state. Each frame after the animators
// have run it reads the nearest Animator up the tree (layer 0: state name and normalised time);
// without one it plays the state set with Hold().
#include <string>

#include "engine/core/Behaviour.h"

class FigurePoser : public engine::Behaviour {
public:
    // States with a pose of their own: "Move"/"Walk", "Flee", "Crawl", "Grand_Crawl", "Crawl_Grand",
    // "Attack", "Look", "Jump", "Assassin", "Farewell", "Drink", "Cook"; anything else stands idle.
    static void Apply(engine::Node* figure, const std::string& state, float normalizedTime);

    // Plays `state` on the poser's own clock when no Animator drives the figure.
    void Hold(const std::string& state) { state_ = state; }
    const std::string& state() const { return state_; }

    void LateUpdate() override;

private:
    std::string state_ = "Grand";
    float time_ = 0;
};
