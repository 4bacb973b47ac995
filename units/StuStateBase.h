#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/EventManager.h"
#include "framework/UnitState.h"
#include "framework/Unit_State_Base.h"
#include "map/AudioManaqer.h"
#include "units/Counters.h"

class AreaPoint;
class PlayerController;
class StudentController;
class UnitData_SO;

// The base of the ten student states: named countdowns ticked by the logic tick, event
// subscriptions that act only while the state is current, per-target transition conditions, and
// the common checks and fright reactions of resting, searching and travelling students.
class StuStateBase : public Unit_State_Base<UnitState> {
public:
    using WaveInfo = AudioManaqer::WaveInfo;

    StuStateBase(StudentController* student, UnitState id, bool canTerror);

    void Enter(UnitState oldId) override;
    void In() override {}
    void LoginFrame() override;
    bool CanSwitch() override;
    void UnInit() override;

    virtual bool CanMove(AreaPoint* area);
    virtual void HaveFlash(StudentController* student);
    virtual void HaveWave(const WaveInfo& wave);
    virtual bool CanJump();

    // A transition that its target's condition may refuse.
    bool Trans(UnitState id);
    // The common checks of rest, search and travel; true when a transition was requested.
    bool NormalLoginFrame();

    float operator[](const std::string& name) const;
    void SetCounter(const std::string& name, float value);

    static bool Chance(float value, float max = 1);
    static int Diff();
    static float StoredDiff();
    static PlayerController* Player();
    bool IsHunter() const;
    UnitState OldId() const;
    // The live wave a remembered copy stands for has died out.
    static bool Expired(const std::optional<WaveInfo>& wave);
    static void Forget(std::optional<WaveInfo>& wave);

protected:
    bool IsAction() override;
    void AddCounter(const std::string& name, float time, std::function<void()> inZero = nullptr,
                    std::function<void()> inSet = nullptr);
    void AddEvent(const std::string& name, std::function<void()> action);
    template <class T>
    void AddEvent(const std::string& name, std::function<void(T)> action) {
        const EventKey key{this, "state:" + name};
        EventManager::Add<T>(
            name, key,
            [this, action](T v) {
                if (IsAction()) action(v);
            },
            owner());
        removers.push_back([name, key] { EventManager::RemoveKey<T>(name, key); });
    }
    // Turns the student toward a point, keeping her heading level.
    void Face(engine::Vector3 point);
    // A wave within 3 m of the one she follows, or no louder than it, is nothing new.
    bool NothingNew(const std::optional<WaveInfo>& last, const WaveInfo& wave, float power) const;
    // Stops her and turns her toward a sound too faint to follow, once per look; false when
    // she cannot (no live agent, or still looking).
    bool Glance(engine::Vector3 point);
    // Close enough to strike: within 2 m of a player who is not hidden, and no locked room
    // between them.
    bool JumpDis() const;
    // Unsticks a student who has not moved: the agent resumes and the walk target comes 0.5 m
    // toward her. True, with the count reset, once more than six such lags have added up.
    bool Nudge(int& lagsCount);
    // Steps 2 m from the player on the line between them and faces him (a hider is pulled out).
    void StepToPlayer();

    StudentController* unit;
    UnitData_SO* attribute;
    std::map<std::string, Counters> countersDic;
    std::vector<std::function<void()>> removers;
    bool canTerror;
    bool canFlash = false;
    std::map<UnitState, std::function<bool()>> Condition;

private:
    const engine::Object* owner() const;
};
