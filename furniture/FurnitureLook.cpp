/*
 * Builds a furniture's visible shapes from data. Build tries the "Look" child of the kind's own
 * template first, then the look-only template, and logs an error when neither exists.
 */
#include "furniture/FurnitureLook.h"

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"

namespace {

// Returns a pointer into the given Json, so the template must outlive its use; the first child
// named "Look" wins, and a missing or non-array "children" gives null.
const engine::Json* LookChild(const engine::Json& furniture) {
    const engine::Json* children = furniture.find("children");
    if (!children || !children->isArray()) return nullptr;
    for (const engine::Json& c : children->items())
        if (const engine::Json* name = c.find("name");
            name && name->isString() && name->asString() == "Look")
            return &c;
    return nullptr;
}

}  // namespace

engine::Node* FurnitureLook::Build(engine::Node* furniture, const std::string& kind) {
    const std::string where = furniture ? furniture->Path() : std::string("(none)");
    std::string error;
    engine::Json furnitureTemplate;
    const std::string path = "Object/" + kind;
    // A template that exists but fails to load ends here with null; only one without a "Look"
    // child falls through to Object/Looks.
    if (engine::Resources::Exists(path)) {
        if (!engine::Resources::LoadJson(path, furnitureTemplate, error)) {
            engine::Log::Error(error);
            return nullptr;
        }
        if (const engine::Json* look = LookChild(furnitureTemplate)) {
            engine::Node* n = engine::Template::Build(*look, engine::Resources::FileFor(path),
                                                      furniture, nullptr, error);
            if (!n) engine::Log::Error(error);
            return n;
        }
    }
    if (engine::Resources::Exists("Object/Looks/" + kind))
        return engine::Resources::Instantiate("Object/Looks/" + kind, furniture);
    engine::Log::Error("no furniture look \"" + kind + "\" for " + where);
    return nullptr;
}
