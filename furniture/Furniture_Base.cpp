/*
 * Registers the furniture kinds for scene data and runs the operation cycle they share. Handle
 * asks CanOperate, records the unit and calls Operate, which sets inOperate, starts animation and
 * sound and may hand an item to the player. While inOperate stays true, Update calls
 * InOperateUpdate until EndHandle clears the flag and lets go of the unit. Awake has to come
 * first, since it looks up the animator and renderers that the later steps work on.
 */
#include "furniture/Furniture_Base.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "framework/ResManager.h"
#include "framework/Tool.h"
#include "furniture/CreatObjectRule.h"
#include "furniture/Firniture_Bookshelf.h"
#include "furniture/Furniture_Billboard.h"
#include "furniture/Furniture_Camera.h"
#include "furniture/Furniture_Chair.h"
#include "furniture/Furniture_Door.h"
#include "furniture/Furniture_General.h"
#include "furniture/Furniture_Mirror.h"
#include "furniture/Furniture_Wardrobe.h"
#include "furniture/PropRuleHelp.h"
#include "furniture/Prop_Base.h"
#include "map/AreaPoint.h"
#include "map/AudioManaqer.h"
#include "map/BattleManager.h"
#include "ui/PlayWnd.h"
#include "units/UnitController.h"

// Every furniture kind registers here: scenes name kinds only in JSON, and anything that uses
// furniture at all links this file.
namespace {
const bool kRect = engine::TypeRegistry::Struct<TableRect>("TableRect")
                       .Field("center", &TableRect::center)
                       .Field("extents", &TableRect::extents)
                       .Done();
const bool kFurniture = Furniture_Base::Register<Furniture_Base>("Furniture_Base").Done();
const bool kDoor = Furniture_Base::Register<Furniture_Door>("Furniture_Door")
                       .Field("lockDoor", &Furniture_Door::lockDoor)
                       .Done();
const bool kCamera = Furniture_Base::Register<Furniture_Camera>("Furniture_Camera")
                         .Field("camera", &Furniture_Camera::camera)
                         .Field("LockCamera", &Furniture_Camera::LockCamera)
                         .Done();
const bool kWardrobe = Furniture_Base::Register<Furniture_Wardrobe>("Furniture_Wardrobe")
                           .Field("cameraCilpMin", &Furniture_Wardrobe::cameraCilpMin)
                           .Field("allowRotate", &Furniture_Wardrobe::allowRotate)
                           .Field("animName", &Furniture_Wardrobe::animName)
                           .Done();
const bool kMirror = Furniture_Base::Register<Furniture_Mirror>("Furniture_Mirror")
                         .Field("mirror", &Furniture_Mirror::mirror)
                         .Field("glass", &Furniture_Mirror::glass)
                         .Done();
const bool kBillboard = Furniture_Base::Register<Furniture_Billboard>("Furniture_Billboard")
                            .Field("messageName", &Furniture_Billboard::messageName)
                            .Field("messages", &Furniture_Billboard::messages)
                            .Field("canClear", &Furniture_Billboard::canClear)
                            .Done();
const bool kGeneral = Furniture_Base::Register<Furniture_General>("Furniture_General").Done();
const bool kTable = Furniture_Table::RegisterTable<Furniture_Table>("Furniture_Table").Done();
const bool kChair = Furniture_Table::RegisterTable<Furniture_Chair>("Furniture_Chair").Done();
const bool kBookshelf =
    Furniture_Table::RegisterTable<Firniture_Bookshelf>("Firniture_Bookshelf").Done();
// Not furniture itself, so it registers as a plain component without the fields Register adds.
const bool kRule = engine::TypeRegistry::Component<CreatObjectRule>("CreatObjectRule")
                       .Field("priorityArea", &CreatObjectRule::priorityArea)
                       .Field("exclusionArea", &CreatObjectRule::exclusionArea)
                       .Done();
}  // namespace

// Uses the box collider's centre; without a collider, a point one up vector above the node's
// origin, since origins sit on the floor.
engine::Vector3 Furniture_Base::CenterPos() const {
    if (auto* box = node()->GetComponent<engine::BoxCollider>()) return box->WorldCenter();
    return node()->position() + engine::Vector3::up();
}

bool Furniture_Base::IsTargetProp(const Prop_Base* prop, const std::string& name) {
    return Prop_Base::IsTargetProp(prop, name);
}

bool Furniture_Base::Flag(FurnitureFlag flag) const { return cfg && (*cfg)[flag]; }

// The static empty string keeps the returned reference valid when there is no data.
const std::string& Furniture_Base::FurnitureName() const {
    static const std::string none;
    return cfg ? cfg->furnitureName : none;
}

void Furniture_Base::Look(NightUnit*) {}

// Checks run from the unit to the furniture's state, and the first refusal wins. A null unit
// counts as the player, so every use of who must either test it or sit behind !isPlayer.
bool Furniture_Base::CanOperate(NightUnit* who) {
    const bool isPlayer = !who || who->IsPlayer();
    // Past hour 17 students are refused outright. Earlier, they are refused while their pick
    // cooldown runs or when the kind is OnlyPlayer; the player passes both branches.
    if (PlayWnd::Hour24() > 17) {
        if (!isPlayer) return false;
    } else if ((who && who->PickCD() > 0) || Flag(FurnitureFlag::OnlyPlayer)) {
        if (!isPlayer) return false;
    }
    if (Flag(FurnitureFlag::OnlyStudent) && isPlayer) return false;
    if (!canOperate) return false;
    // Furniture that provides an item refuses a unit whose hands are full.
    if (cfg && !cfg->provideProp.empty() && who && who->CarriedProp()) return false;
    if (inOperate && !Flag(FurnitureFlag::AllowInOperate)) return false;
    if (!Flag(FurnitureFlag::Preference)) return true;
    // Preference furniture never accepts the player; testing isPlayer first also keeps a null unit
    // from being dereferenced.
    return !isPlayer && who->PrefersFurniture(FurnitureName());
}

bool Furniture_Base::Handle(NightUnit* who) {
    // A diagnostic of an ordinary action: a warning, so a normal night logs no error.
    engine::Log::Warning("尝试检查" + node()->name());
    if (!CanOperate(who)) return false;
    // Set before Operate, because the outline, the sound wave and the overrides read the unit from
    // here.
    unit = NightUnitRef(who);
    if (!who || who->KeepsCheckTime()) lastOperatetime = static_cast<int>(PlayWnd::RealTime());
    Operate();
    return true;
}

void Furniture_Base::Operate() {
    // With AllowInOperate each operation toggles the state, so a second one switches it off again;
    // without it the state is simply set.
    inOperate = Flag(FurnitureFlag::AllowInOperate) ? !inOperate : true;
    // Disposable takes precedence over Immediately: both leave inOperate false, so Update runs no
    // follow-up, but Disposable also bars later operations through canOperate.
    if (Flag(FurnitureFlag::Disposable)) {
        canOperate = false;
        inOperate = false;
        Outline(unit.Get(), false);
    } else if (Flag(FurnitureFlag::Immediately)) {
        inOperate = false;
    }
    if (Flag(FurnitureFlag::OperatePlayAnim) && anim) {
        // The animator may have been disabled by StartCloseAnim or CloseAnimAble, so it is enabled
        // before playing.
        anim->SetEnabled(true);
        anim->Play("Entry");
    }
    if (cfg && !cfg->audioPath.empty()) PlaySound(cfg->audioPath);
    if (cfg && !cfg->provideProp.empty()) HandOver();
}

void Furniture_Base::HandOver() {
    // The item goes to the player whoever operated; a full hand would drop the one he holds.
    auto* player = dynamic_cast<UnitController*>(BattleManager::Player.Get());
    if (!player || player->CarriedProp()) return;
    if (Prop_Base* item = PropRuleHelp::MakeProp(cfg->provideProp, node()->position()))
        player->PickUpProp(item);
}

// The result tells whether this unit could operate the furniture, for students too, but the
// material changes only for the player or a null unit. Passing false for state clears the
// highlight without asking CanOperate.
bool Furniture_Base::Outline(NightUnit* who, bool state) {
    const bool shown = state && !Flag(FurnitureFlag::AutoOperate) && CanOperate(who);
    if (!who || who->IsPlayer())
        Tool::StartSetMat(renderers).Set("_WhiteFocusOutline", shown ? 1 : 0).End();
    return shown;
}

void Furniture_Base::EndHandle() {
    inOperate = false;
    // The unit is told before the reference is dropped; afterwards there would be nobody left to
    // notify.
    if (NightUnit* u = unit.Get()) u->ClearOperateFurniture(this);
    unit = {};
}

void Furniture_Base::CloseAnim() {
    CloseAnimAble();
    EndHandle();
}

// Stops the animator only; CloseAnim also ends the operation.
void Furniture_Base::CloseAnimAble() {
    if (anim) anim->SetEnabled(false);
}

// Plays the sound at the furniture and starts a wave from the same point, with the operating unit
// as origin, or null if there is none. Range and time come from the data and are 0 without it.
void Furniture_Base::PlaySound(const std::string& path) {
    AudioPlayInfo info;
    info.path = path;
    info.space = 1;
    info.vector = node()->position();
    AudioManaqer::PlaySound(info);
    AudioManaqer::WaveInfo wave;
    wave.point = node()->position();
    wave.range = cfg ? cfg->audioRange : 0;
    wave.time = cfg ? cfg->audioTime : 0;
    wave.origin = unit.Get();
    AudioManaqer::StartWave(wave);
}

void Furniture_Base::Awake() {
    particle = node()->GetComponentInChildren<engine::ParticleSystem>(true);
    audio = node()->GetComponent<engine::AudioSource>();
    anim = node()->GetComponent<engine::Animator>();
    obs = node()->GetComponent<engine::NavMeshObstacle>();
    // Needs the animator found just above, so this cannot move ahead of the lookups.
    if (Flag(FurnitureFlag::StartCloseAnim) && anim) anim->SetEnabled(false);
    // The aiming rays only look at furniture on its own layer.
    if (node()->layer() == engine::Layers::Default) node()->SetLayer(engine::Layers::Prop);
    // Looks are composed of many shapes: the highlight takes all of them.
    renderers = node()->GetComponentsInChildren<engine::MeshRenderer>(true);
}

void Furniture_Base::Update() {
    if (inOperate) InOperateUpdate();
}
