#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"

// One live object per class, reachable through Instance(). A second one destroys itself.
template <class T>
class Singleton : public engine::Behaviour {
public:
    // Null when no live instance is registered; a destroyed object never counts.
    static T* Instance() { return isInit() ? instance : nullptr; }
    static bool isInit() { return instance != nullptr && instance->alive(); }

    void Awake() override {
        if (isInit() && instance != static_cast<T*>(this)) {
            engine::Log::Warning(GetName() + "已有相同物体" + instance->GetName());
            engine::Object::Destroy(node());
            return;
        }
        instance = static_cast<T*>(this);
    }

    void OnDestroy() override {
        if (instance == static_cast<T*>(this)) instance = nullptr;
    }

protected:
    static inline T* instance = nullptr;
};
