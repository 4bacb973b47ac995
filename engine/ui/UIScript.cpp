#include "engine/ui/UIScript.h"

#include "engine/core/Node.h"
#include "engine/ui/UIServer.h"

namespace engine::ui {

namespace {
Node* Target(const std::string& path, std::string& error) {
    Node* node = UIServer::Get().FindPath(path);
    if (!node) error = "no UI node at \"" + path + "\"";
    else if (!node->activeInHierarchy()) error = "UI node \"" + path + "\" is hidden";
    else return node;
    return nullptr;
}
}  // namespace

bool UIScript::PressPath(const std::string& path, std::string& error, std::int64_t pointerId) {
    Node* node = Target(path, error);
    if (node && !UIServer::Get().Events().Press(node, pointerId)) {
        error = "UI node \"" + path + "\" has no rect transform";
        return false;
    }
    return node != nullptr;
}

bool UIScript::ReleasePath(const std::string& path, std::string& error, std::int64_t pointerId) {
    Node* node = Target(path, error);
    if (node && !UIServer::Get().Events().Release(node, pointerId)) {
        error = "UI node \"" + path + "\" was not pressed";
        return false;
    }
    return node != nullptr;
}

bool UIScript::ClickPath(const std::string& path, std::string& error) {
    return PressPath(path, error) && ReleasePath(path, error);
}

}  // namespace engine::ui
