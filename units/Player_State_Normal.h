#pragma once
#include <string>

#include "units/PlayerStateBase.h"

// Normal play: walking, running on stamina, footsteps and the noise students hear, the
// flashlight key.
class Player_State_Normal : public PlayerStateBase {
public:
    bool run = false;
    bool step = false;
    float time = 0;
    std::string moveAudio = "FootStep_01";
    float lastRunTime = 0;

    explicit Player_State_Normal(PlayerController* player)
        : PlayerStateBase(player, UnitState::GRAND) {}
    void Enter(UnitState oldId) override;
    void In() override;
    void LoginFrame() override;
    void Exit(UnitState newId) override;

private:
    void StartRun();
    void EndRun();
    void StartStep();
    void EndStep();
    // Crawling with the perk that silences it.
    bool SilentCrawl() const;
    // Layer 2 shows the body, layer 1 the arms unless the tablet holds them.
    void PlayPose(const char* crawl, const char* stand, const char* arms);
};
