#pragma once
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Node;

// A loaded scene: it owns its root nodes.
class Scene {
public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    ~Scene();
    const std::string& name() const { return name_; }
    std::vector<Node*> RootNodes() const;
    Node* FindRoot(const std::string& name) const;
    // Path from a root: "Root/child/grandchild".
    Node* Find(const std::string& path) const;

private:
    friend class Node;
    friend class Runtime;
    friend class SceneManager;
    std::string name_;
    std::vector<std::unique_ptr<Node>> roots_;
};

}  // namespace engine
