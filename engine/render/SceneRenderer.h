#pragma once
// Joins the scene tree to the render server: once per frame, in the runtime's render phase, every
// render component copies its node's transform into the server, then the frame is drawn.
#include <functional>
#include <vector>

#include "engine/render/RenderServer.h"

namespace engine {

class Node;

class SceneRenderer {
public:
    // Hooks the frame loop once, when the first render server or render component appears.
    static void EnsureHook();
    // Sync and draw now (the hook's work); the frame loop normally calls it.
    static void Frame(float dt);
    // Off, frames still advance particles and run the frame hooks but draw nothing: a run that
    // only wants its last picture (a screenshot at a late moment) skips the rest.
    static void SetDrawing(bool on);
    // Runs `fn` every frame after the sync and before the draw, for as long as the process lives:
    // how a game effect (a fog volume feeding its screen pass) joins the frame.
    static void AddFrameHook(std::function<void()> fn);
    // The pose of a node in world space, as the server wants it.
    static Pose WorldPose(const Node* node);

    // Render components register themselves so the sync pass can find them.
    template <class T>
    static std::vector<T*>& Live() {
        static std::vector<T*> live;
        return live;
    }
    template <class T>
    static void Add(T* c) {
        Live<T>().push_back(c);
    }
    template <class T>
    static void Remove(T* c) {
        auto& v = Live<T>();
        for (auto it = v.begin(); it != v.end(); ++it)
            if (*it == c) {
                v.erase(it);
                return;
            }
    }
};

}  // namespace engine
