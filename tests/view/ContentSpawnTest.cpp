// Entity templates as the game loads them: documents in a content folder, read through the registry
// (view types registered by RegisterViewTypes), instantiated and spawned.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "ViewTestSupport.h"
#include "platform/content/ContentDatabase.h"
#include "platform/content/TempContentRoot.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Registration.h"
#include "platform/scene/Rotation.h"
#include "platform/services/Log.h"
#include "view/EntityRef.h"
#include "view/Registration.h"
#include "view/SceneView.h"
#include "view/ViewElement.h"
#include "view/ViewHubProvider.h"
#include "view/ViewTemplate.h"
#include "view/toolbox/Components.h"
#include "view/toolbox/RagdollComponent.h"

namespace {

using namespace Modules::ViewHub;
using namespace Modules::Toolbox;

// The root's `_components` list reaches into the child `Body`, so references have to resolve
// across the objects of one template. "." stands for the object that holds the component: in the
// ragdoll's lists it leads to Body's own Rigidbody and BoxCollider. The entries also mix root and
// child parts, which lets the test tell from which object each reference was taken.
const char* kArcher = R"({
  "kind": "template", "name": "Archer", "position": [1, 2, 3], "rotation": [0, 90, 0],
  "components": [
    {"type": "ViewElement", "_components": [
      {"object": "Body", "type": "RagdollComponent"},
      {"object": ".", "type": "NavMeshAgentComponent"},
      {"object": "Body", "type": "RendererComponent"}]},
    {"type": "NavMeshAgent"},
    {"type": "NavMeshAgentComponent", "_agent": {"object": "."}}
  ],
  "children": [
    {"name": "Body", "position": [0, 1, 0], "components": [
      {"type": "Rigidbody"},
      {"type": "BoxCollider"},
      {"type": "MeshRenderer", "Mesh": "Capsule"},
      {"type": "RagdollComponent", "RagdollRigidbodies": [{"object": "."}], "RagdollColliders": [{"object": "."}]},
      {"type": "RendererComponent", "_renderer": {"object": "."}}
    ]}
  ]
})";

class ContentSpawn : public ::testing::Test {
protected:
    // Registers the component types, writes the documents and only then opens the database over
    // that folder with the same registry, so both are complete before a test loads its first
    // template.
    ContentSpawn() {
        // Physics and navigation parts the templates use, without authored fields.
        Registry.Component<Engine::Rigidbody>("Rigidbody");
        Registry.Component<Engine::BoxCollider>("BoxCollider");
        Registry.Component<Engine::NavMeshAgent>("NavMeshAgent");
        Engine::RegisterRenderTypes(Registry);
        RegisterViewTypes(Registry);

        Root.Write("templates/archer.json", kArcher);
        // A ViewElement without a `_components` field: the smallest template that can still be
        // bound to an entity.
        Root.Write("templates/crate.json",
                   R"({"kind": "template", "components": [{"type": "ViewElement"}]})");
        // Loads as a template but has no ViewElement, which the failure test relies on.
        Root.Write("templates/rock.json", R"({"kind": "template", "components": [{"type": "BoxCollider"}]})");
        // The document gives no name of its own. The provider test expects the group to be called
        // "ViewHub", which matches the file name.
        Root.Write("config/ViewHub.json", R"({"kind": "asset", "type": "ViewHubProvider"})");
        Content = std::make_unique<Engine::ContentDatabase>(Root.Root(), Registry);
        Content->SetSceneManager(&Stage.Manager);
    }
    // The destructor body runs while all members still exist, so the database lets go of the
    // stage's manager before either of them is destroyed.
    ~ContentSpawn() override { Content->SetSceneManager(nullptr); }

    // Loads a template and wraps it together with its address, which the failure test expects to
    // find in the log message. A failed load is reported with EXPECT_NE because the fatal ASSERT
    // macros cannot be used in a function that returns a value.
    ViewTemplate Template(const std::string& address) {
        auto loaded = Content->LoadTemplate(address);
        EXPECT_NE(loaded, nullptr) << address;
        return ViewTemplate(Engine::TemplateRef(loaded, address));
    }

    // Members are destroyed in reverse order: Content goes first, before the registry and folder
    // it was built from, and Stage goes last. Keep this order when adding members.
    ViewTest::Stage Stage;
    TempContentRoot Root;
    Engine::ComponentRegistry Registry;
    std::unique_ptr<Engine::ContentDatabase> Content;
};

TEST_F(ContentSpawn, AllocateInstantiatesAtTheAuthoredPlacementAndBindsEveryViewComponent) {
    ViewTemplate archer = Template("templates/archer");
    const int entity = Stage.World.NewEntity();

    Engine::SceneObject* root = archer.Allocate(entity, Stage.World);

    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetName(), "Archer");
    EXPECT_EQ(root->GetParent(), nullptr);
    EXPECT_LT(glm::distance(root->GetTransform().GetPosition(), glm::vec3(1, 2, 3)), 1e-5f);
    // A quaternion and its negation describe the same rotation, so the absolute dot product is
    // compared with 1 instead of comparing components.
    EXPECT_GT(std::abs(glm::dot(root->GetTransform().GetRotation(), Engine::Euler({0, 90, 0}))),
              1.0f - 1e-5f);

    Engine::SceneObject* body = root->Find("Body");
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(Stage.World.Get<SceneView>(entity).SceneObject.Get(), root);
    EXPECT_EQ(root->GetComponent<EntityRef>()->Entity, Stage.World.PackEntity(entity));
    // Each entry of the root's `_components` list leaves a reference on the entity. The agent has
    // to come from the root, while the ragdoll and the renderer have to come from Body.
    EXPECT_EQ(Stage.World.Get<NavMeshAgentRef>(entity).Ref.Get(), root->GetComponent<Engine::NavMeshAgent>());
    EXPECT_EQ(Stage.World.Get<RagdollRef>(entity).Ref.Get(), body->GetComponent<RagdollComponent>());
    EXPECT_EQ(Stage.World.Get<RendererRef>(entity).Ref.Get(), body->GetComponent<Engine::MeshRenderer>());

    // The ragdoll's authored parts are live handles of this copy.
    RagdollComponent* ragdoll = body->GetComponent<RagdollComponent>();
    // The toggle reaches the Rigidbody and BoxCollider only through the lists read from the JSON,
    // so the next two checks fail if a reference stayed empty or led to another object.
    ragdoll->ToggleRagdoll(false);
    EXPECT_TRUE(body->GetComponent<Engine::Rigidbody>()->IsKinematic);
    EXPECT_FALSE(body->GetComponent<Engine::BoxCollider>()->enabled);

    // The ViewElement takes itself off the object after spawning, and the check waits for a tick
    // so that the removal is complete.
    Stage.Tick();
    EXPECT_EQ(root->GetComponent<ViewElement>(), nullptr);

    // Every Allocate is a fresh copy; destroying its entity removes only that copy.
    const int second = Stage.World.NewEntity();
    Engine::SceneObject* other = archer.Allocate(second, Stage.World);
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other, root);
    // Handles are taken before the entity is deleted. After the tick `root` is a dangling pointer,
    // while a handle can still be asked whether its object lives.
    const Engine::ObjectHandle rootHandle(root), otherHandle(other);
    Stage.World.DelEntity(entity);
    Stage.Tick();
    EXPECT_FALSE(rootHandle.IsAlive());
    EXPECT_TRUE(otherHandle.IsAlive());
}

TEST_F(ContentSpawn, ATemplateWithAnEmptyComponentListStillBinds) {
    const int entity = Stage.World.NewEntity();
    Engine::SceneObject* crate = Template("templates/crate").Allocate(entity, Stage.World);
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(Stage.World.Get<SceneView>(entity).SceneObject.Get(), crate);
    EXPECT_NE(crate->GetComponent<EntityRef>(), nullptr);
    // The single component is the SceneView checked above: with nothing listed, binding adds
    // nothing else to the entity.
    EXPECT_EQ(Stage.World.GetComponentsCount(entity), 1);
}

TEST_F(ContentSpawn, AllocateWithoutAnEntityTemplateIsLoggedAndLeavesNothingBehind) {
    struct Case {
        const char* Name;
        ViewTemplate Source;
        const char* Message;
    };
    const Case cases[] = {
        {"empty reference", ViewTemplate(), "the template reference is empty"},
        {"root without ViewElement", Template("templates/rock"), "'templates/rock' has no ViewElement"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new capture for each row, so the count of 1 below covers only the message of that row.
        Engine::Log::ScopedCapture capture;
        // The rows are const, so Allocate is called on a mutable copy.
        ViewTemplate source = c.Source;
        const int entity = Stage.World.NewEntity();
        EXPECT_EQ(source.Allocate(entity, Stage.World), nullptr);
        // Objects are removed at the end of a frame, so the object count is read only after a
        // tick. It has to be 0, whichever way Allocate failed.
        Stage.Tick();
        EXPECT_EQ(capture.Count(c.Message), 1);
        EXPECT_EQ(Stage.Manager.GetObjectCount(), 0);
        EXPECT_FALSE(Stage.World.Has<SceneView>(entity));
    }
}

TEST_F(ContentSpawn, ViewHubProviderGivesAnEmptyGroupNamedAfterTheAsset) {
    Engine::ContentErrors errors;
    auto provider = Content->LoadAsset<ViewHubProvider>("config/ViewHub", errors);
    ASSERT_NE(provider, nullptr) << errors.Format();
    // The provider receives both of these groups as well, so the test also checks that it adds no
    // systems to them.
    Ecs::Systems endFrame(Stage.World, "EndFrame");
    Ecs::Systems main(Stage.World);

    auto group = provider->GetSystems(Stage.World, endFrame, main);

    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->Name(), "ViewHub");
    EXPECT_TRUE(group->Describe().empty());
    EXPECT_TRUE(endFrame.Describe().empty());
    EXPECT_TRUE(main.Describe().empty());
}

} // namespace
