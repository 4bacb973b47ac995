#pragma once
// A hidden window with a GL render server behind it, for tests that read real frames back.
#include <memory>
#include <string>

#include "engine/platform/Display.h"
#include "engine/render/GLBackend.h"
#include "engine/render/RenderServer.h"

struct GLTestWindow {
    engine::Display display;
    engine::GLBackend* backend = nullptr;
    std::unique_ptr<engine::RenderServer> server;

    // `fragmentInputs` as for GLBackend: 0 lets the context decide.
    bool Open(int w, int h, std::string& error, int fragmentInputs = 0) {
        engine::DisplayOptions o;
        o.width = w;
        o.height = h;
        o.hidden = true;
        if (!display.Open(o, error)) return false;
        auto b = std::make_unique<engine::GLBackend>(fragmentInputs);
        backend = b.get();
        server = std::make_unique<engine::RenderServer>(std::move(b));
        server->SetScreenSize(w, h);
        return true;
    }
};
