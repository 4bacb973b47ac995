/*
 * Advances particle emitters by hand-picked time steps and checks how many particles are alive and
 * which way they drift. The count is compared with rate times elapsed time, then followed to zero
 * after emission stops.
 */
#include <gtest/gtest.h>

#include "engine/render/ParticleEmitter.h"

using namespace engine;

namespace {

TEST(ParticleEmitter, EachKindEmitsAtItsRateAndDiesOutOnceStopped) {
    for (ParticleKind kind :
         {ParticleKind::Fire, ParticleKind::Smoke, ParticleKind::Water, ParticleKind::Censer}) {
        ParticleEmitter e(kind);
        const float step = 0.02f;
        for (int i = 0; i < 10; ++i) e.Update(step);  // shorter than any lifetime: nothing died yet
        EXPECT_NEAR(static_cast<float>(e.Particles().size()), e.rate * 10 * step, 1.0f);
        e.emitting = false;
        // Allows 1.3 times the nominal lifetime plus two steps before all particles must be gone.
        int frames = static_cast<int>(e.lifetime * 1.3f / step) + 2;
        for (int i = 0; i < frames; ++i) e.Update(step);
        EXPECT_TRUE(e.Particles().empty());
        e.emitting = true;
        e.Update(0.5f);
        EXPECT_FALSE(e.Particles().empty()) << "emission comes back on";
    }
}

TEST(ParticleEmitter, NonPositiveStepsChangeNothing) {
    ParticleEmitter e(ParticleKind::Smoke);
    e.Update(0);
    e.Update(-1);
    EXPECT_TRUE(e.Particles().empty());
}

TEST(ParticleEmitter, ShowerWaterFallsAndSmokeRises) {
    ParticleEmitter water(ParticleKind::Water), smoke(ParticleKind::Smoke);
    water.position = smoke.position = {0, 2, 0};
    for (int i = 0; i < 20; ++i) {
        water.Update(0.02f);
        smoke.Update(0.02f);
    }
    float wy = 0, sy = 0;
    for (const auto& p : water.Particles()) wy += p.position.y;
    for (const auto& p : smoke.Particles()) sy += p.position.y;
    // Compares mean heights with the starting height of 2. With no particles the mean would be 0 /
    // 0, a NaN, and the comparison would fail, so an empty emitter cannot pass.
    EXPECT_LT(wy / water.Particles().size(), 2.0f);
    EXPECT_GT(sy / smoke.Particles().size(), 2.0f);
}

}  // namespace
