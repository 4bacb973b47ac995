/*
 * Sets out students with their terror twins at a fixed number of places, and drives the light and
 * the twins by game mode. Start places the pairs before it applies the current mode, since Show
 * needs useIndex and the parented nodes. Update then runs the light fade and, in Terror mode, the
 * flicker, from startTime and the per-place timers that SetGameMode resets.
 */
#include "effects/ShowStudentManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/render/Light.h"
#include "framework/Tool.h"

const bool ShowStudentManager::registered_ =
    engine::TypeRegistry::Component<ShowStudentManager>("ShowStudentManager")
        .Field("normalStudents", &ShowStudentManager::normalStudents)
        .Field("terrorStudents", &ShowStudentManager::terrorStudents)
        .Field("points", &ShowStudentManager::points)
        .Field("mainLight", &ShowStudentManager::mainLight)
        .Done();

namespace {
constexpr float kFlickerStep = 0.2f, kFlickerChance = 0.05f, kTwinHold = -0.5f;
}

void ShowStudentManager::Start() {
    PlaceStudents();
    // The handle lets the mode and scene callbacks notice that this component is gone.
    engine::Handle<ShowStudentManager> self(this);
    listener_ = GameRoot::AddOnGameTypeChange([self](GameRoot::GameType mode) {
        if (self) self.Get()->SetGameMode(mode);
    });
    SetGameMode(GameRoot::NowGameType());
    if (GameRoot::isInit()) return;
    // Loading finishes later, so the fade is started again once GameRoot is there.
    engine::SceneManager::Get().LoadSceneAsync("GameRoot", engine::LoadSceneMode::Additive, [self] {
        if (GameRoot::CheckLoaded() && self) self->startTime = 0.1f;
    });
}

void ShowStudentManager::OnDestroy() {
    if (listener_ >= 0) GameRoot::RemoveOnGameTypeChange(listener_);
    listener_ = -1;
}

void ShowStudentManager::PlaceStudents() {
    const size_t count = normalStudents ? normalStudents->childCount() : 0;
    // A wrong setup is only logged; the loop below leaves useIndex at -1 for places it cannot
    // fill, and Show skips those.
    if (points.size() < kPlaces || count < kPlaces || !terrorStudents ||
        terrorStudents->childCount() != count)
        engine::Log::Error("ShowStudentManager: needs " + std::to_string(kPlaces) +
                           " points and as many terror twins as normal students");
    // Taken before any moves, since moving a student out renumbers the rest.
    std::vector<engine::Node*> normal, twins;
    for (size_t i = 0; i < count; ++i) {
        normal.push_back(normalStudents->GetChild(i));
        twins.push_back(terrorStudents ? terrorStudents->GetChild(i) : nullptr);
    }
    std::vector<int> left(count);
    for (size_t i = 0; i < count; ++i) left[i] = static_cast<int>(i);
    for (int i = 0; i < kPlaces; ++i) {
        timer[i] = -2;
        useIndex[i] = -1;
        if (left.empty() || static_cast<size_t>(i) >= points.size() || !points[i]) continue;
        useIndex[i] = Tool::RandomTake(left, true);
        // Order matters: the normal student is parented first and becomes child 0, the twin child
        // 1, as Show expects of a point with no children of its own.
        for (engine::Node* n : {normal[useIndex[i]], twins[useIndex[i]]}) {
            if (!n) continue;
            n->SetParent(points[i].get(), false);
            n->SetLocalPosition(engine::Vector3::zero());
            n->SetLocalRotation(engine::Quaternion::identity());
            n->SetLocalScale(engine::Vector3::one());
            n->SetActive(false);
        }
    }
}

void ShowStudentManager::Show(int place, bool twin) {
    if (useIndex[place] < 0) return;
    engine::Node* p = points[place].get();
    if (engine::Node* n = p->GetChild(0)) n->SetActive(!twin);
    if (engine::Node* t = p->GetChild(1)) t->SetActive(twin);
}

void ShowStudentManager::SetGameMode(GameRoot::GameType mode) {
    for (int i = 0; i < kPlaces; ++i) {
        Show(i, false);
        // From -2 a place needs 2.2 s to reach the flicker step, so no twin appears right after
        // the change.
        if (mode == GameRoot::GameType::Terror) timer[i] = -2;
    }
    startTime = 0.1f;
}

void ShowStudentManager::Update() {
    Fade();
    if (GameRoot::NowGameType() == GameRoot::GameType::Terror) Flicker();
}

void ShowStudentManager::Fade() {
    // The fade runs only while startTime lies between 0 and 1, about 0.9 s from 0.1.
    if (startTime <= 0 || startTime >= 1) return;
    engine::Light* light = mainLight ? mainLight->GetComponent<engine::Light>() : nullptr;
    // Normal brightens from 0.07 towards 0.61; other modes dim from 0.91 towards 0.01.
    if (light)
        light->SetIntensity(GameRoot::NowGameType() == GameRoot::GameType::Normal
                                ? startTime * 0.6f + 0.01f
                                : 1.01f - startTime);
    startTime += engine::Time::deltaTime();
}

void ShowStudentManager::Flicker() {
    for (int i = 0; i < kPlaces; ++i) {
        timer[i] += engine::Time::deltaTime();
        if (timer[i] < kFlickerStep) continue;
        const bool twin = engine::Random::Range(0.0f, 1.0f) <= kFlickerChance;
        Show(i, twin);
        // A twin stays about 0.7 s, from -0.5 to 0.2, before the next roll; a normal student is
        // rolled again after 0.2 s.
        timer[i] = twin ? kTwinHold : 0;
    }
}
