// The authored nights: every night the campaign can reach is there once, and every name the
// nights and the rescue rewards key on resolves to a real asset.
#include <set>

#include "framework/ResManager.h"
#include "furniture/Furniture_Base.h"
#include "furniture/Prop_Base.h"
#include "tests/campaign/CampaignFixture.h"

namespace {

// The template's component of that kind; the built node is removed again.
template <class T>
bool TemplateHas(const std::string& path, const std::string& propName = "") {
    engine::Node* n = ResManager::LoadTemplate(path);
    T* c = n ? n->GetComponent<T>() : nullptr;
    bool ok = c != nullptr;
    if constexpr (std::is_same_v<T, Prop_Base>) {
        if (c && !propName.empty()) ok = c->propName == propName;
    }
    engine::Object::Destroy(n);
    return ok;
}

}  // namespace

class NightDataTest : public CampaignFixture {};

TEST_F(NightDataTest, EveryNightTheCampaignReachesIsAuthoredOnce) {
    std::set<std::pair<OutpostType, int>> wanted{{OutpostType::Basic, 0}, {OutpostType::Custom, 6}};
    for (OutpostType kind :
         {OutpostType::Basic, OutpostType::Extra1, OutpostType::Challeng, OutpostType::Custom})
        for (int day = 1; day <= 5; ++day) wanted.insert({kind, day});
    std::set<std::pair<OutpostType, int>> seen;
    for (const auto& night : OutpostManager::Instance()->outpostsData) {
        const std::string where =
            EnumText<OutpostType>::Name(night->type) + " " + std::to_string(night->day);
        EXPECT_TRUE(seen.insert({night->type, night->day}).second) << where << " twice";
        EXPECT_TRUE(wanted.count({night->type, night->day})) << where << " is never played";
        EXPECT_GE(night->startPower, 100) << where;
        EXPECT_TRUE(night->startTime >= 7 && night->startTime <= 17) << where;
        if (!night->Bgm.empty()) {
            EXPECT_TRUE(ResManager::LoadAudio(night->Bgm)) << where << " plays " << night->Bgm;
        }
        for (const std::string& p : night->props)
            EXPECT_TRUE(TemplateHas<Prop_Base>(p)) << where << " offers " << p;
    }
    EXPECT_EQ(seen, wanted);
    // A night without its own music draws one of these.
    for (int i = 1; i <= 8; ++i)
        EXPECT_TRUE(ResManager::LoadAudio("BGM/BGM" + std::to_string(i))) << "BGM" << i;
    EXPECT_FALSE(engine::Log::Contains("", engine::LogLevel::Error));
}

TEST_F(NightDataTest, TheRescueRewardsExist) {
    for (const char* item : {"FoodGood", "Sunmote", "Zorvite"})
        EXPECT_TRUE(TemplateHas<Prop_Base>(std::string("Prop/") + item, item)) << item;
    EXPECT_TRUE(TemplateHas<Furniture_Base>("Object/Stage"));
}
