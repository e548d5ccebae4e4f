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

TEST(AudioRegistration, ClipSoundFieldsHaveDefaultsAndLimits) {
    struct Bad {
        const char* Field;
        const char* Value;
    };
    const Bad bads[] = {{"Noise", "1.5"}, {"Tone", "-5"}, {"Attack", "-0.1"}, {"Decay", "-1"}};
    ContentSandbox sandbox(Registry());
    sandbox.Write("sounds/plain.json",
                  R"({"kind": "asset", "type": "AudioClip", "Name": "plain", "Length": 1})");
    sandbox.Write("sounds/shaped.json", R"({"kind": "asset", "type": "AudioClip", "Name": "zap", "Length": 1,
        "Tone": 880, "Sweep": -1200, "Noise": 0.25, "Attack": 0.02, "Decay": 0.3})");
    for (const Bad& bad : bads)
        sandbox.Write(std::string("sounds/bad_") + bad.Field + ".json",
                      std::string(R"({"kind": "asset", "type": "AudioClip", "Length": 1, ")") + bad.Field +
                          "\": " + bad.Value + "}");

    Engine::ContentErrors errors;
    const auto plain = sandbox.Content().LoadAsset<AudioClip>("sounds/plain", errors);
    const auto shaped = sandbox.Content().LoadAsset<AudioClip>("sounds/shaped", errors);
    ASSERT_TRUE(plain && shaped) << errors.Format();
    const AudioClip defaults;
    EXPECT_EQ(plain->Tone, defaults.Tone);
    EXPECT_EQ(plain->Sweep, defaults.Sweep);
    EXPECT_EQ(plain->Noise, defaults.Noise);
    EXPECT_EQ(plain->Attack, defaults.Attack);
    EXPECT_EQ(plain->Decay, defaults.Decay);
    EXPECT_EQ(shaped->Tone, 880.0f);
    EXPECT_EQ(shaped->Sweep, -1200.0f);
    EXPECT_EQ(shaped->Noise, 0.25f);
    EXPECT_EQ(shaped->Attack, 0.02f);
    EXPECT_EQ(shaped->Decay, 0.3f);

    for (const Bad& bad : bads) {
        const std::string file = std::string("sounds/bad_") + bad.Field;
        Engine::ContentErrors badErrors;
        EXPECT_EQ(sandbox.Content().LoadAsset<AudioClip>(file, badErrors), nullptr) << bad.Field;
        ExpectOneError(badErrors, file + ".json", std::string("/") + bad.Field, bad.Value);
    }
}

} // namespace
