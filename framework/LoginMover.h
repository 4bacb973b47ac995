/*
 * Glides a node toward a target pose in steps. Each tick moves the position by at most speed *
 * tick and closes part of the gap in the angles. Arrival within 0.1 or running past the time limit
 * snaps the node to the exact pose, clears isAction and runs the callback.
 */
#pragma once
#include <functional>

#include "engine/core/Node.h"
#include "engine/math/Mathf.h"
#include "framework/I_LoginMover.h"

// Moves the node of mono toward position and blends its Euler angles toward eulerAngles.
template <class T>
class LoginMover : public I_LoginMover {
public:
    float speed = 0;
    engine::Vector3 position;
    engine::Vector3 eulerAngles;
    engine::Handle<engine::Node> transform;
    T* mono = nullptr;
    engine::Handle<engine::Object> monoLife;
    bool isAction = true;
    // Zero or less means no time limit.
    float maximum = -1;
    float time = 0;
    std::function<void(T*)> callback;

    float Dis() const {
        engine::Node* n = transform.Get();
        return n ? (n->position() - position).magnitude() : 0.0f;
    }

    void TickTimer(float tick) override {
        engine::Node* n = transform.Get();
        // If the node or the object is gone the glide ends without the callback, which would
        // receive the raw mono pointer.
        if (!n || !monoLife) {
            isAction = false;
            return;
        }
        if (Dis() <= 0.1f) return;
        time += tick;
        n->SetPosition(engine::Vector3::MoveTowards(n->position(), position, speed * tick));
        // A share of the remaining angle: speed 2 and tick 0.1 give 0.2, so a gap of 90 degrees
        // shrinks to 72.
        float k = engine::Mathf::Clamp01(speed * tick);
        engine::Vector3 e = n->eulerAngles();
        n->SetEulerAngles({e.x + (eulerAngles.x - e.x) * k, e.y + (eulerAngles.y - e.y) * k,
                           e.z + (eulerAngles.z - e.z) * k});
        if (Dis() <= 0.1f || (maximum > 0 && time > maximum)) {
            n->SetPosition(position);
            n->SetEulerAngles(eulerAngles);
            isAction = false;
            if (callback) callback(mono);
        }
    }
    bool InAction() const override { return isAction; }
    bool Equal(const void* object) const override { return object == mono; }
    void Stop() override { isAction = false; }
};
