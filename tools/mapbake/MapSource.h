#pragma once
#include <string>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/MaterialPalette.h"

// The human-edited building: data/Map/{map,areas,doors,furniture,cameras}.json, read into plain
// structs. World coordinates throughout; rooms are axis-aligned rectangles.
class MapSource {
public:
    struct Rect {
        float x0 = 0, z0 = 0, x1 = 0, z1 = 0;
        float Width() const { return x1 - x0; }
        float Depth() const { return z1 - z0; }
        engine::Vector2 Center() const { return {(x0 + x1) * 0.5f, (z0 + z1) * 0.5f}; }
        bool Contains(engine::Vector2 p) const {
            return p.x >= x0 && p.x <= x1 && p.y >= z0 && p.y <= z1;
        }
    };
    // A pipe entrance standing in a room, facing into it; the pipe lies behind it.
    struct Stair {
        std::string room;
        engine::Vector2 at;
        float yaw = 0;
    };
    struct Area {
        std::string id;    // the name the other map files use
        std::string name;  // areaName, shown to the player
        Rect rect;
        float height = 0;  // above 0: a crawl pipe
        int type = 1;      // 0 safe room (the player starts in one), 1 dangerous
        bool allowStart = false, canAirCond = false, canLockDoor = false, canBroadcast = false;
        std::vector<engine::Vector2> startPoints;        // world (x, z)
        std::vector<engine::Vector3> specialFurnPoints;  // world
        std::vector<Stair> stairs;                       // pipes only
        std::string floorMaterial;                       // empty: the room kind's own floor
    };
    struct Door {
        std::string owner, other;  // the owner room keeps the door and locks it
        engine::Vector2 at;
        std::string kind = "Door";  // template under Object/
    };
    struct Placement {
        std::string room, kind, name;
        engine::Vector3 at;  // y is the height above the room's floor
        float yaw = 0;
    };
    struct CameraSpot {
        std::string room;
        engine::Vector3 at;
        float yaw = 0, pitch = 30;
    };

    float wallHeight = 3, wallThickness = 0.2f, slabThickness = 0.2f;
    float doorWidth = 1.6f, doorHeight = 2.2f, pipeClearance = 1.2f;
    std::string playerRoom;
    engine::Vector2 playerAt;
    float playerYaw = 0;
    std::vector<engine::Vector3> flickerLights;
    float cellSize = 0.2f, agentRadius = 0.3f;
    // Furniture kinds that never move: their template's box is baked into the navmesh as a blocker.
    struct Footprint {
        std::string kind;
        engine::Vector3 center, size;
    };
    std::vector<Footprint> blocking;

    std::vector<Area> areas;  // map order
    std::vector<Door> doors;
    std::vector<Placement> furniture;
    std::vector<CameraSpot> cameras;  // the tablet's order, after the player's view
    engine::MaterialPalette palette;  // dataDir/Materials.json: what every surface is made of

    // Reads the map files of dataDir/Map; on failure error names the file, the entry and the fault.
    bool Load(const std::string& dataDir, std::string& error);
    // Index into areas, -1 when no area has that id.
    int AreaIndex(const std::string& id) const;
    // The footprint of a blocking kind, or null for furniture that does not block.
    const Footprint* BlockingFootprint(const std::string& kind) const;
};
