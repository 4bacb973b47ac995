#pragma once

// What the window manager and the jump buttons know of any window.
class Wnd {
public:
    virtual ~Wnd() = default;
    virtual void SetWndState(bool isActive = true) = 0;
    virtual void Init() = 0;
};
