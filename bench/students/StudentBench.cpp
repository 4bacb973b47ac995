// The students' game logic of one frame on the building: ten students with their states,
// perception rays and sound, and the crowd moving their agents. The map load and the night's
// start are outside the measured part; so are the screen, the clock and the player.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "campaign/NightLauncher.h"
#include "campaign/OutpostManager.h"
#include "engine/audio/AudioServer.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/nav/NavigationServer.h"
#include "framework/EventManager.h"
#include "map/BattleManager.h"
#include "tests/framework/SaveFolder.h"
#include "ui/PlayWnd.h"
#include "units/StudentController.h"

namespace {

constexpr float kFrame = 1.0f / 60;

std::vector<engine::Handle<StudentController>> StartWithStudents(int count, std::string& error) {
    engine::Runtime::Get().Reset();
    EventManager::Clear();
    NightLauncher::EnsureServices();
    auto night = OutpostManager::GetOutpost(OutpostType::Basic, 1);
    std::vector<std::string> roster;
    for (const auto& t : OutpostManager::Instance()->studentTemplete)
        if (!t->data->HasFlag(StuFlagEnum::Boss) && static_cast<int>(roster.size()) < count)
            roster.push_back(t->path);
    night->mainStudents = roster;
    night->candidateStudents.clear();
    night->maxStudentCount = count;
    // Whatever the save says of them, all ten come.
    night->allowAlready = night->allowRelease = true;
    std::vector<engine::Handle<StudentController>> out;
    if (!NightLauncher::Start("Basic:1", error)) return out;
    for (int i = 0; i < 10 && !PlayWnd::State(); ++i) engine::Runtime::Step(kFrame);
    for (const NightUnitRef& r : BattleManager::Instance()->students)
        if (auto* s = dynamic_cast<StudentController*>(r.Get())) out.emplace_back(s);
    // Rested, they search, travel and look about instead of sleeping through the frames; harmless,
    // they keep looking for the player without ending the night.
    for (const auto& s : out) {
        s->SetStamina(s->attribute->physicalMax);
        s->noThreat = 1 << 30;
    }
    // A few seconds in, so that each is somewhere in her routine.
    for (int i = 0; i < 60 * 5; ++i) engine::Runtime::Step(kFrame);
    return out;
}

void BM_StudentsFrame(benchmark::State& state) {
    engine::Log::SetEcho(false);
    engine::Resources::SetRoot(WENDRY_DATA_DIR);
    // A save of its own: past jump kills in a player's save lower the students' sanity at start,
    // and some would be rescued before they could be measured.
    SaveFolder save;
    engine::NavigationServer nav;
    engine::AudioServer audio;
    std::string error;
    std::vector<engine::Handle<StudentController>> students =
        StartWithStudents(static_cast<int>(state.range(0)), error);
    if (!error.empty() || students.size() != static_cast<size_t>(state.range(0))) {
        state.SkipWithError(error.empty() ? "the roster did not come" : error.c_str());
        return;
    }
    // Time::deltaTime stays at the last frame's step while the loop calls the students directly.
    for (auto _ : state) {
        for (const auto& s : students)
            if (StudentController* live = s.Get()) live->Update();
        nav.Step(kFrame);
    }
    int about = 0;  // searching, travelling, chasing: not resting or on display
    for (const auto& s : students)
        if (StudentController* live = s.Get())
            about += live->State() != UnitState::GRAND && live->State() != UnitState::Show;
    state.counters["students"] = static_cast<double>(students.size());
    state.counters["about"] = about;
    engine::Runtime::Get().Reset();
}
BENCHMARK(BM_StudentsFrame)
    ->Arg(10)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(3000)  // 50 s of the night from when they wake
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
