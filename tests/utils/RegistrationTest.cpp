/*
 * Checks that registering the utility types lets content files create a DestroyInTime and fill in
 * its LifeTime. Templates are written to a sandbox, loaded through the registry and instantiated
 * in a scene, so parsing, validation and the finished component are tested together.
 */
#include <gtest/gtest.h>

#include "data/ContentCases.h"
#include "platform/content/Instantiate.h"
#include "platform/scene/SceneManager.h"
#include "utils/DestroyInTime.h"
#include "utils/Registration.h"

namespace {

using Modules::Utils::SceneComponents::DestroyInTime;
using RampartTest::ContentSandbox;
using RampartTest::ExpectOneError;

// Built on first use and shared by later calls. The heap object is never deleted, so references to
// it stay valid until the process ends.
const Engine::ComponentRegistry& Registry() {
    static const Engine::ComponentRegistry* registry = [] {
        auto* reg = new Engine::ComponentRegistry();
        Modules::Utils::RegisterUtilsTypes(*reg);
        return reg;
    }();
    return *registry;
}

TEST(UtilsRegistration, DestroyInTimeReadsItsLifeTime) {
    ContentSandbox sandbox(Registry());
    sandbox.Write("templates/spark.json", R"({"kind": "template", "components": [{"type": "DestroyInTime",
        "LifeTime": 0.75}], "children": [{"name": "Now", "components": [{"type": "DestroyInTime"}]}]})");
    sandbox.Write("templates/bad.json",
                  R"({"kind": "template", "components": [{"type": "DestroyInTime", "LifeTime": -1}]})");
    Engine::ContentErrors errors;
    const auto spark = sandbox.Content().LoadTemplate("templates/spark", errors);
    ASSERT_NE(spark, nullptr) << errors.Format();
    Engine::SceneManager manager;
    manager.CreateScene("Main");
    Engine::SceneObject* root = Engine::Instantiate(manager, *spark);
    EXPECT_EQ(root->GetComponent<DestroyInTime>()->LifeTime, 0.75f);
    // The child's entry leaves LifeTime out, which is accepted and gives 0.
    EXPECT_EQ(root->GetChild(0)->GetComponent<DestroyInTime>()->LifeTime, 0.0f);

    Engine::ContentErrors bad;
    EXPECT_EQ(sandbox.Content().LoadTemplate("templates/bad", bad), nullptr);
    // A negative value rejects the whole template, and the error names the file, the field's path
    // and the value.
    ExpectOneError(bad, "templates/bad.json", "/components/0/LifeTime", "-1");
}

} // namespace
