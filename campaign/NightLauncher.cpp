/*
 * Turns a night name such as "Basic:1" into a started night and reports that night's state as
 * JSON. Start goes through Find, which parses the text, checks for the map scene, makes the
 * services and only then looks the night up, so each failure leaves its own reason. The reporting
 * methods keep no state: they read the play window, the outpost manager and the play archive.
 */
#include "campaign/NightLauncher.h"

#include <algorithm>
#include <cctype>

#include "campaign/OutpostManager.h"
#include "engine/core/Node.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "framework/ArchivesData_SO.h"
#include "framework/EventManager.h"
#include "framework/GameRoot.h"
#include "map/AreaPoint.h"
#include "map/AudioManaqer.h"
#include "map/BattleManager.h"
#include "ui/PlayWnd.h"
#include "ui/WndManager.h"
#include "units/PlayerController.h"

namespace {
// The node goes into the persistent scene. An instance that already exists is kept, so calling
// this again makes no second one.
template <class T>
void EnsureService(const char* name) {
    if (T::Instance()) return;
    engine::Node::CreateRoot(name, engine::SceneManager::Get().Persistent())->AddComponent<T>();
}

// {"type", "day"} of the night played last, or null.
engine::Json PlayedNight() {
    // Winning or losing leaves the definition in place, so this still names the night after it has
    // ended.
    const OutpostData_SO* d = OutpostManager::UseData();
    if (!d) return engine::Json();
    engine::Json night = engine::Json::Object();
    night.set("type", EnumText<OutpostType>::Name(d->type));
    night.set("day", d->day);
    return night;
}

engine::Json Names(const std::vector<std::string>& list) {
    engine::Json out = engine::Json::Array();
    for (const std::string& n : list) out.push_back(engine::Json(n));
    return out;
}
}  // namespace

bool NightLauncher::ParseNight(const std::string& night, OutpostType& type, int& day,
                               std::string& error) {
    // "Basic:1" splits into "Basic" and "1". Without a colon substr takes the whole text as the
    // name and dayText stays empty, so "Basic" alone fails on the day, not on the type.
    const auto colon = night.find(':');
    const std::string name = night.substr(0, colon);
    const std::string dayText = colon == std::string::npos ? "" : night.substr(colon + 1);
    const EnumTable& types = EnumText<OutpostType>::table;
    const auto found = std::find_if(types.begin(), types.end(),
                                    [&](const EnumEntry& e) { return name == e.name; });
    if (found == types.end()) {
        error = "night \"" + night + "\": unknown night type \"" + name +
                "\" (Basic, Extra1, Challeng or Custom)";
        return false;
    }
    // Three digits at most keep std::stoi inside the range of int, and digits only rule out signs
    // and spaces. "Basic:007" is day 7; "Basic:999" parses here and fails later, when no
    // definition matches.
    if (dayText.empty() || dayText.size() > 3 ||
        !std::all_of(dayText.begin(), dayText.end(),
                     [](unsigned char c) { return std::isdigit(c); })) {
        error = "night \"" + night + "\": expected a day number after \":\"";
        return false;
    }
    // Written only after both checks, so a false result leaves the caller's type and day
    // untouched.
    type = static_cast<OutpostType>(found->value);
    day = std::stoi(dayText);
    return true;
}

bool NightLauncher::EnsureServices() {
    if (!GameRoot::Instance())
        engine::SceneManager::Get().LoadScene("GameRoot", engine::LoadSceneMode::Additive);
    // The root must be there before the rest: the window manager is instantiated under its node.
    if (!GameRoot::CheckLoaded()) return false;
    EnsureService<AudioManaqer>("AudioManaqer");
    // Its Awake loads the night definitions that Find searches.
    EnsureService<OutpostManager>("OutpostManager");
    // A root made by hand (tests) gets the windows the scene would have brought.
    if (!WndManager::Instance())
        engine::Resources::Instantiate("UI/WndManager", GameRoot::Instance()->node());
    return true;
}

std::shared_ptr<OutpostData_SO> NightLauncher::Find(const std::string& night, std::string& error) {
    // Both stay uninitialized until ParseNight succeeds, so they must not be read on the failing
    // path.
    OutpostType type;
    int day;
    if (!ParseNight(night, type, day, error)) return nullptr;
    // Checked before the services are made, so a missing map is reported without loading the root
    // scene.
    if (!engine::Resources::Exists("Scenes/PlayMap")) {
        error = "night \"" + night + "\": the scene " +
                engine::Resources::FileFor("Scenes/PlayMap") + " is missing";
        return nullptr;
    }
    if (!EnsureServices()) {
        error = "night \"" + night + "\": " + engine::Resources::FileFor("Scenes/GameRoot") +
                " holds no GameRoot";
        return nullptr;
    }
    auto outpost = OutpostManager::GetOutpost(type, day);
    if (!outpost)
        error = "night \"" + night + "\": no night of that type and day under GameData/Outpost";
    return outpost;
}

bool NightLauncher::Start(const std::string& night, std::string& error) {
    // The reason for a failure is written by Find; success leaves error as it was passed in.
    auto outpost = Find(night, error);
    if (!outpost) return false;
    WndManager::LoadScene(outpost, false);
    return true;
}

bool NightLauncher::AtTitle() {
    // A campaign's ending plays its caption over the title first.
    return WndManager::IsOpen("FrontWnd") && !WndManager::IsOpen("CaptionWnd") &&
           !engine::SceneManager::Get().IsLoading();
}

bool NightLauncher::LeaveForTitle() {
    // A night that is already won or lost is refused too, even if the window still counts as
    // running.
    if (!PlayWnd::State() || Outcome() != "none") return false;
    WndManager::Tofront();
    return true;
}

std::string NightLauncher::Outcome() {
    // No default case, so a compiler can warn when a new ending is added without a word here.
    switch (PlayWnd::nightEnd) {
        case PlayWnd::NightEnd::Win: return "win";
        case PlayWnd::NightEnd::Lose: return "lose";
        case PlayWnd::NightEnd::None: break;
    }
    return "none";
}

void NightLauncher::FillTrace(engine::Json& state) {
    PlayWnd* w = PlayWnd::Instance();
    // The window is dereferenced only where this is true, so a missing window gives null values.
    const bool running = w && PlayWnd::State();
    state.set("hour24", running ? engine::Json(PlayWnd::Hour24()) : engine::Json());
    state.set("clock", running ? engine::Json(w->TimeNumText) : engine::Json());
    state.set("power", running ? engine::Json(w->RemainPower) : engine::Json());
    state.set("usage", running ? engine::Json(w->usageNow) : engine::Json());
    state.set("night", PlayedNight());
    engine::Json areas = engine::Json::Array();
    for (AreaPoint* a : BattleManager::AreaPoint()) {
        engine::Json o = engine::Json::Object();
        o.set("name", a->areaBaseName);
        o.set("temperature", a->temperature);
        o.set("airCond", a->inAirCond);
        o.set("lock", a->inLockDoor);
        o.set("broadcast", a->inBroadcast);
        areas.push_back(o);
    }
    state.set("areas", areas);
    state.set("campaign", CampaignTrace());
}

void NightLauncher::FillEnd(engine::Json& end) {
    PlayWnd* w = PlayWnd::Instance();
    const bool running = w && PlayWnd::State();
    const auto* player = dynamic_cast<PlayerController*>(BattleManager::Player.Get());
    // Requires a running night and a player, which is what lets the death line below dereference
    // player.
    const bool died = running && player && player->deathMode != DeathMode::None;
    end.set("night", PlayedNight());
    end.set("clock", running ? engine::Json(w->TimeNumText) : engine::Json());
    end.set("death", died ? engine::Json(PlayerController::DeathModeName(player->deathMode))
                          : engine::Json());
    end.set("power", running ? engine::Json(w->RemainPower) : engine::Json());
    end.set("minutes", running ? engine::Json(w->time) : engine::Json());
    // The list is static and lasts until the next InGameStart, so without a running night an empty
    // array is written in place of old names.
    end.set("rescued", running ? Names(OutpostManager::rescuedTonight) : engine::Json::Array());
}

engine::Json NightLauncher::CampaignTrace() {
    ArchivesData_SO* arch = ArchivesData_SO::playArchive();
    if (!arch) return engine::Json();
    engine::Json endings = engine::Json::Array();
    // Endings are stored as CaptionEnum numbers, the way InEnd adds them.
    for (int e : arch->gameEnd) endings.push_back(engine::Json(e));
    engine::Json o = engine::Json::Object();
    o.set("outpost", arch->outpost);
    o.set("replay", OutpostManager::isreminisc);
    // During a replay these three lists lack tonight's students until they are rescued again or
    // the replay ends.
    o.set("come", Names(arch->comeStudent));
    o.set("rescued", Names(arch->rescueStudent));
    o.set("dead", Names(arch->deathStudent));
    o.set("endings", endings);
    return o;
}
