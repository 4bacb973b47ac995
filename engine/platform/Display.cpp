#include "engine/platform/Display.h"

#include <chrono>
#include <thread>
#include <vector>

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/EventPump.h"

namespace engine {

namespace {
Display* g_current = nullptr;

struct ContextAttempt {
    bool gles;
    const char* name;
};
constexpr ContextAttempt kDesktopGL{false, "desktop OpenGL 3.3 core"};
constexpr ContextAttempt kGLES{true, "OpenGL ES 3.0"};

std::vector<ContextAttempt> ContextsToTry(GLContextKind kind) {
    switch (kind) {
        case GLContextKind::Desktop: return {kDesktopGL};
        case GLContextKind::ES: return {kGLES};
        case GLContextKind::Automatic: break;
    }
        // Phones ship ES drivers and rarely anything else; computers the other way round.
#if defined(__ANDROID__) || (defined(TARGET_OS_IPHONE) && TARGET_OS_IPHONE)
    return {kGLES, kDesktopGL};
#else
    return {kDesktopGL, kGLES};
#endif
}

double Now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

Display::~Display() { Close(); }

Display* Display::Current() { return g_current; }

bool Display::Open(const DisplayOptions& o, std::string& error) {
    Close();
    // A display server that is busy or still starting can refuse a connection, and SDL then falls
    // back to its invisible offscreen driver: a window nobody can see would run for ever, so that
    // counts as no display unless someone asked for it by name. Try a few times before giving up.
    // Video stays initialised once it works, so reopening a window never reconnects.
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    for (int tries = 1; !SDL_WasInit(SDL_INIT_VIDEO); ++tries) {
        std::string why;
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            why = SDL_GetError();
        } else {
            const char* driver = SDL_GetCurrentVideoDriver();
            const bool invisible =
                driver && (std::string(driver) == "offscreen" || std::string(driver) == "dummy");
            if (!invisible || (asked && *asked)) break;
            why = "DISPLAY is not set";
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        }
        if (tries == 3) {
            error = "no display to open a window on (" + why + ")";
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    std::string tried;
    for (const ContextAttempt& attempt : ContextsToTry(o.context)) {
        std::string why;
        if (OpenWith(o, attempt.gles, why)) break;
        tried += std::string(tried.empty() ? "" : "; ") + attempt.name + " (" + why + ")";
    }
    if (!window_) {
        error = "no OpenGL context could be made; tried " + tried;
        return false;
    }
    // A fallback changes which shaders run, so it is worth a line in any bug report.
    if (!tried.empty())
        Log::Warning("drawing through " + std::string(gles_ ? kGLES.name : kDesktopGL.name) +
                     " after " + tried);
    SDL_GL_MakeCurrent(window_, context_);
    windowedW_ = o.width;
    windowedH_ = o.height;
    fullScreen_ = o.fullScreen;
    SetVSync(false);  // the frame cap paces us; vsync would fight it
    g_current = this;
    return true;
}

bool Display::OpenWith(const DisplayOptions& o, bool gles, std::string& why) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    // A fresh window per kind: SDL loads the GL library and picks the surface's pixel format for
    // the kind asked when the window is made, so one made for desktop GL may not take ES.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE |
                   (o.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    if (o.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               o.width, o.height, flags);
    if (!window_) {
        why = std::string("cannot create the window: ") + SDL_GetError();
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        why = SDL_GetError();
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        return false;
    }
    gles_ = gles;
    return true;
}

void Display::Close() {
    if (!window_) return;
    SDL_SetRelativeMouseMode(SDL_FALSE);
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    context_ = nullptr;
    captured_ = false;
    if (g_current == this) g_current = nullptr;
}

int Display::Width() const {
    int w = 0, h = 0;
    if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}

int Display::Height() const {
    int w = 0, h = 0;
    if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

bool Display::DesktopResolution(int& w, int& h) const {
    SDL_DisplayMode mode;
    int index = window_ ? SDL_GetWindowDisplayIndex(window_) : 0;
    if (SDL_GetDesktopDisplayMode(index < 0 ? 0 : index, &mode) != 0) return false;
    w = mode.w;
    h = mode.h;
    return true;
}

void Display::SetResolution(int width, int height, bool fullScreen) {
    if (!window_) return;
    if (width > 0 && height > 0) {
        windowedW_ = width;
        windowedH_ = height;
    }
    SetFullScreen(fullScreen);
    if (!fullScreen) {
        SDL_SetWindowSize(window_, windowedW_, windowedH_);
        SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
}

void Display::SetFullScreen(bool fullScreen) {
    if (!window_ || fullScreen == fullScreen_) return;
    if (SDL_SetWindowFullscreen(window_, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        return;
    fullScreen_ = fullScreen;
    // Not every window manager (or none, as under a virtual display) gives the old size back.
    if (!fullScreen) SDL_SetWindowSize(window_, windowedW_, windowedH_);
}

void Display::FollowShortcuts() {
    const bool alt = Input::GetKey(Key::LeftAlt) || Input::GetKey(Key::RightAlt);
    if (alt && Input::GetKeyDown(Key::Return)) SetFullScreen(!fullScreen_);
}

void Display::SetVSync(bool on) {
    if (window_) SDL_GL_SetSwapInterval(on ? 1 : 0);
}

void Display::SetMouseCaptured(bool captured) {
    if (!window_) return;
    if (SDL_SetRelativeMouseMode(captured ? SDL_TRUE : SDL_FALSE) == 0) captured_ = captured;
}

bool Display::PumpEvents() {
    EventPump::PointerState ptr;
    ptr.captured = captured_;
    ptr.x = pointerX_;
    ptr.y = pointerY_;
    if (window_) SDL_GetWindowSize(window_, &ptr.windowW, &ptr.windowH);
    bool keepGoing = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // The size the player gives the window is the one to come back to from full screen.
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED &&
            !fullScreen_) {
            windowedW_ = e.window.data1;
            windowedH_ = e.window.data2;
        }
        if (!EventPump::Translate(e, ptr)) keepGoing = false;
    }
    pointerX_ = ptr.x;
    pointerY_ = ptr.y;
    return keepGoing;
}

void Display::SwapBuffers() {
    if (window_) SDL_GL_SwapWindow(window_);
}

void Display::Present() {
    if (!window_) return;
    SwapBuffers();
    double wait = limiter_.WaitBeforeFrame(Now());
    if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}

}  // namespace engine
