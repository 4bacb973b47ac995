#pragma once
// Furniture drawn as composed shapes that read at a glance in the dark. A kind's look is authored
// once, in data: the "Look" child of its template "Object/<kind>", or for shapes with no furniture
// behind them (a coffee machine, a duct) the look-only template "Object/Looks/<kind>". The look is
// built under a node named "Look" on the furniture's node, origin on the floor, front towards +z.
#include <string>

namespace engine {
class Node;
}  // namespace engine

class FurnitureLook {
public:
    // Null, with an error naming the kind and the node, when data has no look for the kind.
    static engine::Node* Build(engine::Node* furniture, const std::string& kind);
};
