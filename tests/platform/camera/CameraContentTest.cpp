// The camera types as content names them: a main camera and virtual cameras whose Follow and LookAt
// are object paths, driven by the director once built; and their refusals.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "CameraTestSupport.h"
#include "platform/camera/CameraDirector.h"
#include "platform/camera/Registration.h"
#include "platform/content/ContentDatabase.h"
#include "platform/content/Instantiate.h"
#include "platform/content/TempContentRoot.h"
#include "platform/scene/SceneManager.h"

namespace {

using namespace Engine;

using CameraTestSupport::NearVec;

// Built on the first call and never deleted, so both tests read the same registry and no
// destructor runs at exit.
const ComponentRegistry& Registry() {
    static const ComponentRegistry* registry = [] {
        auto* made = new ComponentRegistry();
        RegisterCameraTypes(*made);
        return made;
    }();
    return *registry;
}

// The text in chase is spliced in after the type and a comma, so it must be one or more JSON
// members without braces; an empty string would leave a dangling comma. The order of the children
// matters too: Chase is at index 2, which the expected error pointers count on.
std::string RigJson(const std::string& chase) {
    return R"({"kind": "template", "children": [
        {"name": "Main Camera", "tag": "MainCamera",
         "components": [{"type": "Camera", "FieldOfView": 50, "NearClipPlane": 0.5, "FarClipPlane": 200}]},
        {"name": "Target", "position": [1, 2, 3]},
        {"name": "Chase", "components": [{"type": "VirtualCamera", )" +
           chase + R"(}]},
        {"name": "Still", "position": [0, 9, 0], "components": [{"type": "VirtualCamera", "Priority": 5}]}]})";
}

TEST(CameraContent, VirtualCamerasFollowAndLookAtWhatTheirPathsName) {
    TempContentRoot root;
    // "../Target" steps up from Chase to the template's root and down to its sibling. Both
    // dampings are 0, so a single update has to reach the final pose.
    root.Write("templates/rig.json", RigJson(R"("Priority": 30, "Follow": "../Target", "LookAt": "../Target",
        "FollowOffset": [0, 4, -6], "Damping": 0, "LookAtDamping": 0, "FieldOfView": 35)"));
    ContentDatabase content(root.Root(), Registry());
    SceneManager scenes;
    scenes.CreateScene("Main");
    // The director exists before any camera does; it has to find the instantiated ones when it
    // updates.
    CameraDirector director(scenes);
    ContentErrors errors;
    const auto rig = content.LoadTemplate("templates/rig", errors);
    // A failed load ends the test here, before the null template is dereferenced below.
    ASSERT_NE(rig, nullptr) << errors.Format();
    SceneObject* built = Instantiate(scenes, *rig);

    const Camera& main = *built->Find("Main Camera")->GetComponent<Camera>();
    EXPECT_EQ(main.FieldOfView, 50.0f);
    EXPECT_EQ(main.NearClipPlane, 0.5f);
    EXPECT_EQ(main.FarClipPlane, 200.0f);
    const VirtualCamera& chase = *built->Find("Chase")->GetComponent<VirtualCamera>();
    Transform& target = built->Find("Target")->GetTransform();
    EXPECT_EQ(chase.Priority, 30);
    // Compared by address: the path must resolve to the Transform of this built instance, not
    // merely to an equal one.
    EXPECT_EQ(chase.Follow.Get(), &target);
    EXPECT_EQ(chase.LookAt.Get(), &target);
    const VirtualCamera& still = *built->Find("Still")->GetComponent<VirtualCamera>();
    // Still names no Follow, so its reference is empty and its other fields show the defaults.
    EXPECT_FALSE(still.Follow.IsAlive());
    EXPECT_EQ(still.Damping, 0.0f);
    EXPECT_EQ(still.FieldOfView, 60.0f) << "the component's default";

    // Moves the target off its authored (1,2,3), so the pose checked below can only come from the
    // update.
    target.SetPosition({5, 0, 5});
    director.Update(1.0f / 60.0f);
    // Priority 30 beats the 5 of Still.
    EXPECT_EQ(director.GetLiveCamera(), &chase);
    // The target's (5,0,5) plus the offset (0,4,-6) gives (5,4,-1). Looking back from there to the
    // target is the direction (0,-4,6).
    EXPECT_THAT(main.GetTransform().GetPosition(), NearVec(glm::vec3(5, 4, -1), 1e-4f));
    EXPECT_THAT(main.GetTransform().Forward(), NearVec(glm::normalize(glm::vec3(0, -4, 6)), 1e-4f));
    // The live camera's field of view replaces the 50 that the main camera was authored with.
    EXPECT_EQ(main.FieldOfView, 35.0f);
}

TEST(CameraContent, RefusalsNameTheirPointer) {
    struct Case {
        std::string Chase;
        std::string Pointer;
        std::string Message;
    };
    // Each row breaks one field of Chase and must give one error. In "../../Outside" the first
    // step up already reaches the template's root, so the second one leaves it.
    const Case cases[] = {
        {R"("Follow": "../Targt")", "/children/2/components/0/Follow", R"(has no child named "Targt")"},
        {R"("LookAt": "../../Outside")", "/children/2/components/0/LookAt", "leads out of the template"},
        {R"("FieldOfView": 0)", "/children/2/components/0/FieldOfView", "expected a number in [1, 179]"},
        {R"("Damping": -1)", "/children/2/components/0/Damping", "expected a number in [0, "},
        {R"("Priority": 1.5)", "/children/2/components/0/Priority", "expected an integer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Chase);
        TempContentRoot root;
        root.Write("templates/rig.json", RigJson(c.Chase));
        ContentDatabase content(root.Root(), Registry());
        ContentErrors errors;
        EXPECT_EQ(content.LoadTemplate("templates/rig", errors), nullptr);
        // Must stop the test on a mismatch, since Items()[0] is read next.
        ASSERT_EQ(errors.Items().size(), 1u) << errors.Format();
        EXPECT_EQ(errors.Items()[0].Pointer, c.Pointer) << errors.Format();
        // A substring match lets a row leave part of the message open, such as the upper limit of
        // the Damping range.
        EXPECT_THAT(errors.Items()[0].Message, testing::HasSubstr(c.Message)) << errors.Format();
    }
}

} // namespace
