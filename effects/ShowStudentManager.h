#pragma once
// The title backdrop's students: at start three different students take the three places, each
// with her terror-look twin hidden beside her. The light fades in (Normal) or down (Terror) from
// every game-type change; in Terror a place now and then shows the twin for 0.7 s. At the first
// start it also brings up the persistent game root. Missing places or students are logged once
// and the title simply shows fewer.
#include <array>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/NodeRef.h"
#include "framework/GameRoot.h"

class ShowStudentManager : public engine::Behaviour {
public:
    static constexpr int kPlaces = 3;
    engine::NodeRef normalStudents;
    engine::NodeRef terrorStudents;
    std::vector<engine::NodeRef> points;
    engine::NodeRef mainLight;  // a node with a Light
    std::array<int, kPlaces> useIndex{-1, -1, -1};
    std::array<float, kPlaces> timer{};
    // Progress of the title light fade; it runs while strictly between 0 and 1.
    float startTime = 0;

    void SetGameMode(GameRoot::GameType mode);

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void PlaceStudents();
    void Show(int place, bool twin);
    void Fade();
    void Flicker();
    int listener_ = -1;
    static const bool registered_;
};
