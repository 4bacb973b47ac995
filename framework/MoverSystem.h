#pragma once
#include <memory>
#include <vector>

#include "framework/FrameClock.h"
#include "framework/I_LoginMover.h"
#include "framework/LoginMover.h"

// Objects glided toward a target position and rotation, ticked once per frame after the timers.
class MoverSystem : public FrameClock {
public:
    std::vector<std::shared_ptr<I_LoginMover>> list;

    void Update();

    // At most one mover per object; speed exactly 0 places the object at once, with no callback.
    template <class T>
    void CreateMover(T* obj, engine::Vector3 position, engine::Vector3 eulerAngles, float speed,
                     float maximum, std::function<void(T*)> callback) {
        if (!obj) return;
        RemoveFirst(obj);
        engine::Node* node = NodeOf(obj);
        if (!node) return;
        if (speed == 0) {
            node->SetPosition(position);
            return;
        }
        auto m = std::make_shared<LoginMover<T>>();
        m->speed = speed;
        m->position = position;
        m->eulerAngles = eulerAngles;
        m->transform = engine::Handle<engine::Node>(node);
        m->mono = obj;
        m->monoLife = engine::Handle<engine::Object>(obj);
        m->maximum = maximum;
        m->callback = std::move(callback);
        Append(m);
    }
    void RemoveMover(const void* obj);
    void ClearMover();

private:
    static engine::Node* NodeOf(engine::Node* n) { return n; }
    static engine::Node* NodeOf(engine::Component* c) { return c->node(); }
    void RemoveFirst(const void* obj);
    void Append(std::shared_ptr<I_LoginMover> m);
    bool walking_ = false;
    size_t walkEnd_ = 0;
};
