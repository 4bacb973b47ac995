#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/NodeRef.h"
#include "engine/core/Reflection.h"
#include "engine/math/Vector3.h"
#include "furniture/Furniture_Data.h"
#include "map/ComponentRef.h"
#include "map/NightUnit.h"
#include "units/FurnitureOutline.h"

namespace engine {
class Animator;
class AudioSource;
class NavMeshObstacle;
class MeshRenderer;
class ParticleSystem;
}  // namespace engine
class AreaPoint;
class Prop_Base;

// Every interactive furniture. Units operate it through Handle (CanOperate, then Operate; while
// inOperate, InOperateUpdate every frame until EndHandle); subclasses refine who may and what an
// operation does. A refused operation changes nothing.
class Furniture_Base : public engine::Behaviour, public FurnitureOutline {
public:
    // Optional behaviours a subclass keeps per furniture name.
    template <class T>
    struct FurnAction {
        std::function<void(T*)> _Start;
        std::function<void(T*)> _Operate;
        std::function<bool(T*, NightUnit*)> _CanOperate;
        std::function<void(T*)> _InOperateUpdate;
        std::function<void(T*)> _EndOperate;
    };

    std::shared_ptr<Furniture_Data> cfg;
    bool canOperate = true;
    bool inOperate = false;
    std::string desc = "进行交互";
    engine::NodeRef relatedTrans;
    engine::ParticleSystem* particle = nullptr;
    engine::Animator* anim = nullptr;
    engine::NavMeshObstacle* obs = nullptr;
    engine::AudioSource* audio = nullptr;
    ComponentRef<AreaPoint> area;
    NightUnitRef student;
    int lastOperatetime = 0;
    NightUnitRef unit;
    float time = 0;
    int count = 0;
    std::vector<engine::MeshRenderer*> renderers;

    virtual std::string Desc() const { return desc; }
    virtual engine::Vector3 CenterPos() const;
    static bool IsTargetProp(const Prop_Base* prop, const std::string& name);
    // True when the data lists the flag; furniture without data has none.
    bool Flag(FurnitureFlag flag) const;
    const std::string& FurnitureName() const;

    virtual void Look(NightUnit* player);
    virtual void InOperateUpdate() {}
    virtual void Operate();
    // A null unit stands for the building acting in the player's name with empty hands.
    virtual bool CanOperate(NightUnit* unit);
    bool Handle(NightUnit* unit);
    virtual void EndHandle();
    void CloseAnim();
    void CloseAnimAble();
    void PlaySound(const std::string& path);
    // The highlight is on only where the unit may operate it; only the player's shows.
    bool Outline(NightUnit* unit, bool state) override;

    void Awake() override;
    void Update() override;

    // Registers a furniture kind with the fields every furniture authors.
    template <class T>
    static engine::TypeBuilder<T> Register(const char* name) {
        return engine::TypeRegistry::Component<T>(name)
            .Field("cfg", &Furniture_Base::cfg)
            .Field("canOperate", &Furniture_Base::canOperate)
            .Field("inOperate", &Furniture_Base::inOperate)
            .Field("desc", &Furniture_Base::desc)
            .Field("relatedTrans", &Furniture_Base::relatedTrans)
            .Field("area", &Furniture_Base::area);
    }

private:
    void HandOver();
};
