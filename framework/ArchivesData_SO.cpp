/*
 * Defines the game's archive: which fields are stored, how settings are reached by name, and how
 * they are pushed into the running game. Load takes the authored default and lays the save file
 * over it; from then on the static helpers work on the archive held by the game root. Apply hands
 * the settings to the display, renderer, touch controls, mixer, key bindings and light, skipping
 * those that do not exist yet, then announces the change and saves on request.
 */
#include "framework/ArchivesData_SO.h"

#include <cmath>
#include <limits>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioServer.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/platform/Display.h"
#include "engine/render/RenderServer.h"
#include "framework/EventManager.h"
#include "framework/GameRoot.h"
#include "framework/InputManager.h"
#include "framework/MapLight.h"
#include "framework/PlayTouchButtons.h"
#include "framework/TouchLayout.h"

namespace {
// Runs during static initialization, before Type() is needed. The strings are the keys in the save
// file: after renaming one, the value under the old key would be ignored as unknown and the
// default used.
const bool kArchiveType = engine::TypeRegistry::Asset<ArchivesData_SO>("ArchivesData_SO")
                              .Field("playerName", &ArchivesData_SO::playerName)
                              .Field("UID", &ArchivesData_SO::UID)
                              .Field("outpost", &ArchivesData_SO::outpost)
                              .Field("outpostType", &ArchivesData_SO::outpostType)
                              .Field("hasArchive", &ArchivesData_SO::hasArchive)
                              .Field("allowCustom", &ArchivesData_SO::allowCustom)
                              .Field("gameType", &ArchivesData_SO::gameType)
                              .Field("gameEnd", &ArchivesData_SO::gameEnd)
                              .Field("rescueStudent", &ArchivesData_SO::rescueStudent)
                              .Field("comeStudent", &ArchivesData_SO::comeStudent)
                              .Field("deathStudent", &ArchivesData_SO::deathStudent)
                              .Field("reminiscStudent", &ArchivesData_SO::reminiscStudent)
                              .Field("jumpCount", &ArchivesData_SO::jumpCount)
                              .Field("showMode", &ArchivesData_SO::showMode)
                              .Field("vQuality", &ArchivesData_SO::vQuality)
                              .Field("vFPS", &ArchivesData_SO::vFPS)
                              .Field("vMusic", &ArchivesData_SO::vMusic)
                              .Field("vSound", &ArchivesData_SO::vSound)
                              .Field("vLight", &ArchivesData_SO::vLight)
                              .Field("vSensitivity", &ArchivesData_SO::vSensitivity)
                              .Field("inputMode", &ArchivesData_SO::inputMode)
                              .Field("difficulty", &ArchivesData_SO::difficulty)
                              .Field("keyBindings", &ArchivesData_SO::keyBindings)
                              .Done();

using A = ArchivesData_SO;
using Base = ArchivesDataBase_SO;
// The name becomes the lookup string as well as the call to the getter and setter overloads. The
// casts hold only while the archive is an ArchivesData_SO.
#define WENDRY_ARCHIVE_PROPERTY(NAME)                                         \
    Base::Property {                                                          \
#NAME, [](const Base& a) { return static_cast<const A&>(a).NAME(); },       \
            [](Base& a, float v) { static_cast<A&>(a).NAME(v); } \
    }
const std::vector<Base::Property> kSettings = {
    WENDRY_ARCHIVE_PROPERTY(ShowMode),      WENDRY_ARCHIVE_PROPERTY(V_Quality),
    WENDRY_ARCHIVE_PROPERTY(V_FPS),         WENDRY_ARCHIVE_PROPERTY(V_Music),
    WENDRY_ARCHIVE_PROPERTY(V_Sound),       WENDRY_ARCHIVE_PROPERTY(V_Light),
    WENDRY_ARCHIVE_PROPERTY(V_Sensitivity), WENDRY_ARCHIVE_PROPERTY(InputMode),
    WENDRY_ARCHIVE_PROPERTY(Difficulty),    WENDRY_ARCHIVE_PROPERTY(GameType),
};
#undef WENDRY_ARCHIVE_PROPERTY

// Picture quality levels 0 to 5: render scale, shader detail ceiling, whether the fog shows.
struct Quality {
    float scale;
    int lod;
    bool fog;
};
// Indexed by vQuality, and not a steady climb: 2 and 3 are equal, while 4 and 5 drop to half scale
// and turn the fog off.
constexpr Quality kQuality[] = {{0.5f, 280, true}, {0.75f, 290, true}, {1.0f, 300, true},
                                {1.0f, 300, true}, {0.5f, 270, false}, {0.5f, 260, false}};
constexpr int kFrameCaps[] = {30, 60, 90, 120};

// The game root's fog volume, found by its registered type: the fog lives above this layer.
engine::Component* GameRootFog() {
    GameRoot* root = GameRoot::Instance();
    const engine::TypeInfo* fog = engine::TypeRegistry::Find("FogVolme");
    if (!root || !fog || !fog->cppType) return nullptr;
    // Depth-first search with its own stack. It returns the first live component whose type is
    // exactly the registered one; a class derived from it would not match.
    std::vector<engine::Node*> open{root->node()};
    while (!open.empty()) {
        engine::Node* n = open.back();
        open.pop_back();
        for (const auto& c : n->components())
            if (c->alive() && typeid(*c) == *fog->cppType) return c.get();
        for (engine::Node* child : n->Children()) open.push_back(child);
    }
    return nullptr;
}

// The index of an exact whole level in [0, count), else -1: 2.5 is no level.
int Level(float v, int count) {
    // NaN differs from its own floor and infinity is not below count, so both give -1. With count
    // 4, 3 is accepted and 4 is not.
    if (v != std::floor(v) || v < 0 || v >= static_cast<float>(count)) return -1;
    return static_cast<int>(v);
}
}  // namespace

const engine::TypeInfo& ArchivesData_SO::Type() const {
    return *engine::TypeRegistry::Of<ArchivesData_SO>();
}

int ArchivesData_SO::TruncateToInt(float v) {
    // NaN is the one value that does not equal itself.
    if (!(v == v)) return 0;
    // Floats just below 2^31 are 128 apart and 2147483520 is the last of them, so larger ones
    // could not be cast to int.
    if (v >= 2147483520.0f) return std::numeric_limits<int>::max();
    if (v <= -2147483520.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

// Called at the end of Overlay; returning true makes the load log an error and keep a copy of the
// file.
bool ArchivesData_SO::Mend(std::string& what) {
    // A negative difficulty divides by zero in the students' and cameras' rules.
    if (difficulty >= 0) return false;
    what = "key \"difficulty\": " + std::to_string(difficulty) + " is below 0; read as 0";
    difficulty = 0;
    return true;
}

ArchivesData_SO* ArchivesData_SO::playArchive() {
    GameRoot* root = GameRoot::Instance();
    return root ? root->ShowArchive.get() : nullptr;
}

std::shared_ptr<ArchivesData_SO> ArchivesData_SO::Default() {
    auto archive = engine::Resources::LoadAsset<ArchivesData_SO>("GameData/Archive_Default");
    if (!archive) {
        // Without the authored defaults the constructor values still make a playable archive.
        engine::Log::Error("存档加载失败: GameData/Archive_Default");
        archive = std::make_shared<ArchivesData_SO>();
    }
    return archive;
}

std::shared_ptr<ArchivesData_SO> ArchivesData_SO::Load() {
    auto archive = Default();
    archive->LoadOver();
    return archive;
}

void ArchivesData_SO::InitRef2() {
    // The list is static in the base class, so later calls find it filled and change nothing.
    if (propertyS.empty()) propertyS = kSettings;
}

void ArchivesData_SO::ApplyDisplay() const {
    engine::Display* d = engine::Display::Current();
    if (!d) return;
    int w = 1920, h = 1080;
    // An unknown mode, or a desktop size that cannot be read, leaves the resolution alone; the
    // frame cap below is still set.
    switch (showMode) {
        case 0:
            if (d->DesktopResolution(w, h)) d->SetResolution(w, h, true);
            break;
        case 1:
            if (d->DesktopResolution(w, h)) d->SetResolution(w, h, false);
            break;
        case 2: d->SetResolution(1920, 1080, false); break;
        default: break;
    }
    // vFPS is an index, not a rate: 2 asks for 90 frames, while 2.5 or 4 keeps the current cap.
    if (const int level = Level(vFPS, 4); level >= 0) d->SetTargetFrameRate(kFrameCaps[level]);
}

void ArchivesData_SO::ApplyQuality() const {
    engine::Component* fog = GameRootFog();
    const int level = Level(vQuality, 6);
    // A value that is no level leaves scale, shader detail and fog as they are.
    if (level < 0) return;
    if (engine::RenderServer* r = engine::RenderServer::Current()) {
        r->SetRenderScale(kQuality[level].scale);
        r->SetShaderLod(kQuality[level].lod);
    }
    // Outside the renderer check, so the fog follows the level even when no render server exists.
    if (fog) fog->SetEnabled(kQuality[level].fog);
}

void ArchivesData_SO::ApplyTouch() const {
    // Both receivers must get the same condition, or the layout and the buttons would disagree.
    // Either may be absent.
    if (TouchLayout* t = Seam<TouchLayout>::Get()) t->SetMode(inputMode > 0);
    if (PlayTouchButtons* b = Seam<PlayTouchButtons>::Get()) b->ShowTouchGroup(inputMode > 0);
}

void ArchivesData_SO::ApplyGameType() const {
    const auto type = static_cast<GameRoot::GameType>(gameType);
    // Sets the type only when it differs, so applying unrelated settings does not set it again.
    if (GameRoot::NowGameType() != type) GameRoot::SetNowGameType(type);
}

void ArchivesData_SO::ApplyMixer() const {
    engine::AudioServer* audio = engine::AudioServer::Current();
    // The read serves as a test whether the name is exposed; the value itself is not used.
    float current = 0;
    // Until the game audio has laid out the mixer there is nothing to set.
    if (!audio || !audio->Mixer().GetFloat("vMusic", current)) return;
    engine::AudioMixer& mixer = audio->Mixer();
    mixer.SetFloat("vMusic", vMusic);
    mixer.SetFloat("vSound", vSound);
    // Student voices have no setting of their own and follow the sound volume.
    mixer.SetFloat("vStudentSound", vSound);
}

void ArchivesData_SO::ApplyKeys() const {
    // An empty list is passed on too, so clearing the player's choices also reaches the input
    // manager.
    if (auto* keys = InputManager::Instance()) keys->Rebind(keyBindings);
}

void ArchivesData_SO::Apply(bool save) {
    ApplyDisplay();
    ApplyQuality();
    ApplyTouch();
    ApplyGameType();
    ApplyMixer();
    ApplyKeys();
    if (MapLight* light = Seam<MapLight>::Get()) light->SetLightIntensity();
    // Comes after the settings have been handed out, so listeners find the other systems already
    // updated.
    EventManager::Trigger("ApplySetting");
    if (save) SaveFile();
}

void ArchivesData_SO::NewArch() {
    ArchivesData_SO* a = playArchive();
    if (!a) return;
    // Resets the campaign record in place. outpost, outpostType, gameEnd and the settings keep
    // their values.
    a->hasArchive = true;
    a->deathStudent.clear();
    a->comeStudent.clear();
    a->rescueStudent.clear();
    a->jumpCount.Clear();
    // Empties the lists of days 0 to 6; entries under other keys are not touched.
    for (int day = 0; day <= 6; ++day) a->reminiscStudent.TryGet(day).clear();
    Save();
}

bool ArchivesData_SO::Save(bool isEnd) {
    ArchivesData_SO* a = playArchive();
    // False means either that there is no archive yet or that the write failed.
    return a && a->PrivSave(isEnd);
}

bool ArchivesData_SO::PrivSave(bool) const { return SaveFile(); }
