/*
 * Checks that clips and sources described in JSON load with the values given, keep their defaults
 * for what is left out, and are refused with a single located error when something in the file is
 * not allowed. Each test builds a ContentSandbox over the shared registry, writes its JSON files
 * there and then loads them by a path without the extension. Good files share one error list that
 * is printed if a load gives null. Every bad file gets a fresh list, because ExpectOneError checks
 * one file, one JSON pointer and one piece of text.
 */
#include <gtest/gtest.h>

#include "data/ContentCases.h"
#include <iterator>
#include <string>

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

// The static local is initialised on the first call only, so the audio types are registered once
// for all the tests. The registry is never deleted and so stays valid until the process ends.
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
    // The clip is named by its content path. Volume and Mute are left out on purpose, so that the
    // checks on the made component see their defaults.
    sandbox.Write("templates/source.json", R"({"kind": "template", "components": [{"type": "AudioSource",
        "Clip": "sounds/long", "Loop": true, "Pitch": 2}]})");
    sandbox.Write("templates/loud.json",
                  R"({"kind": "template", "components": [{"type": "AudioSource", "Volume": 1.5}]})");
    Engine::ContentErrors errors;
    const auto source = sandbox.Content().LoadTemplate("templates/source", errors);
    // Must stop the test here, since the template is dereferenced below.
    ASSERT_NE(source, nullptr) << errors.Format();
    Engine::SceneManager manager;
    manager.CreateScene("Main");
    const AudioSource* made = Engine::Instantiate(manager, *source)->GetComponent<AudioSource>();
    // The file is called long but the clip inside it is named hum, so the name shows that the path
    // led to the loaded asset.
    ASSERT_NE(made->Clip, nullptr);
    EXPECT_EQ(made->Clip->Name, "hum");
    EXPECT_EQ(made->Clip->Length, 4.0f);
    EXPECT_TRUE(made->Loop);
    EXPECT_FALSE(made->Mute);
    EXPECT_EQ(made->Volume, 1.0f);
    EXPECT_EQ(made->Pitch, 2.0f);

    // The pointer counts from the root of the document: the volume of 1.5 stands in the first
    // component, hence index 0.
    Engine::ContentErrors loud;
    EXPECT_EQ(sandbox.Content().LoadTemplate("templates/loud", loud), nullptr);
    ExpectOneError(loud, "templates/loud.json", "/components/0/Volume", "[0, 1]");
    Engine::ContentErrors bad;
    EXPECT_EQ(sandbox.Content().LoadAsset<AudioClip>("sounds/bad", bad), nullptr);
    ExpectOneError(bad, "sounds/bad.json", "/Length", "-1");
}

TEST(AudioRegistration, ClipSoundFieldsHaveDefaultsAndLimits) {
    // Value is JSON text used twice: pasted into the file as a bare number, and later expected in
    // the error just as it was written.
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
    // The Noise row writes sounds/bad_Noise.json, whose last member is "Noise": 1.5. Length is
    // valid in each file, so the field under test is the one thing to complain about.
    for (const Bad& bad : bads)
        sandbox.Write(std::string("sounds/bad_") + bad.Field + ".json",
                      std::string(R"({"kind": "asset", "type": "AudioClip", "Length": 1, ")") + bad.Field +
                          "\": " + bad.Value + "}");

    Engine::ContentErrors errors;
    const auto plain = sandbox.Content().LoadAsset<AudioClip>("sounds/plain", errors);
    const auto shaped = sandbox.Content().LoadAsset<AudioClip>("sounds/shaped", errors);
    ASSERT_TRUE(plain && shaped) << errors.Format();
    // Compared with a default-made clip and not with fixed numbers, so a changed default does not
    // break the test; what counts is that loading leaves unset fields alone.
    const AudioClip defaults;
    EXPECT_EQ(plain->Tone, defaults.Tone);
    EXPECT_EQ(plain->Sweep, defaults.Sweep);
    EXPECT_EQ(plain->Noise, defaults.Noise);
    EXPECT_EQ(plain->Attack, defaults.Attack);
    EXPECT_EQ(plain->Decay, defaults.Decay);
    EXPECT_EQ(shaped->Tone, 880.0f);
    EXPECT_EQ(shaped->Sweep, -1200.0f);
    EXPECT_EQ(shaped->Noise, 0.25f);
    // These comparisons are exact, so the f suffix matters: 0.02 as a double is not equal to
    // 0.02f.
    EXPECT_EQ(shaped->Attack, 0.02f);
    EXPECT_EQ(shaped->Decay, 0.3f);

    for (const Bad& bad : bads) {
        // Loading takes the path without .json, while the error names the file with it.
        const std::string file = std::string("sounds/bad_") + bad.Field;
        Engine::ContentErrors badErrors;
        EXPECT_EQ(sandbox.Content().LoadAsset<AudioClip>(file, badErrors), nullptr) << bad.Field;
        ExpectOneError(badErrors, file + ".json", std::string("/") + bad.Field, bad.Value);
    }
}

TEST(AudioRegistration, LayersAndNotesAreReadAndCheckedWhereTheyStand) {
    ContentSandbox sandbox(Registry());
    sandbox.Write("sounds/tune.json", R"({"kind": "asset", "type": "AudioClip", "Name": "tune", "Length": 2,
        "Wave": "Square", "Notes": "C4 - E4", "Step": 0.5, "Cutoff": 2000, "PitchVariation": 0.05,
        "Layers": [{"Wave": "Noise", "Gain": 0.3, "Delay": 0.5, "Sustain": 0.4},
                   {"Wave": "Triangle", "Notes": "G2 G2", "Step": 1, "Release": 0.1}]})");
    Engine::ContentErrors errors;
    const auto tune = sandbox.Content().LoadAsset<AudioClip>("sounds/tune", errors);
    ASSERT_NE(tune, nullptr) << errors.Format();
    EXPECT_EQ(tune->Wave, Engine::Waveform::Square);
    EXPECT_EQ(tune->Notes, "C4 - E4");
    EXPECT_EQ(tune->PitchVariation, 0.05f);
    // Guards the indexing below, which would run past the end if a layer were dropped.
    ASSERT_EQ(tune->Layers.size(), 2u);
    EXPECT_EQ(tune->Layers[0].Wave, Engine::Waveform::Noise);
    EXPECT_EQ(tune->Layers[0].Delay, 0.5f);
    EXPECT_EQ(tune->Layers[0].Sustain, 0.4f);
    EXPECT_EQ(tune->Layers[0].Tone, Engine::ClipVoice().Tone) << "unset layer fields keep their defaults";
    EXPECT_EQ(tune->Layers[1].Notes, "G2 G2");
    EXPECT_EQ(tune->Layers[1].Release, 0.1f);

    // Body is a fragment of JSON members spliced into an otherwise valid clip, Pointer is where
    // the error must stand, and Says is text it must contain.
    struct Bad {
        const char* Body;
        const char* Pointer;
        const char* Says;
    };
    // Pointers go as deep as the fault: the unreadable note Z is in the second layer, so it is
    // /Layers/1/Notes, while an object in place of the array is reported at /Layers itself. An
    // unknown key such as Cutof is an error at its own path and is not skipped.
    const Bad bads[] = {
        {R"("Notes": "C4 Q9")", "/Notes", "Q9"},
        {R"("Wave": "Organ")", "/Wave", "Organ"},
        {R"("Layers": [{"Gain": 0.5}, {"Notes": "A4 Z"}])", "/Layers/1/Notes", "\"Z\""},
        {R"("Layers": [{"Cutof": 300}])", "/Layers/0/Cutof", "unknown"},
        {R"("Layers": [{"Gain": 2}])", "/Layers/0/Gain", "2"},
        {R"("Layers": {"Gain": 1})", "/Layers", "array"},
        {R"("PitchVariation": 0.9)", "/PitchVariation", "0.9"},
    };
    for (std::size_t i = 0; i < std::size(bads); ++i) {
        // Adds the fragment to failures reported from inside ExpectOneError, which would otherwise
        // not tell which row was running.
        SCOPED_TRACE(bads[i].Body);
        // Numbered by row, since several rows break the same field and a name made from it would
        // clash.
        const std::string file = "sounds/bad" + std::to_string(i);
        sandbox.Write(file + ".json", std::string(R"({"kind": "asset", "type": "AudioClip", "Length": 1, )") +
                                          bads[i].Body + "}");
        Engine::ContentErrors bad;
        EXPECT_EQ(sandbox.Content().LoadAsset<AudioClip>(file, bad), nullptr);
        ExpectOneError(bad, file + ".json", bads[i].Pointer, bads[i].Says);
    }
}

} // namespace
