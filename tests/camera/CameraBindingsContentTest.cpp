// Camera switching as content names it: CameraBindings lists {"ID", "object"} records that resolve to
// the virtual cameras of the same copy, the provider finds its bindings, and mistakes are refused.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "camera/CameraBindings.h"
#include "camera/CameraUtilsProvider.h"
#include "camera/Registration.h"
#include "platform/camera/Registration.h"
#include "platform/content/ContentDatabase.h"
#include "platform/content/Instantiate.h"
#include "platform/content/TempContentRoot.h"
#include "platform/scene/SceneManager.h"

namespace {

using Modules::CameraUtils::CameraBindings;
using Modules::CameraUtils::CameraUtilsProvider;

// The registry is built at the first call and shared by both tests. It lives behind a pointer that
// is never deleted, so the returned reference stays valid until the program ends.
const Engine::ComponentRegistry& Registry() {
    static const Engine::ComponentRegistry* registry = [] {
        auto* made = new Engine::ComponentRegistry();
        Engine::RegisterCameraTypes(*made);
        Modules::CameraUtils::RegisterCameraUtilsTypes(*made);
        return made;
    }();
    return *registry;
}

// Both arguments are pasted in as raw JSON, so a case can pass records of the wrong shape. The
// order of the components is part of the contract: CameraBindings is component 0 and
// CameraUtilsProvider component 1, and the expected error pointers count on it. The default "."
// names the root object, which carries the bindings itself. "Empty" has no components, for a
// reference that finds an object but no camera on it.
std::string Rig(const std::string& cameras, const std::string& bindings = R"({"object": "."})") {
    return R"({"kind": "template", "components": [
        {"type": "CameraBindings", "Cameras": )" +
           cameras + R"(},
        {"type": "CameraUtilsProvider", "_cameraBindings": )" +
           bindings + R"(}],
      "children": [{"name": "Near", "components": [{"type": "VirtualCamera"}]},
                   {"name": "Far", "components": [{"type": "VirtualCamera"}]},
                   {"name": "Empty"}]})";
}

TEST(CameraBindingsContent, RecordsResolveToTheCamerasOfEachCopy) {
    TempContentRoot root;
    // Far comes before Near, the reverse of the children's order, and ID 3 appears twice, so
    // sorting the records or merging them by ID would show. The last record also names the
    // component type, which has to resolve like the short form.
    root.Write("templates/rig.json", Rig(R"([{"ID": 7, "object": "Far"}, {"ID": 3, "object": "Near"},
                                             {"ID": 3, "object": "Far", "type": "VirtualCamera"}])"));
    Engine::ContentDatabase content(root.Root(), Registry());
    Engine::SceneManager scenes;
    scenes.CreateScene("Main");
    Engine::ContentErrors errors;
    const auto rig = content.LoadTemplate("templates/rig", errors);
    ASSERT_NE(rig, nullptr) << errors.Format();

    // Two copies of one template stand in the same scene. The expected cameras are looked up under
    // the copy just built, so a second copy whose references still led into the first would fail.
    for (int copy = 0; copy < 2; ++copy) {
        SCOPED_TRACE(copy);
        Engine::SceneObject* built = Engine::Instantiate(scenes, *rig);
        const auto* near = built->Find("Near")->GetComponent<Engine::VirtualCamera>();
        const auto* far = built->Find("Far")->GetComponent<Engine::VirtualCamera>();
        const CameraBindings* bindings = built->GetComponent<CameraBindings>();
        ASSERT_EQ(bindings->Cameras.size(), 3u) << "in authored order, ids may repeat";
        EXPECT_EQ(bindings->Cameras[0].ID, 7);
        EXPECT_EQ(bindings->Cameras[0].Camera.Get(), far);
        EXPECT_EQ(bindings->Cameras[1].ID, 3);
        EXPECT_EQ(bindings->Cameras[1].Camera.Get(), near);
        EXPECT_EQ(bindings->Cameras[2].ID, 3);
        EXPECT_EQ(bindings->Cameras[2].Camera.Get(), far);
        EXPECT_EQ(built->GetComponent<CameraUtilsProvider>()->_cameraBindings.Get(), bindings);
    }
}

TEST(CameraBindingsContent, MistakesAreRefusedAtTheirPointer) {
    struct Case {
        std::string Cameras;
        std::string Bindings;
        std::string Pointer;
        std::string Message;
    };
    // Each case breaks one thing only. The last one lists no cameras, so the provider's reference
    // to Near is all that can be refused.
    const Case cases[] = {
        {R"([{"object": "Near"}])", R"({"object": "."})", "/components/0/Cameras/0/ID",
         R"(missing required field "ID")"},
        {R"([{"ID": "one", "object": "Near"}])", R"({"object": "."})", "/components/0/Cameras/0/ID",
         "expected an integer"},
        {R"([{"ID": 1, "object": "Empty"}])", R"({"object": "."})", "/components/0/Cameras/0",
         R"("Empty" has no VirtualCamera component)"},
        {R"([{"ID": 1, "object": "Near", "camera": "Far"}])", R"({"object": "."})",
         "/components/0/Cameras/0/camera", R"(unknown field "camera")"},
        {"[]", R"({"object": "Near"})", "/components/1/_cameraBindings",
         R"("Near" has no CameraBindings component)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Cameras + " / " + c.Bindings);
        TempContentRoot root;
        root.Write("templates/rig.json", Rig(c.Cameras, c.Bindings));
        Engine::ContentDatabase content(root.Root(), Registry());
        Engine::ContentErrors errors;
        // The mistakes are caught while the template loads; no object is built from it.
        EXPECT_EQ(content.LoadTemplate("templates/rig", errors), nullptr);
        // One mistake has to give exactly one error, without others following from it.
        ASSERT_EQ(errors.Items().size(), 1u) << errors.Format();
        EXPECT_EQ(errors.Items()[0].Pointer, c.Pointer) << errors.Format();
        EXPECT_THAT(errors.Items()[0].Message, testing::HasSubstr(c.Message)) << errors.Format();
    }
}

} // namespace
