/*
 * Keeps a tree of nodes in which each owner list holds its children, and caches effective activity
 * and world pose until something invalidates them. Reparenting goes through DetachFromOwner and
 * then AttachTo, which hand the owning pointer from one list to another, advance the activity
 * epoch and dirty the subtree's pose. When effective activity changes outside construction,
 * PropagateActivation wakes or sleeps components through Runtime. Pose changes travel down through
 * MarkDirty, while pose reads climb through UpdateWorld.
 */
#include "engine/core/Node.h"

#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace engine {

Node::Node(std::string name) : name_(std::move(name)) {}
Node::~Node() = default;

// The returned pointer is non-owning: the parent's child list or the scene's root list holds the
// node.
Node* Node::Create(const std::string& name, Node* parent) {
    auto owned = std::make_unique<Node>(name);
    Node* n = owned.get();
    if (parent)
        n->AttachTo(parent, nullptr, std::move(owned));
    else
        n->AttachTo(nullptr, SceneManager::Get().ActiveScene(), std::move(owned));
    return n;
}

Node* Node::CreateRoot(const std::string& name, Scene* scene) {
    auto owned = std::make_unique<Node>(name);
    Node* n = owned.get();
    n->AttachTo(nullptr, scene, std::move(owned));
    return n;
}

// One counter serves every node, so a single increment invalidates all cached activity answers. It
// starts at 1 while activeEpoch_ starts at 0, which forces the first read to compute.
std::uint64_t Node::activationEpoch_ = 1;

bool Node::activeInHierarchy() const {
    if (activeEpoch_ != activationEpoch_) {
        activeCached_ = activeSelf_ && (!parent_ || parent_->activeInHierarchy());
        activeEpoch_ = activationEpoch_;
    }
    return activeCached_;
}

void Node::SetActive(bool on) {
    if (activeSelf_ == on) return;
    // Effective activity must be read before the flag changes. Under an inactive parent both reads
    // give false, so toggling the flag there runs no callbacks.
    bool before = activeInHierarchy();
    activeSelf_ = on;
    ++activationEpoch_;
    bool after = activeInHierarchy();
    if (before != after && !Runtime::Get().constructing()) PropagateActivation(after);
}

void Node::PropagateActivation(bool nowActive) {
    if (!alive()) return;
    // Components may add components or children while waking: walk by index.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (nowActive)
            Runtime::Get().Wake(c);
        else
            Runtime::Get().Sleep(c);
        // The nested change has already done its own walk, so going on would deliver an outdated
        // state to the remaining components.
        if (nowActive != activeInHierarchy()) return;  // a callback flipped us back
    }
    // A child whose own flag is off was inactive before and stays so, which means its whole
    // subtree is skipped.
    for (size_t i = 0; i < children_.size(); ++i)
        if (children_[i]->activeSelf_) children_[i]->PropagateActivation(nowActive);
}

Scene* Node::scene() const {
    const Node* n = this;
    while (n->parent_) n = n->parent_;
    return n->scene_;
}

std::vector<Node*> Node::Children() const {
    std::vector<Node*> out;
    out.reserve(children_.size());
    for (const auto& c : children_) out.push_back(c.get());
    return out;
}

Node* Node::FindChild(const std::string& name) const {
    for (const auto& c : children_)
        if (c->alive() && c->name_ == name) return c.get();
    return nullptr;
}

// Empty and "." steps stay on the current node, so "a//b" finds the same node as "a/b", and ""
// returns this node.
Node* Node::Find(const std::string& path) const {
    const Node* cur = this;
    size_t start = 0;
    while (cur && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part =
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (!part.empty() && part != ".") cur = cur->FindChild(part);
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Node*>(cur);
}

Node* Node::FindDeep(const std::string& name) const {
    for (const auto& c : children_) {
        if (!c->alive()) continue;
        if (c->name_ == name) return c.get();
        if (Node* n = c->FindDeep(name)) return n;
    }
    return nullptr;
}

// A node counts as its own child here, and SetParent relies on that to refuse a node as its own
// parent.
bool Node::IsChildOf(const Node* ancestor) const {
    for (const Node* n = this; n; n = n->parent_)
        if (n == ancestor) return true;
    return false;
}

Node* Node::Root() {
    Node* n = this;
    while (n->parent_) n = n->parent_;
    return n;
}

std::string Node::Path() const {
    if (!parent_) return name_;
    return parent_->Path() + "/" + name_;
}

// The owner list is chosen from parent_ before that is cleared. The caller receives sole
// ownership, so dropping the result destroys the node and its subtree; null means the node was not
// in the list.
std::unique_ptr<Node> Node::DetachFromOwner() {
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == this) {
            std::unique_ptr<Node> self = std::move(*it);
            list.erase(it);
            parent_ = nullptr;
            ++activationEpoch_;
            scene_ = nullptr;
            return self;
        }
    }
    return nullptr;
}

void Node::AttachTo(Node* newParent, Scene* newScene, std::unique_ptr<Node> self) {
    parent_ = newParent;
    ++activationEpoch_;
    dirty_ = false;  // so that MarkDirty reaches the whole subtree
    MarkDirty();
    scene_ = newParent ? nullptr : newScene;
    if (newParent)
        newParent->children_.push_back(std::move(self));
    else
        newScene->roots_.push_back(std::move(self));
}

void Node::SetParent(Node* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && newParent->IsChildOf(this)) {
        Log::Error("SetParent: " + name_ + " cannot become a child of its own descendant " +
                   newParent->name_);
        return;
    }
    // Scene, pose and activity are all captured before detaching, because each depends on the old
    // ancestors. A node moved to the root level stays in its current scene.
    Scene* targetScene = newParent ? nullptr : scene();
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    bool before = activeInHierarchy();
    std::unique_ptr<Node> self = DetachFromOwner();
    AttachTo(newParent, targetScene, std::move(self));
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        // Dividing by the parent's scale restores the world scale: 6 under a parent of 2 becomes a
        // local 3. An axis where the parent is 0 takes the world value undivided.
        Vector3 ps = newParent ? newParent->lossyScale() : Vector3::one();
        SetLocalScale({ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                       ps.z != 0 ? ws.z / ps.z : ws.z});
    }
    bool after = activeInHierarchy();
    if (before != after && !Runtime::Get().constructing()) PropagateActivation(after);
}

int Node::GetSiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : scene_->roots_;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return -1;
}

// The index counts positions after removal: moving A to 1 in [A, B, C] gives [B, A, C]. Values out
// of range are clamped to the first or last place.
void Node::SetSiblingIndex(int index) {
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    int cur = GetSiblingIndex();
    if (cur < 0) return;
    index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    std::unique_ptr<Node> self = std::move(list[cur]);
    list.erase(list.begin() + cur);
    list.insert(list.begin() + index, std::move(self));
}

Vector3 Node::TransformPoint(Vector3 local) const {
    return position() + rotation() * Vector3::Scale(lossyScale(), local);
}

// Undoes TransformPoint in reverse order: translation, rotation, then scale. An axis with zero
// scale has no inverse and yields 0.
Vector3 Node::InverseTransformPoint(Vector3 world) const {
    Vector3 s = lossyScale();
    Vector3 v = Quaternion::Inverse(rotation()) * (world - position());
    return {s.x != 0 ? v.x / s.x : 0, s.y != 0 ? v.y / s.y : 0, s.z != 0 ? v.z / s.z : 0};
}

// Stopping at a dirty node is valid only while all its descendants are dirty too. Several moves
// without a pose read in between therefore raise version_ at most once.
void Node::MarkDirty() {
    if (dirty_) return;  // its subtree is dirty already
    dirty_ = true;
    ++version_;
    for (auto& c : children_) c->MarkDirty();
}

void Node::UpdateWorld() const {
    if (!dirty_) return;
    if (parent_) {
        // The parent is brought up to date first, since its cached pose is used directly below.
        // Only this chain of ancestors is cleaned; siblings stay dirty until they are read.
        parent_->UpdateWorld();
        worldScale_ = Vector3::Scale(parent_->worldScale_, localScale_);
        worldRotation_ = parent_->worldRotation_ * localRotation_;
        worldPosition_ =
            parent_->worldPosition_ +
            parent_->worldRotation_ * Vector3::Scale(parent_->worldScale_, localPosition_);
    } else {
        worldScale_ = localScale_;
        worldRotation_ = localRotation_;
        worldPosition_ = localPosition_;
    }
    dirty_ = false;
}

Vector3 Node::position() const {
    UpdateWorld();
    return worldPosition_;
}

void Node::SetPosition(Vector3 p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

Quaternion Node::rotation() const {
    UpdateWorld();
    return worldRotation_;
}

void Node::SetRotation(Quaternion q) {
    // World rotation is parent times local, so the parent's inverse must be multiplied on the
    // left.
    SetLocalRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q);
}

Vector3 Node::lossyScale() const {
    UpdateWorld();
    return worldScale_;
}

void Node::LookAt(Vector3 target, Vector3 worldUp) {
    Vector3 d = target - position();
    if (d.sqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(d, worldUp));
}

void Node::SetLayerRecursive(int l) {
    layer_ = l;
    for (auto& c : children_) c->SetLayerRecursive(l);
}

Component* Node::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->node_ = this;
    components_.push_back(std::move(c));
    if (auto* b = dynamic_cast<Behaviour*>(raw)) Runtime::Get().RegisterBehaviour(b);
    // Waking comes last so that callbacks find the component linked to its node and listed. On an
    // inactive node it waits for PropagateActivation.
    if (!Runtime::Get().constructing() && activeInHierarchy()) Runtime::Get().Wake(raw);
    return raw;
}

}  // namespace engine
