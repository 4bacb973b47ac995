/*
 * Gives each map test a night with PlayMap freshly loaded. SetUp clears the log after the night is
 * built and before the scene loads, so Errors() leaves out what came earlier, then steps the
 * runtime once with zero time.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "map/AreaPoint.h"
#include "map/BattleManager.h"
#include "tests/map/NightFixture.h"

// The authored building loaded as the night's scene, with the run-wide services of a night.
class PlayMapFixture : public NightFixture {
protected:
    void SetUp() override {
        NightFixture::SetUp();
        engine::Log::ClearLines();
        scene = engine::SceneManager::Get().LoadScene("PlayMap");
        engine::Runtime::Step(0);
    }
    std::vector<std::string> Errors() const {
        std::vector<std::string> out;
        for (const auto& l : engine::Log::Lines())
            if (l.level == engine::LogLevel::Error) out.push_back(l.text);
        return out;
    }
    engine::Node* Root(const std::string& name) const {
        // A load that gave no scene makes this return null instead of reading through it.
        return scene ? scene->FindRoot(name) : nullptr;
    }
    static const std::vector<AreaPoint*>& Areas() { return BattleManager::AreaPoint(); }

    engine::Scene* scene = nullptr;
};
