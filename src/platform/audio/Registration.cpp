/*
 * Describes the audio types to the content registry: which fields they have, with which defaults
 * and ranges, and how the nested parts of a clip are read. Plain fields go through the registry's
 * own builders, while a clip's layers need the custom reader, which checks each array element as a
 * voice. The waveform table serves both paths, so a clip and its layers accept the same names.
 * Note text is parsed here only to check it; what gets stored is the text itself.
 */
#include "platform/audio/Registration.h"

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipSynthesis.h"

namespace Engine {
namespace {

// Upper bound for fields that have no limit of their own; Sweep also uses its negative as the
// lower bound.
constexpr float FloatMax = std::numeric_limits<float>::max();

// Built on the first call and returned by reference afterwards. A waveform added here becomes
// valid for clips and layers alike.
const std::vector<std::pair<std::string, Waveform>>& Waveforms() {
    static const std::vector<std::pair<std::string, Waveform>> waves = {{"Sine", Waveform::Sine},
                                                                       {"Square", Waveform::Square},
                                                                       {"Triangle", Waveform::Triangle},
                                                                       {"Saw", Waveform::Saw},
                                                                       {"Noise", Waveform::Noise}};
    return waves;
}

// One layer of a clip: the same fields, ranges and defaults as a clip's own voice.
std::optional<ClipVoice> ReadVoice(const ValueReader& value) {
    ObjectReader object = value.Object();
    // An element that is not present gives no voice, which ReadLayers counts as a failure.
    if (!object.Present()) return std::nullopt;
    ClipVoice voice;
    bool ok = true;
    // An absent field leaves the default of ClipVoice in place. A bad value only clears `ok`, so
    // the fields after it are still checked in the same pass.
    const auto number = [&](const char* name, float& out, float min, float max) {
        ValueReader field = object.Field(name);
        if (!field.Present()) return;
        if (auto v = field.Float(min, max))
            out = *v;
        else
            ok = false;
    };
    if (ValueReader wave = object.Field("Wave"); wave.Present()) {
        // Enum works on plain integers, so the shared table is converted on the way in and the
        // result cast back.
        std::vector<EnumOption> options;
        for (const auto& [name, w] : Waveforms()) options.push_back({name, static_cast<int>(w)});
        if (auto v = wave.Enum(options))
            voice.Wave = static_cast<Waveform>(*v);
        else
            ok = false;
    }
    number("Tone", voice.Tone, 0.0f, 20000.0f);
    number("Sweep", voice.Sweep, -FloatMax, FloatMax);
    number("ToneEnd", voice.ToneEnd, 0.0f, 20000.0f);
    number("Glide", voice.Glide, 0.0f, FloatMax);
    number("Noise", voice.Noise, 0.0f, 1.0f);
    number("Attack", voice.Attack, 0.0f, FloatMax);
    number("Decay", voice.Decay, 0.0f, FloatMax);
    number("Sustain", voice.Sustain, 0.0f, 1.0f);
    number("Release", voice.Release, 0.0f, FloatMax);
    number("Cutoff", voice.Cutoff, 0.0f, 20000.0f);
    number("CutoffEnd", voice.CutoffEnd, 0.0f, 20000.0f);
    number("Gain", voice.Gain, 0.0f, 1.0f);
    number("Delay", voice.Delay, 0.0f, FloatMax);
    number("Duration", voice.Duration, 0.0f, FloatMax);
    // The lower bound keeps Step above zero, unlike the other durations, which may be 0.
    number("Step", voice.Step, 0.001f, FloatMax);
    if (ValueReader notes = object.Field("Notes"); notes.Present()) {
        if (auto text = notes.String()) {
            std::string error;
            if (ClipSynthesis::ParseNotes(*text, error))
                voice.Notes = *text;
            else {
                // The value is a proper string but not valid notes, so the parser's message is
                // reported at this field.
                notes.Error(error);
                ok = false;
            }
        } else {
            ok = false;
        }
    }
    object.Finish();
    if (!ok) return std::nullopt;
    return voice;
}

// An empty list and nullopt mean different things: no Layers field is a valid clip without layers,
// nullopt is a failed read.
std::optional<std::vector<ClipVoice>> ReadLayers(const ValueReader& value) {
    if (!value.Present()) return std::vector<ClipVoice>{};
    if (!value.Json()->is_array()) {
        value.Error("expected an array of voices, got " + DescribeJson(*value.Json()));
        return std::nullopt;
    }
    std::vector<ClipVoice> layers;
    bool ok = true;
    // One bad voice rejects the whole list, yet the loop goes on so that the later voices are
    // checked too.
    for (const ValueReader& element : value.Array()) {
        if (auto voice = ReadVoice(element))
            layers.push_back(std::move(*voice));
        else
            ok = false;
    }
    if (!ok) return std::nullopt;
    return layers;
}

} // namespace

// The numbers after each member are default, minimum and maximum. The voice fields repeat the
// ranges used in ReadVoice, so a changed range has to be changed in both places.
void RegisterAudioTypes(ComponentRegistry& registry) {
    registry.Asset<AudioClip>("AudioClip")
        .String("Name", &AudioClip::Name)
        .Float("Length", &AudioClip::Length, 0.0f, 0.0f, FloatMax)
        .Float("PitchVariation", &AudioClip::PitchVariation, 0.0f, 0.0f, 0.5f)
        .Enum<Waveform>("Wave", &AudioClip::Wave, Waveforms(), Waveform::Sine)
        .Float<float>("Tone", &AudioClip::Tone, 440.0f, 0.0f, 20000.0f)
        .Float<float>("Sweep", &AudioClip::Sweep, 0.0f, -FloatMax, FloatMax)
        .Float<float>("ToneEnd", &AudioClip::ToneEnd, 0.0f, 0.0f, 20000.0f)
        .Float<float>("Glide", &AudioClip::Glide, 0.0f, 0.0f, FloatMax)
        .Float<float>("Noise", &AudioClip::Noise, 0.0f, 0.0f, 1.0f)
        .Float<float>("Attack", &AudioClip::Attack, 0.005f, 0.0f, FloatMax)
        .Float<float>("Decay", &AudioClip::Decay, 0.0f, 0.0f, FloatMax)
        .Float<float>("Sustain", &AudioClip::Sustain, 0.0f, 0.0f, 1.0f)
        .Float<float>("Release", &AudioClip::Release, 0.0f, 0.0f, FloatMax)
        .Float<float>("Cutoff", &AudioClip::Cutoff, 0.0f, 0.0f, 20000.0f)
        .Float<float>("CutoffEnd", &AudioClip::CutoffEnd, 0.0f, 0.0f, 20000.0f)
        .Float<float>("Gain", &AudioClip::Gain, 1.0f, 0.0f, 1.0f)
        .Float<float>("Delay", &AudioClip::Delay, 0.0f, 0.0f, FloatMax)
        .Float<float>("Duration", &AudioClip::Duration, 0.0f, 0.0f, FloatMax)
        .String("Notes", &AudioClip::Notes)
        .Float<float>("Step", &AudioClip::Step, 0.25f, 0.001f, FloatMax)
        .Custom<std::vector<ClipVoice>>("Layers", &AudioClip::Layers, "a list of voices", &ReadLayers)
        .Validate([](const AudioClip& clip, ContentErrors& errors, std::string_view file) {
            // Notes is registered as a plain string, so its syntax is checked here. Empty text
            // means no notes and is skipped; the notes of layers were already parsed by ReadVoice.
            std::string error;
            if (!clip.Notes.empty() && !ClipSynthesis::ParseNotes(clip.Notes, error))
                errors.Add(std::string(file), "/Notes", error);
        });
    // Pitch may be 0 in content; the backends raise it to MinPitch when a playback starts.
    registry.Component<AudioSource>("AudioSource")
        .AssetRef("Clip", &AudioSource::Clip)
        .Float("Volume", &AudioSource::Volume, 1.0f, 0.0f, 1.0f)
        .Float("Pitch", &AudioSource::Pitch, 1.0f, 0.0f, FloatMax)
        .Bool("Loop", &AudioSource::Loop, false)
        .Bool("Mute", &AudioSource::Mute, false);
}

} // namespace Engine
