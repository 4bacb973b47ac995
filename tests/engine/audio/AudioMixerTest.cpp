/*
 * Checks how a mixer turns parameters, reached by an exposed name, into linear group gains and
 * flanger settings. Volume parameters are in decibels, and a group's gain is its own factor times
 * those of its ancestors. A parent is added before its children, and a parameter has to be exposed
 * before SetFloat or GetFloat can reach it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"

using engine::AudioMixer;
using engine::Log;

TEST(AudioMixer, GroupLevelsAreDecibelsMultipliedDownTheTree) {
    AudioMixer m;
    const int master = m.AddGroup("Master");
    const int music = m.AddGroup("Music", master);
    m.ExposeVolume("vMaster", master);
    m.ExposeVolume("vMusic", music);

    EXPECT_FLOAT_EQ(m.GroupGain(music), 1.0f);
    ASSERT_TRUE(m.SetFloat("vMaster", -20));
    EXPECT_NEAR(m.GroupGain(music), 0.1f, 1e-5f);
    // -6.0206 dB is a factor of 0.5, so under a master at 0.1 the music group reads 0.05 while the
    // master keeps its own 0.1.
    ASSERT_TRUE(m.SetFloat("vMusic", -6.0206f));
    EXPECT_NEAR(m.GroupGain(music), 0.05f, 1e-4f);
    EXPECT_NEAR(m.GroupGain(master), 0.1f, 1e-5f);
    // -80 counts as full silence: the plain conversion would give 0.0001, but an exact zero is
    // expected. The parameter itself still reads back as -80.
    ASSERT_TRUE(m.SetFloat("vMusic", -80));
    EXPECT_EQ(m.GroupGain(music), 0.0f);
    EXPECT_FLOAT_EQ(m.GroupGain(AudioMixer::kNoGroup), 1.0f);

    float v = 0;
    ASSERT_TRUE(m.GetFloat("vMusic", v));
    EXPECT_EQ(v, -80);
}

TEST(AudioMixer, FindsTheFirstGroupOfAName) {
    AudioMixer m;
    const int first = m.AddGroup("Sound");
    m.AddGroup("Sound");
    EXPECT_EQ(m.FindGroup("Sound"), first);
    EXPECT_EQ(m.FindGroup("Nope"), AudioMixer::kNoGroup);
    EXPECT_THROW(m.AddGroup("Orphan", 7), std::invalid_argument);
}

TEST(AudioMixer, FlangerParametersClampAndRouteDownTheTree) {
    AudioMixer m;
    const int master = m.AddGroup("Master");
    const int sound = m.AddGroup("Sound", master);
    const int dry = m.AddGroup("Dry");
    m.RouteThroughFlanger(master);
    m.ExposeFlangerMix("FlangeDrymix");
    m.ExposeFlangerRate("FlangeRate");

    EXPECT_TRUE(m.Flanged(sound));
    EXPECT_FALSE(m.Flanged(dry));
    // Out of range is clamped, not refused: SetFloat still answers true, 1.7 becomes 1 and -3
    // becomes 0.
    EXPECT_TRUE(m.SetFloat("FlangeDrymix", 1.7f));
    EXPECT_TRUE(m.SetFloat("FlangeRate", -3));
    EXPECT_EQ(m.FlangerMix(), 1.0f);
    EXPECT_EQ(m.FlangerRate(), 0.0f);
}

TEST(AudioMixer, UnknownOrNonNumericParameterIsRefusedWithItsName) {
    AudioMixer m;
    m.ExposeVolume("vSound", m.AddGroup("Sound"));
    Log::ClearLines();
    EXPECT_FALSE(m.SetFloat("vSund", 0));
    EXPECT_TRUE(Log::Contains("'vSund'", engine::LogLevel::Error));
    // NaN is refused and the level stays at its starting 0 dB, which the read below confirms.
    EXPECT_FALSE(m.SetFloat("vSound", std::nanf("")));
    float v = 1;
    EXPECT_TRUE(m.GetFloat("vSound", v));
    EXPECT_EQ(v, 0);
    EXPECT_FALSE(m.GetFloat("vSund", v));
    EXPECT_THROW(m.ExposeVolume("vSound", 0), std::invalid_argument);
}
