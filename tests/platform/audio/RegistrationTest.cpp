#include <gtest/gtest.h>

#include "data/ContentCases.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Registration.h"
#include "platform/content/Instantiate.h"
#include "platform/scene/SceneManager.h"

namespace {

using Engine::AudioClip;
using Engine::AudioSource;
using RampartTest::ContentSandbox;
using RampartTest::ExpectOneError;

const Engine::ComponentRegistry& Registry() {
    static const Engine::ComponentRegistry* registry = [] {
        auto* reg = new Engine::ComponentRegistry();
        Engine::RegisterAudioTypes(*reg);
        return reg;
    }();
    return *registry;
}

TEST(AudioRegistration, AudioSourcesAndClipsKeepTheirLimits) {
    ContentSandbox sandbox(Registry());
    sandbox.Write("sounds/long.json",
                  R"({"kind": "asset", "type": "AudioClip", "Name": "hum", "Length": 4})");
    sandbox.Write("sounds/bad.json", R"({"kind": "asset", "type": "AudioClip", "Length": -1})");
    sandbox.Write("templates/source.json", R"({"kind": "template", "components": [{"type": "AudioSource",
        "Clip": "sounds/long", "Loop": true, "Pitch": 2}]})");
    sandbox.Write("templates/loud.json",
                  R"({"kind": "template", "components": [{"type": "AudioSource", "Volume": 1.5}]})");
    Engine::ContentErrors errors;
    const auto source = sandbox.Content().LoadTemplate("templates/source", errors);
    ASSERT_NE(source, nullptr) << errors.Format();
    Engine::SceneManager manager;
    manager.CreateScene("Main");
    const AudioSource* made = Engine::Instantiate(manager, *source)->GetComponent<AudioSource>();
    ASSERT_NE(made->Clip, nullptr);
    EXPECT_EQ(made->Clip->Name, "hum");
    EXPECT_EQ(made->Clip->Length, 4.0f);
    EXPECT_TRUE(made->Loop);
    EXPECT_FALSE(made->Mute);
    EXPECT_EQ(made->Volume, 1.0f);
    EXPECT_EQ(made->Pitch, 2.0f);

    Engine::ContentErrors loud;
    EXPECT_EQ(sandbox.Content().LoadTemplate("templates/loud", loud), nullptr);
    ExpectOneError(loud, "templates/loud.json", "/components/0/Volume", "[0, 1]");
    Engine::ContentErrors bad;
    EXPECT_EQ(sandbox.Content().LoadAsset<AudioClip>("sounds/bad", bad), nullptr);
    ExpectOneError(bad, "sounds/bad.json", "/Length", "-1");
}

} // namespace
