/*
 * Cross-checks the authored data against itself, so that a name used in one place has a template
 * in another. The tests gather names from the static rule tables and from lists in the JSON files,
 * then load each template and look at its component, or just ask whether the resource exists.
 * Names go into sets and maps first, so one used many times is checked once. Failure messages
 * carry the name and, where known, the file that mentions it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Resources.h"
#include "framework/ResManager.h"
#include "furniture/Furniture_General.h"
#include "tests/furniture/FurnitureFixture.h"

namespace {

class ContentTest : public FurnitureFixture {};

// The identifier a rule key names: "Cycle1_Up" -> "Cycle1".
std::string Identifier(const std::string& key) { return key.substr(0, key.rfind('_')); }

TEST_F(ContentTest, EveryNamedFurnitureHasItsTemplateCarryingThatName) {
    std::set<std::string> names;
    for (const auto& [name, row] : Furniture_General::furnData) names.insert(name);
    for (const auto& [name, row] : Furniture_Table::furnData) names.insert(name);
    // The map builds each pipe mouth with its ladder.
    names.erase("Staircase");
    for (const std::string& name : names) {
        engine::Node* n = ResManager::LoadTemplate("Object/" + name);
        ASSERT_NE(n, nullptr) << "Object/" << name;
        auto* f = n->GetComponent<Furniture_Base>();
        ASSERT_NE(f, nullptr) << name;
        EXPECT_EQ(f->FurnitureName(), name);
        EXPECT_FALSE(f->renderers.empty()) << name << " has no look";
        // Many furnitures provide nothing, so an absent config or an empty path is fine. The path
        // is a complete one such as "Prop/Water" and gets no prefix here.
        if (f->cfg && !f->cfg->provideProp.empty()) {
            EXPECT_TRUE(engine::Resources::Exists(f->cfg->provideProp)) << name;
        }
    }
}

TEST_F(ContentTest, EveryItemTheRulesKeyOnHasItsTemplate) {
    std::set<std::string> ids;
    // Only the part after the last underscore is cut off, so the set folds an item's several rule
    // keys into one id. A key without an underscore stays whole, since rfind then gives npos.
    for (const auto& [key, rule] : Prop_Base::dicStudentPick) ids.insert(Identifier(key));
    for (const auto& [key, rule] : Prop_Base::dicPlayerPick) ids.insert(Identifier(key));
    // Made or renamed by furniture rather than found in the rules.
    for (const char* id : {"BatteryVoid", "Microphone", "CoffeeCupVoid", "FoodGood"})
        ids.insert(id);
    for (const std::string& id : ids) {
        // A charged battery is the flat one after the generator.
        const std::string file = id == "Battery" || id == "BatteryVoid" ? "Battery" : id;
        engine::Node* n = ResManager::LoadTemplate("Prop/" + file);
        ASSERT_NE(n, nullptr) << "Prop/" << file;
        auto* p = n->GetComponent<Prop_Base>();
        ASSERT_NE(p, nullptr) << file;
        // Both battery ids load "Prop/Battery", whose item must call itself "BatteryVoid". For the
        // rest, the file name, the id and the item's name are the same.
        EXPECT_EQ(p->propName, file == "Battery" ? "BatteryVoid" : id);
        EXPECT_FALSE(p->showName.empty()) << id;
        EXPECT_FALSE(p->renderers.empty()) << id << " has no look";
    }
}

// Every string of the named lists in the JSON files of a data folder, with the file it came from.
std::map<std::string, std::string> Named(const std::string& folder,
                                         const std::vector<std::string>& keys) {
    // The file is kept for messages only. When several files name the same string, the one read
    // last replaces the others.
    std::map<std::string, std::string> out;
    // The folder is read one level deep and without a filter on the extension, so a file in it
    // that isn't JSON fails the expectation below.
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(WENDRY_DATA_DIR) + "/" + folder)) {
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        engine::Json j;
        std::string error;
        // This has to be EXPECT: a fatal ASSERT returns without a value, which a function
        // returning a map can't do.
        EXPECT_TRUE(engine::Json::Parse(text.str(), j, error)) << entry.path() << error;
        for (const std::string& key : keys)
            if (const engine::Json* list = j.find(key); list && list->isArray())
                for (const engine::Json& v : list->items())
                    out[v.asString()] = entry.path().filename().string();
    }
    return out;
}

TEST_F(ContentTest, EveryItemAndFurnitureTheStudentsAndNightsNameExists) {
    const auto items =
        Named("StudentData", {"taskProp", "preferenceProp", "noThreatProp", "ignoreProp"});
    // With no names at all the loop below would pass without checking anything, for instance after
    // the lists were renamed in the data.
    ASSERT_FALSE(items.empty());
    for (const auto& [id, file] : items)
        EXPECT_TRUE(engine::Resources::Exists("Prop/" + id)) << id << " in " << file;
    // These lists hold whole template paths, unlike the student lists above, whose bare ids need
    // "Prop/" in front.
    for (const auto& [path, file] : Named("GameData/Outpost", {"props"})) {
        engine::Node* n = ResManager::LoadTemplate(path);
        EXPECT_TRUE(n && n->GetComponent<Prop_Base>()) << path << " in " << file;
    }
    // A student brings her own furniture from its template; she likes furniture by its name.
    for (const auto& [name, file] : Named("StudentData", {"taskFurniture"})) {
        engine::Node* n = ResManager::LoadTemplate("Object/" + name);
        // A missing template leaves f null, so the assertion reports it instead of the test
        // crashing.
        auto* f = n ? n->GetComponent<Furniture_Base>() : nullptr;
        ASSERT_NE(f, nullptr) << name << " in " << file;
        EXPECT_EQ(f->FurnitureName(), name) << file;
    }
    // A template's file name may differ from the name its furniture carries, so the names are
    // collected from the loaded components and the preferences are looked up among those.
    std::set<std::string> named;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(WENDRY_DATA_DIR) + "/Object"))
        if (entry.path().extension() == ".json")
            if (engine::Node* n =
                    ResManager::LoadTemplate("Object/" + entry.path().stem().string()))
                if (auto* f = n->GetComponent<Furniture_Base>()) named.insert(f->FurnitureName());
    for (const auto& [name, file] : Named("StudentData", {"preferenceFurniture"}))
        EXPECT_TRUE(named.count(name)) << name << " in " << file;
}

}  // namespace
