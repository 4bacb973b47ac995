#pragma once
#include "ui/CaptionEnum.h"

// The full-screen caption that tells a campaign's ending or unlock. The caption window serves it;
// until one does, the caption asked for is only logged, and the campaign goes on the same.
class EndingCaption {
public:
    virtual ~EndingCaption() = default;
    virtual void Creat(CaptionEnum type) = 0;

    static void Serve(EndingCaption* server) { server_ = server; }
    static void Withdraw(const EndingCaption* server) {
        if (server_ == server) server_ = nullptr;
    }
    // Opens the caption on the window that serves it.
    static void Show(CaptionEnum type);

private:
    static inline EndingCaption* server_ = nullptr;
};
