#pragma once
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/NodeRef.h"
#include "engine/math/Vector3.h"
#include "framework/KVP.h"
#include "furniture/RuleStudent.h"
#include "units/StuFlagEnum.h"
#include "units/StudentSkillData.h"
#include "units/UnitAudioState.h"
#include "units/UnitController.h"
#include "units/UnitData_SO.h"

namespace engine {
class MeshRenderer;
}
class Prop_Base;
class PlayerController;

// A hostile student of the night. Init (run by the roster right after creation) takes her own
// copy of her definition and builds her state machine; from then on her tick perceives the
// player, walks, fears and feels, and her states decide. A student without a definition stays
// inert: Init logs it and builds nothing.
class StudentController : public UnitController, public RuleStudent {
public:
    std::string parallelStudent;  // template path of her look in the other game type
    engine::NodeRef halo;
    std::shared_ptr<UnitData_SO> attribute;
    engine::Vector3 targetPoint;
    KVP<engine::Handle<AreaPoint>, engine::Vector3> interestPoint;
    bool crazy = false;  // the hunter: ignores cold, always may kill, teleports untired
    int noThreat = 0;
    float lookCameraHeight = 0.5f;
    float terrorMax = 100;
    float terror = 100;
    bool arrive = false;
    bool inLookCamera = false;
    bool inFlashLight = false;
    float showSkillCool = 0;
    StudentSkillData* skill = nullptr;
    int areaCount = 0;
    engine::Vector3 lookCameraPos;
    UnitAudioState lastStudentAudioState = UnitAudioState::AVOID;
    std::vector<engine::MeshRenderer*> renderers;
    std::shared_ptr<const engine::AudioClip> music;  // played while she hunts

    void Init();
    bool IsPlayer() const override { return false; }

    // ---- her definition
    const std::string& Identifier() const;
    const std::string& Name() const;
    bool HasFlag(StuFlagEnum flag) const { return attribute && attribute->HasFlag(flag); }
    float JumpWaitTime() const;
    // Her data flags her as one who never crawls through pipes.
    virtual bool UnableCrawl() const { return HasFlag(StuFlagEnum::UnableCrawl); }
    bool HasEarplug() const override { return HasFlag(StuFlagEnum::Earplug); }
    bool KeepsCheckTime() const override { return !HasFlag(StuFlagEnum::NoUpdateCheckTime); }
    bool PrefersFurniture(const std::string& name) const override;
    bool IsIgnore(const Prop_Base* prop) const;
    bool IsPreference(const Prop_Base* prop) const override;
    bool IsPreference(const Furniture_Base* furn) const;
    // The item is one she is after or likes.
    virtual bool IsRelate(const Prop_Base* prop) const;

    // ---- properties
    void SetSan(float value) override;
    void SetSpeed(float value) override;
    float BaseSpeed() const override { return attribute ? attribute->speed : 0; }
    void SetBaseSpeed(float value) override;
    void SetStamina(float value) override;
    float Terror() const override { return terror; }
    void SetTerror(float value) override { terror = value; }
    float SkillCool() const override { return skill ? skill->skillCool : 0; }
    void SetSkillCool(float value) override {
        if (skill) skill->skillCool = value;
    }
    int NoThreat() const override { return noThreat; }
    void SetNoThreat(int seconds) override { noThreat = seconds; }
    float PhysicalRe() const override { return attribute ? attribute->physicalRe : 0; }
    std::string ShownName() const override { return Name(); }
    engine::Vector3 TargetPoint() const { return targetPoint; }
    // Her walk target: the agent, when on, heads there, and her steps sound.
    virtual void SetTargetPoint(engine::Vector3 point);
    bool Exhausted() const;
    // Switches her highlight; returns the state shown.
    virtual bool Outline(bool state);

    // ---- perception and actions
    bool CanLookPlayer() const;
    static float DetectionAngleScale(float angle);
    void SetInterestPoint(AreaPoint* area, engine::Vector3 point) override;
    void ClearInterestPoint() { interestPoint = {}; }
    void Teleporting() override;
    void LookCamera();
    void UnLookCamera();
    void AutoAnim();
    static void Farewell(StudentController* student);

    // ---- voice
    const KVP<std::string, std::string>* GetAudio(UnitAudioState state) const;
    // A voice line of the category; space 0 is flat. Unforced, a category is not repeated back
    // to back. The clip played, or none.
    virtual std::shared_ptr<const engine::AudioClip> PlayAudio(UnitAudioState state,
                                                               float space = 1,
                                                               bool compulsory = false,
                                                               bool dialogue = false);
    // The source now playing the clip, or null when nothing plays.
    engine::AudioSource* PlayAudio(const std::shared_ptr<const engine::AudioClip>& clip,
                                   float space = 0.4f);
    engine::AudioSource* FreeAS(int index = -1) const;

    void LoginFrame() override;
    void Second() override;
    void OnDestroy() override;

    // The trace's "students" list.
    static engine::Json TraceState();

protected:
    std::string SoundGroup() const override { return "StudentSound"; }

private:
    void LookAhead();
    void PlayStep();
    void Rescue();
    // The record of a student whose identifier has no skill: no hooks.
    StudentSkillData ownSkill_;
};

// Body radius for the collision distances of Tool.
float BodySizeOf(const StudentController& s);
