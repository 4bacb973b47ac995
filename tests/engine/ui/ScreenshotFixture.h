#pragma once
// A UI fixture with a hidden window and the OpenGL backend behind it, for tests that read the
// drawn frame back. Skips the test when no display can be opened.
#include <gtest/gtest.h>

#include <memory>

#include "engine/platform/Display.h"
#include "engine/render/GLBackend.h"
#include "engine/render/RenderServer.h"
#include "engine/ui/Canvas.h"
#include "tests/engine/ui/UIFixture.h"

inline constexpr int kW = 640, kH = 360;

struct Region {
    int x0, y0, x1, y1;  // window pixels, y down
};

class ScreenshotFixture : public UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        std::string error;
        engine::DisplayOptions o;
        o.width = kW;
        o.height = kH;
        o.hidden = true;
        if (!display.Open(o, error)) GTEST_SKIP() << "no display: " << error;
        server = std::make_unique<engine::RenderServer>(std::make_unique<engine::GLBackend>());
        server->SetScreenSize(kW, kH);
        engine::ui::Canvas::SetScreenSize({kW, kH});
    }
    void TearDown() override {
        UIFixture::TearDown();
        server.reset();
    }
    std::vector<std::uint8_t> Frame() {
        engine::Runtime::Step(0.016f);  // lays out, submits the overlay and draws the frame
        int w = 0, h = 0;
        std::vector<std::uint8_t> px;
        EXPECT_TRUE(server->ReadFrame(w, h, px));
        EXPECT_EQ(w, kW);
        EXPECT_EQ(h, kH);
        return px;
    }
    static int Count(const std::vector<std::uint8_t>& px, Region r,
                     bool (*match)(const std::uint8_t*)) {
        int n = 0;
        for (int y = r.y0; y < r.y1; ++y)
            for (int x = r.x0; x < r.x1; ++x) n += match(&px[(std::size_t(y) * kW + x) * 4]);
        return n;
    }
    static int Area(Region r) { return (r.x1 - r.x0) * (r.y1 - r.y0); }

    engine::Display display;
    std::unique_ptr<engine::RenderServer> server;
};

inline bool Bright(const std::uint8_t* p) { return p[0] > 180 && p[1] > 180 && p[2] > 180; }
inline bool Red(const std::uint8_t* p) { return p[0] > 180 && p[1] < 60 && p[2] < 60; }
