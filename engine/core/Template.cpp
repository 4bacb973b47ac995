/*
 * Builds a node tree from JSON in one recursive pass, then resolves node references once the nodes
 * they may name exist. Build brackets the work with BeginConstruction and EndConstruction on the
 * Runtime, and BuildNode creates each node and recurses into its children. A "template" key goes
 * through BuildFromTemplateFile, which loads another file and re-enters BuildNode with a
 * ReadContext of its own. That context carries the error text, the pending references and the
 * chain of open templates. An error stops the build, and partly built nodes are passed back up so
 * that Build can discard the whole tree.
 */
#include "engine/core/Template.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/Node.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace engine {

namespace {

// Counts nested template files, not levels of children. The top file builds at depth 0 and an
// include is refused only when depth exceeds 16, so 17 nested includes pass and the 18th fails.
constexpr int kMaxTemplateDepth = 16;

// Has to list each key BuildNode looks up: a key missing here is refused before its value is read.
const char* const kNodeKeys[] = {"name",  "active",   "position",   "rotation", "scale",
                                 "layer", "template", "components", "children"};

bool IsNodeKey(const std::string& k) {
    for (const char* n : kNodeKeys)
        if (k == n) return true;
    return false;
}

// Declared ahead because BuildNode and BuildFromTemplateFile call each other.
Node* BuildNode(const Json& j, ReadContext& ctx, Node* parent, Scene* scene, int depth);

// A template's node references point below its own root; false (with the error) for a path that is not there.
bool ResolveRefs(ReadContext& ctx, Node* root) {
    // The context holds pointers to the NodeRefs, so the objects that contain them must still be
    // alive here.
    for (NodeRef* r : ctx.nodeRefs) {
        Node* target = root->Find(r->path);
        if (!target) {
            ctx.error = ctx.file + ": node path \"" + r->path + "\" not found";
            return false;
        }
        r->node = Handle<Node>(target);
    }
    return true;
}

Node* BuildFromTemplateFile(const std::string& path, ReadContext& ctx, Node* parent, Scene* scene,
                            int depth) {
    // ctx.templates holds only the files open on the way down to here. If X includes Y and Y
    // includes X again, the message shows "X -> Y -> X".
    if (std::find(ctx.templates.begin(), ctx.templates.end(), path) != ctx.templates.end()) {
        std::string chain;
        for (const std::string& t : ctx.templates) chain += t + " -> ";
        ctx.Fail("template", "the template includes itself (" + chain + path + ")");
        return nullptr;
    }
    if (depth > kMaxTemplateDepth) {
        ctx.Fail("template", "templates nest too deeply");
        return nullptr;
    }
    std::string err;
    Json inner;
    if (!Resources::LoadJson(path, inner, err)) {
        ctx.Fail("template", err);
        return nullptr;
    }
    ReadContext innerCtx;
    innerCtx.file = Resources::FileFor(path);
    innerCtx.strict = ctx.strict;
    // A copy, so the path pushed next is seen only by files nested inside this one. Two sibling
    // nodes can therefore use the same template without it counting as a loop.
    innerCtx.templates = ctx.templates;
    innerCtx.templates.push_back(path);
    // The inner references are resolved right after this call, before the including node applies
    // its own name or children, so their paths match the tree as the included file wrote it.
    Node* n = BuildNode(inner, innerCtx, parent, scene, depth + 1);
    // The included template's own references resolve against its own root.
    if (n && innerCtx.error.empty()) ResolveRefs(innerCtx, n);
    // An error inside the included file is this node's error too, named by the inner file.
    if (!innerCtx.error.empty() && ctx.error.empty()) ctx.error = innerCtx.error;
    // May be a partly built node while ctx.error is set; the caller has to check both.
    return n;
}

// Returns null if no node could be made. Once a node exists, a failure returns that node with
// ctx.error set, so callers must test the error as well as the pointer.
Node* BuildNode(const Json& j, ReadContext& ctx, Node* parent, Scene* scene, int depth) {
    if (!j.isObject()) {
        ctx.Fail("node", std::string("expected an object, found ") + j.typeName());
        return nullptr;
    }
    // Keys are checked before anything is created, so a misspelled key leaves no node behind at
    // this level.
    for (const auto& [k, v] : j.members())
        if (!IsNodeKey(k)) {
            ctx.Fail(k, "unknown key for a node");
            return nullptr;
        }

    Node* n = nullptr;
    if (const Json* t = j.find("template")) {
        if (!t->isString()) {
            ctx.Fail("template", "expected a template path");
            return nullptr;
        }
        // The included root takes this node's place under the same parent or scene; the keys below
        // then override what it set.
        n = BuildFromTemplateFile(t->asString(), ctx, parent, scene, depth);
        if (!n) return nullptr;
        if (!ctx.error.empty()) return n;
    } else {
        // The scene matters only for a root, which is why children are built with a null one.
        n = parent ? Node::Create("Node", parent) : Node::CreateRoot("Node", scene);
    }

    // An absent key is skipped, so a node from a template keeps the template's value and a fresh
    // node keeps its default.
    if (const Json* v = j.find("name")) {
        if (!v->isString()) {
            ctx.Fail("name", "expected a text");
            return n;
        }
        n->SetName(v->asString());
    }
    if (const Json* v = j.find("active")) {
        bool on = true;
        if (!FieldCodec<bool>::Read(*v, on, ctx, "active")) return n;
        n->SetActive(on);
    }
    if (const Json* v = j.find("position")) {
        Vector3 p;
        if (!FieldCodec<Vector3>::Read(*v, p, ctx, "position")) return n;
        n->SetLocalPosition(p);
    }
    if (const Json* v = j.find("rotation")) {
        Quaternion q;
        if (!FieldCodec<Quaternion>::Read(*v, q, ctx, "rotation")) return n;
        n->SetLocalRotation(q);
    }
    if (const Json* v = j.find("scale")) {
        Vector3 s;
        if (!FieldCodec<Vector3>::Read(*v, s, ctx, "scale")) return n;
        n->SetLocalScale(s);
    }
    if (const Json* v = j.find("layer")) {
        // A value that is neither text nor a number becomes -1 and is refused by the range check
        // below.
        int layer = v->isString() ? Layers::NameToLayer(v->asString())
                                  : (v->isNumber() ? static_cast<int>(v->asInt()) : -1);
        if (layer < 0 || layer >= Layers::Count) {
            ctx.Fail("layer",
                     "unknown layer " + (v->isString() ? "\"" + v->asString() + "\"" : v->Dump()));
            return n;
        }
        n->SetLayer(layer);
    }
    if (const Json* comps = j.find("components")) {
        if (!comps->isArray()) {
            ctx.Fail("components", "expected a list");
            return n;
        }
        for (const Json& cj : comps->items()) {
            const Json* type = cj.find("type");
            if (!type || !type->isString()) {
                ctx.Fail("components", "each component needs a \"type\"");
                return n;
            }
            const TypeInfo* info = TypeRegistry::Find(type->asString());
            // A registered type without makeComponent is refused like an unknown one.
            if (!info || !info->makeComponent) {
                ctx.Fail("type", "unknown component type \"" + type->asString() + "\"");
                return n;
            }
            // A component already on an included template's node is configured in place.
            Component* c = nullptr;
            // Matches the exact dynamic type, so a live component of a derived class is not reused
            // for its base type.
            for (const auto& existing : n->components())
                if (existing->alive() && typeid(*existing) == *info->cppType) {
                    c = existing.get();
                    break;
                }
            if (!c) c = n->Attach(info->makeComponent());
            if (const Json* en = cj.find("enabled")) {
                bool on = true;
                if (!FieldCodec<bool>::Read(*en, on, ctx, "enabled")) return n;
                c->SetEnabled(on);
            }
            // "type" and "enabled" are consumed here, so they are named to Read as keys that are
            // not component fields.
            if (!info->Read(c, cj, ctx, {"type", "enabled"})) return n;
        }
    }
    if (const Json* kids = j.find("children")) {
        if (!kids->isArray()) {
            ctx.Fail("children", "expected a list");
            return n;
        }
        for (const Json& kj : kids->items()) {
            // Children are added after those an included template already built, not merged with
            // them by name. They share ctx, so their references resolve from this file's root, and
            // depth stays the same because no new file is opened.
            Node* child = BuildNode(kj, ctx, n, nullptr, depth);
            if (!child || !ctx.error.empty()) return n;
        }
    }
    return n;
}

}  // namespace

Node* Template::Build(const Json& j, const std::string& file, Node* parent, Scene* scene,
                      std::string& error) {
    Runtime& rt = Runtime::Get();
    // The active scene is the fallback only when the caller gives neither a parent nor a scene.
    if (!parent && !scene) scene = SceneManager::Get().ActiveScene();
    ReadContext ctx;
    ctx.file = file;
    rt.BeginConstruction();
    Node* root = BuildNode(j, ctx, parent, scene, 0);
    // Waits for the full tree because a reference may name a node that comes later in the file.
    if (root && ctx.error.empty()) ResolveRefs(ctx, root);
    // The partial tree is discarded before construction ends with null. Both exits call
    // EndConstruction, to pair with the BeginConstruction above, and error is written only on this
    // path.
    if (!ctx.error.empty() || !root) {
        error = ctx.error.empty() ? file + ": could not build" : ctx.error;
        if (root) rt.DiscardUnbuilt(root);
        rt.EndConstruction(nullptr);
        return nullptr;
    }
    rt.EndConstruction(root);
    return root;
}

}  // namespace engine
