// The authored roster: every student and night loads through the game's own classes, and every
// name a rule keys on is there.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "campaign/OutpostData_SO.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Sprite.h"
#include "framework/ResManager.h"
#include "furniture/Furniture_Base.h"
#include "furniture/Furniture_Data.h"
#include "furniture/Prop_Base.h"
#include "units/StudentController.h"
#include "units/StudentLook.h"
#include "units/UnitData_SO.h"

namespace {

using engine::Json;
using engine::Resources;

// The seventeen identifiers that must each turn up in the roster. The check runs one way: a
// student missing from this list is fine, while a listed name with no student fails.
const char* const kKeyed[] = {"Velquin", "Pellard", "Orsine",  "Brackle",  "Vetch",  "Quillet",
                              "Tavrin",  "Cressel", "Lindow",  "Brannock", "Pirrel", "Durnel",
                              "Osmeth",  "Garnith", "Lumbrel", "Pexley",   "Corvane"};

// One entry of the roster. The definitions are shared pointers, so they stay usable after the
// runtime is reset and the nodes they were read from are gone. The twin is null when its template
// could not be built.
struct Student {
    std::string path;  // template path
    std::shared_ptr<UnitData_SO> data;
    std::string twinPath;
    std::shared_ptr<UnitData_SO> twin;  // the other game type's definition
};

class RosterTest : public ::testing::Test {
protected:
    // Clearing the log comes last, so lines written by the reset or by setting the data root are
    // not held against the test in ExpectNoErrors.
    void SetUp() override {
        engine::Runtime::Get().Reset();
        Resources::SetRoot(WENDRY_DATA_DIR);
        engine::Log::ClearLines();
    }
    void TearDown() override { engine::Runtime::Get().Reset(); }

    // The template built as the night builds it; null (with a failure) when it is not a student
    // dressed in her look with her halo in place.
    static StudentController* Build(const std::string& path) {
        // A broken template is reported with ADD_FAILURE because gtest's ASSERT macros cannot be
        // used in a function that returns a value. Callers must therefore handle null themselves.
        engine::Node* n = ResManager::LoadTemplate(path);
        StudentController* c = n ? n->GetComponent<StudentController>() : nullptr;
        if (!c || !c->attribute) {
            ADD_FAILURE() << path << " is not a student with a definition";
            return nullptr;
        }
        // A missing look or halo marks the test as failed but still returns the student, so one
        // incomplete template does not shrink the roster.
        EXPECT_NE(n->GetComponent<StudentLook>(), nullptr) << path;
        EXPECT_TRUE(c->halo && c->halo->GetComponent<engine::MeshRenderer>()) << path;
        return c;
    }

    // Builds each template listed under "Student", then the twin its controller names in
    // parallelStudent. A student who fails to build is left out with the failure already recorded,
    // so entries in the result have a definition. Each call builds the whole set of nodes again.
    static std::vector<Student> Roster() {
        std::vector<Student> out;
        for (const std::string& p : Resources::List("Student"))
            if (StudentController* c = Build(p)) {
                // The twin goes through the same checks as the student. If they fail, the entry is
                // kept with a null twin, which EveryStudentHasATwinAndIconsForBoth then rejects.
                StudentController* twin = Build(c->parallelStudent);
                out.push_back(
                    {p, c->attribute, c->parallelStudent, twin ? twin->attribute : nullptr});
            }
        return out;
    }

    static std::vector<std::shared_ptr<OutpostData_SO>> Nights() {
        return Resources::LoadAssets<OutpostData_SO>("GameData/Outpost");
    }

    // An entry without data counts as not a boss, so looking up an unknown path with a map's
    // operator[] and asking this about the result does not crash.
    static bool IsBoss(const Student& s) { return s.data && s.data->HasFlag(StuFlagEnum::Boss); }

    // Fails once for each error line still in the log, with its text as the message. Lines of
    // other levels are ignored, so this belongs at the end of a test, after the loading it should
    // cover.
    void ExpectNoErrors() {
        for (const auto& l : engine::Log::Lines())
            if (l.level == engine::LogLevel::Error) ADD_FAILURE() << l.text;
    }
};

TEST_F(RosterTest, EveryStudentLoadsWithUniqueIdsAndTheKeyedIdentifiers) {
    const auto roster = Roster();
    // Guards the loop below against passing on a short or empty folder.
    ASSERT_GE(roster.size(), 20u);
    std::set<int> ids, priorities;
    std::set<std::string> identifiers;
    for (const Student& s : roster) {
        ASSERT_TRUE(s.data) << s.path;
        ASSERT_TRUE(s.data->AttrCfg && s.data->AudioCfg) << s.path;
        // insert().second is false when the value was already in the set, so the failure names the
        // second student to use it. The same trick checks priorities and identifiers.
        EXPECT_TRUE(ids.insert(s.data->id).second) << s.path << " repeats id " << s.data->id;
        EXPECT_TRUE(priorities.insert(s.data->AttrCfg->avoidancePriority).second)
            << s.path << " repeats an avoidance priority";
        EXPECT_TRUE(identifiers.insert(s.data->Identifier).second) << s.path;
        // The template's file name must equal the identifier: "Velquin" has to load from
        // "Student/Velquin".
        EXPECT_EQ(s.path, "Student/" + s.data->Identifier);
        EXPECT_FALSE(s.data->name.empty()) << s.path;
        EXPECT_FALSE(s.data->messages.empty()) << s.path;
    }
    for (const char* id : kKeyed) EXPECT_TRUE(identifiers.count(id)) << id << " is missing";
    // Seventeen keyed names plus three gives at least twenty distinct identifiers.
    EXPECT_GE(identifiers.size(), std::size(kKeyed) + 3) << "a boss and two of our own";
    ExpectNoErrors();
}

TEST_F(RosterTest, TheBossIsTheLastEntryAndCanHunt) {
    auto roster = Roster();
    // The comparison reads data without a null check, which holds because Build only returns
    // students that have a definition. After sorting by id, the back of the list is the student
    // with the highest id.
    std::sort(roster.begin(), roster.end(),
              [](const Student& a, const Student& b) { return a.data->id < b.data->id; });
    ASSERT_FALSE(roster.empty());
    const Student& last = roster.back();
    EXPECT_TRUE(IsBoss(last)) << last.path;
    for (const Student& s : roster)
        if (s.data->HasFlag(StuFlagEnum::Boss) || s.data->HasFlag(StuFlagEnum::Hunter)) {
            // A hunt plays her music and her Other2 line; a boss also walks with a Move line.
            EXPECT_TRUE(ResManager::LoadAudio(s.data->music)) << s.path << " has no music";
            EXPECT_TRUE((*s.data->AudioCfg)[UnitAudioState::Other2]) << s.path;
        }
}

TEST_F(RosterTest, EveryVoiceCategoryHasALine) {
    // Walks the voice categories by their integer values from AVOID to LostTarget, both included.
    // A new category placed between those two is checked without touching this test; one outside
    // them is not.
    for (const Student& s : Roster())
        for (int c = static_cast<int>(UnitAudioState::AVOID);
             c <= static_cast<int>(UnitAudioState::LostTarget); ++c) {
            const auto* lines = (*s.data->AudioCfg)[static_cast<UnitAudioState>(c)];
            ASSERT_TRUE(lines && !lines->empty()) << s.path << " has no line of category " << c;
            // Each line pairs a text with a clip: value must not be empty, and key must name an
            // existing .ogg under "Audio/".
            for (const auto& l : *lines) {
                EXPECT_FALSE(l.value.empty()) << s.path;
                EXPECT_TRUE(Resources::Exists("Audio/" + l.key, ".ogg")) << "no clip " << l.key;
            }
        }
}

TEST_F(RosterTest, NoTwoStudentsPlayAlike) {
    std::set<std::string> sets;
    std::set<StuTerrorEnum> weaknesses;
    std::set<Rank> grades;
    for (const Student& s : Roster()) {
        const UnitAttrData_SO& a = *s.data->AttrCfg;
        // The key strings together what sets a student apart: the number of her weakness, eight
        // grades, her flags, then her preferred rooms, items and furniture. Two students may share
        // any single part, but not the whole key.
        std::string key = std::to_string(static_cast<int>(a.terrorType)) + "|";
        for (Rank r : {a.E_physical, a.E_physicalMax, a.E_ignoble, a.E_mysterious, a.E_speed,
                       a.E_attackSpeed, a.E_surprise, a.E_sightRange}) {
            key += EnumText<Rank>::Name(r) + ",";
            // Grades are pooled over the whole roster, as are weaknesses below, for the two spread
            // checks after the loop.
            grades.insert(r);
        }
        for (StuFlagEnum f : a.flags) key += EnumText<StuFlagEnum>::Name(f) + ",";
        for (const auto* list : {&a.path_s, &a.preferenceProp, &a.preferenceFurniture})
            for (const std::string& n : *list) key += n + ",";
        EXPECT_TRUE(sets.insert(key).second) << s.path << " plays like another student";
        weaknesses.insert(a.terrorType);
    }
    // Exactly five different weaknesses must be in use, and at least eight different grades must
    // appear somewhere among the students.
    EXPECT_EQ(weaknesses.size(), 5u);
    EXPECT_GE(grades.size(), 8u);
}

TEST_F(RosterTest, PreferredRoomsAreRoomsOfTheBuildingOutsideTheSafeRoom) {
    Json areas;
    std::string error;
    ASSERT_TRUE(Resources::LoadJson("Map/areas", areas, error)) << error;
    std::map<std::string, std::string> typeOf;  // "AreaPoint<n>" is the n-th area
    int n = 0;
    // The counter is raised before use, so the first area in the file becomes "AreaPoint1".
    // Reordering the areas therefore changes which room a student's preference means. An area
    // without a type is stored as an empty string and so passes as not "Safety".
    for (const Json& a : areas.find("areas")->items())
        typeOf["AreaPoint" + std::to_string(++n)] =
            a.find("type") ? a.find("type")->asString() : "";
    for (const Student& s : Roster()) {
        EXPECT_FALSE(s.data->AttrCfg->path_s.empty()) << s.path;
        for (const std::string& room : s.data->AttrCfg->path_s) {
            // Stops here on an unknown room, since the lookup on the next line would otherwise add
            // it with an empty type and pass.
            ASSERT_TRUE(typeOf.count(room)) << s.path << " prefers unknown room " << room;
            EXPECT_NE(typeOf[room], "Safety") << s.path << " would be created in the safe room";
        }
    }
}

// Items she likes, carries, fears or ignores are real item templates with that identifier.
TEST_F(RosterTest, EveryItemNamedIsARealItem) {
    // Names are copied into a set, so an item wanted by several students is loaded once and the
    // names outlive the reset below.
    std::set<std::string> items;
    for (const Student& s : Roster()) {
        const UnitAttrData_SO& a = *s.data->AttrCfg;
        for (const auto* list : {&a.preferenceProp, &a.taskProp, &a.noThreatProp, &a.ignoreProp})
            items.insert(list->begin(), list->end());
    }
    engine::Runtime::Get().Reset();
    for (const std::string& name : items) {
        engine::Node* n = ResManager::LoadTemplate("Prop/" + name);
        ASSERT_NE(n, nullptr) << "no item template Prop/" << name;
        ASSERT_NE(n->GetComponent<Prop_Base>(), nullptr) << name;
        // The item's own propName has to repeat its file name, because students refer to items by
        // that name.
        EXPECT_EQ(n->GetComponent<Prop_Base>()->propName, name);
    }
    engine::Runtime::Get().Reset();
    ExpectNoErrors();
}

// Furniture she prefers is a kind the building knows; furniture brought in for her is a template
// of that kind.
TEST_F(RosterTest, EveryFurnitureNamedIsARealFurniture) {
    // Two kinds of check follow. A preferred piece only has to match the furnitureName of some
    // data asset, while a piece brought in for a task must also load as a template carrying that
    // same name.
    std::set<std::string> kinds;
    for (const auto& d : Resources::LoadAssets<Furniture_Data>("Object/Data"))
        kinds.insert(d->furnitureName);
    for (const Student& s : Roster()) {
        for (const std::string& name : s.data->AttrCfg->preferenceFurniture)
            EXPECT_TRUE(kinds.count(name)) << s.path << " prefers unknown furniture " << name;
        for (const std::string& name : s.data->AttrCfg->taskFurniture) {
            engine::Node* n = ResManager::LoadTemplate("Object/" + name);
            ASSERT_NE(n, nullptr) << "no furniture template Object/" << name;
            const Furniture_Base* f = n->GetComponent<Furniture_Base>();
            ASSERT_TRUE(f && f->cfg) << name;
            EXPECT_EQ(f->cfg->furnitureName, name);
        }
    }
    ExpectNoErrors();
}

// The other game type's twin: her own definition and icons, kept out of the "Student" folder.
TEST_F(RosterTest, EveryStudentHasATwinAndIconsForBoth) {
    for (const Student& s : Roster()) {
        // rfind with position 0 returns 0 only when the path begins with "Student/". A twin inside
        // that folder would be listed by Roster as a student of her own and repeat an id, since
        // twins share theirs.
        EXPECT_NE(s.twinPath.rfind("Student/", 0), 0u) << s.twinPath;
        ASSERT_TRUE(s.twin) << s.path << " has no twin";
        EXPECT_EQ(s.twin->Identifier, s.data->Identifier);
        EXPECT_EQ(s.twin->id, s.data->id);
        // The twin is the same person by identifier and id, yet must bring a different custom
        // icon.
        EXPECT_NE(s.twin->customIcon, s.data->customIcon);
        for (const auto& d : {s.data, s.twin}) {
            const auto custom = ResManager::LoadSprite(d->customIcon);
            const auto halo = ResManager::LoadSprite(d->haloIcon);
            ASSERT_TRUE(custom && halo) << s.path << ": " << d->customIcon << ", " << d->haloIcon;
            EXPECT_EQ(custom->Width(), 128);
            EXPECT_EQ(halo->Width(), 64);
        }
    }
    ExpectNoErrors();
}

// Every night names student templates that exist; the boss is never drawn at random.
TEST_F(RosterTest, NightsNameRealStudents) {
    std::map<std::string, Student> byPath;
    for (const Student& s : Roster()) byPath[s.path] = s;
    const auto nights = Nights();
    ASSERT_GE(nights.size(), 22u);
    for (const auto& night : nights) {
        const std::string where =
            EnumText<OutpostType>::Name(night->type) + " " + std::to_string(night->day);
        // Main students only have to exist; the boss is allowed here, unlike among the candidates
        // below.
        for (const std::string& p : night->mainStudents)
            EXPECT_TRUE(byPath.count(p)) << where << " names " << p;
        for (const std::string& p : night->candidateStudents) {
            ASSERT_TRUE(byPath.count(p)) << where << " names " << p;
            EXPECT_FALSE(IsBoss(byPath[p])) << where << " may draw the boss at random";
        }
        EXPECT_GE(night->maxStudentCount, 1) << where;
    }
}

// The good ending needs twelve rescues: on nights 0-5 of every kind at least twelve non-boss
// students must come, whichever candidates the draws pick. Students who came once do not come
// again, with or without the teaching night first.
TEST_F(RosterTest, EveryKindBringsTwelveRescuableStudents) {
    std::map<std::string, Student> byPath;
    for (const Student& s : Roster()) byPath[s.path] = s;
    std::map<std::pair<OutpostType, int>, std::shared_ptr<OutpostData_SO>> night;
    // Indexes the nights by kind and day. Looking up a pair that is not there yields a null
    // pointer, which is why the lookups below are each followed by an assertion.
    for (const auto& n : Nights()) night[{n->type, n->day}] = n;
    const auto teaching = night[{OutpostType::Basic, 0}];
    ASSERT_TRUE(teaching);

    for (OutpostType kind : {OutpostType::Basic, OutpostType::Extra1, OutpostType::Challeng})
        for (bool taught : {true, false}) {
            SCOPED_TRACE(EnumText<OutpostType>::Name(kind) + (taught ? " taught" : " untaught"));
            std::vector<std::shared_ptr<OutpostData_SO>> days;
            // The teaching night is Basic day 0 whichever kind is played. Both runs must reach
            // twelve, so no kind may depend on it for its rescues.
            if (taught) days.push_back(teaching);
            for (int d = 1; d <= 5; ++d) {
                const auto n = night[std::make_pair(kind, d)];
                ASSERT_TRUE(n) << "night " << d;
                days.push_back(n);
            }
            std::set<std::string> mains;
            for (const auto& n : days)
                for (const std::string& p : n->mainStudents) {
                    EXPECT_TRUE(mains.insert(p).second) << p << " is a main student twice";
                    // The boss leads a night but does not count toward the twelve, so she is taken
                    // out again.
                    if (IsBoss(byPath[p])) mains.erase(p);
                }
            // A candidate who is a later night's main student would take that main's place.
            for (size_t i = 0; i < days.size(); ++i)
                for (size_t j = i + 1; j < days.size(); ++j)
                    for (const std::string& p : days[j]->mainStudents)
                        EXPECT_EQ(std::count(days[i]->candidateStudents.begin(),
                                             days[i]->candidateStudents.end(), p),
                                  0)
                            << p << " is drawn on day " << days[i]->day << " before she leads day "
                            << days[j]->day;
            // Fresh arrivals are at least the pool less every earlier draw, up to the free places.
            int drawn = 0, fresh = 0;
            // Worst case: each earlier draw is assumed to have used up someone from this night's
            // pool. With pools of 6 then 5 and 3 free places on both nights, the first adds 3; the
            // second adds only 5 - 3 = 2.
            for (const auto& n : days) {
                // Main students are left out of the pool because they are already counted in
                // mains.
                std::set<std::string> pool;
                for (const std::string& p : n->candidateStudents)
                    if (!mains.count(p)) pool.insert(p);
                // Main students take their places first. Two mains on a night for five leave 3
                // free places; a night filled by its mains leaves 0, not a negative number.
                const int free =
                    std::max(0, n->maxStudentCount - static_cast<int>(n->mainStudents.size()));
                fresh += std::clamp(static_cast<int>(pool.size()) - drawn, 0, free);
                drawn += free;
            }
            EXPECT_GE(static_cast<int>(mains.size()) + fresh, 12);
        }
}

}  // namespace
