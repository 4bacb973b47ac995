/*
 * Answers spatial questions about one area: whether a point lies in its outline, where units may
 * enter or start, which neighbours it has and how far away another area is. Init links the
 * furniture under ObjectRoot back to the area and prepares checkPoint and the start-point flags,
 * while BattleManager fills the distances in areaDis. Locking doors and flashing the camera reach
 * beyond the area, through sound waves and the monitor's noise.
 */
#include "map/AreaPoint.h"

#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Random.h"
#include "framework/GameRoot.h"
#include "framework/Tool.h"
#include "furniture/Furniture_Camera.h"
#include "furniture/Furniture_Door.h"
#include "map/AudioManaqer.h"
#include "map/MapRoot.h"
#include "map/NamedMaterial.h"

namespace {
const bool kRegistered =
    engine::TypeRegistry::Component<AreaPoint>("AreaPoint")
        .Field("areaName", &AreaPoint::areaName)
        .Field("height", &AreaPoint::height)
        .Field("points", &AreaPoint::points)
        .Field("startPoints", &AreaPoint::startPoints)
        .Field("emergencyPoints", &AreaPoint::emergencyPoints)
        .Field("specialFurnPoints", &AreaPoint::specialFurnPoints)
        .Field("furnCamera", &AreaPoint::furnCamera)
        .Field("adjacent", &AreaPoint::adjacent)
        .Field("ObjectRoot", &AreaPoint::ObjectRoot)
        .Field("temperature", &AreaPoint::temperature)
        .Field("canAirCond", &AreaPoint::canAirCond)
        .Field("canLockDoor", &AreaPoint::canLockDoor)
        .Field("canBroadcast", &AreaPoint::canBroadcast)
        .Field("allowStart", &AreaPoint::allowStart)
        .Field("workTime", &AreaPoint::workTime)
        // "type" names the component in a scene entry, so the field has a key of its own.
        .Field("areaType", &AreaPoint::type)
        .Done();

engine::Vector3 RandomOffset() {
    return {engine::Random::Range(-1.0f, 1.0f), 0, engine::Random::Range(-1.0f, 1.0f)};
}

}  // namespace

void AreaPoint::Init() {
    checkPoint.clear();
    if (engine::Node* root = ObjectRoot.get()) {
        // Furniture flagged StudentIgnore still learns its area but stays out of checkPoint, so
        // code that walks checkPoint does not see it.
        for (Furniture_Base* f : root->GetComponentsInChildren<Furniture_Base>()) {
            f->area.Set(this);
            if (!f->Flag(FurnitureFlag::StudentIgnore)) checkPoint.emplace_back(f);
        }
    }
    alreadyStartPoints.assign(startPoints.size(), false);
    // Saved before the rename, because lookups such as BattleManager::StringToArea compare the
    // plain node name. A second Init would save the combined name instead.
    areaBaseName = node()->name();
    node()->SetName(areaBaseName + " - " + areaName);
}

engine::Camera* AreaPoint::Camera() const {
    Furniture_Camera* c = furnCamera.Get();
    return c ? c->camera.Get() : nullptr;
}

void AreaPoint::SetInLockDoor(bool v) {
    inLockDoor = v;
    engine::Node* root = ObjectRoot.get();
    if (!root) return;
    for (Furniture_Door* door : root->GetComponentsInChildren<Furniture_Door>()) {
        door->SetLockDoor(v);
        AudioManaqer::WaveInfo wave;
        wave.point = door->node()->position();
        // floor(0.1) is 0, so a fresh wave of this length is announced when it starts and not
        // again before it expires.
        wave.time = 0.1f;
        wave.range = 5;
        AudioManaqer::StartWave(wave);
    }
}

engine::Vector3 AreaPoint::ToWorld(engine::Vector2 p) const {
    engine::Vector3 o = node()->position();
    return {o.x + p.x, o.y + height, o.z + p.y};
}

// Even-odd test: a ray runs from p towards larger x, and each edge it crosses flips the result.
// For a square from (0, 0) to (4, 4) and p at (1, 2), only the side at x = 4 is crossed, so p is
// inside. Height is ignored, so areas above one another can both contain p.
bool AreaPoint::InArea(engine::Vector3 p) const {
    engine::Vector3 o = node()->position();
    const float px = p.x - o.x, pz = p.z - o.z;
    bool inside = false;
    const size_t n = points.size();
    // With no points, n - 1 wraps around, but the loop body does not run and the result is false.
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const float a = points[i].x, b = points[i].y, ax = points[j].x, c = points[j].y;
        // A horizontal edge never crosses a horizontal ray; its ends are counted by its neighbours.
        if (c == b) continue;
        // Each vertex is the end b of one edge and the end c of the next. The strict comparisons
        // leave out b while the 0.01 stretch takes in c, so a ray exactly through a shared vertex
        // counts for one of the two edges.
        const float d = c > b ? c + 0.01f : c - 0.01f;
        if (std::min(b, d) < pz && pz < std::max(b, d) && px <= a + (ax - a) * (pz - b) / (c - b))
            inside = !inside;
    }
    return inside;
}

engine::Vector3 AreaPoint::RandomEntryPoint() const {
    // The emergency point is returned exactly, without the scatter that start points get.
    if (startPoints.empty()) return ToWorld(emergencyPoints);
    const auto& p = startPoints[engine::Random::Range(0, static_cast<int>(startPoints.size()))];
    return ToWorld(p) + RandomOffset();
}

// Compares by Tool::NavDis, and the earlier point wins a tie. If no start point gives a distance
// below infinity, best stays (0, 0), which is the area's own node position.
engine::Vector3 AreaPoint::ClosestEntryPoint(engine::Vector3 target) const {
    engine::Vector2 best{0, 0};
    float bestLen = std::numeric_limits<float>::infinity();
    for (const auto& p : startPoints) {
        const float len = Tool::NavDis(ToWorld(p), target);
        if (len < bestLen) {
            bestLen = len;
            best = p;
        }
    }
    return ToWorld(best) + RandomOffset();
}

// Indices beyond the end of the flags count as free, hence the resize before one is marked. The
// zero vector cannot be told from a real point, so callers ask HasFreeStartPoint first, as
// BattleManager::RandomPoint does.
engine::Vector3 AreaPoint::RandomPoint() {
    std::vector<size_t> free;
    for (size_t i = 0; i < startPoints.size(); ++i)
        if (i >= alreadyStartPoints.size() || !alreadyStartPoints[i]) free.push_back(i);
    if (free.empty()) return engine::Vector3::zero();
    if (alreadyStartPoints.size() < startPoints.size())
        alreadyStartPoints.resize(startPoints.size(), false);
    const size_t i = free[engine::Random::Range(0, static_cast<int>(free.size()))];
    alreadyStartPoints[i] = true;
    return ToWorld(startPoints[i]);
}

bool AreaPoint::HasFreeStartPoint() const {
    for (size_t i = 0; i < startPoints.size(); ++i)
        if (i >= alreadyStartPoints.size() || !alreadyStartPoints[i]) return true;
    return false;
}

void AreaPoint::ReSetPoint() { alreadyStartPoints.assign(startPoints.size(), false); }

// The first entry for the target decides. Null means either that the target is no neighbour or
// that its entry names no furniture.
Furniture_Base* AreaPoint::ArriveFurn(const AreaPoint* target) const {
    engine::Log::Warning("搜索从" + node()->name() + "到" +
                         (target ? target->node()->name() : std::string("null")) + "的通行物体" +
                         std::to_string(adjacent.size()));
    for (const auto& e : adjacent)
        if (target && e.key.Get() == target) return e.value.Get();
    return nullptr;
}

AreaPoint* AreaPoint::RandomAdjacent(const std::function<bool(const AdjacentEntry&)>& match) const {
    std::vector<AreaPoint*> hits;
    for (const auto& e : adjacent) {
        AdjacentEntry entry{e.key.Get(), e.value.Get()};
        // Entries whose area does not resolve are passed over, and an empty match accepts the
        // rest. An area listed twice gets two chances in the draw.
        if (entry.key && (!match || match(entry))) hits.push_back(entry.key);
    }
    if (hits.empty()) return nullptr;
    return hits[engine::Random::Range(0, static_cast<int>(hits.size()))];
}

// Here match must be callable: the lambda around it is not empty, so the test for an empty
// function in RandomAdjacent does not cover it.
AreaPoint* AreaPoint::RandomAdjacentArea(const std::function<bool(const AreaPoint*)>& match) const {
    return RandomAdjacent([&](const AdjacentEntry& e) { return match(e.key); });
}

AreaPoint* AreaPoint::RandomAdjacent() const {
    return RandomAdjacent(std::function<bool(const AdjacentEntry&)>());
}

bool AreaPoint::IsAdjacent(const AreaPoint* area) const {
    for (const auto& e : adjacent)
        if (area && e.key.Get() == area) return true;
    return false;
}

// Only direct children of ObjectRoot count; furniture nested deeper does not.
bool AreaPoint::Contain(const Furniture_Base* furniture) const {
    engine::Node* root = ObjectRoot.get();
    return root && furniture && furniture->node()->parent() == root;
}

int AreaPoint::DisTo(const AreaPoint* target) const {
    auto it = areaDis.find(target);
    return it != areaDis.end() ? it->second : 99;
}

void AreaPoint::SetFlash(float time) {
    if (GameRoot::GameState() == GameRoot::WindowState::Select || !Camera()) return;
    // Counts overlapping flashes so that the noise falls when the last one ends. Two flashes of 2
    // seconds started 1 second apart keep it up for 3 seconds.
    ++inFlash;
    if (MapRoot::NowArea() == this) NamedMaterial::SetMonitorNoise(1);
    // The timer runs after this call has returned, so it holds a handle, which can be tested in
    // case the area is gone by then.
    engine::Handle<AreaPoint> self(this);
    GameRoot::CreateTimer(
        [self] {
            AreaPoint* a = self.Get();
            if (!a) return;
            // The count falls even if the view has moved on, but the noise is lowered only while
            // this area's camera is shown. Testing NowCamera for null keeps a missing view from
            // matching an area without a camera.
            --a->inFlash;
            if (a->inFlash == 0 && MapRoot::NowCamera() && MapRoot::NowCamera() == a->Camera())
                NamedMaterial::SetMonitorNoise(0.1f);
        },
        time, 1, nullptr, this);
}
