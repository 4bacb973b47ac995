#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/RenderServer.h"

#include "furniture/Furniture_Table.h"
#include "furniture/Prop_Base.h"
#include "furniture/RuleStudent.h"
#include "map/AreaPoint.h"
#include "tests/units/PlayerFixture.h"

// A student the item and furniture rules can work on, recording what they did to her.
class RuleFakeStudent : public FakeStudent {
public:
    std::vector<std::string> taskProp, preferenceProp, preferenceFurniture;
    int noThreat = 0;
    float baseSpeed = 2, terror = 100, skillCool = 0, physicalRe = 1;
    AreaPoint* interestArea = nullptr;
    engine::Vector3 interestPoint;
    int teleports = 0;
    std::vector<UnitAudioState> voices;

    bool IsRelate(const Prop_Base* p) const override;
    bool PrefersFurniture(const std::string& name) const override;
    std::shared_ptr<const engine::AudioClip> PlayAudio(UnitAudioState s, float, bool,
                                                       bool) override {
        voices.push_back(s);
        return nullptr;
    }
    int NoThreat() const override { return noThreat; }
    void SetNoThreat(int s) override { noThreat = s; }
    float BaseSpeed() const override { return baseSpeed; }
    void SetBaseSpeed(float v) override { baseSpeed = v; }
    float Terror() const override { return terror; }
    void SetTerror(float v) override { terror = v; }
    float SkillCool() const override { return skillCool; }
    void SetSkillCool(float v) override { skillCool = v; }
    float PhysicalRe() const override { return physicalRe; }
    std::string ShownName() const override { return "小" + Identifier(); }
    bool IsPreference(const Prop_Base* p) const override;
    void SetInterestPoint(AreaPoint* a, engine::Vector3 p) override {
        interestArea = a;
        interestPoint = p;
    }
    void Teleporting() override {
        ++teleports;
        SetPos(targetPoint);
    }
};

// The player's fixture night (a room "教室" at the origin, a pipe at x 10) with furniture, items
// and students the rules can use; pickCD of new units is cleared so tables answer at once.
class FurnitureFixture : public PlayerFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // A furniture of the given kind with inline data.
    template <class T>
    T* Make(engine::Vector3 at, const std::string& name, std::vector<FurnitureFlag> flags = {});
    // An item from its template under "Prop/", or a bare one of that name.
    Prop_Base* Item(const std::string& propName, bool fromTemplate = false);
    RuleFakeStudent* Student(engine::Vector3 at, const std::string& id,
                             std::vector<std::string> task = {},
                             std::vector<std::string> preference = {});
    AreaPoint* Room() const;
    // E pressed on the aimed furniture.
    bool Press(Furniture_Base* f, UnitController* who);
    static std::string Held(const UnitController* u);
    static std::string Lying(const Furniture_Table* t);

    // Material overrides (highlights, tints) live on the render server.
    std::unique_ptr<engine::RenderServer> server;
};

template <class T>
T* FurnitureFixture::Make(engine::Vector3 at, const std::string& name,
                          std::vector<FurnitureFlag> flags) {
    engine::Node* n = engine::Node::Create(name);
    n->SetPosition(at);
    n->AddComponent<engine::BoxCollider>()->size = {1, 1, 1};
    T* f = n->AddComponent<T>();
    f->cfg = std::make_shared<Furniture_Data>();
    f->cfg->furnitureName = name;
    f->cfg->flags = std::move(flags);
    f->area.Set(Room());
    engine::Runtime::Step(0);
    return f;
}
