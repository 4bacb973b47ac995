#pragma once
// The ears of the scene: put it on the view camera's node. The most recently enabled live
// listener is the one heard through.
#include "engine/core/Behaviour.h"

namespace engine {

class AudioListener : public Behaviour {
public:
    ~AudioListener() override;
    void OnEnable() override;
    void OnDisable() override;

    static AudioListener* Active();
    // Hands the active listener's node pose to the audio server.
    static void SyncActive();

private:
    static const bool registered_;
};

}  // namespace engine
