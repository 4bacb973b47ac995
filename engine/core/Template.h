#pragma once
#include <string>

#include "engine/core/Json.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

namespace engine {

class Node;
class Scene;

// Node trees from JSON:
//   {"name": "Door", "active": true, "position": [x,y,z], "rotation": [pitch,yaw,roll],
//    "scale": [x,y,z], "layer": "Prop", "template": "Object/Base",
//    "components": [{"type": "Animator", "enabled": true, ...fields}], "children": [...]}
// "template" builds another template file in this node's place, then the other keys apply to it.
// Unknown keys and component types are errors that name the file and the key.
class Template {
public:
    // Builds under parent, or as a root of scene when parent is null. Awake runs once the whole
    // tree exists. On error nothing is left behind and error says what is wrong.
    static Node* Build(const Json& j, const std::string& file, Node* parent, Scene* scene,
                       std::string& error);
};

}  // namespace engine
