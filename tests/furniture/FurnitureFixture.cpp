/*
 * Sets up the scene that furniture and item tests run in, and builds the items and students they
 * use. It extends the player's fixture with a render server, fixed difficulty state and silent
 * sound effects. The builders create a node, add and fill its components, then step the runtime by
 * zero time so that new components can start without the clock moving. Students are also entered
 * in the battle's list.
 */
#include "tests/furniture/FurnitureFixture.h"

#include <algorithm>

#include "engine/core/Layers.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/NullBackend.h"
#include "framework/ResManager.h"
#include "map/AreaPoint.h"
#include "map/BattleManager.h"

namespace {
// A null item is in no list, so the callers may pass an empty hand's item straight in.
bool Lists(const std::vector<std::string>& list, const Prop_Base* p) {
    return p && std::find(list.begin(), list.end(), p->propName) != list.end();
}
}  // namespace

// Task items and liked items both count as related; IsPreference is the narrower question.
bool RuleFakeStudent::IsRelate(const Prop_Base* p) const {
    return Lists(taskProp, p) || Lists(preferenceProp, p);
}

bool RuleFakeStudent::IsPreference(const Prop_Base* p) const { return Lists(preferenceProp, p); }

bool RuleFakeStudent::PrefersFurniture(const std::string& name) const {
    return std::find(preferenceFurniture.begin(), preferenceFurniture.end(), name) !=
           preferenceFurniture.end();
}

void FurnitureFixture::SetUp() {
    // Made before the base fixture builds its nodes and dropped after it tears them down, so
    // renderers have a server for as long as they live.
    server = std::make_unique<engine::RenderServer>(std::make_unique<engine::NullBackend>());
    PlayerFixture::SetUp();
    // Diff is static, so it is set afresh for each test and a value changed by an earlier one
    // can't carry over.
    Prop_Base::Diff = 1;
    // Silent clips of 2000 zero samples are stored under the effects' resource paths, so code that
    // looks them up in the dictionary finds them without sound files.
    for (const char* name : {"Gear", "Drink", "laugh", "UI_Star", "CenserPickUp", "SunmoteFinish"})
        ResManager::adDic()[std::string("Audio/Effect/") + name] =
            std::make_shared<engine::AudioClip>(name, 1, 1000, std::vector<std::int16_t>(2000, 0));
}

void FurnitureFixture::TearDown() {
    PlayerFixture::TearDown();
    server.reset();
}

Prop_Base* FurnitureFixture::Item(const std::string& propName, bool fromTemplate) {
    if (fromTemplate) {
        engine::Node* n = ResManager::LoadTemplate("Prop/" + propName);
        // Not fatal, because the function returns a value. A missing template is reported here and
        // the caller gets null.
        EXPECT_NE(n, nullptr) << propName;
        engine::Runtime::Step(0);
        return n ? n->GetComponent<Prop_Base>() : nullptr;
    }
    engine::Node* n = engine::Node::Create(propName);
    auto* p = n->AddComponent<Prop_Base>();
    p->propName = propName;
    p->showName = propName + "名";
    // Called by hand once the names are set, since AddComponent ran before propName had its value.
    p->Awake();
    engine::Runtime::Step(0);
    return p;
}

RuleFakeStudent* FurnitureFixture::Student(engine::Vector3 at, const std::string& id,
                                           std::vector<std::string> task,
                                           std::vector<std::string> preference) {
    engine::Node* n = engine::Node::Create("Student" + id);
    n->SetPosition(at);
    n->SetLayer(engine::Layers::Unit);
    n->AddComponent<engine::CapsuleCollider>()->center = {0, 1, 0};
    auto* s = n->AddComponent<RuleFakeStudent>();
    s->attribute->Identifier = id;
    s->taskProp = std::move(task);
    s->preferenceProp = std::move(preference);
    s->attribute->physicalMax = 50;
    engine::Runtime::Step(0);
    // Cleared after the step, so a cool-down set while the student starts doesn't remain.
    s->pickCD = 0;
    battle->students.emplace_back(s);
    return s;
}

AreaPoint* FurnitureFixture::Room() const {
    // Gives the first area of that name, or null when the map has none; Make passes the result on
    // to the furniture either way.
    for (AreaPoint* a : battle->node()->GetComponentsInChildren<AreaPoint>(true))
        if (a->areaName == "教室") return a;
    return nullptr;
}

bool FurnitureFixture::Press(Furniture_Base* f, UnitController* who) {
    // Without this, a cool-down left from an earlier pick could refuse a student and hide the rule
    // under test.
    who->pickCD = 0;
    return f->Handle(who);
}

std::string FurnitureFixture::Held(const UnitController* u) {
    Prop_Base* p = u->CarriedProp();
    // An empty hand reads as "", so tests can compare strings without checking for null.
    return p ? p->propName : "";
}

std::string FurnitureFixture::Lying(const Furniture_Table* t) {
    Prop_Base* p = t->Prop();
    return p ? p->propName : "";
}
