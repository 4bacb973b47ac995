#pragma once
// Furniture drawn as composed shapes that read at a glance in the dark. Each look is built under a
// node named "Look" on the furniture's node, origin on the floor at its centre, front towards +z.
#include <string>

namespace engine {

class Node;

class FurnitureLook {
public:
    // Kinds: "Bed", "Wardrobe", "Table", "Chair", "Bookshelf", "Generator", "CoffeeMachine",
    // "Camera", "Door", "GlassDoor", "Pipe". Null, with an error naming the kind, for any other.
    static Node* Build(Node* furniture, const std::string& kind);
};

}  // namespace engine
