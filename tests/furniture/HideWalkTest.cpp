#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/HeadlessRunner.h"
#include "engine/core/Json.h"
#include "tests/app/ScriptedWalk.h"

namespace {

// The player's trace objects, once a second, of a scripted night on the authored building.
std::vector<engine::Json> PlayerTrace(const std::string& script) {
    std::vector<engine::Json> out;
    for (const engine::Json& j : ScriptedWalk("furniture", script)) {
        const engine::Json* kind = j.find("kind");
        const engine::Json* player = j.find("player");
        if (kind && kind->asString() == "state" && player && !player->isNull())
            out.push_back(*player);
    }
    return out;
}

std::string StateOf(const engine::Json& p) { return p.find("state")->asString(); }

// From the dorm the player walks to the wardrobe, hides with E and leaves it with E again.
TEST(HideWalkTest, EInAWardrobeHidesThePlayerAndEAgainLetsHimOut) {
    const std::vector<engine::Json> trace = PlayerTrace("HideInWardrobe");
    ASSERT_GE(trace.size(), 15u);
    EXPECT_EQ(StateOf(trace[6]), "GRAND") << "walking up to it";
    for (int second : {10, 11}) EXPECT_EQ(StateOf(trace[second - 1]), "Hiding") << second;
    EXPECT_EQ(StateOf(trace[13]), "GRAND") << "out again";
    const engine::Json& pos = *trace[13].find("pos");
    EXPECT_NEAR(pos[2].asFloat(), 62.4, 0.2) << "in front of the wardrobe";
}

}  // namespace
