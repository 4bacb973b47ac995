/*
 * Turns a state name and a time into joint angles and writes them to a figure's nodes. LateUpdate
 * or Apply supplies the state and time, PoseFor works out a whole pose as plain numbers, and
 * PoseJoints writes it, leaving alone what already holds its value. Joints are searched by name
 * and kept as handles between frames; losing one brings a new search.
 */
#include "units/FigurePoser.h"

#include <array>
#include <cmath>
#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"

namespace {

constexpr float kTwoPi = 6.28318531f;

// The defaults are the upright rest pose, so a state sets only what differs and nothing carries
// over from the state before.
struct Pose {
    float hipsY = 0.9f, hipsPitch = 0;
    engine::Vector3 spine, head, armL, armR, foreL, foreR, legL, legR, kneeL, kneeR;
    float mouthOpen = 1;
};

// Expects t as a phase from 0 to 1. The motion is built on sine and cosine of one full turn, so
// the end of a cycle meets its start.
Pose PoseFor(const std::string& state, float t) {
    Pose p;
    const float s = std::sin(t * kTwoPi), c = std::cos(t * kTwoPi);
    // Legs swing in opposition, and each arm against the leg of its own side. Arguments are in
    // degrees.
    auto walk = [&](float stride, float swing, float lean) {
        p.legL = {-stride * s, 0, 0};
        p.legR = {stride * s, 0, 0};
        // A knee bends only while its leg swings forward. At t = 0.25 with stride 25, the left leg
        // is at -25 with its knee at 20, and the right leg at 25 with its knee straight.
        p.kneeL = {stride * 0.8f * std::max(0.0f, s), 0, 0};
        p.kneeR = {stride * 0.8f * std::max(0.0f, -s), 0, 0};
        p.armL = {swing * s, 0, -6};
        p.armR = {-swing * s, 0, 6};
        p.foreL = p.foreR = {-20, 0, 0};
        p.spine = {lean, 0, 0};
        // The absolute value gives two bobs a cycle, one per step: 0.92 as the legs pass, 0.90 at
        // full stride.
        p.hipsY = 0.9f + 0.02f * std::abs(c);
    };
    if (state == "Move" || state == "Walk") {
        walk(25, 20, 4);
    } else if (state == "Flee") {
        walk(40, 45, 15);
        p.head = {-10, 0, 0};
    } else if (state == "Crawl" || state == "Grand_Crawl" || state == "Crawl_Grand") {
        // On hands and knees: the body lies forward, limbs paddle in turn.
        p.hipsY = 0.5f;
        p.hipsPitch = 75;
        // Bends the head back against the body's 75 degrees, leaving it 15 off upright so the face
        // looks ahead.
        p.head = {-60, 0, 0};
        p.armL = {-75 + 15 * s, 0, 0};
        p.armR = {-75 - 15 * s, 0, 0};
        p.legL = {-20 - 12 * s, 0, 0};
        p.legR = {-20 + 12 * s, 0, 0};
        p.kneeL = p.kneeR = {80, 0, 0};
    } else if (state == "Attack") {
        p.spine = {20, 0, 0};
        p.head = {-15, 0, 0};
        p.armL = {-100 + 35 * s, 0, -15};
        p.armR = {-100 - 35 * s, 0, 15};
        p.foreL = p.foreR = {-25, 0, 0};
        p.legL = {-25, 0, 0};
        p.legR = {15, 0, 0};
        p.kneeL = {25, 0, 0};
    } else if (state == "Look") {
        p.head = {-5, 55 * s, 0};
        p.spine = {0, 15 * s, 0};
        p.armL = {0, 0, -5};
        p.armR = {0, 0, 5};
    } else if (state == "Jump" || state == "Assassin") {
        // The scare: arms flung wide and forward, head cocked, mouth torn open.
        p.spine = {25, 0, 0};
        p.head = {-20, 0, 25 + 5 * s};
        p.armL = {-120, 0, -35};
        p.armR = {-120, 0, 35};
        p.foreL = p.foreR = {-30, 0, 0};
        p.legL = {-10, 0, 0};
        p.legR = {10, 0, 0};
        // Swings between 3.5 and 5.5 times the resting height; the other states leave it at 1.
        p.mouthOpen = 4.5f + s;
    } else if (state == "Farewell") {
        p.armR = {0, 0, 150};
        p.foreR = {0, 0, 20 + 25 * s};
    } else if (state == "Drink" || state == "Cook") {
        p.armR = {state == "Drink" ? -140.0f : -60.0f, 0, 10};
        p.foreR = {-60 + 10 * s, 0, 0};
        p.head = {state == "Drink" ? -15.0f : 20.0f, 0, 0};
    } else {
        p.spine = {1.5f * s, 0, 0};  // breathing
        p.armL = {0, 0, -4};
        p.armR = {0, 0, 4};
    }
    return p;
}

// The order must match kJointNames, and Hips must stay first because the searches below start at
// Spine.
enum JointIndex {
    Hips,
    Spine,
    Head,
    ArmL,
    ArmR,
    ForearmL,
    ForearmR,
    LegL,
    LegR,
    KneeL,
    KneeR,
    Mouth,
};
constexpr std::string_view kJointNames[FigurePoser::kJoints] = {
    "Hips",     "Spine", "Head", "ArmL",  "ArmR",  "ForearmL",
    "ForearmR", "LegL",  "LegR", "KneeL", "KneeR", "Mouth"};

// One walk finds all joints below the hips, each the first of its name in tree order, and stops
// once it has them all. Returns how many are still missing.
int FindJoints(const engine::Node* node, std::array<engine::Node*, FigurePoser::kJoints>& found,
               int missing) {
    for (std::size_t i = 0; i < node->childCount() && missing > 0; ++i) {
        engine::Node* child = node->GetChild(i);
        // A node that is no longer alive is skipped together with its subtree.
        if (!child->alive()) continue;
        for (int j = Spine; j < FigurePoser::kJoints; ++j)
            if (!found[j] && child->name() == kJointNames[j]) {
                found[j] = child;
                --missing;
            }
        // The count goes down into the subtree and comes back reduced, so the loop stops as soon
        // as it reaches zero.
        missing = FindJoints(child, found, missing);
    }
    return missing;
}

}  // namespace

void FigurePoser::Find(engine::Node* figure, Joints& joints) {
    std::array<engine::Node*, kJoints> found{};
    found[Hips] = figure->FindChild("Hips");
    // The hips were looked up directly above, so 11 joints remain to be counted.
    FindJoints(figure, found, kJoints - 1);
    for (int j = 0; j < kJoints; ++j) {
        // Resetting the joint also clears its remembered angles, so the next Bend writes to the
        // new node.
        joints[j] = Joint{};
        joints[j].node = found[j];
        joints[j].found = found[j] != nullptr;
    }
}

void FigurePoser::Bend(Joint& joint, engine::Vector3 euler) {
    engine::Node* n = joint.node.Get();
    if (!n) return;
    // A still joint is left alone: turning it again would only mark the limbs below as moved.
    const engine::Quaternion q = n->localRotation();
    // The node's actual rotation is compared too, so a joint turned by other code is bent back
    // even when the pose has not changed.
    if (joint.set && joint.euler.Identical(euler) && q.x == joint.rotation.x &&
        q.y == joint.rotation.y && q.z == joint.rotation.z && q.w == joint.rotation.w)
        return;
    n->SetLocalEulerAngles(euler);
    joint.euler = euler;
    // Read back from the node, so the next comparison is with exactly what it stores.
    joint.rotation = n->localRotation();
    joint.set = true;
}

void FigurePoser::PoseJoints(Joints& j, const std::string& state, float normalizedTime) {
    // Keeps the fraction of the cycle: 2.25 becomes 0.25, and -0.25 becomes 0.75.
    const Pose p = PoseFor(state, normalizedTime - std::floor(normalizedTime));
    if (engine::Node* hips = j[Hips].node.Get()) {
        if (!hips->localPosition().Identical({0, p.hipsY, 0}))
            hips->SetLocalPosition({0, p.hipsY, 0});
        Bend(j[Hips], {p.hipsPitch, 0, 0});
    }
    Bend(j[Spine], p.spine);
    Bend(j[Head], p.head);
    Bend(j[ArmL], p.armL);
    Bend(j[ArmR], p.armR);
    Bend(j[ForearmL], p.foreL);
    Bend(j[ForearmR], p.foreR);
    Bend(j[LegL], p.legL);
    Bend(j[LegR], p.legR);
    Bend(j[KneeL], p.kneeL);
    Bend(j[KneeR], p.kneeR);
    if (engine::Node* mouth = j[Mouth].node.Get()) {
        engine::Vector3 sc = mouth->localScale();
        // Only the height is touched; width and depth stay as built.
        if (sc.y != 0.012f * p.mouthOpen) {
            sc.y = 0.012f * p.mouthOpen;
            mouth->SetLocalScale(sc);
        }
    }
}

// A figure with a poser uses its cached joints; one without is searched on every call. With a
// poser the pose lasts until its next LateUpdate, which poses the figure again.
void FigurePoser::Apply(engine::Node* figure, const std::string& state, float normalizedTime) {
    if (!figure) return;
    if (FigurePoser* poser = figure->GetComponent<FigurePoser>()) {
        poser->PoseOwn(state, normalizedTime);
        return;
    }
    Joints joints;
    Find(figure, joints);
    PoseJoints(joints, state, normalizedTime);
}

void FigurePoser::PoseOwn(const std::string& state, float normalizedTime) {
    // Found once: a figure keeps its joints, and one that lost a joint is searched again.
    bool lost = !found_;
    // Only a joint that was found and has since gone counts as lost; one the figure never had does
    // not force a search each frame.
    for (const Joint& j : joints_) lost = lost || (j.found && !j.node);
    if (lost) {
        Find(node(), joints_);
        found_ = true;
    }
    PoseJoints(joints_, state, normalizedTime);
}

void FigurePoser::LateUpdate() {
    // An Animator without layers has no state to read and counts as none.
    if (const engine::Animator* a = node()->GetComponentInParent<engine::Animator>();
        a && a->LayerCount() > 0) {
        PoseOwn(a->CurrentStateName(0), a->NormalizedTime(0));
        return;
    }
    // This clock advances only while no Animator drives the figure.
    time_ += engine::Time::deltaTime();
    PoseOwn(state_, time_);  // about a cycle a second
}
