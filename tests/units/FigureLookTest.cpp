// Student figures, headless: the shapes exist, differ where they must, and follow the animator.
#include <gtest/gtest.h>

#include <set>

#include "engine/anim/Animator.h"
#include "engine/core/Node.h"
#include "engine/core/Runtime.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullBackend.h"
#include "engine/render/RenderServer.h"
#include "units/FigureLook.h"
#include "units/FigurePoser.h"
#include "units/JumpScareShot.h"

using namespace engine;

namespace {

// Gives each test an empty runtime and a render server with a null backend. TearDown resets the
// runtime while the server member is still alive, so the figures go before the server their
// materials live in.
class FigureLookTest : public ::testing::Test {
protected:
    void SetUp() override {
        Runtime::Get().Reset();
        server = std::make_unique<RenderServer>(std::make_unique<NullBackend>());
    }
    void TearDown() override { Runtime::Get().Reset(); }
    std::unique_ptr<RenderServer> server;
};

// Asking twice for the same identifier must give the same uniform and height, and the height stays
// within a tenth of 1.
TEST_F(FigureLookTest, IdentifiersGetStableDistinctStyles) {
    const char* ids[] = {"Ada", "Mei", "Rin", "Yue", "Lan", "Zoe", "Kiko", "Sora"};
    std::set<std::string> seen;
    for (const char* id : ids) {
        FigureLook::Style a = FigureLook::StyleFor(id), b = FigureLook::StyleFor(id);
        EXPECT_EQ(a.uniform, b.uniform);
        EXPECT_FLOAT_EQ(a.height, b.height);
        EXPECT_GE(a.height, 0.9f);
        EXPECT_LE(a.height, 1.1f);
        // Red, green, height and hair form one key, so two figures count as distinct when any one
        // of these differs. Eight keys in the set mean that no two identifiers share all four.
        seen.insert(std::to_string(a.uniform.r) + std::to_string(a.uniform.g) +
                    std::to_string(a.height) + std::to_string(a.hair));
    }
    EXPECT_EQ(seen.size(), std::size(ids));

    // Each figure's halo has its own material, so one student's calm never lights another's halo.
    Node* a = FigureLook::Build(Node::Create("A"), "Ada");
    Node* b = FigureLook::Build(Node::Create("B"), "Mei");
    auto* ha = a->FindDeep("Halo")->GetComponent<MeshRenderer>();
    auto* hb = b->FindDeep("Halo")->GetComponent<MeshRenderer>();
    EXPECT_NE(ha->sharedMaterialId(), hb->sharedMaterialId());
    // The material is registered under the name HaloMaterial returns, so it can be found from the
    // identifier alone, without the figure.
    EXPECT_EQ(ha->sharedMaterialId(), server->FindMaterial(FigureLook::HaloMaterial("Ada")));
    EXPECT_TRUE(ha->sharedMaterial()->SetFloat("_Scale", 0.1f));
}

TEST_F(FigureLookTest, StatesPoseTheJointsDifferently) {
    Node* fig = FigureLook::Build(Node::Create("S"), "Rin");
    // Turns a pose into text that can be compared: the angles of eight joints cut to whole
    // degrees, then the height of the hips in hundredths. The number passed to Apply is the same
    // for each state, so a difference comes from the state's name.
    auto snapshot = [&](const char* state) {
        FigurePoser::Apply(fig, state, 0.25f);
        std::string s;
        for (const char* j : {"Hips", "Spine", "Head", "ArmL", "ArmR", "LegL", "LegR", "KneeL"}) {
            Node* n = fig->FindDeep(j);
            Vector3 e = n->localEulerAngles();
            s += std::to_string(int(e.x)) + "," + std::to_string(int(e.y)) + "," +
                 std::to_string(int(e.z)) + ";";
        }
        return s + std::to_string(int(fig->FindChild("Hips")->localPosition().y * 100));
    };
    std::set<std::string> poses;
    for (const char* st : {"Grand", "Move", "Crawl", "Attack", "Flee", "Look", "Jump"})
        poses.insert(snapshot(st));
    // Two states with the same pose would fall together in the set and leave fewer than seven.
    EXPECT_EQ(poses.size(), 7u);
    // Some names share a pose: Assassin uses Jump's and Grand_Crawl uses Crawl's. An unknown name
    // falls back to Grand instead of leaving the previous pose in place.
    EXPECT_EQ(snapshot("Assassin"), snapshot("Jump"));
    EXPECT_EQ(snapshot("Grand_Crawl"), snapshot("Crawl"));
    EXPECT_EQ(snapshot("NoSuchState"), snapshot("Grand"));
    // Crawling brings the body down.
    FigurePoser::Apply(fig, "Crawl", 0);
    EXPECT_LT(fig->FindChild("Hips")->localPosition().y, 0.6f);
}

// Nothing calls FigurePoser::Apply here: the figure is built under the node that holds the
// animator, and stepping the runtime must carry the state across. Grand is the first state in the
// layer and is the one playing before any Play call, so the hips start above 0.8 and drop below
// 0.6 once Crawl plays.
TEST_F(FigureLookTest, ThePoserFollowsTheAnimatorsState) {
    Node* student = Node::Create("Student");
    AnimController c;
    AnimLayer layer;
    layer.name = "Base";
    for (const char* s : {"Grand", "Crawl"}) {
        AnimState st;
        st.name = s;
        st.loop = true;
        layer.states.push_back(st);
    }
    c.layers.push_back(layer);
    auto* anim = student->AddComponent<Animator>();
    ASSERT_TRUE(anim->SetController(c));
    Node* fig = FigureLook::Build(student, "Yue");
    Runtime::Step(0.1f);
    EXPECT_GT(fig->FindChild("Hips")->localPosition().y, 0.8f);
    anim->Play("Crawl");
    Runtime::Step(0.1f);
    EXPECT_LT(fig->FindChild("Hips")->localPosition().y, 0.6f);
}

// This student has no animator, so the figure stays in its resting pose and the arm has one known
// rotation to return to.
TEST_F(FigureLookTest, ThePoserPutsBackDisturbedJointsAndFindsReplacedOnes) {
    Node* fig = FigureLook::Build(Node::Create("Student"), "Lan");
    const Quaternion idleArm = Quaternion::Euler(0, 0, -4);  // the left arm at rest
    Runtime::Step(0.1f);
    Node* arm = fig->FindDeep("ArmL");
    EXPECT_TRUE(arm->localRotation() == idleArm);
    // Turned by another hand while the pose holds still, it is turned back.
    arm->SetLocalEulerAngles({0, 0, 90});
    Runtime::Step(0.1f);
    EXPECT_TRUE(arm->localRotation() == idleArm);
    // A joint destroyed and built anew is the one posed from then on.
    Node* spine = arm->parent();
    // The parent is read before this call, since the arm must not be used after it.
    Object::Destroy(arm);
    Node* fresh = Node::Create("ArmL", spine);
    // The new arm starts 90 degrees off, so it can match the resting rotation only if the poser
    // found it by its name and turned it.
    fresh->SetLocalEulerAngles({0, 0, 90});
    Runtime::Step(0.1f);
    EXPECT_TRUE(fresh->localRotation() == idleArm);
}

// Frame moves the camera from the start pose at 0 to a point 0.3 from the skull at 1, looking at
// the face.
TEST_F(FigureLookTest, JumpScareBringsTheCameraToTheFace) {
    Node* holder = Node::Create("Killer");
    holder->SetPosition({2, 0, 5});
    holder->SetRotation(Quaternion::Euler(0, 180, 0));  // facing the player at the origin
    Node* fig = FigureLook::Build(holder, "Ada");
    Node* cam = Node::Create("Cam");
    cam->SetPosition({0, 1.6f, 0});
    // The start pose is copied before the first Frame call, because Frame moves this same camera
    // and both calls must begin from the same place.
    Pose start{cam->position(), cam->rotation(), Vector3::one()};
    JumpScareShot::Frame(cam, fig, start, 0);
    EXPECT_NEAR(cam->position().z, 0, 1e-4f);  // nothing moves at the first instant
    JumpScareShot::Frame(cam, fig, start, 1.0f);
    // The skull is read after Frame, which also puts the figure into its Jump pose and so can move
    // the head.
    Vector3 face = fig->FindDeep("Skull")->position();
    EXPECT_NEAR(Vector3::Distance(cam->position(), face), 0.3f, 1e-3f);
    // A dot product above 0.999 keeps the view within about 2.6 degrees of the face.
    EXPECT_GT(Vector3::Dot(cam->forward(), (face - cam->position()).normalized()), 0.999f);
    EXPECT_EQ(fig->GetComponent<FigurePoser>()->state(), "Jump");
}

}  // namespace
