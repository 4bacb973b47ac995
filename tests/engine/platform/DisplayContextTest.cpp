// Which GL the window's context speaks, and the phone path: the lit room drawn through OpenGL ES 3.0.
// Needs an X display with Mesa (scripts/test runs the tests under Xvfb); skipped without a display.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <epoxy/gl.h>

#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Display.h"
#include "engine/render/GLBackend.h"
#include "engine/render/RenderServer.h"
#include "tools/showcase/Showcase.h"

using namespace engine;

namespace {

constexpr int kW = 320, kH = 180;

bool NoDisplay(const std::string& error) { return error.rfind("no display", 0) == 0; }

DisplayOptions Hidden(GLContextKind kind) {
    DisplayOptions o;
    o.width = kW;
    o.height = kH;
    o.hidden = true;
    o.context = kind;
    return o;
}

// What the driver says it made, not what we asked for.
bool DriverSaysES() {
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return version && std::string(version).rfind("OpenGL ES 3.", 0) == 0;
}

// Draws one frame of the showcase room (lights, fog, skybox, every screen pass) through a fresh
// backend on the display's context and returns its pixels.
std::vector<std::uint8_t> ShowcaseFrame(std::string& backendError) {
    Runtime::Get().Reset();
    auto owned = std::make_unique<GLBackend>();
    GLBackend* backend = owned.get();
    RenderServer server(std::move(owned));
    server.SetScreenSize(kW, kH);
    engine::Resources::SetRoot(WENDRY_DATA_DIR);  // the furniture looks are data
    Showcase::Build();
    Runtime::Step(1.0f / 30);
    int w = 0, h = 0;
    std::vector<std::uint8_t> px;
    EXPECT_TRUE(server.ReadFrame(w, h, px));
    EXPECT_EQ(w, kW);
    EXPECT_EQ(h, kH);
    backendError = backend->LastError();
    Runtime::Get().Reset();
    return px;
}

TEST(DisplayContext, EachChoiceOpensTheKindItNamesAndReopensCleanly) {
    struct Case {
        GLContextKind kind;
        bool gles;
    };
    // Automatic keeps the desktop game on desktop GL; one Display reopened across kinds must not
    // carry the last kind's attributes over.
    const Case cases[] = {{GLContextKind::ES, true},
                          {GLContextKind::Desktop, false},
                          {GLContextKind::Automatic, false},
                          {GLContextKind::ES, true}};
    Display d;
    for (const Case& c : cases) {
        std::string error;
        if (!d.Open(Hidden(c.kind), error)) {
            if (NoDisplay(error)) GTEST_SKIP() << error;
            FAIL() << error;
        }
        EXPECT_EQ(d.IsGLES(), c.gles) << static_cast<int>(c.kind);
        EXPECT_EQ(DriverSaysES(), c.gles) << glGetString(GL_VERSION);
        EXPECT_EQ(epoxy_is_desktop_gl(), !c.gles);
    }
}

TEST(DisplayContext, TheRoomDrawsThroughESAsItDoesThroughDesktopGL) {
    Display d;
    std::string error;
    if (!d.Open(Hidden(GLContextKind::Desktop), error)) {
        if (NoDisplay(error)) GTEST_SKIP() << error;
        FAIL() << error;
    }
    std::string desktopError;
    const auto desktop = ShowcaseFrame(desktopError);
    EXPECT_EQ(desktopError, "");

    ASSERT_TRUE(d.Open(Hidden(GLContextKind::ES), error)) << error;
    ASSERT_TRUE(d.IsGLES());
    ASSERT_TRUE(DriverSaysES()) << glGetString(GL_VERSION);
    std::string esError;
    const auto es = ShowcaseFrame(esError);
    // Every ES shader variant the frame needed compiled and linked.
    EXPECT_EQ(esError, "");

    std::map<std::uint32_t, int> colours;
    for (std::size_t i = 0; i + 3 < es.size(); i += 4)
        ++colours[es[i] | es[i + 1] << 8 | es[i + 2] << 16];
    EXPECT_GT(colours.size(), 200u) << "the ES frame is blank or flat";

    // The ES variants are the same maths at the same precision: a dark room, not a different picture.
    ASSERT_EQ(es.size(), desktop.size());
    long total = 0;
    int farOff = 0;
    for (std::size_t i = 0; i < es.size(); i += 4) {
        int diff = 0;
        for (int k = 0; k < 3; ++k) diff += std::abs(es[i + k] - desktop[i + k]);
        total += diff;
        if (diff > 24) ++farOff;
    }
    EXPECT_LT(static_cast<double>(total) / (kW * kH), 2.0);
    EXPECT_LT(farOff, kW * kH / 100);
}

// Mesa reads its version caps once per process, so each case runs in a fresh child process. The caps
// are Mesa's; Xvfb's GL is always Mesa.
TEST(DisplayContextDeathTest, FallsBackOnlyWhenAutomaticAndNamesEveryKindTried) {
    // The child reruns this body up to the statement, so the check for a display must not touch GL:
    // a context made here would fix Mesa's caps before the case sets them.
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* capDesktop;  // highest desktop GL version the driver may offer
        const char* capES;
        GLContextKind kind;
        const char* outcome;  // "es", "desktop" or "none"
        const char* expectStderr;
    };
    const Case cases[] = {
        {"3.0", nullptr, GLContextKind::Automatic, "es",
         "drawing through OpenGL ES 3.0 after desktop OpenGL 3.3 core \\(.+\\)"},
        {"3.0", nullptr, GLContextKind::Desktop, "none",
         "outcome none: no OpenGL context could be made; tried desktop OpenGL 3.3 core \\([^)]+\\)\n"},
        {"3.0", "2.0", GLContextKind::Automatic, "none",
         "tried desktop OpenGL 3.3 core \\(.+\\); OpenGL ES 3.0 \\(.+\\)"},
        {nullptr, "2.0", GLContextKind::ES, "none",
         "outcome none: no OpenGL context could be made; tried OpenGL ES 3.0 \\(.+\\)"},
    };
    for (const Case& c : cases) {
        EXPECT_EXIT(
            {
                if (c.capDesktop) setenv("MESA_GL_VERSION_OVERRIDE", c.capDesktop, 1);
                if (c.capES) setenv("MESA_GLES_VERSION_OVERRIDE", c.capES, 1);
                Display d;
                std::string error;
                const bool ok = d.Open(Hidden(c.kind), error);
                const std::string outcome = !ok ? "none" : d.IsGLES() ? "es" : "desktop";
                std::fprintf(stderr, "outcome %s: %s\n", outcome.c_str(), error.c_str());
                std::exit(outcome == c.outcome && ok == error.empty() ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), c.expectStderr)
            << "desktop cap " << (c.capDesktop ? c.capDesktop : "-") << ", ES cap "
            << (c.capES ? c.capES : "-");
    }
}

}  // namespace
