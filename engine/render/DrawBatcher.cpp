#include "engine/render/DrawBatcher.h"

#include <algorithm>
#include <map>
#include <string>
#include <tuple>

#include "engine/render/Material.h"

namespace engine {

namespace {

bool Mirrored(const ViewDraw& d) { return glm::determinant(glm::mat3(d.model)) < 0; }

bool Outlined(const ViewDraw& d) { return d.material->Resolve("_WhiteFocusOutline", d.overrides).v[0] >= 0.5f; }

DrawInstance MakeInstance(const ViewDraw& d) {
    DrawInstance i;
    i.model = d.model;
    i.normal = glm::transpose(glm::inverse(glm::mat3(d.model)));
    if (d.material->HasProperty("_Color")) {
        const PropertyValue c = d.material->Resolve("_Color", d.overrides);
        i.color = glm::vec4(c.v[0], c.v[1], c.v[2], c.v[3]);
    }
    return i;
}

// Everything that decides how a draw is shaded except its colour, resolved through its overrides.
std::string LookKey(const ViewDraw& d) {
    std::string key = d.material->ShaderName();
    key += '\0';
    for (const ShaderProperty& p : d.material->Shader()->properties) {
        if (p.name == "_Color") continue;
        const PropertyValue v = d.material->Resolve(p.name, d.overrides);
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
    std::stable_sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) { return a.rank < b.rank; });
    for (const Group& g : groups) {
        opaque_.push_back({g.members.front(), static_cast<int>(instances_.size()), static_cast<int>(g.members.size()),
                           g.mirrored, g.look, g.outlined});
        for (const ViewDraw* m : g.members) instances_.push_back(MakeInstance(*m));
    }
    for (const ViewDraw& d : v.blended) {
        blended_.push_back({&d, static_cast<int>(instances_.size()), 1, Mirrored(d), look(d), Outlined(d)});
        instances_.push_back(MakeInstance(d));
    }
}

}  // namespace engine
