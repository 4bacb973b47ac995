#include "effects/ShowStudentManager.h"

#include "engine/core/Reflection.h"
#include "engine/core/SceneManager.h"
#include "framework/GameRoot.h"

namespace {
const bool kType = engine::TypeRegistry::Component<ShowStudentManager>("ShowStudentManager").Done();
}

void ShowStudentManager::Start() {
    if (GameRoot::isInit()) return;
    engine::Handle<ShowStudentManager> self(this);
    engine::SceneManager::Get().LoadSceneAsync("GameRoot", engine::LoadSceneMode::Additive, [self] {
        if (self) self->startTime = 0.1f;
    });
}
