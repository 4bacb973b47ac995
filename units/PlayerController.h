#pragma once
#include <string>

#include "engine/core/Json.h"
#include "engine/core/NodeRef.h"
#include "engine/math/Vector3.h"
#include "map/DeathMode.h"
#include "units/UnitController.h"

namespace engine {
class Camera;
class Light;
}  // namespace engine
class StudentController;

// The person playing: a first-person body with the camera on its head, the flashlight, stamina
// with breathing, sanity and its fears, aiming and interacting, crawling in pipes and turning.
class PlayerController : public UnitController {
public:
    engine::NodeRef backRoot;
    DeathMode deathMode = DeathMode::None;
    engine::Camera* cam = nullptr;
    engine::Light* flashlight = nullptr;
    engine::Handle<StudentController> OperateStudent;
    float StaminaMax = 10;
    bool inBreathe = false;
    int lastSoundA = 0;
    int lastSoundB = 0;
    bool flashlightState = false;
    engine::Vector3 Movefore;
    float rotationSmoothness = 8;

    void SetSan(float value) override;
    void SetStamina(float value) override;
    void SetInCrawl(bool value) override;

    void SetFlashlight(bool state);
    void MoveTo(engine::Vector3 dir, float timeScale);
    void SetMoveTarget(engine::Vector3 point);
    bool CanLookStu(const StudentController* stu) const;
    void ReduceSan(float value);
    // What the interact key and the play screen's operate buttons do: swap items with the aimed
    // student, else work the aimed furniture.
    void OperateAim();
    void Rotation(bool isY, bool add);

    // The look angle up (negative) and down, in the head's frame: standing 0 is level; a
    // crawling body is bent forward, so kCrawlLevel is level and -30 looks down at the floor.
    static constexpr float kCrawlLevel = -80;
    float HeadAngle() const { return headAngle_; }
    void SetHeadAngle(float angle);
    // Someone is carried on the back.
    bool HasBackLoad() const;

    bool IsPlayer() const override { return true; }
    void LoginFrame() override;
    void Second() override;

    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // The trace's "player" object of the live player, or null.
    static engine::Json TraceState();
    static const char* DeathModeName(DeathMode mode);
    // A flat one-shot or loop through the effect pool.
    static void PlaySound(const std::string& path, float volume = 1, bool loop = false);
    // Plays on one of the player's own sources; the clip already playing there is not restarted.
    void PlayOn(int slot, const std::string& path, bool loop, float volume, float speed);

protected:
    std::string SoundGroup() const override { return "Sound"; }

private:
    void ClearAim();
    void SetOperateStudent(StudentController* stu);
    // The head's forward turned by a heading change, cast as far as distance against walls.
    float WallDistance(float turn, float distance) const;
    bool HidingStill() const;
    void ApplyHead();
    // The head node, or the body when the template has none.
    engine::Node* Head() const;

    float headAngle_ = 0;
};
