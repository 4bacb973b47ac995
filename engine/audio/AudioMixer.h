#pragma once
// Mixer groups in a tree and the parameters exposed by name to the game's settings and effects.
// Group levels are in decibels: 0 leaves a group as it is, -80 or below silences it.
#include <string>
#include <vector>

namespace engine {

class AudioMixer {
public:
    static constexpr int kNoGroup = -1;
    static constexpr float kSilentDb = -80.0f;
    static constexpr float kMaxDb = 20.0f;
    static constexpr float kMaxFlangerRate = 10.0f;  // Hz

    // Returns the new group's id; `parent` kNoGroup makes it a root.
    int AddGroup(const std::string& name, int parent = kNoGroup);
    // The first group with that name, or kNoGroup.
    int FindGroup(const std::string& name) const;
    int GroupCount() const { return static_cast<int>(groups_.size()); }
    const std::string& GroupName(int group) const;
    bool ValidGroup(int group) const { return group >= 0 && group < GroupCount(); }

    // A group's level as a linear gain, its parents' levels included; 1 for kNoGroup.
    float GroupGain(int group) const;
    // Sends a group (and every group below it) through the flanger as well as straight out.
    void RouteThroughFlanger(int group);
    bool Flanged(int group) const;

    // Exposed parameters. A flanger mix of 0 keeps the flanger out of the signal, 1 adds it at
    // full level; the rate is the sweep in Hz (0 holds the sweep still).
    void ExposeVolume(const std::string& param, int group);
    void ExposeFlangerMix(const std::string& param);
    void ExposeFlangerRate(const std::string& param);
    // False, with a logged error naming the parameter, when nothing is exposed under that name.
    bool SetFloat(const std::string& param, float value);
    bool GetFloat(const std::string& param, float& value) const;

    float FlangerMix() const { return flangerMix_; }
    float FlangerRate() const { return flangerRate_; }

    // Drops every group and parameter (a fresh layout).
    void Clear();

private:
    struct Group {
        std::string name;
        int parent;
        float volumeDb = 0;
        bool flanger = false;
    };
    enum class Target { Volume, FlangerMix, FlangerRate };
    struct Param {
        std::string name;
        Target target;
        int group;
    };
    const Param* FindParam(const std::string& name) const;
    void Expose(const std::string& param, Target target, int group);

    std::vector<Group> groups_;
    std::vector<Param> params_;
    float flangerMix_ = 0;
    float flangerRate_ = 0;
};

}  // namespace engine
