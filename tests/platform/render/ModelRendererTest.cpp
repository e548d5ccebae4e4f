// Procedural models: parts read from content (and refused where they are wrong), limbs posed by the
// animator's state, the placement of unscaled models, and what a frame gathers from them (tints,
// flashes, repeats, ground shadows).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

#include "RenderTestSupport.h"
#include "data/ContentCases.h"
#include "platform/anim/AnimatorControllerReader.h"
#include "platform/camera/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/Model.h"
#include "platform/render/ModelRenderer.h"
#include "platform/render/Registration.h"
#include "platform/scene/Loop.h"

namespace {

using Engine::Gait;
using Engine::Limb;
using Engine::ModelRenderer;
using Engine::PrimitiveType;
using RenderTest::World;

// LimbAngles has one angle in degrees per limb, indexed by the enum's value.
float Angle(const Engine::LimbAngles& angles, Limb limb) {
    return angles[static_cast<std::size_t>(limb)];
}

// Built on first use and shared by the tests after that. It is not deleted, so the reference stays
// valid until the process ends.
const Engine::ComponentRegistry& Registry() {
    static const Engine::ComponentRegistry* registry = [] {
        auto* reg = new Engine::ComponentRegistry();
        Engine::RegisterRenderTypes(*reg);
        return reg;
    }();
    return *registry;
}

TEST(ModelContent, PartsAreReadWithTheirDefaultsAndRefusedWhereTheyAreWrong) {
    RampartTest::ContentSandbox sandbox(Registry());
    sandbox.Write("models/fence.json", R"({"kind": "asset", "type": "Model", "Parts": [
        {"Mesh": "Box", "Position": [-2, 0.5, 0], "Scale": [0.1, 1, 0.1], "Repeat": 5, "Spacing": [1, 0, 0]},
        {"Name": "Arm", "Mesh": "Capsule", "Position": [0, 1, 0], "Color": [1, 0, 0], "Tint": true,
         "Limb": "RightArm", "Pivot": [0, 1.5, 0], "Rotation": [0, 90, 0], "Texture": -0.5}]})");
    Engine::ContentErrors errors;
    const auto fence = sandbox.Content().LoadAsset<Engine::Model>("models/fence", errors);
    ASSERT_NE(fence, nullptr) << errors.Format();
    ASSERT_EQ(fence->Parts.size(), 2u);
    // Five repeated posts and a single arm make 6 instances out of 2 parts.
    EXPECT_EQ(fence->GetInstanceCount(), 6);
    const Engine::ModelPart& post = fence->Parts[0];
    EXPECT_EQ(post.Role, Limb::None);
    EXPECT_FALSE(post.Tint);
    EXPECT_EQ(post.Color, glm::vec4(1.0f));
    EXPECT_EQ(post.Pivot, post.Position) << "a part swings around its own place unless told";
    // Copies are counted from 0 and each is moved by one more Spacing: -2 + 4 * 1 = 2.
    EXPECT_EQ(Engine::Model::PartMatrix(post, 4)[3], glm::vec4(2, 0.5f, 0, 1)) << "the fifth post";
    const Engine::ModelPart& arm = fence->Parts[1];
    EXPECT_EQ(arm.Mesh, PrimitiveType::Capsule);
    EXPECT_EQ(arm.Role, Limb::RightArm);
    EXPECT_EQ(arm.Pivot, glm::vec3(0, 1.5f, 0));
    EXPECT_TRUE(arm.Tint);
    EXPECT_EQ(arm.Texture, -0.5f);
    const Engine::Bounds bounds = fence->GetLocalBounds();
    // The bounds take in the repeats and the size of the mesh: the outer posts stand at -2 and 2,
    // and half of their 0.1 width is added on either side.
    EXPECT_NEAR(bounds.GetMin().x, -2.05f, 1e-5f);
    EXPECT_NEAR(bounds.GetMax().x, 2.05f, 1e-5f);

    // A faulty Parts value, the JSON pointer the error must carry, and a piece of text expected in
    // its message.
    struct Bad {
        const char* Parts;
        const char* Pointer;
        const char* Says;
    };
    // A missing required key is reported at the place where it should have been, and a misspelt
    // key is an error instead of being skipped, so a typing mistake in content cannot pass
    // unnoticed.
    const Bad bads[] = {
        {R"([{"Mesh": "Teapot"}])", "/Parts/0/Mesh", "Teapot"},
        {R"([{"Position": [0, 0, 0]}])", "/Parts/0/Mesh", ""},
        {R"([{"Mesh": "Box"}, {"Mesh": "Box", "Limb": "Tail"}])", "/Parts/1/Limb", "Tail"},
        {R"([{"Mesh": "Box", "Repeat": 0}])", "/Parts/0/Repeat", "0"},
        {R"([{"Mesh": "Box", "Colour": [1, 0, 0]}])", "/Parts/0/Colour", "unknown"},
        {R"([])", "/Parts", "at least one part"},
        {R"({"Mesh": "Box"})", "/Parts", "array"},
    };
    for (std::size_t i = 0; i < std::size(bads); ++i) {
        SCOPED_TRACE(bads[i].Parts);
        // Each faulty list gets a file of its own, so the file named in the error can be checked
        // too.
        const std::string file = "models/bad" + std::to_string(i);
        sandbox.Write(file + ".json",
                      std::string(R"({"kind": "asset", "type": "Model", "Parts": )") + bads[i].Parts + "}");
        Engine::ContentErrors bad;
        EXPECT_EQ(sandbox.Content().LoadAsset<Engine::Model>(file, bad), nullptr);
        RampartTest::ExpectOneError(bad, file + ".json", bads[i].Pointer, bads[i].Says);
    }
}

TEST(ModelPose, EachGaitMovesTheLimbsItShould) {
    struct Case {
        Gait Motion;
        float Phase;
        float LeftArm, RightArm, LeftLeg, RightLeg;
    };
    // Angles are in degrees, and a negative one swings the limb forward: -90 is level and values
    // towards -180 are raised overhead. The phase runs from 0 to 1 through the motion. A walk is
    // at its widest at 0.25 and has all the signs turned round at 0.75.
    const Case cases[] = {
        {Gait::Walk, 0.25f, -28, 28, 32, -32},   // stride: each arm swings against its leg
        {Gait::Walk, 0.75f, 28, -28, -32, 32},   // and back
        {Gait::Carry, 0.0f, -150, -150, 0, 0},   // both hands up, holding the ladder
        {Gait::Climb, 0.25f, -120, -180, -60, -10},
        {Gait::Strike, 0.42f, -30, -170, 0, 0},  // wound up over the head
        {Gait::Strike, 0.6f, -30, -20, 0, 0},    // struck down at the hit moment
        {Gait::Strike, 1.0f, 0, 0, 0, 0},        // back at rest
        {Gait::Draw, 0.65f, -90, -50, 0, 0},     // bow arm out, string pulled back
        {Gait::Draw, 0.85f, -90, -90, 0, 0},     // let go
        {Gait::Cheer, 0.0f, -165, -165, 0, 0},
        {Gait::Idle, 0.0f, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.Motion) << " at " << c.Phase);
        const Engine::LimbAngles a = ModelRenderer::Pose(c.Motion, c.Phase);
        EXPECT_NEAR(Angle(a, Limb::LeftArm), c.LeftArm, 0.5f);
        EXPECT_NEAR(Angle(a, Limb::RightArm), c.RightArm, 0.5f);
        EXPECT_NEAR(Angle(a, Limb::LeftLeg), c.LeftLeg, 0.5f);
        EXPECT_NEAR(Angle(a, Limb::RightLeg), c.RightLeg, 0.5f);
    }
}

TEST(ModelPose, ALimbSwingsAroundItsPivotAndOtherPartsStayPut) {
    Engine::ModelPart arm;
    arm.Position = {0.4f, 1.0f, 0.0f};
    arm.Scale = {0.1f, 0.6f, 0.1f};
    arm.Role = Limb::RightArm;
    arm.Pivot = {0.4f, 1.3f, 0.0f};
    Engine::LimbAngles angles{};
    angles[static_cast<std::size_t>(Limb::RightArm)] = -90.0f;
    const glm::vec4 hand = ModelRenderer::PosedPartMatrix(arm, 0, angles) * glm::vec4(0, -0.5f, 0, 1);
    EXPECT_NEAR(hand.x, 0.4f, 1e-5f);
    EXPECT_NEAR(hand.y, 1.3f, 1e-5f) << "held out level with the shoulder";
    EXPECT_NEAR(hand.z, 0.6f, 1e-5f) << "pointing forward";
    Engine::ModelPart body = arm;
    body.Role = Limb::None;
    // The angles still hold -90 for the right arm, but a part without a limb must come out exactly
    // as it does unposed.
    EXPECT_EQ(ModelRenderer::PosedPartMatrix(body, 0, angles), Engine::Model::PartMatrix(body, 0));
}

// A model on an animated object: a two-part figure whose arm swings.
struct Figure {
    // The world has to be declared before the loop, which is built from its scenes. Members are
    // set up in the order of declaration and destroyed in reverse.
    World world;
    Engine::Loop loop{world.Scenes};
    std::shared_ptr<Engine::Model> model = std::make_shared<Engine::Model>();
    ModelRenderer* renderer = nullptr;
    Engine::Animator* animator = nullptr;

    Figure() {
        Engine::ModelPart body;
        body.Mesh = PrimitiveType::Capsule;
        // The tinted body and the untinted arm sit in one model, so a single frame shows both
        // colour rules.
        body.Tint = true;
        body.Color = {0.5f, 1.0f, 1.0f, 1.0f};
        Engine::ModelPart arm;
        arm.Mesh = PrimitiveType::Box;
        arm.Position = {0.5f, 0.0f, 0.0f};
        arm.Pivot = {0.5f, 0.5f, 0.0f};
        arm.Role = Limb::RightArm;
        arm.Color = {0.0f, 0.0f, 1.0f, 1.0f};
        // The second copy hangs one model unit below the first.
        arm.Repeat = 2;
        arm.Spacing = {0.0f, -1.0f, 0.0f};
        model->Parts = {body, arm};
        Engine::SceneObject& object = world.Scenes.CreateObject("Figure");
        object.GetTransform().SetPosition({0, 0, 8});
        // An uneven scale, away from 1 on all axes, makes a placement that uses it easy to tell
        // from one that does not.
        object.GetTransform().SetLocalScale({2, 4, 2});
        Engine::ContentErrors errors;
        // The figure starts in Stand and goes to Run once Go is true.
        auto definition = Engine::ParseAnimatorController(
            R"({"kind": "animator", "parameters": [{"name": "Go", "type": "bool"}],
                "layers": [{"name": "Base", "defaultState": "Stand", "states": [
                    {"name": "Stand", "length": 1, "loop": true}, {"name": "Run", "length": 1, "loop": true}],
                  "transitions": [{"from": "Stand", "to": "Run",
                                   "conditions": [{"parameter": "Go", "mode": "true"}]}]}]})",
            "test.json", errors);
        EXPECT_TRUE(definition) << errors.Format();
        animator = &object.AddComponent<Engine::Animator>();
        animator->Controller = std::make_shared<Engine::AnimatorController>(std::move(*definition));
        renderer = &object.AddComponent<ModelRenderer>();
        renderer->Model = model;
        renderer->Material = std::make_shared<Engine::Material>(glm::vec4(1, 0, 0, 1));
        renderer->Animator = animator;
        // State names are separated by spaces. The list may hold names this controller does not
        // have, such as Carry.
        renderer->WalkStates = "Run Carry";
    }
    Engine::DrawList Gather() {
        Engine::DrawList list;
        list.Gather(world.Scenes,
                    Engine::ViewParams::Make(world.Camera, RenderTest::kWidth, RenderTest::kHeight), nullptr);
        return list;
    }
};

TEST(ModelRendering, AnimatorStatesChooseTheGaitByTheListedNames) {
    Figure figure;
    // Starts at a value the final check does not accept, so the 0 expected at the end has to be
    // written by GetGait.
    float phase = 1.0f;
    EXPECT_EQ(figure.renderer->GetGait(phase), Gait::Idle) << "Stand is in no list";
    figure.animator->SetBool("Go", true);
    // Two steps let the animator take the transition and then spend time in Run. They add up to
    // half of the state's length of 1, so the phase cannot have come round to its end.
    figure.animator->Advance(0.25f);
    figure.animator->Advance(0.25f);
    EXPECT_EQ(figure.renderer->GetGait(phase), Gait::Walk);
    EXPECT_GT(phase, 0.0f);
    EXPECT_LT(phase, 1.0f);
    // Without an animator the renderer falls back to Idle, and the phase left from the walk must
    // be reset to 0.
    figure.renderer->Animator = {};
    EXPECT_EQ(figure.renderer->GetGait(phase), Gait::Idle);
    EXPECT_EQ(phase, 0.0f);
}

TEST(ModelRendering, AFrameDrawsEveryCopyTintedFlashedAndPlacedWithOrWithoutScale) {
    Figure figure;
    Engine::DrawList list = figure.Gather();
    ASSERT_EQ(list.GetOpaque(PrimitiveType::Capsule).size(), 1u);
    ASSERT_EQ(list.GetOpaque(PrimitiveType::Box).size(), 2u) << "both copies of the arm";
    // Component by component, red (1, 0, 0) times the part's (0.5, 1, 1) gives (0.5, 0, 0).
    EXPECT_EQ(list.GetOpaque(PrimitiveType::Capsule)[0].Color, glm::vec4(0.5f, 0, 0, 1)) << "material x part";
    EXPECT_EQ(list.GetOpaque(PrimitiveType::Box)[0].Color, glm::vec4(0, 0, 1, 1)) << "untinted: its own colour";
    // The second arm copy is at (0.5, -1, 0) in the model. Scaled by (2, 4, 2) and moved to z 8 it
    // lands at (1, -4, 8).
    EXPECT_EQ(list.GetOpaque(PrimitiveType::Box)[1].Model[3], glm::vec4(1, -4, 8, 1)) << "scaled by the object";
    EXPECT_TRUE(list.GetGroundShadows().empty());

    // Unscaled ignores the object's own scale but keeps its position. The same copy is sized by
    // 0.5 alone and comes to (0.25, -0.5, 8).
    figure.renderer->Unscaled = true;
    figure.renderer->Scale = 0.5f;
    figure.renderer->Shadow = 2.0f;
    figure.renderer->ShadowOffset = {0, -1, 0};
    figure.renderer->Flash(0.2f);
    list = figure.Gather();
    EXPECT_EQ(list.GetOpaque(PrimitiveType::Box)[1].Model[3], glm::vec4(0.25f, -0.5f, 8, 1))
        << "unscaled: only Scale sizes it";
    // The arm's own red is 0, so a high value here can come from nothing but the flash.
    EXPECT_GT(list.GetOpaque(PrimitiveType::Box)[0].Color.r, 0.8f) << "a fresh flash is nearly white";
    ASSERT_EQ(list.GetGroundShadows().size(), 1u);
    // The offset is in model units as well: -1 * 0.5 = -0.5, with the shadow drawn 0.03 above that
    // height.
    EXPECT_NEAR(list.GetGroundShadows()[0].PositionSize.y, -0.5f + 0.03f, 1e-5f) << "at the feet";
    EXPECT_NEAR(list.GetGroundShadows()[0].PositionSize.w, 1.0f, 1e-5f) << "2 model units at scale 0.5";

    // One step of 0.25 is longer than the flash of 0.2, so the arm must be back to its plain
    // colour.
    figure.loop.Tick(0.25f); // the flash is over
    list = figure.Gather();
    EXPECT_EQ(list.GetOpaque(PrimitiveType::Box)[0].Color, glm::vec4(0, 0, 1, 1));
}

TEST(CameraShake, OnlyTheDrawnPictureShakesAndOnlyForItsTime) {
    World world;
    Engine::Loop loop(world.Scenes);
    const glm::mat4 still = world.Camera->GetViewMatrix();
    world.Camera->Shake(0.2f, 0.3f);
    float largest = 0.0f;
    // 15 frames of 1/60 second make 0.25, which is still inside the 0.3 seconds of the shake.
    for (int frame = 0; frame < 15; ++frame) {
        loop.Tick(1.0f / 60.0f);
        const glm::vec3 offset = world.Camera->GetShakeOffset();
        largest = std::max(largest, glm::length(offset));
        EXPECT_LE(glm::length(offset), 0.2f * 1.5f);
        const auto view = Engine::ViewParams::Make(world.Camera, RenderTest::kWidth, RenderTest::kHeight);
        // Moving the viewpoint by an offset moves the view matrix's translation by the opposite
        // amount, so the two add up to zero.
        EXPECT_NEAR(glm::length(glm::vec3(view.View[3] - still[3]) + offset), 0.0f, 1e-5f);
    }
    EXPECT_GT(largest, 0.05f) << "a shake that can be seen";
    EXPECT_EQ(world.Camera->GetViewMatrix(), still) << "the camera itself never moves";
    // Brings the total to 0.45 seconds, past the end of the shake, where the offset must be
    // exactly zero and not merely small.
    loop.Tick(0.2f);
    EXPECT_EQ(world.Camera->GetShakeOffset(), glm::vec3(0.0f));
}

} // namespace
