#include "engine/render/DrawBatcher.h"

#include <algorithm>
#include <map>
#include <string>
#include <tuple>

#include "engine/render/Material.h"

namespace engine {

namespace {

bool Mirrored(const ViewDraw& d) { return glm::determinant(glm::mat3(d.model)) < 0; }

// Names looked up for every draw of every frame, made once.
const std::string kOutline = "_WhiteFocusOutline", kColor = "_Color";

bool Outlined(const ViewDraw& d) { return d.material->Resolve(kOutline, d.overrides).v[0] >= 0.5f; }

DrawInstance MakeInstance(const ViewDraw& d) {
    DrawInstance i;
    i.model = d.model;
    i.normal = glm::transpose(glm::inverse(glm::mat3(d.model)));
    if (d.material->HasProperty(kColor)) {
        const PropertyValue c = d.material->Resolve(kColor, d.overrides);
        i.color = glm::vec4(c.v[0], c.v[1], c.v[2], c.v[3]);
    }
    return i;
}

// Everything that decides how a draw is shaded except its colour, resolved through its overrides:
// the material's values and the overrides are both sorted by name, so one walk pairs them.
std::string LookKey(const ViewDraw& d) {
    std::string key = d.material->ShaderName();
    key += '\0';
    static const std::map<std::string, PropertyValue> kNone;
    const std::map<std::string, PropertyValue>& over = d.overrides ? d.overrides->Values() : kNone;
    auto o = over.begin();
    for (const auto& [name, own] : d.material->Values().Values()) {
        while (o != over.end() && o->first < name) ++o;
        if (name == kColor) continue;
        const bool overridden =
            o != over.end() && o->first == name && Material::SameKind(o->second.type, own.type);
        const PropertyValue& v = overridden ? o->second : own;
        key.append(reinterpret_cast<const char*>(v.v), sizeof v.v);
        key.append(reinterpret_cast<const char*>(&v.texture), sizeof v.texture);
    }
    return key;
}

}  // namespace

void DrawBatcher::Build(const ViewPacket& v) {
    opaque_.clear();
    blended_.clear();
    instances_.clear();

    std::map<std::string, int> lookOf;
    std::map<const Material*, int> plainLook;  // draws without overrides look like their material
    auto look = [&](const ViewDraw& d) {
        if (!d.overrides) {
            auto it = plainLook.find(d.material);
            if (it != plainLook.end()) return it->second;
        }
        const int id = lookOf.emplace(LookKey(d), static_cast<int>(lookOf.size())).first->second;
        if (!d.overrides) plainLook[d.material] = id;
        return id;
    };

    struct Group {
        int look;
        std::uint32_t lights;
        bool mirrored, outlined;
        std::vector<const ViewDraw*> members;
        std::pair<int, int> rank{};  // of its look, then of its light set, by first appearance
    };
    std::vector<Group> groups;
    std::map<std::tuple<int, std::uint32_t, bool, std::uint32_t>, std::size_t> groupOf;
    for (const ViewDraw& d : v.opaque) {  // near to far, so groups are made in that order
        const int l = look(d);
        const bool mirrored = Mirrored(d);
        if (Outlined(d)) {
            groups.push_back({l, d.lights, mirrored, true, {&d}});
            continue;
        }
        const auto key = std::make_tuple(l, d.mesh, mirrored, d.lights);
        auto it = groupOf.find(key);
        if (it == groupOf.end()) {
            groupOf.emplace(key, groups.size());
            groups.push_back({l, d.lights, mirrored, false, {&d}});
        } else {
            groups[it->second].members.push_back(&d);
        }
    }
    // Looks, and light sets within a look, in the order they first come up.
    std::map<int, int> lookRank;
    std::map<std::uint32_t, int> lightRank;
    for (Group& g : groups) {
        g.rank = {lookRank.emplace(g.look, static_cast<int>(lookRank.size())).first->second,
                  lightRank.emplace(g.lights, static_cast<int>(lightRank.size())).first->second};
    }
    std::stable_sort(groups.begin(), groups.end(),
                     [](const Group& a, const Group& b) { return a.rank < b.rank; });
    for (const Group& g : groups) {
        opaque_.push_back({g.members.front(), static_cast<int>(instances_.size()),
                           static_cast<int>(g.members.size()), g.mirrored, g.look, g.outlined});
        for (const ViewDraw* m : g.members) instances_.push_back(MakeInstance(*m));
    }
    for (const ViewDraw& d : v.blended) {
        blended_.push_back(
            {&d, static_cast<int>(instances_.size()), 1, Mirrored(d), look(d), Outlined(d)});
        instances_.push_back(MakeInstance(d));
    }
}

}  // namespace engine
