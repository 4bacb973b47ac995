#pragma once
// The game window: an SDL2 window with an OpenGL 3.3 core or OpenGL ES 3.0 context, full screen or
// windowed (the player may resize it; Width and Height follow), the frame cap and mouse capture.
#include <string>

#include "engine/platform/FrameLimiter.h"

struct SDL_Window;

namespace engine {

// Which GL the window's context speaks. Automatic tries the platform's usual one first and the other
// when it cannot be made: desktop GL on computers, ES on phones.
enum class GLContextKind { Automatic, Desktop, ES };

struct DisplayOptions {
    int width = 1280, height = 720;
    bool fullScreen = false;
    bool hidden = false;  // tests and screenshots draw without showing a window
    std::string title = "wendry2";
    GLContextKind context = GLContextKind::Automatic;
};

class Display {
public:
    Display() = default;
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    // False with the reason (no display, or each context tried and why it failed) in `error`; the
    // game then says how to run.
    bool Open(const DisplayOptions& options, std::string& error);
    void Close();
    bool IsOpen() const { return window_ != nullptr; }
    static Display* Current();
    // True when the open context is OpenGL ES rather than desktop GL.
    bool IsGLES() const { return gles_; }

    // Drawable size in pixels.
    int Width() const;
    int Height() const;
    // The desktop resolution of the window's screen; false when it cannot be read.
    bool DesktopResolution(int& w, int& h) const;
    // Full screen takes the desktop mode; windowed restores the given size.
    void SetResolution(int width, int height, bool fullScreen);
    void SetFullScreen(bool fullScreen);
    bool IsFullScreen() const { return fullScreen_; }
    // Alt+Enter switches between full screen and the window, as on any desktop. Reads this frame's
    // keys, so call it once per frame after input is published.
    void FollowShortcuts();

    void SetTargetFrameRate(int fps) { limiter_.SetTargetFrameRate(fps); }
    int TargetFrameRate() const { return limiter_.TargetFrameRate(); }
    void SetVSync(bool on);

    // Relative mouse while playing; released when a window is open.
    void SetMouseCaptured(bool captured);
    bool IsMouseCaptured() const { return captured_; }

    // Reads SDL events into engine::Input; false once the window was asked to close.
    bool PumpEvents();
    // Shows the drawn frame, then sleeps as the frame cap asks.
    void Present();
    // Shows the drawn frame without the frame cap (benchmarks).
    void SwapBuffers();

private:
    // Makes the window and a context of one kind; false with SDL's reason when either fails.
    bool OpenWith(const DisplayOptions& o, bool gles, std::string& why);

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool fullScreen_ = false;
    bool gles_ = false;
    bool captured_ = false;
    int windowedW_ = 1280, windowedH_ = 720;
    float pointerX_ = 0, pointerY_ = 0;
    FrameLimiter limiter_;
};

}  // namespace engine
