/*
 * Turns a path into an active UI node and hands it to the event system as a press, a release or
 * both. A failure comes back as false with a message in error; on success error is left as it was.
 */
#include "engine/ui/UIScript.h"

#include "engine/core/Node.h"
#include "engine/ui/UIServer.h"

namespace engine::ui {

namespace {
Node* Target(const std::string& path, std::string& error) {
    Node* node = UIServer::Get().FindPath(path);
    if (!node)
        error = "no UI node at \"" + path + "\"";
    else if (!node->activeInHierarchy())
        error = "UI node \"" + path + "\" is hidden";
    else
        return node;
    return nullptr;
}

template <class F>
bool Act(const std::string& path, std::string& error, const char* refusal, F&& act) {
    Node* node = Target(path, error);
    if (!node) return false;
    if (act(UIServer::Get().Events(), node)) return true;
    error = "UI node \"" + path + "\" " + refusal;
    return false;
}
}  // namespace

bool UIScript::PressPath(const std::string& path, std::string& error, std::int64_t pointerId) {
    return Act(path, error, "has no rect transform", [pointerId](EventSystem& events, Node* node) {
        return events.Press(node, pointerId);
    });
}

bool UIScript::ReleasePath(const std::string& path, std::string& error, std::int64_t pointerId) {
    return Act(path, error, "was not pressed", [pointerId](EventSystem& events, Node* node) {
        return events.Release(node, pointerId);
    });
}

bool UIScript::ClickPath(const std::string& path, std::string& error) {
    // A failed press stops here with its own error. The release looks the path up again, so a node
    // hidden in between makes the click return false even though the press went through.
    return PressPath(path, error) && ReleasePath(path, error);
}

}  // namespace engine::ui
