#pragma once
// Base of the components that own one object in the render server: it joins the per-frame sync
// list while live, shows or hides the object as the component goes live or stops, and frees the
// object with the component. `Free` is the server's call that frees that kind of object, `Get` the
// one that finds it.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/render/RenderServer.h"
#include "engine/render/SceneRenderer.h"

namespace engine {

template <class T, void (RenderServer::*Free)(RenderId), auto Get>
class RenderComponent : public Component {
public:
    using Base = RenderComponent<T, Free, Get>;
    ~RenderComponent() override { Release(); }

    RenderId id() const { return id_; }

    void OnEnable() override {
        SceneRenderer::Add<Base>(this);
        Show(true);
    }
    void OnDisable() override {
        SceneRenderer::Remove<Base>(this);
        Show(false);
    }
    void OnDestroy() override { Release(); }

    // Every live component of this kind, for the sync pass.
    template <class Fn>
    static void ForEachLive(Fn fn) {
        for (Base* b : SceneRenderer::Live<Base>()) fn(static_cast<T*>(b));
    }

protected:
    virtual void Show(bool shown) = 0;
    // The server's record of this object, or null without a server.
    auto* record() const {
        RenderServer* s = RenderServer::Current();
        return s ? (s->*Get)(id_) : nullptr;
    }
    void Release() {
        SceneRenderer::Remove<Base>(this);
        if (RenderServer* s = RenderServer::Current(); s && id_) (s->*Free)(id_);
        id_ = 0;
    }
    RenderId id_ = 0;
};

}  // namespace engine
