#pragma once
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/math/Vector3.h"
#include "units/StuFlagEnum.h"
#include "units/UnitAudioState.h"
#include "units/UnitController.h"

class Prop_Base;

// A student, as far as the player and the night controller deal with one.
class StudentController : public UnitController {
public:
    // Her own copy of what her definition says, as far as hunts and jump kills read it; a hunt
    // changes the copy, never the authored definition.
    std::string Identifier;
    std::vector<StuFlagEnum> flags;
    std::shared_ptr<const engine::AudioClip> music;  // played while she hunts
    float jumpWaitTime = 3;                          // seconds from her jump kill to the loss
    int attackMinCount = 0;
    int attackMaxCount = 1;
    float attackSpeed = 0;  // seconds of one door-attack cycle
    float physicalMax = 0;  // stamina ceiling
    // Frenzied: she hunts the player.
    bool crazy = false;
    engine::Vector3 targetPoint;

    bool IsPlayer() const override { return false; }
    bool HasFlag(StuFlagEnum flag) const {
        return std::find(flags.begin(), flags.end(), flag) != flags.end();
    }
    // The item is one she is after or likes.
    virtual bool IsRelate(const Prop_Base* prop) const = 0;
    // Switches her highlight; returns the state shown.
    virtual bool Outline(bool state) = 0;
    // Her data flags her as one who never crawls through pipes.
    virtual bool UnableCrawl() const { return HasFlag(StuFlagEnum::UnableCrawl); }
    // A voice line of the category; space 0 is flat. Unforced, a category is not repeated back
    // to back. The clip played, or none.
    virtual std::shared_ptr<const engine::AudioClip> PlayAudio(UnitAudioState state,
                                                               float space = 1,
                                                               bool compulsory = false,
                                                               bool dialogue = false) = 0;
    engine::Vector3 TargetPoint() const { return targetPoint; }
    // Her walk target: the agent, when on, heads there.
    virtual void SetTargetPoint(engine::Vector3 point);
};
