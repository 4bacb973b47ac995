#include "app/WindowedRunner.h"

#include <chrono>
#include <cstdio>
#include <memory>

#include "app/GameBoot.h"
#include "app/InputScript.h"
#include "autopilot/Autopilot.h"
#include "campaign/NightLauncher.h"
#include "engine/audio/AudioServer.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/nav/NavigationServer.h"
#include "engine/platform/Application.h"
#include "engine/platform/Display.h"
#include "engine/render/GLBackend.h"
#include "engine/render/RenderServer.h"
#include "engine/render/SceneRenderer.h"
#include "framework/GameRoot.h"
#include "map/BattleManager.h"
#include "tools/uidemo/UIDemo.h"
#include "touch/AndroidInput.h"

int WindowedRunner::Run(const CommandLine& cl) {
    std::string error;
    // The same input scripts replay in the window.
    InputScript script;
    if (!cl.scriptFile.empty() && !script.Load(cl.scriptFile, error)) {
        std::fprintf(stderr, "wendry2: %s\n", error.c_str());
        return 2;
    }
    engine::Display display;
    engine::DisplayOptions options;
    if (cl.gles) options.context = engine::GLContextKind::ES;
    if (!display.Open(options, error)) {
        std::fprintf(stderr,
                     "wendry2: no window can be opened here (%s).\n"
                     "  Without a display, run it under a virtual one:  xvfb-run -a scripts/play\n"
                     "  or without any window or sound:                 scripts/play --headless\n",
                     error.c_str());
        return 3;
    }
    engine::RenderServer render(std::make_unique<engine::GLBackend>());
    engine::NavigationServer nav;
    engine::AudioServer audio(engine::AudioServer::Backend::OpenAL);
    engine::Input::SetDesktopSticks(true);
    display.SetTargetFrameRate(60);

    // A frame is drawn every step, even before anything with a look exists.
    engine::SceneRenderer::EnsureHook();
    if (cl.uiDemo) {
        engine::Resources::SetRoot(GameBoot::AssetsDir());
        UIDemo::Build(engine::Node::Create("UIDemo"));
    } else {
        AndroidInput::ShowTouch(cl.touch);
        if (!GameBoot::Start(cl.dataDir, cl.seed, error)) {
            std::fprintf(stderr, "wendry2: %s\n", error.c_str());
            return 2;
        }
        if (!cl.night.empty() && !NightLauncher::Start(cl.night, error)) {
            std::string broken;
            if (GameBoot::TakeBrokenData(broken)) error += "\n" + broken;
            std::fprintf(stderr, "wendry2: --night: %s\n", error.c_str());
            return 2;
        }
    }

    const std::unique_ptr<Autopilot> pilot = Autopilot::Create(cl.autopilot);
    // A screenshot run steps a fixed 60 fps so the picture is the same on every machine.
    const bool screenshot = !cl.screenshotFile.empty();
    const float screenshotAfter = cl.seconds ? *cl.seconds : 1.0f;
    float elapsed = 0;
    long frames = 0;
    auto last = std::chrono::steady_clock::now();
    int rc = 0;
    while (display.PumpEvents() && !engine::Application::IsQuitRequested()) {
        auto now = std::chrono::steady_clock::now();
        float dt = screenshot ? 1.0f / 60 : std::chrono::duration<float>(now - last).count();
        last = now;
        if (dt > 0.1f) dt = 0.1f;  // a stall (window drag, breakpoint) must not jump the night
        render.SetScreenSize(display.Width(), display.Height());
        // The mouse turns the head during play and is free for the tablet and the screens around it.
        bool playing = !cl.uiDemo && GameRoot::isInit() &&
                       GameRoot::GameState() == GameRoot::WindowState::Game &&
                       !BattleManager::ViewPad && !cl.touch;
        if (playing != display.IsMouseCaptured()) display.SetMouseCaptured(playing);
        if (!script.Apply(engine::Time::unscaledTime())) break;
        if (pilot) pilot->Apply(engine::Time::unscaledTime());
        // A screenshot run draws only the frame it keeps.
        if (screenshot) engine::SceneRenderer::SetDrawing(elapsed + dt >= screenshotAfter);
        engine::Runtime::Step(dt);
        display.FollowShortcuts();
        if (!cl.uiDemo && GameBoot::TakeBrokenData(error)) {
            std::fprintf(stderr, "wendry2: %s\n", error.c_str());
            rc = 2;
            break;
        }
        elapsed += dt;
        ++frames;
        if (screenshot && elapsed >= screenshotAfter) {
            if (!render.SaveScreenshot(cl.screenshotFile, error)) {
                std::fprintf(stderr, "wendry2: --screenshot: %s\n", error.c_str());
                rc = 1;
            }
            break;
        }
        if (!screenshot && cl.seconds && elapsed >= *cl.seconds) break;
        if (cl.frames && frames >= *cl.frames) break;
        // A screenshot run waits for no frame cap; the swap still lets a resized window take
        // its new size.
        if (screenshot)
            display.SwapBuffers();
        else
            display.Present();
    }
    engine::Runtime::Get().Reset();
    return rc;
}
