/*
 * Reads the hand-edited map files into plain structs and refuses the whole map at the first entry
 * it cannot accept. Load parses the five map documents and the palette first, then fills settings,
 * areas, doors, furniture and cameras in that order, because the later lists refer to areas by id.
 * The helpers above it return false on failure and leave a message naming file and key in the
 * shared error string. Load appends to its lists without clearing them, so it expects a fresh
 * MapSource, and after a failure the object may be half filled.
 */
#include "tools/mapbake/MapSource.h"

#include <cmath>
#include <functional>

#include "engine/core/Json.h"
#include "engine/core/Resources.h"

namespace {

using engine::Json;

// Where a value came from, for messages: "data/Map/doors.json: doors[3].rooms".
struct Where {
    // The key grows as the readers descend: from an empty key, At("areas"), At(2) and At("rect")
    // give areas[2].rect. Each At returns a new Where, so the caller's own position never changes.
    std::string file, key;
    Where At(const std::string& k) const { return {file, key.empty() ? k : key + "." + k}; }
    Where At(size_t i) const { return {file, key + "[" + std::to_string(i) + "]"}; }
    std::string Say(const std::string& what) const { return file + ": " + key + ": " + what; }
};

// Both failures are reported by path alone, since no key exists yet to point at.
bool ReadFile(const std::string& path, Json& out, std::string& error) {
    std::string text, perr;
    if (!engine::Resources::ReadFile(path, text)) {
        error = path + ": cannot be read";
        return false;
    }
    if (!Json::Parse(text, out, perr)) {
        error = path + ": " + perr;
        return false;
    }
    return true;
}

bool Number(const Json* j, const Where& w, float& out, std::string& error) {
    if (!j) return true;  // optional: keep the default
    if (!j->isNumber()) {
        error = w.Say("expected a number");
        return false;
    }
    out = j->asFloat();
    return true;
}

// An absent optional text succeeds and leaves out as it was, which is how a door without a kind
// keeps its default. A text that is present must not be empty, even when it is optional.
bool Text(const Json* j, const Where& w, std::string& out, std::string& error, bool required) {
    if (!j) {
        if (required) error = w.Say("missing");
        return !required;
    }
    if (!j->isString() || j->asString().empty()) {
        error = w.Say("expected a non-empty text");
        return false;
    }
    out = j->asString();
    return true;
}

// The length must match exactly, so three numbers are refused where two are wanted. A null j
// counts as a wrong list, which makes the value required unless the caller tests for the key
// first. out may be partly written when a later number fails.
bool Floats(const Json* j, const Where& w, size_t n, float* out, std::string& error) {
    if (!j || !j->isArray() || j->size() != n) {
        error = w.Say("expected a list of " + std::to_string(n) + " numbers");
        return false;
    }
    for (size_t i = 0; i < n; ++i) {
        if (!(*j)[i].isNumber()) {
            error = w.At(i).Say("expected a number");
            return false;
        }
        out[i] = (*j)[i].asFloat();
    }
    return true;
}

// Reads into a local array first, so v keeps its old value on failure. The second number is a
// world z, which a Vector2 holds in y.
bool Vec2(const Json* j, const Where& w, engine::Vector2& v, std::string& error) {
    float f[2];
    if (!Floats(j, w, 2, f, error)) return false;
    v = {f[0], f[1]};
    return true;
}

bool Vec3(const Json* j, const Where& w, engine::Vector3& v, std::string& error) {
    float f[3];
    if (!Floats(j, w, 3, f, error)) return false;
    v = {f[0], f[1], f[2]};
    return true;
}

// Every key of an entry must be known: a typo would otherwise silently drop a setting.
bool KnownKeys(const Json& j, const Where& w, std::initializer_list<const char*> keys,
               std::string& error) {
    // Only unexpected keys are caught here; a missing one is left to whichever reader needs its
    // value.
    if (!j.isObject()) {
        error = w.Say("expected an object");
        return false;
    }
    for (const auto& [k, v] : j.members()) {
        bool ok = false;
        for (const char* name : keys) ok = ok || k == name;
        if (!ok) {
            error = w.At(k).Say("unknown key");
            return false;
        }
    }
    return true;
}

// Reads each entry of the document's list `key` in order; stops at the first that fails.
bool Entries(const Json& doc, const char* key, const Where& w, std::string& error,
             const std::function<bool(const Json&, const Where&)>& read) {
    // The list itself is required but may be empty: read then never runs and the result is true.
    const Json* l = doc.find(key);
    if (!l || !l->isArray()) {
        error = w.At(key).Say("expected a list");
        return false;
    }
    for (size_t i = 0; i < l->size(); ++i)
        if (!read((*l)[i], w.At(key).At(i))) return false;
    return true;
}

// n points spread over the rectangle shrunk by inset, row by row.
std::vector<engine::Vector2> Spread(const MapSource::Rect& r, int n, float inset) {
    std::vector<engine::Vector2> out;
    // The clamp stops the span from going negative when the inset takes more than the floor has: a
    // pipe 1 wide with an inset of 0.8 gets w = 0 rather than -0.6.
    const float w = std::max(r.Width() - 2 * inset, 0.0f),
                d = std::max(r.Depth() - 2 * inset, 0.0f);
    // The column count follows the shape of the floor, so points sit about as far apart in x as in
    // z. The 0.01 keeps the division finite when d is 0. Six points in a 9 x 9 room with an inset
    // of 1.5 have w = d = 6, and sqrt(6) = 2.45 rounds up to 3 columns.
    int cols = std::max(1, static_cast<int>(std::ceil(std::sqrt(n * (w + 0.01f) / (d + 0.01f)))));
    cols = std::min(cols, n);
    // Rounds up so that a last row that is not full still gets its space: 7 points in 3 columns
    // take (7 + 2) / 3 = 3 rows.
    const int rows = (n + cols - 1) / cols;
    for (int i = 0; i < n; ++i) {
        const int c = i % cols, row = i / cols;
        // The 0.5 puts each point in the middle of its cell. For the six points in the 9 x 9 room,
        // the columns stand 2.5, 4.5 and 6.5 from x0 and the rows 3 and 6 from z0.
        out.push_back(
            {r.x0 + inset + w * (c + 0.5f) / cols, r.z0 + inset + d * (row + 0.5f) / rows});
    }
    return out;
}

// Declared ahead because ReadArea finishes through it from two places.
bool ReadStairs(const Json& j, const Where& w, MapSource::Area& a, std::string& error);

// Fills a from one entry of areas.json. Absent optional keys leave the struct's defaults, so an
// area with no type is dangerous and one with no height is not a pipe. Rooms named by stairs are
// not looked up here, since they may come later in the file; Load does that once the list is
// complete.
bool ReadArea(const Json& j, const Where& w, MapSource::Area& a, std::string& error) {
    if (!KnownKeys(j, w,
                   {"id", "name", "rect", "height", "type", "allowStart", "devices", "startPoints",
                    "specialFurnPoints", "stairs", "floor"},
                   error))
        return false;
    if (!Text(j.find("id"), w.At("id"), a.id, error, true) ||
        !Text(j.find("name"), w.At("name"), a.name, error, true))
        return false;
    float r[4];
    if (!Floats(j.find("rect"), w.At("rect"), 4, r, error)) return false;
    // The file may give any two opposite corners: [4, 6, 0, 2] becomes x 0 to 4 and z 2 to 6.
    // Width, Depth and Contains rely on this ordering.
    a.rect = {std::min(r[0], r[2]), std::min(r[1], r[3]), std::max(r[0], r[2]),
              std::max(r[1], r[3])};
    if (a.rect.Width() < 1 || a.rect.Depth() < 1) {
        error = w.At("rect").Say("an area must be at least 1 x 1");
        return false;
    }
    if (!Number(j.find("height"), w.At("height"), a.height, error)) return false;
    if (!Text(j.find("floor"), w.At("floor"), a.floorMaterial, error, false)) return false;
    if (const Json* t = j.find("type")) {
        if (!t->isString() || (t->asString() != "Safety" && t->asString() != "Dangerous")) {
            error = w.At("type").Say("expected \"Safety\" or \"Dangerous\"");
            return false;
        }
        // The check above leaves just two possible texts, so whatever is not "Safety" is
        // "Dangerous" here.
        a.type = t->asString() == "Safety" ? 0 : 1;
    }
    if (const Json* s = j.find("allowStart")) {
        if (!s->isBool()) {
            error = w.At("allowStart").Say("expected true or false");
            return false;
        }
        a.allowStart = s->asBool();
    }
    if (const Json* d = j.find("devices")) {
        if (!d->isArray()) {
            error = w.At("devices").Say("expected a list");
            return false;
        }
        // Flags are only switched on, so a device listed twice changes nothing and one left out
        // stays off.
        for (size_t i = 0; i < d->size(); ++i) {
            const std::string name = (*d)[i].isString() ? (*d)[i].asString() : "";
            if (name == "airCond")
                a.canAirCond = true;
            else if (name == "lockDoor")
                a.canLockDoor = true;
            else if (name == "broadcast")
                a.canBroadcast = true;
            else {
                error = w.At("devices").At(i).Say(
                    "expected \"airCond\", \"lockDoor\" or \"broadcast\"");
                return false;
            }
        }
    }
    // A count spreads the points over the floor; a list places them.
    const float inset = a.height > 0 ? 0.8f : 1.5f;
    // A count goes through Spread with the inset chosen above, 0.8 in a pipe and 1.5 elsewhere.
    // Listed points are world coordinates taken as written.
    if (const Json* s = j.find("startPoints")) {
        if (s->isNumber()) {
            a.startPoints = Spread(a.rect, static_cast<int>(s->asInt()), inset);
        } else if (s->isArray()) {
            for (size_t i = 0; i < s->size(); ++i) {
                engine::Vector2 p;
                if (!Vec2(&(*s)[i], w.At("startPoints").At(i), p, error)) return false;
                a.startPoints.push_back(p);
            }
        } else {
            error = w.At("startPoints").Say("expected a count or a list of [x, z]");
            return false;
        }
    }
    if (const Json* s = j.find("specialFurnPoints")) {
        // A count takes the room's corners, a metre in from the walls.
        if (s->isNumber() && s->asInt() >= 0 && s->asInt() <= 4) {
            // Opposite corners come first, so a count of 2 gives a diagonal pair: for x 0 to 10
            // and z 0 to 6 these are (1, 0, 1) and (9, 0, 5).
            const MapSource::Rect& r = a.rect;
            const engine::Vector3 corners[4] = {{r.x0 + 1, 0, r.z0 + 1},
                                                {r.x1 - 1, 0, r.z1 - 1},
                                                {r.x1 - 1, 0, r.z0 + 1},
                                                {r.x0 + 1, 0, r.z1 - 1}};
            a.specialFurnPoints.assign(corners, corners + s->asInt());
            // The list code below cannot take a number, so this path returns early and has to read
            // the stairs itself. A new key read after this block would need handling on both
            // paths.
            return ReadStairs(j, w, a, error);
        }
        if (!s->isArray()) {
            error = w.At("specialFurnPoints").Say("expected 0 to 4 corners or a list of [x, y, z]");
            return false;
        }
        for (size_t i = 0; i < s->size(); ++i) {
            engine::Vector3 p;
            if (!Vec3(&(*s)[i], w.At("specialFurnPoints").At(i), p, error)) return false;
            a.specialFurnPoints.push_back(p);
        }
    }
    return ReadStairs(j, w, a, error);
}

// An area without the key passes with no stairs. A stair must give room and at, while yaw stays 0
// when absent.
bool ReadStairs(const Json& j, const Where& w, MapSource::Area& a, std::string& error) {
    if (const Json* s = j.find("stairs")) {
        if (!s->isArray()) {
            error = w.At("stairs").Say("expected a list");
            return false;
        }
        for (size_t i = 0; i < s->size(); ++i) {
            const Where sw = w.At("stairs").At(i);
            MapSource::Stair st;
            if (!KnownKeys((*s)[i], sw, {"room", "at", "yaw"}, error) ||
                !Text((*s)[i].find("room"), sw.At("room"), st.room, error, true) ||
                !Vec2((*s)[i].find("at"), sw.At("at"), st.at, error) ||
                !Number((*s)[i].find("yaw"), sw.At("yaw"), st.yaw, error))
                return false;
            a.stairs.push_back(st);
        }
    }
    return true;
}

// "at" is one [x, z] / [x, y, z] or a list of them: a row of desks is one entry.
bool ReadSpots(const Json* at, const Where& w, MapSource::Placement p,
               std::vector<MapSource::Placement>& out, std::string& error) {
    // The first element decides the form: if it is itself a list, each element of "at" is a spot,
    // otherwise "at" is the only one. A missing "at" goes in as null, so that Vec3 below reports
    // it.
    std::vector<const Json*> spots;
    if (at && at->isArray() && at->size() > 0 && (*at)[0].isArray())
        for (size_t k = 0; k < at->size(); ++k) spots.push_back(&(*at)[k]);
    else
        spots.push_back(at);
    // A list holding one position still counts as single, so a name is accepted there.
    if (!p.name.empty() && spots.size() > 1) {
        error = w.At("name").Say("a name belongs to a single placement");
        return false;
    }
    for (size_t k = 0; k < spots.size(); ++k) {
        // The index appears in messages only when there are several spots to tell apart.
        const Where sw = spots.size() > 1 ? w.At("at").At(k) : w.At("at");
        if (spots[k] && spots[k]->isArray() && spots[k]->size() == 2) {
            engine::Vector2 v;
            if (!Vec2(spots[k], sw, v, error)) return false;
            // Two numbers are x and z at floor level, so [3, 5] becomes (3, 0, 5). p is this
            // function's own copy and only its position changes between spots, so the whole row
            // shares room, kind and yaw.
            p.at = {v.x, 0, v.y};
        } else if (!Vec3(spots[k], sw, p.at, error)) {
            return false;
        }
        out.push_back(p);
    }
    return true;
}

// The box collider on a template's root node: what a blocking kind stands on.
bool ReadFootprint(const std::string& file, MapSource::Footprint& f, std::string& error) {
    Json t;
    if (!ReadFile(file, t, error)) return false;
    const Json* comps = t.find("components");
    // The first BoxCollider decides and later ones are not looked at. A template with no component
    // list skips the loop and ends at the error below.
    for (size_t i = 0; comps && comps->isArray() && i < comps->size(); ++i) {
        const Json& c = (*comps)[i];
        const Json* type = c.find("type");
        if (!type || !type->isString() || type->asString() != "BoxCollider") continue;
        const Where w{file, "components[" + std::to_string(i) + "]"};
        // A collider that gives no size counts as a 1 x 1 x 1 box. Center and size may each be
        // left out, but one that is present must be three numbers.
        f.size = {1, 1, 1};
        return (!c.find("center") || Vec3(c.find("center"), w.At("center"), f.center, error)) &&
               (!c.find("size") || Vec3(c.find("size"), w.At("size"), f.size, error));
    }
    error = file + ": a blocking kind needs a BoxCollider on its root";
    return false;
}

}  // namespace

// The pointer refers into blocking, so it holds only until that list changes or the MapSource is
// gone.
const MapSource::Footprint* MapSource::BlockingFootprint(const std::string& kind) const {
    for (const Footprint& f : blocking)
        if (f.kind == kind) return &f;
    return nullptr;
}

// Load refuses repeated ids, so the first match is the only one. The index is also the area's
// position in areas.json, because Load appends in file order.
int MapSource::AreaIndex(const std::string& id) const {
    for (size_t i = 0; i < areas.size(); ++i)
        if (areas[i].id == id) return static_cast<int>(i);
    return -1;
}

bool MapSource::Load(const std::string& dataDir, std::string& error) {
    const std::string dir = dataDir + "/Map/";
    Json map, areaDoc, doorDoc, furnDoc, camDoc;
    // The chain stops at the first failure, so error describes that file and no later read can
    // overwrite it.
    if (!ReadFile(dir + "map.json", map, error) || !ReadFile(dir + "areas.json", areaDoc, error) ||
        !ReadFile(dir + "doors.json", doorDoc, error) ||
        !ReadFile(dir + "furniture.json", furnDoc, error) ||
        !ReadFile(dir + "cameras.json", camDoc, error) ||
        !palette.Load(dataDir + "/Materials.json", error))
        return false;

    // The empty key stands for the top of the document; At then adds names without a leading dot.
    const Where mw{dir + "map.json", ""};
    if (!KnownKeys(map, mw,
                   {"wallHeight", "wallThickness", "slabThickness", "doorWidth", "doorHeight",
                    "pipeClearance", "player", "flickerLights", "navCellSize", "navAgentRadius",
                    "blockingKinds"},
                   error))
        return false;
    // Sizes left out of the file keep the initial values given in the header.
    if (!Number(map.find("wallHeight"), mw.At("wallHeight"), wallHeight, error) ||
        !Number(map.find("wallThickness"), mw.At("wallThickness"), wallThickness, error) ||
        !Number(map.find("slabThickness"), mw.At("slabThickness"), slabThickness, error) ||
        !Number(map.find("doorWidth"), mw.At("doorWidth"), doorWidth, error) ||
        !Number(map.find("doorHeight"), mw.At("doorHeight"), doorHeight, error) ||
        !Number(map.find("pipeClearance"), mw.At("pipeClearance"), pipeClearance, error) ||
        !Number(map.find("navCellSize"), mw.At("navCellSize"), cellSize, error) ||
        !Number(map.find("navAgentRadius"), mw.At("navAgentRadius"), agentRadius, error))
        return false;
    const Json* player = map.find("player");
    // Unlike the sizes, the player entry is required, and of its keys only yaw may be left out.
    // Its room is just stored for now, as there are no areas to check it against yet.
    if (!player) {
        error = mw.At("player").Say("missing");
        return false;
    }
    if (!KnownKeys(*player, mw.At("player"), {"room", "at", "yaw"}, error) ||
        !Text(player->find("room"), mw.At("player.room"), playerRoom, error, true) ||
        !Vec2(player->find("at"), mw.At("player.at"), playerAt, error) ||
        !Number(player->find("yaw"), mw.At("player.yaw"), playerYaw, error))
        return false;
    if (const Json* l = map.find("flickerLights")) {
        for (size_t i = 0; l->isArray() && i < l->size(); ++i) {
            engine::Vector3 p;
            if (!Vec3(&(*l)[i], mw.At("flickerLights").At(i), p, error)) return false;
            flickerLights.push_back(p);
        }
    }

    if (const Json* kinds = map.find("blockingKinds")) {
        for (size_t i = 0; kinds->isArray() && i < kinds->size(); ++i) {
            Footprint f;
            // The kind doubles as the name of its template file, so a kind "Desk" reads
            // Object/Desk.json under dataDir.
            if (!Text(&(*kinds)[i], mw.At("blockingKinds").At(i), f.kind, error, true) ||
                !ReadFootprint(dataDir + "/Object/" + f.kind + ".json", f, error))
                return false;
            blocking.push_back(f);
        }
    }

    const Where aw{dir + "areas.json", ""};
    const bool areasOk = Entries(areaDoc, "areas", aw, error, [&](const Json& j, const Where& w) {
        Area a;
        if (!ReadArea(j, w, a, error)) return false;
        // Looked up before a is appended, so an area cannot match itself. A second area with the
        // same id could never be reached by name, because AreaIndex stops at the first.
        if (AreaIndex(a.id) >= 0) {
            error = w.At("id").Say("\"" + a.id + "\" is used twice");
            return false;
        }
        areas.push_back(std::move(a));
        return true;
    });
    if (!areasOk) return false;
    // Searches the areas loaded so far, so it may be called only after the list above is complete.
    auto knownArea = [&](const std::string& id, const Where& w) {
        if (AreaIndex(id) >= 0) return true;
        error = w.Say("unknown area \"" + id + "\"");
        return false;
    };
    // Checked after the whole list is read, so a stair may name an area that comes later in the
    // file.
    for (size_t i = 0; i < areas.size(); ++i)
        for (size_t s = 0; s < areas[i].stairs.size(); ++s)
            if (!knownArea(areas[i].stairs[s].room,
                           aw.At("areas").At(i).At("stairs").At(s).At("room")))
                return false;
    if (!knownArea(playerRoom, mw.At("player.room"))) return false;

    // The three lists are read left to right and the first failure ends the chain, leaving its
    // message in error.
    return Entries(doorDoc, "doors", {dir + "doors.json", ""}, error,
                   [&](const Json& j, const Where& w) {
                       Door d;
                       if (!KnownKeys(j, w, {"rooms", "at", "kind"}, error)) return false;
                       const Json* rooms = j.find("rooms");
                       if (!rooms || !rooms->isArray() || rooms->size() != 2 ||
                           !(*rooms)[0].isString() || !(*rooms)[1].isString()) {
                           error = w.At("rooms").Say("expected [owner room, other room]");
                           return false;
                       }
                       // The order of the pair matters: the first room becomes the owner of the
                       // door.
                       d.owner = (*rooms)[0].asString();
                       d.other = (*rooms)[1].asString();
                       if (!knownArea(d.owner, w.At("rooms")) ||
                           !knownArea(d.other, w.At("rooms")) ||
                           !Vec2(j.find("at"), w.At("at"), d.at, error) ||
                           !Text(j.find("kind"), w.At("kind"), d.kind, error, false))
                           return false;
                       doors.push_back(d);
                       return true;
                   }) &&
           Entries(furnDoc, "furniture", {dir + "furniture.json", ""}, error,
                   [&](const Json& j, const Where& w) {
                       Placement p;
                       if (!KnownKeys(j, w, {"room", "kind", "name", "at", "yaw"}, error) ||
                           !Text(j.find("room"), w.At("room"), p.room, error, true) ||
                           !knownArea(p.room, w.At("room")) ||
                           !Text(j.find("kind"), w.At("kind"), p.kind, error, true) ||
                           !Text(j.find("name"), w.At("name"), p.name, error, false) ||
                           !Number(j.find("yaw"), w.At("yaw"), p.yaw, error))
                           return false;
                       // ReadSpots appends to furniture itself, since one entry can become several
                       // placements.
                       return ReadSpots(j.find("at"), w, p, furniture, error);
                   }) &&
           Entries(camDoc, "cameras", {dir + "cameras.json", ""}, error,
                   [&](const Json& j, const Where& w) {
                       CameraSpot c;
                       if (!KnownKeys(j, w, {"room", "at", "yaw", "pitch"}, error) ||
                           !Text(j.find("room"), w.At("room"), c.room, error, true) ||
                           !knownArea(c.room, w.At("room")) ||
                           !Vec3(j.find("at"), w.At("at"), c.at, error) ||
                           !Number(j.find("yaw"), w.At("yaw"), c.yaw, error) ||
                           !Number(j.find("pitch"), w.At("pitch"), c.pitch, error))
                           return false;
                       // Appending keeps the file's order, which is the order the cameras list
                       // stands for.
                       cameras.push_back(c);
                       return true;
                   });
}
