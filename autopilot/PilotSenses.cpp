/*
 * Builds a fresh PilotView from the live game: the play screen's texts, the player himself, the
 * tablet, and the students, items and noises he could notice. Look checks that play is on, then
 * runs the readers in an order that matters. ReadHimself supplies the position, facing and hiding
 * state that later readers measure from, and ReadTablet settles whether he looks through a camera
 * or his own eyes. Sightings from camera, eyes and radar share one list, each tagged with its
 * source.
 */
#include "autopilot/PilotSenses.h"

#include <cmath>
#include <cstdlib>

#include "engine/audio/AudioSource.h"
#include "engine/core/Layers.h"
#include "engine/core/Node.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/GameRoot.h"
#include "furniture/Furniture_Table.h"
#include "furniture/Prop_Base.h"
#include "map/AreaPoint.h"
#include "map/AudioManaqer.h"
#include "map/BattleManager.h"
#include "map/MapRoot.h"
#include "ui/DialogueWnd.h"
#include "ui/MonitoWnd.h"
#include "ui/PlayWnd.h"
#include "ui/WndRootTool.h"
#include "units/PlayerController.h"

namespace {
// Unit is in the mask so that a ray can land on a student; it also lets one student hide another.
const unsigned kSightMask = engine::Layers::Mask({"Ground", "Prop", "Obstacle", "Unit"});

// Null when there is no player or the unit is not a PlayerController.
PlayerController* ThePlayer() {
    return dynamic_cast<PlayerController*>(BattleManager::Player.Get());
}

// The night's students as bodies in the world: their nodes, nothing more.
std::vector<engine::Node*> StudentBodies() {
    std::vector<engine::Node*> out;
    if (BattleManager* bm = BattleManager::Instance())
        for (const NightUnitRef& s : bm->students)
            if (NightUnit* u = s.Get(); u && u->UnitNode() && u->UnitNode()->activeInHierarchy())
                out.push_back(u->UnitNode());
    return out;
}
}  // namespace

PilotView PilotSenses::Look(float now) {
    PilotView v;
    v.now = now;
    v.playing = GameRoot::isInit() && GameRoot::GameState() == GameRoot::WindowState::Game &&
                PlayWnd::State() && ThePlayer();
    // The readers below use the play screen and the player without null checks, so this return
    // must stay ahead of them.
    if (!v.playing) return v;
    ReadPlayScreen(v);
    ReadHimself(v);
    ReadTablet(v);
    ReadSight(v);
    ReadItems(v);
    ReadRadar(v);
    ReadNoise(v);
    return v;
}

void PilotSenses::ReadPlayScreen(PilotView& v) {
    PlayWnd* w = PlayWnd::Instance();
    v.clock = w->TimeNumText;
    // Only the leading digits count: "87%" would read as 87, and text that does not start with a
    // number as 0.
    v.power = std::atoi(w->RemainText.c_str());
    v.usage = std::atoi(w->UsageText.c_str());
    v.stamina = WndRootTool::Fill(w->ui.staminaBar.get());
    // The tint's alpha is (100 - sanity) / 200.
    if (auto* tint = WndRootTool::GetImage(w->ui.sanBg.get())) v.sanity = 100 - tint->color.a * 200;
    // Stays empty while the window is off, which lets PilotMemory take the same line as new when
    // it shows again.
    if (DialogueWnd::State()) v.dialogue = DialogueWnd::Instance()->shownText;
    engine::Node* button = w->ui.button.get();
    if (button && button->activeInHierarchy())
        if (engine::ui::Text* label = WndRootTool::GetText(button->GetChild(0)))
            v.operateLabel = label->text();
}

void PilotSenses::ReadHimself(PilotView& v) {
    PlayerController* p = ThePlayer();
    v.pos = p->Pos();
    v.forward = p->Forward();
    v.area = p->Area();
    v.hiding = p->state == UnitState::Hiding;
    v.flashlight = p->flashlightState;
    // This is propName, whereas ReadItems lists showName, so the two need not match for one item.
    if (Prop_Base* item = p->CarriedProp()) v.item = item->propName;
}

void PilotSenses::ReadTablet(PilotView& v) {
    v.tabletUp = MonitoWnd::State();
    if (!v.tabletUp) return;
    if (MapRoot* m = MapRoot::Instance()) v.camera = m->nowCameraIndex();
    v.cameraRoom = MapRoot::NowArea();
    // The picture shows whoever stands in the camera's room.
    if (v.cameraRoom)
        for (engine::Node* body : StudentBodies())
            if (v.cameraRoom->InArea(body->position()))
                v.seen.push_back({body->name(), body->position(), PilotView::Source::Camera});
}

void PilotSenses::ReadSight(PilotView& v) {
    // Raising the tablet covers the eyes.
    if (v.tabletUp || v.hiding) return;
    PlayerController* p = ThePlayer();
    const engine::Vector3 eye = p->CenterPos();
    for (engine::Node* body : StudentBodies()) {
        engine::Vector3 to = body->position() - v.pos;
        to.y = 0;
        const float dist = to.magnitude();
        if (dist > kSightRange) continue;
        // Within one unit the facing is not tested, so a student right behind him can still be
        // noticed.
        if (dist > 1 && engine::Vector3::Angle(v.forward, to) > kHalfFieldOfView) continue;
        // The ray aims one unit above the body's position rather than at the position itself.
        engine::Vector3 aim = body->position() + engine::Vector3(0, 1, 0) - eye;
        engine::RaycastHit hit;
        // A ray that hits nothing is no sighting: it has to land on the student.
        if (!engine::Physics::Raycast(eye, aim.normalized(), kSightRange, kSightMask, hit,
                                      p->node()))
            continue;
        // The hit may be on a child node of the body, so both cases count.
        if (hit.node && (hit.node == body || hit.node->IsChildOf(body)))
            v.seen.push_back({body->name(), body->position(), PilotView::Source::Eyes});
    }
}

void PilotSenses::ReadItems(PilotView& v) {
    // Unlike the camera's view of students, items are not read while he hides, even with the
    // tablet up.
    if (v.hiding) return;
    PlayerController* p = ThePlayer();
    const engine::Vector3 eye = p->CenterPos();
    for (AreaPoint* a : BattleManager::AreaPoint())
        for (const auto& h : a->checkPoint) {
            auto* table = dynamic_cast<Furniture_Table*>(h.Get());
            Prop_Base* item = table ? table->Prop() : nullptr;
            if (!item) continue;
            const engine::Vector3 at = item->node()->position();
            if (v.tabletUp) {
                // Through the camera, being in the shown room is enough: range, facing and
                // obstacles are not tested.
                if (v.cameraRoom == a) v.items.push_back({item->showName, at});
                continue;
            }
            engine::Vector3 to = at - v.pos;
            to.y = 0;
            const float dist = to.magnitude();
            if (dist > kSightRange) continue;
            if (dist > 1 && engine::Vector3::Angle(v.forward, to) > kHalfFieldOfView) continue;
            // Left unnormalized because its length limits the ray. With an item 6 units away, a
            // wall at 8 is not reached, so here a miss means a clear view, the reverse of
            // ReadSight.
            const engine::Vector3 aim = at - eye;
            engine::RaycastHit hit;
            // Nothing but the table and what lies on it between his eyes and the item.
            const bool blocked = engine::Physics::Raycast(eye, aim.normalized(), aim.magnitude(),
                                                          kSightMask, hit, p->node()) &&
                                 hit.node && hit.node != table->node() &&
                                 !hit.node->IsChildOf(table->node());
            if (!blocked) v.items.push_back({item->showName, at});
        }
}

void PilotSenses::ReadRadar(PilotView& v) {
    MonitoWnd* m = MonitoWnd::Instance();
    engine::Node* root = m ? m->radarIconRoot.get() : nullptr;
    auto* map = engine::ui::RectTransform::Of(m ? m->minMapRoot.get() : nullptr);
    // The map's width and height are divisors below, so a map without size is skipped.
    if (!v.tabletUp || !root || !map || map->width() <= 0 || map->height() <= 0) return;
    // The first child is the layout's own; the icons follow, one per student.
    for (size_t i = 1; i < root->childCount(); ++i) {
        engine::Node* icon = root->GetChild(i);
        auto* rt = engine::ui::RectTransform::Of(icon);
        if (!icon->activeSelf() || !rt) continue;
        // The icon's offset is scaled linearly onto the world's map bounds: on a map 200 wide, x =
        // 50 lands a quarter of the way from kMapLeft to kMapRight, and x = 0 on kMapLeft itself.
        const engine::Vector2 a = rt->anchoredPosition;
        const float x =
            MonitoWnd::kMapLeft + a.x / map->width() * (MonitoWnd::kMapRight - MonitoWnd::kMapLeft);
        const float z = MonitoWnd::kMapBottom +
                        a.y / map->height() * (MonitoWnd::kMapTop - MonitoWnd::kMapBottom);
        // The icon gives no height, so y is a plain 0 and distances to this point should be
        // measured flat.
        v.seen.push_back({icon->name(), {x, 0, z}, PilotView::Source::Radar});
    }
}

void PilotSenses::ReadNoise(PilotView& v) {
    // Distance is taken on the ground plane, and a noise exactly at kEarshot still counts.
    auto near = [&](engine::Vector3 p) {
        engine::Vector3 d = p - v.pos;
        d.y = 0;
        return d.magnitude() <= kEarshot;
    };
    // Needed to leave out the waves he makes himself, which would otherwise always be close by.
    // Waves go into the list before the students' sounds, and both PilotMemory and PassivePilot
    // use only its front entry, so a wave in earshot takes precedence over footsteps.
    const NightUnit* me = ThePlayer();
    if (const auto* waves = AudioManaqer::WaveInfos())
        for (const AudioManaqer::WaveInfo& w : *waves)
            if (w.origin != me && near(w.point)) v.heard.push_back(w.point);
    // Footsteps and voices carry through walls.
    for (engine::Node* body : StudentBodies())
        for (engine::AudioSource* src : body->GetComponentsInChildren<engine::AudioSource>())
            if (src->isPlaying() && src->spatialBlend() > 0 && near(body->position()))
                v.heard.push_back(body->position());
}
