/*
 * Keeps a stack of enabled listeners and, when asked, hands the node pose of the topmost live one
 * to the current audio server. Enabling puts a listener on top; disabling or destroying it takes
 * it out, so no dangling pointer stays behind.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>
#include <vector>

#include "engine/audio/AudioServer.h"
#include "engine/core/Node.h"
#include "engine/core/Reflection.h"

namespace engine {

const bool AudioListener::registered_ =
    TypeRegistry::Component<AudioListener>("AudioListener").Done();

namespace {

// Enabled listeners, last enabled last; disabling one hands the ears back to the one before.
std::vector<AudioListener*>& Stack() {
    static auto* listeners =
        new std::vector<AudioListener*>;  // outlives listeners destroyed at exit
    return *listeners;
}

void Remove(AudioListener* l) {
    auto& s = Stack();
    s.erase(std::remove(s.begin(), s.end(), l), s.end());
}

}  // namespace

AudioListener::~AudioListener() { Remove(this); }

void AudioListener::OnEnable() {
    // Taken out first so that a repeated enable moves the listener to the top instead of listing
    // it twice.
    Remove(this);
    Stack().push_back(this);
}

void AudioListener::OnDisable() { Remove(this); }

AudioListener* AudioListener::Active() {
    const auto& s = Stack();
    for (auto it = s.rbegin(); it != s.rend(); ++it)
        if ((*it)->isActiveAndEnabled()) return *it;
    return nullptr;
}

void AudioListener::SyncActive() {
    AudioListener* l = Active();
    AudioServer* s = AudioServer::Current();
    // With no live listener the server simply keeps the last pose it was given.
    if (!l || !l->node() || !s) return;
    const Node* n = l->node();
    s->SetListener(n->position(), n->forward(), n->up());
}

}  // namespace engine
