#pragma once
#include <string>

#include "engine/core/Json.h"
#include "tools/mapbake/MapSource.h"

// Turns the map source into the night's scene: a "Geometry" root (floors, walls, ceilings, door
// frames and pipes, baked into the navmesh) and a "PlayMap" root (night controller with its area
// nodes and furniture, map root with cameras and lights, the player, the students' root).
// The same source always gives the same document.
class MapBaker {
public:
    static bool Bake(const MapSource& src, engine::Json& scene, std::string& error);
    // The text written to data/Scenes/PlayMap.json.
    static std::string Text(const engine::Json& scene);

    static std::string BaseName(int areaIndex) {
        return "AreaPoint" + std::to_string(areaIndex + 1);
    }
    // Node paths from the PlayMap root.
    static std::string AreaPath(int areaIndex) {
        return "BattleManager/Areas/" + BaseName(areaIndex);
    }
    static std::string ObjectRootPath(int areaIndex) { return AreaPath(areaIndex) + "/ObjectRoot"; }
};
