// A student template's look: her own figure, the normal twin's plain face, and the template's
// halo kept where the controller's reference points.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Json.h"
#include "engine/core/Node.h"
#include "engine/core/Runtime.h"
#include "engine/core/Template.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullBackend.h"
#include "engine/render/RenderServer.h"
#include "units/FigureLook.h"

using namespace engine;

namespace {

// Runtime is reset before and after each test, so nodes of one look never reach the next. TearDown
// runs before the fixture's members are destroyed, so the server is still there while the nodes
// go.
class StudentLookTest : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime::Get().Reset();
        server = std::make_unique<RenderServer>(std::make_unique<NullBackend>());
    }
    void TearDown() override { Runtime::Get().Reset(); }

    // Wraps the given component JSON in a template whose only child is a bare Halo, so each test
    // states just the components it cares about. After a failed parse or build the result may be
    // null, which is why callers assert on it before use.
    Node* Build(const std::string& components) {
        Json j;
        std::string error;
        EXPECT_TRUE(Json::Parse(R"({"name": "S", "components": [)" + components +
                                    R"(], "children": [{"name": "Halo"}]})",
                                j, error))
            << error;
        Node* n = Template::Build(j, "look.json", nullptr, nullptr, error);
        EXPECT_NE(n, nullptr) << error;
        return n;
    }
    std::unique_ptr<RenderServer> server;
};

TEST_F(StudentLookTest, TheTemplatesHaloBecomesTheFiguresHalo) {
    Node* s = Build(R"({"type": "StudentLook", "look": "Velquin"})");
    ASSERT_NE(s, nullptr);
    // FindDeep reaches the halo wherever the look has moved it, while FindChild further down looks
    // only directly under the root, where the template had it.
    Node* halo = s->FindDeep("Halo");
    ASSERT_NE(halo, nullptr);
    EXPECT_EQ(halo->parent(), s->FindDeep("Head")) << "the halo rides on the head";
    EXPECT_EQ(s->FindChild("Halo"), nullptr) << "no second halo is left behind";
    ASSERT_NE(halo->GetComponent<MeshRenderer>(), nullptr);
    // Material ids are compared rather than colours: the halo must use the very material the
    // server holds under Velquin's halo name.
    EXPECT_EQ(halo->GetComponent<MeshRenderer>()->sharedMaterialId(),
              server->FindMaterial(FigureLook::HaloMaterial("Velquin")));
    EXPECT_NE(s->FindDeep("SocketL"), nullptr) << "the terror look has hollow eyes";
    EXPECT_NE(s->FindDeep("CupL"), nullptr) << "Velquin wears her headphones";
    EXPECT_EQ(s->FindDeep("LensL"), nullptr);
}

TEST_F(StudentLookTest, TheNormalTwinHasAPlainFace) {
    Node* s = Build(R"({"type": "StudentLook", "look": "Velquin", "normal": true})");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->FindDeep("SocketL"), nullptr);
    EXPECT_NE(s->FindDeep("WhiteL"), nullptr);
}

TEST_F(StudentLookTest, RosterLooksAreTheirOwn) {
    const char* roster[] = {"Velquin", "Pellard", "Orsine",  "Brackle", "Vetch",
                            "Quillet", "Tavrin",  "Cressel", "Lindow",  "Brannock",
                            "Pirrel",  "Durnel",  "Osmeth",  "Garnith", "Lumbrel",
                            "Pexley",  "Corvane", "Ilvane",  "Merrow",  "Noctelle"};
    std::set<std::string> looks;
    for (const char* id : roster) {
        const FigureLook::Style s = FigureLook::StyleFor(id);
        // The key joins the uniform colour, the red of the hair, the hair shape and the accessory.
        // Two students fail the test only if all of these agree.
        looks.insert(std::to_string(s.uniform.r) + std::to_string(s.uniform.g) +
                     std::to_string(s.uniform.b) + std::to_string(s.hair_colour.r) +
                     std::to_string(s.hair) + std::to_string(static_cast<int>(s.accessory)));
    }
    // A set drops duplicates, so its size equals the roster's only when all the keys differ.
    EXPECT_EQ(looks.size(), std::size(roster));
}

}  // namespace
