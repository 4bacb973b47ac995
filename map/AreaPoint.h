#pragma once
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/NodeRef.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "framework/EventManager.h"
#include "framework/KVP.h"
#include "map/AreaTypeEnum.h"
#include "map/ComponentRef.h"

namespace engine {
class Camera;
}
class Furniture_Base;
class Furniture_Camera;
class Prop_Base;

// One room, corridor or crawl pipe. Outline and entry points are (x, z) relative to the node;
// references (furnCamera, adjacent, ObjectRoot) are node paths from the scene's root node.
class AreaPoint : public engine::Component {
public:
    std::string areaName;
    std::string areaBaseName;
    float height = 0;
    std::vector<engine::Vector2> points;
    std::vector<engine::Vector2> startPoints;
    engine::Vector2 emergencyPoints;
    std::vector<engine::Vector3> specialFurnPoints;
    std::vector<bool> alreadyStartPoints;
    ComponentRef<Furniture_Camera> furnCamera;
    std::vector<KVP<ComponentRef<AreaPoint>, ComponentRef<Furniture_Base>>> adjacent;
    std::unordered_map<const AreaPoint*, int> areaDis;
    engine::NodeRef ObjectRoot;
    std::vector<engine::Handle<Furniture_Base>> checkPoint;
    std::vector<engine::Handle<Prop_Base>> bomb;
    float temperature = 24;
    bool canAirCond = false;
    bool canLockDoor = false;
    bool canBroadcast = false;
    bool allowStart = false;
    bool inAirCond = false;
    bool inLockDoor = false;
    int inFlash = 0;
    bool inBroadcast = false;
    engine::Vector2 workTime{0, 6};
    AreaTypeEnum type = AreaTypeEnum::Safety;
    float toPlayerDis = 0;

    void Init();
    bool IsPipe() const { return height > 0; }
    engine::Camera* Camera() const;
    bool InLockDoor() const { return inLockDoor; }
    void SetInLockDoor(bool v);

    // A stored (x, z) as a world point at this area's floor.
    engine::Vector3 ToWorld(engine::Vector2 p) const;
    bool InArea(engine::Vector3 p) const;
    engine::Vector3 RandomEntryPoint() const;
    engine::Vector3 ClosestEntryPoint(engine::Vector3 target) const;
    // Takes a free start point; (0, 0, 0) when every one is taken.
    engine::Vector3 RandomPoint();
    bool HasFreeStartPoint() const;
    void ReSetPoint();

    Furniture_Base* ArriveFurn(const AreaPoint* target) const;
    using AdjacentEntry = KVP<AreaPoint*, Furniture_Base*>;
    // A uniform pick among the neighbours that match; none when no neighbour does.
    AreaPoint* RandomAdjacent(const std::function<bool(const AdjacentEntry&)>& match) const;
    AreaPoint* RandomAdjacentArea(const std::function<bool(const AreaPoint*)>& match) const;
    AreaPoint* RandomAdjacent() const;
    bool IsAdjacent(const AreaPoint* area) const;
    bool Contain(const Furniture_Base* furniture) const;
    // Passages to a target area, 99 when unknown or unreachable.
    int DisTo(const AreaPoint* target) const;

    void SetFlash(float time);
};

// "ToCamera" carries the area on screen; the trace shows its base name.
template <>
struct EventPayloadText<AreaPoint*> {
    static std::string Get(AreaPoint* a) { return a ? a->areaBaseName : "null"; }
};
