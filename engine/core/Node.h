#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class Scene;

// A scene object: name, active flag, parent, ordered children, local transform, layer, components.
// A node owns its children and components; a scene owns its root nodes.
class Node : public Object {
public:
    explicit Node(std::string name = "Node");
    ~Node() override;

    // Creates a node under parent, or as a root of the active scene when parent is null.
    static Node* Create(const std::string& name, Node* parent = nullptr);
    static Node* CreateRoot(const std::string& name, Scene* scene);

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    std::string GetName() const override { return name_; }

    // Active flags: own flag, and effective (own and every ancestor's).
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool on);

    // Hierarchy.
    Node* parent() const { return parent_; }
    Scene* scene() const;
    size_t childCount() const { return children_.size(); }
    Node* GetChild(size_t i) const { return i < children_.size() ? children_[i].get() : nullptr; }
    std::vector<Node*> Children() const;
    Node* FindChild(const std::string& name) const;
    // "a/b/c" below this node; null when any step is missing.
    Node* Find(const std::string& path) const;
    // First node of that name anywhere below, depth first.
    Node* FindDeep(const std::string& name) const;
    void SetParent(Node* newParent, bool worldPositionStays = true);
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    bool IsChildOf(const Node* ancestor) const;
    Node* Root();
    std::string Path() const;

    // Transform.
    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p) {
        localPosition_ = p;
        MarkDirty();
    }
    Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion q) {
        localRotation_ = q;
        MarkDirty();
    }
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s) {
        localScale_ = s;
        MarkDirty();
    }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }
    // Changes whenever this node's world pose may have changed (its own or an ancestor's move).
    std::uint64_t transformVersion() const { return version_; }

    Vector3 position() const;
    void SetPosition(Vector3 p);
    Quaternion rotation() const;
    void SetRotation(Quaternion q);
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    Vector3 lossyScale() const;
    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 up() const { return rotation() * Vector3::up(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
    Vector3 InverseTransformDirection(Vector3 world) const {
        return Quaternion::Inverse(rotation()) * world;
    }
    void LookAt(Vector3 target, Vector3 worldUp = Vector3::up());

    int layer() const { return layer_; }
    void SetLayer(int l) { layer_ = l; }
    void SetLayerRecursive(int l);

    // Components.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        return static_cast<T*>(Attach(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    Component* Attach(std::unique_ptr<Component> c);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Live components only: a destroyed component is never returned.
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (c->alive())
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (c->alive())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetOrAddComponent() {
        if (T* t = GetComponent<T>()) return t;
        return AddComponent<T>();
    }
    // This node first, then its subtree depth first; inactive nodes only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!alive() || (!includeInactive && !activeInHierarchy())) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (const auto& ch : children_)
            if (T* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Node* n = this; n; n = n->parent_)
            if (T* t = n->GetComponent<T>()) return t;
        return nullptr;
    }

private:
    friend class Runtime;
    friend class Scene;
    friend class SceneManager;

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!alive() || (!includeInactive && !activeInHierarchy())) return;
        for (const auto& c : components_)
            if (c->alive())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (const auto& ch : children_) ch->CollectInChildren(out, includeInactive);
    }
    std::unique_ptr<Node> DetachFromOwner();
    void AttachTo(Node* newParent, Scene* newScene, std::unique_ptr<Node> self);
    // Runs Awake and OnEnable, or OnDisable, through the subtree after an activity change.
    void PropagateActivation(bool nowActive);

    std::string name_;
    bool activeSelf_ = true;
    Node* parent_ = nullptr;
    Scene* scene_ = nullptr;  // set on roots only
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    // World pose, recomputed on first read after this node or an ancestor moved. A dirty node's
    // descendants are always dirty too.
    void MarkDirty();
    void UpdateWorld() const;

    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::one();
    mutable Vector3 worldPosition_;
    mutable Quaternion worldRotation_;
    mutable Vector3 worldScale_ = Vector3::one();
    mutable bool dirty_ = true;
    std::uint64_t version_ = 1;
    // Every behaviour asks three times a frame and activity seldom changes: the answer is kept
    // until any node's own flag or parent changes.
    static std::uint64_t activationEpoch_;
    mutable std::uint64_t activeEpoch_ = 0;
    mutable bool activeCached_ = false;
    int layer_ = 0;
};

}  // namespace engine
