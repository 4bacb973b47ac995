/*
 * Turns a MapSource, the plan of a building in world metres, into one scene tree with two top
 * nodes: Geometry, which holds the solid building, and PlayMap, which holds the areas and
 * everything placed in them. Bake drives it. The four Place steps check the plan and collect their
 * results in a shared Baking record, and AreaNodes and BuildGeometry then read that record, so
 * they must run after them. Nodes refer to each other by path strings, so a node's name and the
 * paths that mention it have to change together. The first problem found stops the bake with false
 * and a message in error.
 */
#include "tools/mapbake/MapBaker.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <set>

using engine::Json;
using engine::Vector2;
using engine::Vector3;
using Rect = MapSource::Rect;

namespace {

// Millimetres are plenty and keep the file free of float noise.
Json Num(double v) {
    double r = std::round(v * 1000.0) / 1000.0;
    if (r == 0) r = 0;  // no "-0"
    return Json(static_cast<float>(r));
}
Json V2(double x, double z) {
    Json a = Json::Array();
    a.push_back(Num(x));
    a.push_back(Num(z));
    return a;
}
Json V3(double x, double y, double z) {
    Json a = Json::Array();
    a.push_back(Num(x));
    a.push_back(Num(y));
    a.push_back(Num(z));
    return a;
}
// The elements of an initializer list are const, so the values are copied into the object, not
// moved.
Json Obj(std::initializer_list<std::pair<const char*, Json>> kv) {
    Json o = Json::Object();
    for (const auto& [k, v] : kv) o.set(k, v);
    return o;
}
Json Arr(std::vector<Json> items) {
    Json a = Json::Array();
    for (auto& i : items) a.push_back(std::move(i));
    return a;
}

// Unit vector on the floor for a yaw in degrees: 0 gives +z, 90 gives +x and 180 gives -z. Doors,
// stairs and furniture rely on this same convention.
Vector3 Forward(float yawDeg) {
    const double r = yawDeg * M_PI / 180.0;
    return {static_cast<float>(std::sin(r)), 0, static_cast<float>(std::cos(r))};
}

// What each kind of room is made of: the floor, the wall above the dado rail, the dado below it
// and the ceiling. A room's kind is read from the start of its id.
struct RoomKind {
    const char* prefix;
    const char* floor;
    const char* wall;
    const char* dado;
    const char* ceiling;
};
constexpr RoomKind kRoomKinds[] = {
    {"class", "Linoleum", "GreenPaint", "DarkWood", "Stain"},  // classrooms
    {"art", "Linoleum", "GreenPaint", "DarkWood", "Stain"},
    {"c1", "Terrazzo", "CreamPaint", "OxbloodPaint", "Stain"},  // corridors
    {"c2", "Terrazzo", "CreamPaint", "OxbloodPaint", "Stain"},
    {"hall", "Terrazzo", "CreamPaint", "OxbloodPaint", "Stain"},
    {"gym", "Wood", "PaleBluePaint", "GymPad", "DarkMetal"},
    {"canteen", "QuarryTile", "YellowedPaint", "Ceramic", "Stain"},
    {"toilet", "WetTile", "Ceramic", "WetTile", "Concrete"},
    {"shower", "WetTile", "Ceramic", "WetTile", "Concrete"},
    {"dorm", "Wood", "Wallpaper", "DarkWood", "Plaster"},
    {"music", "Carpet", "Felt", "DarkWood", "Plaster"},
    {"office", "OfficeCarpet", "BeigePaint", "DarkWood", "Plaster"},
    {"staff", "OfficeCarpet", "BeigePaint", "DarkWood", "Plaster"},
    {"library", "Wood", "BeigePaint", "DarkWood", "Plaster"},
    {"storage", "Concrete", "Blockwork", "Blockwork", "Concrete"},
    {"gen", "Concrete", "Blockwork", "HazardPaint", "DarkMetal"},
};

// The longest matching prefix wins whatever the order of the table, so a longer entry such as
// "classlab" could be added beside "class" and would win for its own ids. Returns null when
// nothing matches; Bake refuses such a room before BuildGeometry dereferences the result.
const RoomKind* KindOf(const std::string& id) {
    const RoomKind* best = nullptr;
    for (const RoomKind& k : kRoomKinds)
        if (id.rfind(k.prefix, 0) == 0 &&
            (!best || std::strlen(k.prefix) > std::strlen(best->prefix)))
            best = &k;
    return best;
}

// The look of a surface is its palette material's; the baked scene only names it.
Json Renderer(const std::string& material) {
    return Obj({{"type", "MeshRenderer"}, {"mesh", "Box"}, {"material", material}});
}

// Every material the scene names must be in the palette, or the building would draw unlit white.
bool NamesOnlyPaletteMaterials(const Json& node, const engine::MaterialPalette& palette,
                               std::string& error) {
    if (node.isArray()) {
        for (const Json& item : node.items())
            if (!NamesOnlyPaletteMaterials(item, palette, error)) return false;
        return true;
    }
    if (!node.isObject()) return true;
    if (const Json* m = node.find("material"); m && m->isString() && !palette.Find(m->asString())) {
        error = "material \"" + m->asString() + "\" is not in Materials.json";
        return false;
    }
    for (const auto& [key, value] : node.members())
        if (!NamesOnlyPaletteMaterials(value, palette, error)) return false;
    return true;
}

// A solid box: the node's scale is the size, so the unit box mesh and collider both fit it.
Json Box(const std::string& name, const char* layer, Vector3 center, Vector3 size,
         const std::string& material) {
    return Obj({{"name", name},
                {"layer", layer},
                {"position", V3(center.x, center.y, center.z)},
                {"scale", V3(size.x, size.y, size.z)},
                {"components", Arr({Obj({{"type", "BoxCollider"}}), Renderer(material)})}});
}

// Trim that only shows: the walls beside it already stop walkers and rays.
Json Trim(const std::string& name, Vector3 center, Vector3 size, const std::string& material) {
    return Obj({{"name", name},
                {"position", V3(center.x, center.y, center.z)},
                {"scale", V3(size.x, size.y, size.z)},
                {"components", Arr({Renderer(material)})}});
}

// Within 5 cm counts as the same wall coordinate when a door is matched to its rooms.
bool Near(float a, float b) { return std::fabs(a - b) < 0.05f; }

// One straight run of wall: along x at z = coord (alongX), or along z at x = coord.
struct WallLine {
    bool alongX = true;
    float coord = 0;
    std::vector<std::pair<float, float>> spans, openings;
};

// Joins spans that overlap or lie within 1 cm of each other, so {0, 4}, {4, 9} and {2, 3} become
// {0, 9}. Sorting by start lets one pass compare with the last result alone, and the max keeps a
// span that lies wholly inside another from shortening it.
std::vector<std::pair<float, float>> Merge(std::vector<std::pair<float, float>> v) {
    std::sort(v.begin(), v.end());
    std::vector<std::pair<float, float>> out;
    for (const auto& s : v) {
        if (!out.empty() && s.first <= out.back().second + 0.01f)
            out.back().second = std::max(out.back().second, s.second);
        else
            out.push_back(s);
    }
    return out;
}

// The parts of [from, to] left between door openings.
std::vector<std::pair<float, float>> Cut(float from, float to,
                                         const std::vector<std::pair<float, float>>& openings) {
    std::vector<std::pair<float, float>> pieces;
    for (const auto& o : openings) {
        if (o.second <= from || o.first >= to) continue;
        pieces.push_back({from, o.first});
        from = o.second;
    }
    pieces.push_back({from, to});
    // An opening that reaches past either end leaves a piece of negative length. Cutting {-0.5,
    // 0.5} from 0 to 10 first gives {0, -0.5}, which is dropped here together with slivers up to 1
    // cm.
    std::erase_if(pieces, [](const auto& p) { return p.second - p.first <= 0.01f; });
    return pieces;
}

// Hands out names unique within one set: the first "Chair" stays "Chair" and the next becomes
// "Chair_2". Baking keeps one set per area, shared by doors, stairs, furniture and cameras,
// because their nodes are siblings and are found by path.
class Names {
public:
    std::string Take(const std::string& want) {
        std::string n = want;
        for (int i = 2; used_.count(n); ++i) n = want + "_" + std::to_string(i);
        used_.insert(n);
        return n;
    }

private:
    std::set<std::string> used_;
};

// A door checked by PlaceDoors, kept so that BuildGeometry can cut its wall. The wall runs along x
// when alongX is true; coord is the wall's fixed coordinate and mid the centre of the opening
// along it.
struct DoorPlan {
    int owner = -1, other = -1;
    Vector3 pos;
    float yaw = 0;
    bool alongX = true;
    float coord = 0, mid = 0;
    std::string name;
};

// What the steps of a bake share: the source, each area's node position, its furniture and
// neighbours so far, the doors for the walls, the cameras, and the geometry nodes.
struct Baking {
    // The vectors are sized by n, and members are initialised in the order they are declared, so n
    // has to stay declared ahead of them. The source is held by reference and must outlive this
    // object.
    explicit Baking(const MapSource& s)
        : src(s),
          n(static_cast<int>(s.areas.size())),
          origin(n),
          names(n),
          furniture(n, Json::Array()),
          adjacent(n, Json::Array()),
          furnCamera(n) {
        for (int i = 0; i < n; ++i) {
            const Vector2 c = s.areas[i].rect.Center();
            // Node positions are rounded to 10 cm, so a centre at 3.25 puts the node at 3.3.
            // Positions relative to the node must therefore subtract origin and not the
            // rectangle's centre. The y of this Vector2 holds world z.
            origin[i] = {std::round(c.x * 10) / 10, std::round(c.y * 10) / 10};
        }
    }
    // A world point relative to an area's node.
    Json Rel(int area, Vector3 w) const {
        return V3(w.x - origin[area].x, w.y, w.z - origin[area].y);
    }
    // Both ends list the link with the same passage.
    void Link(int a, int c, const std::string& passage) {
        adjacent[a].push_back(Obj({{"key", MapBaker::AreaPath(c)}, {"value", passage}}));
        adjacent[c].push_back(Obj({{"key", MapBaker::AreaPath(a)}, {"value", passage}}));
    }

    const MapSource& src;
    const int n;
    std::vector<Vector2> origin;
    std::vector<Names> names;
    std::vector<Json> furniture, adjacent;
    std::vector<DoorPlan> doors;
    // furnCamera has one path per area, empty while the room has no camera. camPaths holds the
    // same paths in the order of the source's camera list.
    std::vector<std::string> furnCamera, camPaths;
    Json geo = Json::Array(), blockers = Json::Array();
};

using B = MapBaker;

// On the wall two rooms share, facing into the room that owns them.
bool PlaceDoors(Baking& b, std::string& error) {
    const float dw = b.src.doorWidth, dh = b.src.doorHeight;
    for (size_t i = 0; i < b.src.doors.size(); ++i) {
        const MapSource::Door& d = b.src.doors[i];
        DoorPlan p;
        p.owner = b.src.AreaIndex(d.owner);
        p.other = b.src.AreaIndex(d.other);
        const Rect &ra = b.src.areas[p.owner].rect, &rb = b.src.areas[p.other].rect;
        const std::string what =
            "door " + std::to_string(i) + " (" + d.owner + " / " + d.other + ")";
        if (b.src.areas[p.owner].height > 0 || b.src.areas[p.other].height > 0) {
            error = what + ": pipes are entered by stairs, not doors";
            return false;
        }
        const float h = dw * 0.5f;
        // The door's x must lie on an edge of both rectangles, and the whole opening must fit
        // where their z ranges overlap. With rooms spanning z 0 to 6 and 4 to 10 and a door 1 m
        // wide, its centre may lie from 4.5 to 5.5, give or take 1 cm.
        auto onVertical = [&](float x) {
            return (Near(x, ra.x0) || Near(x, ra.x1)) && (Near(x, rb.x0) || Near(x, rb.x1)) &&
                   d.at.y - h >= std::max(ra.z0, rb.z0) - 0.01f &&
                   d.at.y + h <= std::min(ra.z1, rb.z1) + 0.01f;
        };
        auto onHorizontal = [&](float z) {
            return (Near(z, ra.z0) || Near(z, ra.z1)) && (Near(z, rb.z0) || Near(z, rb.z1)) &&
                   d.at.x - h >= std::max(ra.x0, rb.x0) - 0.01f &&
                   d.at.x + h <= std::min(ra.x1, rb.x1) + 0.01f;
        };
        if (onVertical(d.at.x)) {
            p.alongX = false;
            p.coord = d.at.x;
            p.mid = d.at.y;
            // An owner on the +x side of the wall gets yaw 90, which Forward turns into +x, into
            // the owner's room.
            p.yaw = ra.Center().x > d.at.x ? 90 : 270;
        } else if (onHorizontal(d.at.y)) {
            p.alongX = true;
            p.coord = d.at.y;
            p.mid = d.at.x;
            p.yaw = ra.Center().y > d.at.y ? 0 : 180;
        } else {
            error = what + ": (" + std::to_string(d.at.x) + ", " + std::to_string(d.at.y) +
                    ") is not on a wall the two rooms share, with room for the opening";
            return false;
        }
        p.pos = {d.at.x, 0, d.at.y};
        // The name actually taken also goes into the path, so a second door of the same kind
        // between the same rooms gets "_2" and its link still points at its own node.
        p.name = b.names[p.owner].Take(d.kind + "To" + B::BaseName(p.other));
        const std::string path = B::ObjectRootPath(p.owner) + "/" + p.name;
        Json node = Obj({{"name", p.name},
                         {"template", "Object/" + d.kind},
                         {"position", b.Rel(p.owner, p.pos)},
                         {"rotation", V3(0, p.yaw, 0)}});
        // Doors of rooms that lock get the barrier the tablet's lock shows.
        if (b.src.areas[p.owner].canLockDoor) {
            // The unit size is a placeholder, replaced two lines down by the opening's width and
            // height and a depth of 0.3. The centre sits at half the door height because the door
            // node stands on the floor. The barrier starts inactive, so an unlocked door is not
            // blocked by it.
            Json barrier = Box("Barrier", "Obstacle", {0, dh * 0.5f, 0}, {1, 1, 1}, "Barrier");
            barrier.set("active", false);
            barrier.set("scale", V3(dw, dh, 0.3));
            barrier.find("components")->push_back(Obj({{"type", "NavMeshObstacle"}}));
            node.set("components",
                     Arr({Obj({{"type", "Furniture_Door"}, {"relatedTrans", path + "/Barrier"}})}));
            node.set("children", Arr({barrier}));
        }
        b.furniture[p.owner].push_back(node);
        // The passage path lies under the owner's object root, and the neighbour's link uses that
        // same path.
        b.Link(p.owner, p.other, path);
        b.doors.push_back(p);
    }

    return true;
}

// Stairs in the rooms, the carrier at the mouth inside the pipe.
bool PlaceStairs(Baking& b, std::string& error) {
    for (int pi = 0; pi < b.n; ++pi) {
        const MapSource::Area& pipe = b.src.areas[pi];
        if (pipe.height <= 0) continue;
        for (size_t s = 0; s < pipe.stairs.size(); ++s) {
            const MapSource::Stair& stair = pipe.stairs[s];
            const int room = b.src.AreaIndex(stair.room);
            const std::string what = pipe.id + " stairs " + std::to_string(s);
            if (b.src.areas[room].height > 0 || !b.src.areas[room].rect.Contains(stair.at)) {
                error = what + ": must stand inside the room " + stair.room;
                return false;
            }
            // The pipe lies behind the stairs; the carrier sits well inside its mouth.
            const Vector3 back = Forward(stair.yaw) * -1.0f;
            // Steps backwards from the stairs 10 cm at a time and takes the first point at least
            // 0.8 m inside the pipe's x edges and 0.5 m inside its z edges. With yaw 0, stairs at
            // z = 6 and a pipe from z = 3 to 5.5, the search stops at about 1 m, where z reaches
            // 5, provided x fits as well. The negative start value marks that nothing was found.
            float depth = -1;
            for (float dd = 0.1f; dd <= 5.0f; dd += 0.1f) {
                const Vector2 q{stair.at.x + back.x * dd, stair.at.y + back.z * dd};
                const Rect& r = pipe.rect;
                if (q.x >= r.x0 + 0.8f && q.x <= r.x1 - 0.8f && q.y >= r.z0 + 0.5f &&
                    q.y <= r.z1 - 0.5f) {
                    depth = dd;
                    break;
                }
            }
            if (depth < 0) {
                error = what + ": the pipe must start within 5 m behind the stairs (yaw " +
                        std::to_string(stair.yaw) + ")";
                return false;
            }
            const std::string name = b.names[room].Take("Staircase");
            // Children are placed in the staircase's own turned frame, where +z is the way it
            // faces, so -depth is behind it. The node stands on the floor, so pipe.height is used
            // as it is. With height 3.5 and depth 1, the carrier is at (0, 3.5, -1) and the grip
            // at (0, 4, -0.4).
            Json node =
                Obj({{"name", name},
                     {"layer", "Prop"},
                     {"position", b.Rel(room, {stair.at.x, 0, stair.at.y})},
                     {"rotation", V3(0, stair.yaw, 0)},
                     {"components", Arr({Obj({{"type", "Furniture_General"},
                                              {"cfg", "Object/Data/FD_Staircase"},
                                              {"relatedTrans", B::AreaPath(pi)}}),
                                         Obj({{"type", "BoxCollider"},
                                              {"center", V3(0, 1.6, 0)},
                                              {"size", V3(1.0, 3.2, 0.6)}})})},
                     // The first child carries the crawling unit.
                     // The grip, just ahead of the carrier at pipe height, is what a crawler
                     // inside the pipe aims at to climb back down.
                     {"children",
                      Arr({Obj({{"name", "Carrier"}, {"position", V3(0, pipe.height, -depth)}}),
                           Obj({{"name", "Look"}, {"template", "Object/Looks/Ladder"}}),
                           Obj({{"name", "Grip"},
                                {"position", V3(0, pipe.height + 0.5, -depth + 0.6)},
                                {"components", Arr({Obj({{"type", "BoxCollider"},
                                                         {"size", V3(0.9, 0.8, 0.2)}})})}})})}});
            b.furniture[room].push_back(node);
            // The passage between room and pipe is the staircase node, for both directions.
            b.Link(room, pi, B::ObjectRootPath(room) + "/" + name);
        }
    }

    return true;
}

// Placed furniture; fixed pieces also block walking in the baked navmesh.
bool PlaceFurniture(Baking& b, std::string& error) {
    for (const MapSource::Placement& p : b.src.furniture) {
        const int a = b.src.AreaIndex(p.room);
        if (!b.src.areas[a].rect.Contains({p.at.x, p.at.z})) {
            error = "furniture " + p.kind + " at (" + std::to_string(p.at.x) + ", " +
                    std::to_string(p.at.z) + ") is outside its room " + p.room;
            return false;
        }
        const std::string name = b.names[a].Take(p.name.empty() ? p.kind : p.name);
        // A kind without a blocking footprint gives null here and adds no blocker.
        if (const MapSource::Footprint* f = b.src.BlockingFootprint(p.kind)) {
            // Turns the footprint's local centre into world axes. With yaw 90, forward is +x and
            // right is -z, so a piece at (2, 0, 3) whose footprint centre is 0.5 to the right
            // blocks around (2, 0, 2.5).
            const Vector3 fwd = Forward(p.yaw), right{fwd.z, 0, -fwd.x};
            const Vector3 c =
                p.at + right * f->center.x + Vector3{0, f->center.y, 0} + fwd * f->center.z;
            // Blockers keep world coordinates because Bake hangs them under the Geometry node,
            // which has no position of its own, while the furniture itself goes under its area
            // relative to the origin. They have a collider and no renderer, so they do not show.
            b.blockers.push_back(Obj({{"name", "Block_" + B::BaseName(a) + "_" + name},
                                      {"layer", "Obstacle"},
                                      {"position", V3(c.x, c.y, c.z)},
                                      {"rotation", V3(0, p.yaw, 0)},
                                      {"scale", V3(f->size.x, f->size.y, f->size.z)},
                                      {"components", Arr({Obj({{"type", "BoxCollider"}})})}}));
        }
        b.furniture[a].push_back(Obj({{"name", name},
                                      {"template", "Object/" + p.kind},
                                      {"position", b.Rel(a, p.at)},
                                      {"rotation", V3(0, p.yaw, 0)}}));
    }
    return true;
}

bool PlaceCameras(Baking& b, std::string& error) {
    for (size_t i = 0; i < b.src.cameras.size(); ++i) {
        const MapSource::CameraSpot& c = b.src.cameras[i];
        const int a = b.src.AreaIndex(c.room);
        // A path already stored for the room means it has its camera; AreaPoint has a single
        // furnCamera field.
        if (!b.furnCamera[a].empty() || !b.src.areas[a].rect.Contains({c.at.x, c.at.z})) {
            error =
                "camera " + std::to_string(i) + ": one camera per room, inside it (" + c.room + ")";
            return false;
        }
        const std::string name = b.names[a].Take("Camera" + std::to_string(i + 1));
        b.furnCamera[a] = B::ObjectRootPath(a) + "/" + name;
        b.camPaths.push_back(b.furnCamera[a]);
        b.furniture[a].push_back(
            Obj({{"name", name},
                 {"template", "Object/Camera"},
                 {"position", b.Rel(a, c.at)},
                 {"rotation", V3(c.pitch, c.yaw, 0)},
                 {"components",
                  Arr({Obj({{"type", "Furniture_Camera"}, {"area", B::AreaPath(a)}})})}}));
    }

    return true;
}

// Writes one node per area, pipes included, from what the Place steps gathered. Furniture, links
// and camera paths are copied into the result, so anything added to the Baking record after this
// call would be missing from the scene.
Json AreaNodes(const Baking& b) {
    Json areaNodes = Json::Array();
    for (int i = 0; i < b.n; ++i) {
        const MapSource::Area& a = b.src.areas[i];
        const Rect& r = a.rect;
        const float ox = b.origin[i].x, oz = b.origin[i].y;
        // The corners go round in order from (x0, z0), relative to the rounded origin. A room from
        // 0 to 6 in x and 0 to 4 in z has its node at (3, 2) and corners (-3, -2), (3, -2), (3, 2)
        // and (-3, 2).
        Json outline = Arr({V2(r.x0 - ox, r.z0 - oz), V2(r.x1 - ox, r.z0 - oz),
                            V2(r.x1 - ox, r.z1 - oz), V2(r.x0 - ox, r.z1 - oz)});
        Json starts = Json::Array();
        for (const Vector2& p : a.startPoints) starts.push_back(V2(p.x - ox, p.y - oz));
        Json special = Json::Array();
        for (const Vector3& p : a.specialFurnPoints) special.push_back(V3(p.x - ox, p.y, p.z - oz));
        const Vector2 c = r.Center();
        Json comp = Obj({{"type", "AreaPoint"},
                         {"areaName", a.name},
                         {"height", Num(a.height)},
                         {"points", outline},
                         {"startPoints", starts},
                         {"emergencyPoints", V2(c.x - ox, c.y - oz)},
                         {"specialFurnPoints", special},
                         {"furnCamera", b.furnCamera[i]},
                         {"adjacent", b.adjacent[i]},
                         {"ObjectRoot", B::ObjectRootPath(i)},
                         {"canAirCond", a.canAirCond},
                         {"canLockDoor", a.canLockDoor},
                         {"canBroadcast", a.canBroadcast},
                         {"allowStart", a.allowStart},
                         {"workTime", V2(0, 6)},
                         {"areaType", Num(a.type)}});
        areaNodes.push_back(Obj(
            {{"name", B::BaseName(i)},
             {"position", V3(ox, 0, oz)},
             {"components", Arr({comp})},
             {"children", Arr({Obj({{"name", "ObjectRoot"}, {"children", b.furniture[i]}})})}}));
    }

    return areaNodes;
}

// Builds in three passes: floors, ceilings and pipes while collecting wall lines, then walls and
// door frames from those lines, then the paint. The second pass needs the doors already placed,
// and the third relies on the openings that the second has sorted.
void BuildGeometry(Baking& b) {
    const float t = b.src.wallThickness, wh = b.src.wallHeight, st = b.src.slabThickness;
    const float dw = b.src.doorWidth, dh = b.src.doorHeight;
    // Keyed by direction and by the coordinate in whole centimetres, so edges that round to the
    // same centimetre share one wall. The map's ordering puts walls along x first, then by
    // coordinate, which keeps the wall numbers the same for the same plan.
    std::map<std::pair<int, long>, WallLine> lines;
    auto line = [&](bool alongX, float coord) -> WallLine& {
        WallLine& l = lines[{alongX ? 0 : 1, std::lround(coord * 100)}];
        l.alongX = alongX;
        l.coord = coord;
        return l;
    };
    for (int i = 0; i < b.n; ++i) {
        const MapSource::Area& a = b.src.areas[i];
        const Rect& r = a.rect;
        const Vector2 c = r.Center();
        if (a.height > 0) {
            // A crawl tunnel on top of the ceilings: floor, four sides and a lid.
            const float hgt = a.height, cl = b.src.pipeClearance, k = 0.1f;
            b.geo.push_back(Box("PipeFloor_" + B::BaseName(i), "Ground", {c.x, hgt - k * 0.5f, c.y},
                                {r.Width(), k, r.Depth()}, "RustMetal"));
            b.geo.push_back(Box("PipeLid_" + B::BaseName(i), "Ground",
                                {c.x, hgt + cl + k * 0.5f, c.y},
                                {r.Width() + 2 * k, k, r.Depth() + 2 * k}, "Metal"));
            const float y = hgt + cl * 0.5f;
            b.geo.push_back(Box("PipeSideS_" + B::BaseName(i), "Ground", {c.x, y, r.z0 - k * 0.5f},
                                {r.Width() + 2 * k, cl, k}, "Metal"));
            b.geo.push_back(Box("PipeSideN_" + B::BaseName(i), "Ground", {c.x, y, r.z1 + k * 0.5f},
                                {r.Width() + 2 * k, cl, k}, "Metal"));
            b.geo.push_back(Box("PipeSideW_" + B::BaseName(i), "Ground", {r.x0 - k * 0.5f, y, c.y},
                                {k, cl, r.Depth()}, "Metal"));
            b.geo.push_back(Box("PipeSideE_" + B::BaseName(i), "Ground", {r.x1 + k * 0.5f, y, c.y},
                                {k, cl, r.Depth()}, "Metal"));
            continue;
        }
        // Not null here, since Bake has already refused a room whose id matches no kind.
        const RoomKind& kind = *KindOf(a.id);
        // The slab hangs below y = 0, so its top is the walking level; the ceiling slab likewise
        // starts at wallHeight and goes up.
        b.geo.push_back(Box("Floor_" + B::BaseName(i), "Ground", {c.x, -st * 0.5f, c.y},
                            {r.Width(), st, r.Depth()},
                            a.floorMaterial.empty() ? kind.floor : a.floorMaterial));
        b.geo.push_back(Box("Ceiling_" + B::BaseName(i), "Ground", {c.x, wh + st * 0.5f, c.y},
                            {r.Width(), st, r.Depth()}, kind.ceiling));
        line(true, r.z0).spans.push_back({r.x0, r.x1});
        line(true, r.z1).spans.push_back({r.x0, r.x1});
        line(false, r.x0).spans.push_back({r.z0, r.z1});
        line(false, r.x1).spans.push_back({r.z0, r.z1});
    }
    // Each opening is the door width centred on mid: a 1.2 m door at 5 opens 4.4 to 5.6.
    for (const DoorPlan& d : b.doors)
        line(d.alongX, d.coord).openings.push_back({d.mid - dw * 0.5f, d.mid + dw * 0.5f});
    int wallNo = 0;
    for (auto& [key, l] : lines) {
        auto at = [&](float along, float y) {
            return l.alongX ? Vector3{along, y, l.coord} : Vector3{l.coord, y, along};
        };
        auto size = [&](float len, float hgt, float thick) {
            return l.alongX ? Vector3{len, hgt, thick} : Vector3{thick, hgt, len};
        };
        // Cut needs them in order, both just below and in the paint pass.
        std::sort(l.openings.begin(), l.openings.end());
        // Rooms back to back both add the edge they share; without merging, the wall there would
        // be built twice in the same place.
        for (const auto& span : Merge(l.spans)) {
            // Walls reach half a thickness past their ends so corners close; never into an opening.
            for (const auto& pc : Cut(span.first - t * 0.5f, span.second + t * 0.5f, l.openings))
                b.geo.push_back(Box("Wall" + std::to_string(++wallNo), "Ground",
                                    at((pc.first + pc.second) * 0.5f, wh * 0.5f),
                                    size(pc.second - pc.first, wh, t), "Plaster"));
        }
        // The head fills the wall from the top of the door to the ceiling and has a collider, as
        // it stands in for the wall removed there. With a door of 2.2 and a wall of 3 it is 0.8
        // high, centred at 2.6. It is 0.2 wider than the opening, to span the two 0.1 jambs, and
        // the frame stands 3 cm proud of the wall on both faces.
        for (const auto& o : l.openings) {
            const float mid = (o.first + o.second) * 0.5f;
            const std::string tag = std::to_string(++wallNo);
            b.geo.push_back(Box("DoorHead" + tag, "Ground", at(mid, (dh + wh) * 0.5f),
                                size(dw + 0.2f, wh - dh, t + 0.06f), "DarkWood"));
            b.geo.push_back(Trim("DoorJambA" + tag, at(o.first - 0.05f, dh * 0.5f),
                                 size(0.1f, dh, t + 0.06f), "DarkWood"));
            b.geo.push_back(Trim("DoorJambB" + tag, at(o.second + 0.05f, dh * 0.5f),
                                 size(0.1f, dh, t + 0.06f), "DarkWood"));
        }
    }
    // Each room's own paint: thin skins on the inner faces of its walls, a dado below the rail and
    // the wall colour above; the shared wall between two rooms stays plain plaster inside.
    const float dado = 1.0f, skin = 0.02f, rail = 0.03f;
    for (int i = 0; i < b.n; ++i) {
        const MapSource::Area& a = b.src.areas[i];
        if (a.height > 0) continue;
        const RoomKind& kind = *KindOf(a.id);
        const Rect& r = a.rect;
        // The inward sign points from the wall towards the room's middle, so that one formula
        // serves all four sides.
        struct Side {
            bool alongX;
            float coord, from, to, inward;
            const char* tag;
        };
        const Side sides[] = {{true, r.z0, r.x0, r.x1, 1, "S"},
                              {true, r.z1, r.x0, r.x1, -1, "N"},
                              {false, r.x0, r.z0, r.z1, 1, "W"},
                              {false, r.x1, r.z0, r.z1, -1, "E"}};
        for (const Side& sd : sides) {
            // Finds the line the first pass made from this same edge, with its openings sorted by
            // now.
            const WallLine& l = line(sd.alongX, sd.coord);
            int piece = 0;
            // Shortened by half a wall thickness at both ends, so the paint runs between the inner
            // faces of the side walls: a room from 0 to 6 with walls of 0.2 is painted from 0.1 to
            // 5.9.
            for (const auto& pc : Cut(sd.from + t * 0.5f, sd.to - t * 0.5f, l.openings)) {
                const float mid = (pc.first + pc.second) * 0.5f, len = pc.second - pc.first;
                // Returns the centre and size of a skin whose back lies on the wall's face. For a
                // wall at 0 that is 0.2 thick, with inward 1 and depth 0.03, the centre is at
                // 0.115, so the skin covers 0.1 to 0.13.
                auto face = [&](float depth, float y, float hgt) {
                    const float off = sd.coord + sd.inward * (t * 0.5f + depth * 0.5f);
                    return std::pair{
                        sd.alongX ? Vector3{mid, y, off} : Vector3{off, y, mid},
                        sd.alongX ? Vector3{len, hgt, depth} : Vector3{depth, hgt, len}};
                };
                const std::string tag = B::BaseName(i) + "_" + sd.tag + std::to_string(++piece);
                // The dado covers 0 to 1 m and the paint the rest: with a wall 3 m high the paint
                // is 2 m high, centred at 2.
                const auto [dc, ds] = face(rail, dado * 0.5f, dado);
                b.geo.push_back(Trim("Dado_" + tag, dc, ds, kind.dado));
                const auto [wc, ws] = face(skin, (dado + wh) * 0.5f, wh - dado);
                b.geo.push_back(Trim("Skin_" + tag, wc, ws, kind.wall));
            }
        }
    }
}

// Builds the PlayMap node around the finished area nodes. On failure night is left as it was.
bool NightRoot(const Baking& b, const Json& areaNodes, Json& night, std::string& error) {
    const int playerArea = b.src.AreaIndex(b.src.playerRoom);
    if (!b.src.areas[playerArea].rect.Contains(b.src.playerAt) ||
        b.src.areas[playerArea].type != 0) {
        error = "the player must start inside a safe room (\"type\": \"Safety\"), not in " +
                b.src.playerRoom;
        return false;
    }
    // The player's view comes first, so the placed cameras follow from index 1 in source order.
    Json cameras = Arr({Json("MapRoot/PlayerView")});
    for (const auto& p : b.camPaths) cameras.push_back(Json(p));
    // The list of paths and the nodes they point to grow in the same loop, so their names agree.
    Json lights = Json::Array(), lightNodes = Json::Array();
    for (size_t i = 0; i < b.src.flickerLights.size(); ++i) {
        const Vector3& p = b.src.flickerLights[i];
        const std::string name = "Light" + std::to_string(i + 1);
        lights.push_back(Json("Lights/" + name));
        lightNodes.push_back(
            Obj({{"name", name},
                 {"position", V3(p.x, p.y, p.z)},
                 {"components", Arr({Obj({{"type", "Light"},
                                          {"lightType", 1},
                                          {"color", Arr({Num(1), Num(0.85), Num(0.7), Num(1)})},
                                          {"intensity", Num(1)},
                                          {"range", Num(8)}})})}}));
    }
    // The player (body, head camera with the flashlight as its first child, carry points) is the
    // units folder's own template.
    Json player = Obj({{"name", "Player"},
                       {"template", "Player"},
                       {"position", V3(b.src.playerAt.x, 0, b.src.playerAt.y)},
                       {"rotation", V3(0, b.src.playerYaw, 0)}});
    // The paths in these components start at PlayMap's children, so renaming "Lights", "Players'"
    // siblings such as "MainLight", or "Students" means changing the matching string in MapRoot
    // too. "Students" starts with no children.
    night =
        Obj({{"name", "PlayMap"},
             {"children",
              Arr({Obj({{"name", "BattleManager"},
                        {"components", Arr({Obj({{"type", "BattleManager"}})})},
                        {"children", Arr({Obj({{"name", "Areas"}, {"children", areaNodes}})})}}),
                   Obj({{"name", "MapRoot"},
                        {"components", Arr({Obj({{"type", "MapRoot"},
                                                 {"cameras", cameras},
                                                 {"mainLight", "MainLight"},
                                                 {"lights", lights},
                                                 {"studentRoot", "Students"}})})},
                        {"children",
                         Arr({Obj({{"name", "PlayerView"},
                                   {"components",
                                    Arr({Obj({{"type", "Furniture_Camera"},
                                              {"camera", "Player/headRoot/Camera"}})})}})})}}),
                   Obj({{"name", "MainLight"},
                        {"rotation", V3(50, 30, 0)},
                        {"components",
                         Arr({Obj({{"type", "Light"},
                                   {"lightType", 0},
                                   {"color", Arr({Num(0.55), Num(0.6), Num(0.75), Num(1)})},
                                   {"intensity", Num(0.1)}})})}}),
                   Obj({{"name", "Lights"}, {"children", lightNodes}}), player,
                   Obj({{"name", "Students"}})})}});

    return true;
}

}  // namespace

std::string MapBaker::Text(const Json& scene) { return scene.Dump(true) + "\n"; }

// Checks room ids and floors first, then places, builds and assembles. The scene is assigned only
// near the end, but before the palette check, so after a false result it may already hold a tree;
// callers must go by the return value.
bool MapBaker::Bake(const MapSource& src, Json& scene, std::string& error) {
    for (const MapSource::Area& a : src.areas) {
        if (a.height > 0) continue;
        if (!KindOf(a.id)) {
            std::string known;
            for (const RoomKind& k : kRoomKinds)
                known += std::string(known.empty() ? "" : ", ") + k.prefix;
            error = "area " + a.id + ": its id names no room kind (ids start with one of " + known +
                    ")";
            return false;
        }
        // The palette check at the end would catch this name as well, but here the message can say
        // which area has it.
        if (!a.floorMaterial.empty() && !src.palette.Find(a.floorMaterial)) {
            error = "area " + a.id + ": unknown floor \"" + a.floorMaterial +
                    "\" (not in Materials.json)";
            return false;
        }
    }
    Baking b(src);
    Json night;
    // The order also decides who gets a plain name and who a numbered one, and those names are
    // part of the paths, so swapping steps can change paths in the baked scene.
    if (!PlaceDoors(b, error) || !PlaceStairs(b, error) || !PlaceFurniture(b, error) ||
        !PlaceCameras(b, error))
        return false;
    const Json areaNodes = AreaNodes(b);
    BuildGeometry(b);
    if (!NightRoot(b, areaNodes, night, error)) return false;
    // Blockers join the children of the node that carries the NavMeshSurface, beside the floors
    // and walls.
    for (const Json& blocker : b.blockers.items()) b.geo.push_back(blocker);
    Json settings = Obj({{"cellSize", Num(src.cellSize)}, {"agentRadius", Num(src.agentRadius)}});
    Json geometry =
        Obj({{"name", "Geometry"},
             {"components", Arr({Obj({{"type", "NavMeshSurface"}, {"settings", settings}})})},
             {"children", b.geo}});
    scene = Obj({{"nodes", Arr({geometry, night})}});
    return NamesOnlyPaletteMaterials(scene, src.palette, error);
}
