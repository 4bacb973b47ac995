#pragma once
#include "engine/core/Behaviour.h"
#include "engine/math/Vector3.h"

// The base of every positioned object of the night: where it is, where it faces, its centre.
class BaseMono : public engine::Behaviour {
public:
    virtual engine::Vector3 Pos() const;
    virtual void SetPos(engine::Vector3 p);
    virtual engine::Vector3 Forward() const;
    // Two units above the position: roughly a head.
    virtual engine::Vector3 CenterPos() const;

    // Turns to face the other object or point, keeping only the heading.
    void LookAt(const BaseMono* other);
    void LookAt(engine::Vector3 point);
};

// Distance helpers (Tool::LoginDis, InFront) take objects of the night as they take nodes.
inline engine::Vector3 PosOf(const BaseMono* b) { return b->Pos(); }
inline engine::Vector3 ForwardOf(const BaseMono* b) { return b->Forward(); }
