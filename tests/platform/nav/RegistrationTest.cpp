/*
 * Checks the path from authored JSON to live nav components: templates written to a temporary root
 * are loaded through a registry that knows the nav types, then instantiated into a scene and read
 * back. One template sets fields explicitly, includes an object whose components set none, and
 * must load without errors. A second holds an out-of-range value and must be refused with an error
 * that locates it. The registry has to be filled before the content database is built on it.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/content/ContentDatabase.h"
#include "platform/content/Instantiate.h"
#include "platform/content/TempContentRoot.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshObstacle.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/nav/Registration.h"
#include "platform/scene/SceneManager.h"

namespace {

using namespace Engine;

// Built on the first call and shared afterwards. The object is never deleted, so the returned
// reference stays valid even while other statics are being destroyed at exit.
const ComponentRegistry& Registry() {
    static const ComponentRegistry* registry = [] {
        auto* reg = new ComponentRegistry();
        RegisterNavTypes(*reg);
        return reg;
    }();
    return *registry;
}

TEST(NavRegistration, AuthoredFieldsReachTheComponentsAndAbsentOnesKeepTheirDefaults) {
    TempContentRoot root;
    root.Write("templates/level.json", R"({"kind": "template", "components": [
        {"type": "NavMeshSurface", "LayerMask": 2048, "AgentRadius": 0.4, "AgentHeight": 1.8,
         "AgentMaxSlope": 30, "AgentMaxClimb": 0.3}],
      "children": [
        {"name": "Agent", "components": [{"type": "NavMeshAgent", "Speed": 4, "AngularSpeed": 360,
          "Acceleration": 12, "StoppingDistance": 0.5, "Radius": 0.35, "Height": 1.7, "UpdateRotation": false,
          "IsStopped": true}]},
        {"name": "Rock", "components": [{"type": "NavMeshObstacle", "Shape": "Capsule", "Center": [0, 1, 0],
          "Size": [2, 2, 2], "Radius": 0.8, "Height": 3, "Carve": true}]},
        {"name": "Bare", "components": [{"type": "NavMeshSurface"}, {"type": "NavMeshAgent"},
                                        {"type": "NavMeshObstacle"}]}]})");
    // The mask is compared as an unsigned value above, so -1 has no valid reading and must be an
    // error rather than wrap to a mask with all bits set.
    root.Write("templates/bad.json",
               R"({"kind": "template", "components": [{"type": "NavMeshSurface", "LayerMask": -1}]})");
    ContentDatabase content(root.Root(), Registry());
    ContentErrors errors;
    const auto level = content.LoadTemplate("templates/level", errors);
    // Stops here on failure, because the template is dereferenced when it is instantiated.
    ASSERT_NE(level, nullptr) << errors.Format();
    SceneManager manager;
    manager.CreateScene("Main");
    SceneObject* made = Instantiate(manager, *level);

    const auto& surface = *made->GetComponent<NavMeshSurface>();
    EXPECT_EQ(surface.LayerMask, 2048u);
    // Exact comparison on purpose: the decimal in the JSON must arrive as the same float as the
    // literal, with no tolerance.
    EXPECT_EQ(surface.AgentRadius, 0.4f);
    EXPECT_EQ(surface.AgentHeight, 1.8f);
    EXPECT_EQ(surface.AgentMaxSlope, 30.0f);
    EXPECT_EQ(surface.AgentMaxClimb, 0.3f);
    const auto& agent = *made->Find("Agent")->GetComponent<NavMeshAgent>();
    EXPECT_EQ(agent.Speed, 4.0f);
    EXPECT_EQ(agent.AngularSpeed, 360.0f);
    EXPECT_EQ(agent.Acceleration, 12.0f);
    EXPECT_EQ(agent.StoppingDistance, 0.5f);
    EXPECT_EQ(agent.Radius, 0.35f);
    EXPECT_EQ(agent.Height, 1.7f);
    EXPECT_FALSE(agent.UpdateRotation);
    EXPECT_TRUE(agent.IsStopped);
    const auto& rock = *made->Find("Rock")->GetComponent<NavMeshObstacle>();
    EXPECT_EQ(rock.Shape, NavMeshObstacleShape::Capsule);
    EXPECT_EQ(rock.Center, glm::vec3(0, 1, 0));
    EXPECT_EQ(rock.Size, glm::vec3(2));
    EXPECT_EQ(rock.Radius, 0.8f);
    EXPECT_EQ(rock.Height, 3.0f);
    EXPECT_TRUE(rock.Carve);

    // Absent fields hold what a component made in code holds.
    SceneObject& bare = *made->Find("Bare");
    // Comparing against components made in code, not against literals, keeps this part valid when
    // a default changes.
    SceneObject& code = manager.CreateObject("Code");
    const auto& s = code.AddComponent<NavMeshSurface>();
    const auto& a = code.AddComponent<NavMeshAgent>();
    const auto& o = code.AddComponent<NavMeshObstacle>();
    const auto& bs = *bare.GetComponent<NavMeshSurface>();
    const auto& ba = *bare.GetComponent<NavMeshAgent>();
    const auto& bo = *bare.GetComponent<NavMeshObstacle>();
    EXPECT_EQ(bs.LayerMask, s.LayerMask);
    EXPECT_EQ(bs.AgentMaxSlope, s.AgentMaxSlope);
    EXPECT_EQ(bs.AgentMaxClimb, s.AgentMaxClimb);
    EXPECT_EQ(ba.Speed, a.Speed);
    EXPECT_EQ(ba.AngularSpeed, a.AngularSpeed);
    EXPECT_EQ(ba.Acceleration, a.Acceleration);
    EXPECT_EQ(ba.UpdateRotation, a.UpdateRotation);
    EXPECT_EQ(bo.Shape, o.Shape);
    EXPECT_EQ(bo.Size, o.Size);
    EXPECT_EQ(bo.Carve, o.Carve);

    // A fresh error list, so the count of one below belongs to this load alone.
    ContentErrors bad;
    EXPECT_EQ(content.LoadTemplate("templates/bad", bad), nullptr);
    ASSERT_EQ(bad.Count(), 1u) << bad.Format();
    // The path reads from the document root: the components array, its element 0, then the field.
    EXPECT_EQ(bad.Items()[0].Pointer, "/components/0/LayerMask");
}

} // namespace
