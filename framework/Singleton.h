#pragma once
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"

// One live object per class, reachable through Instance(). A second one destroys itself.
template <class T>
class Singleton : public engine::Behaviour {
public:
    // Null when no live instance is registered; a destroyed object never counts.
    static T* Instance() { return isInit() ? instance : nullptr; }
    // Reads the life token, never the object: an instance freed without its OnDestroy (a window
    // registered by hand that never woke) still reads as absent.
    static bool isInit() { return instance != nullptr && life && *life; }

    void Awake() override {
        if (isInit() && instance != static_cast<T*>(this)) {
            engine::Log::Warning(this->GetName() + "已有相同物体" + instance->GetName());
            engine::Object::Destroy(node());
            return;
        }
        instance = static_cast<T*>(this);
        life = this->lifeToken();
    }

    void OnDestroy() override {
        if (instance == static_cast<T*>(this)) {
            instance = nullptr;
            life.reset();
        }
    }

protected:
    static inline T* instance = nullptr;
    static inline std::shared_ptr<bool> life;
};
