/*
 * Looks up nodes among a scene's living roots, skipping those already marked dead but not yet
 * freed.
 */
#include "engine/core/Scene.h"

#include "engine/core/Node.h"

namespace engine {

Scene::~Scene() = default;

std::vector<Node*> Scene::RootNodes() const {
    std::vector<Node*> out;
    for (const auto& r : roots_)
        if (r->alive()) out.push_back(r.get());
    return out;
}

Node* Scene::FindRoot(const std::string& name) const {
    for (const auto& r : roots_)
        if (r->alive() && r->name() == name) return r.get();
    return nullptr;
}

// "A/b/c" finds root "A" and passes "b/c" to its Find; without a slash, the root itself is the
// result.
Node* Scene::Find(const std::string& path) const {
    size_t slash = path.find('/');
    Node* root = FindRoot(path.substr(0, slash));
    if (!root || slash == std::string::npos) return root;
    return root->Find(path.substr(slash + 1));
}

}  // namespace engine
