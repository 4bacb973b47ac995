#pragma once
// A null backend that draws views, so components sync as in the window, and keeps what the last
// view was told of screen passes and folded fog.
#include "engine/render/NullBackend.h"

class RecordingBackendForFog : public engine::NullBackend {
public:
    bool DrawsViews() const override { return true; }
    void DrawView(const engine::ViewPacket& v) override {
        passes = v.screenPasses.size();
        fogIntensity = v.volumeFogIntensity;
        fogDistance = v.volumeFogDistance;
    }
    std::size_t passes = 99;
    float fogIntensity = -1, fogDistance = -1;
};
