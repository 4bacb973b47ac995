/*
 * Checks how noises are weighed, merged, repeated and ended. Waves go in through
 * AudioManaqer::StartWave, which keeps them in a shared list of live waves and announces them as
 * the Wave_Stu event. The fixture listens to that event and collects the announcements in heard,
 * so a test can compare what was announced with what is still live. Time moves only through
 * Seconds, which makes the number of repeats predictable.
 */
#include "map/AudioManaqer.h"
#include "tests/map/NightFixture.h"

using Wave = AudioManaqer::WaveInfo;
using engine::Vector3;

class SoundWaveTest : public NightFixture {
protected:
    void SetUp() override {
        NightFixture::SetUp();
        // Added after the base SetUp, when the services exist. The key pairs the owner with a
        // name, which lets a test add a second listener of its own under another name.
        EventManager::Add<Wave>("Wave_Stu", EventKey{this, "heard"},
                                [this](Wave w) { heard.push_back(w); });
    }
    // Fills in just place, duration and reach; the origin, the floor and the decay keep their
    // defaults unless the test sets them.
    static Wave At(Vector3 p, float time, float range) {
        Wave w;
        w.point = p;
        w.time = time;
        w.range = range;
        return w;
    }
    std::vector<Wave> heard;
};

TEST_F(SoundWaveTest, PowerAndStrength) {
    TestUnit listener, maker;
    struct Case {
        float range;
        float distance;
        bool earplug;
        bool own;
        float minPower;
        float power;
        float strength;
    };
    // The strength is the reach left over at the listener and stops at 0: 16 - 8 gives 8, while 5
    // - 9 gives 0. An own wave gets 0 even where 8 would be left.
    const Case cases[] = {
        {16, 0, false, false, 0, 1, 16},      // 1 + 0.08, held at maxPower
        {16, 8, true, false, 0, 0.54f, 8},    // 0.5 + 0.5 x 0.08
        {16, 8, false, true, 0, 0, 0},        // nobody hears their own noise
        {5, 9, false, false, 0, 0, 0},        // out of reach
        {5, 9, false, false, 0.5f, 0.5f, 0},  // a broadcast is heard everywhere
        {0, 0, false, false, 0.2f, 0.2f, 0},  // no reach at all: its floor, not a division by zero
    };
    for (const Case& c : cases) {
        Wave w = At({0, 0, 0}, 2, c.range);
        w.minPower = c.minPower;
        w.origin = c.own ? &listener : &maker;
        listener.earplug = c.earplug;
        // With height included, the distance in the second row would be about 8.54 instead of 8,
        // and both results would shift.
        listener.node->SetPosition({c.distance, 3, 0});  // height plays no part
        EXPECT_NEAR(w.Power(&listener), c.power, 1e-5f) << c.range << " at " << c.distance;
        EXPECT_NEAR(w.Strength(&listener), c.strength, 1e-5f) << c.range << " at " << c.distance;
    }
}

TEST_F(SoundWaveTest, OwnWavesRankLastForTheStrongest) {
    TestUnit listener;
    EXPECT_EQ(AudioManaqer::GetStrongestWave(&listener), nullptr);
    Wave own = At({0, 0, 0}, 5, 20);
    own.origin = &listener;
    AudioManaqer::StartWave(own);
    AudioManaqer::StartWave(At({30, 0, 0}, 5, 10));  // far beyond reach: power 0
    // The listener's own wave is the larger one, with reach 20 against 10, and still loses to a
    // wave that arrives with no power. Own noise therefore ranks below zero power but stays in the
    // list.
    const Wave* best = AudioManaqer::GetStrongestWave(&listener);
    ASSERT_NE(best, nullptr);
    EXPECT_FLOAT_EQ(best->point.x, 30);
}

TEST_F(SoundWaveTest, AWaveAtTheSameSpotRefreshesTheLiveOne) {
    TestUnit a, b;
    Wave first = At({0, 0, 0}, 10, 5);
    first.origin = &a;
    first.decay = false;
    AudioManaqer::StartWave(first);
    // Only 0.3 away from the first wave, which counts as the same spot. The newer time, reach and
    // origin win, even though 3 is shorter than the 10 it replaces. The earlier time moves to
    // lastTry, and the first wave's decay setting stays.
    Wave second = At({0.3f, 0, 0}, 3, 8);
    second.origin = &b;
    AudioManaqer::StartWave(second);
    auto& live = *AudioManaqer::WaveInfos();
    ASSERT_EQ(live.size(), 1u);
    EXPECT_FLOAT_EQ(live[0].time, 3);
    EXPECT_FLOAT_EQ(live[0].range, 8);
    EXPECT_EQ(live[0].origin, &b);
    EXPECT_EQ(live[0].lastTry, 10);
    EXPECT_FALSE(live[0].decay);
    // Listeners got the new record both times.
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_FLOAT_EQ(heard[1].range, 8);
}

TEST_F(SoundWaveTest, ADecayingWaveIsRepeatedAsItFades) {
    AudioManaqer::StartWave(At({0, 0, 0}, 2, 10));
    Seconds(3);
    // One announcement at the start and two repeats, each with nine tenths of the reach before:
    // 10, 9, 8.1. Running for 3 seconds outlasts the wave's 2, so the list must be empty as well.
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_FLOAT_EQ(heard[0].range, 10);
    EXPECT_FLOAT_EQ(heard[1].range, 9);
    EXPECT_FLOAT_EQ(heard[2].range, 8.1f);
    EXPECT_TRUE(AudioManaqer::WaveInfos()->empty());
    heard.clear();
    AudioManaqer::StartWave(At({5, 0, 0}, 0.1f, 5));  // a door lock: announced once
    Seconds(1);
    EXPECT_EQ(heard.size(), 1u);
}

TEST_F(SoundWaveTest, ClearingStopsEveryPendingAnnouncement) {
    AudioManaqer::StartWave(At({0, 0, 0}, 5, 10));
    AudioManaqer::StartWave(At({9, 0, 0}, 5, 10));
    // The point is 0.4 off the second wave's centre and still ends that wave, while the one at 0
    // stays.
    AudioManaqer::EndWave({9.4f, 0, 0});
    EXPECT_EQ(AudioManaqer::WaveInfos()->size(), 1u);
    AudioManaqer::UnInit();
    // Starting the waves already produced announcements; they are dropped here so that only late
    // ones would show. The 6 seconds that follow outlast both waves.
    heard.clear();
    Seconds(6);
    EXPECT_TRUE(heard.empty());
}

TEST_F(SoundWaveTest, ListenersMayStartWavesWhileOneIsAnnounced) {
    int echoes = 0;
    EventManager::Add<Wave>("Wave_Stu", EventKey{this, "echo"}, [&](Wave w) {
        // Only the wave at x = 0 is answered, so echoes do not set off further echoes. The counter
        // has already gone up when the position is worked out, which puts them at 5, 10 and 15.
        // The fourth announcement is counted but starts nothing, hence the final 4.
        if (w.point.x == 0 && echoes++ < 3)
            AudioManaqer::StartWave(At({echoes * 5.0f, 0, 0}, 1, 3));
    });
    AudioManaqer::StartWave(At({0, 0, 0}, 3, 10));
    Seconds(4);
    EXPECT_EQ(echoes, 4);
    EXPECT_TRUE(AudioManaqer::WaveInfos()->empty());
}
