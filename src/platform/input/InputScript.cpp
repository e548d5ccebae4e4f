/*
 * Reads a JSON array of timed actions into a script, or refuses it whole. Load reads the file and
 * hands the text to Parse, which walks the array with a running time cursor. A bad field is
 * recorded in the caller's ContentErrors and parsing goes on, so one pass can report many
 * problems; the error count at the end decides whether a script is returned.
 */
#include "platform/input/InputScript.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/content/ContentReader.h"
#include "platform/content/NameSuggestion.h"
#include "platform/content/StrictJson.h"

namespace Engine {
namespace {

// Serves both directions: Parse finds a type by name and ToString a name by type, so a new action
// type needs an entry here.
const std::array<EnumOption, 7> kActions = {{
    {"down", static_cast<int>(ScriptActionType::Down)},
    {"move", static_cast<int>(ScriptActionType::Move)},
    {"up", static_cast<int>(ScriptActionType::Up)},
    {"tap", static_cast<int>(ScriptActionType::Tap)},
    {"click", static_cast<int>(ScriptActionType::Click)},
    {"key", static_cast<int>(ScriptActionType::Key)},
    {"wait", static_cast<int>(ScriptActionType::Wait)},
}};

// Two actions closer than this count as simultaneous (decimal times are not exact in binary).
constexpr double kTimeEpsilon = 1e-9;

bool IsPointerAction(ScriptActionType type) {
    return type == ScriptActionType::Down || type == ScriptActionType::Move || type == ScriptActionType::Up ||
           type == ScriptActionType::Tap;
}

std::optional<Key> ReadKey(const ValueReader& value) {
    const auto name = value.String();
    if (!name) return std::nullopt;
    if (auto key = KeyFromName(*name)) return key;
    // The names are gathered only after the lookup has failed, for NearestName to pick a
    // suggestion; an empty answer falls back to describing the whole set.
    std::vector<std::string_view> names;
    for (int i = 0; i < KeyCount; ++i) names.push_back(ToString(static_cast<Key>(i)));
    std::string message = "unknown key \"" + *name + "\"";
    const std::string near = NearestName(*name, names);
    if (!near.empty())
        message += " (did you mean \"" + near + "\"?)";
    else
        message += "; keys are A-Z, Escape, Enter, Space, F1-F12, Up, Down, Left, Right, Alt";
    value.Error(message);
    return std::nullopt;
}

} // namespace

const char* ToString(ScriptActionType type) {
    for (const EnumOption& option : kActions) {
        if (option.Value == static_cast<int>(type)) return option.Name.c_str();
    }
    return "?";
}

std::optional<InputScript> InputScript::Parse(std::string_view text, const std::string& file,
                                              ContentErrors& errors) {
    // The caller's collector may already hold errors, so the script is judged by what was added
    // since, not by the total.
    const std::size_t errorsBefore = errors.Count();
    const auto json = ParseStrictJson(text, file, ParseLimits{}, errors);
    if (!json) return std::nullopt;

    InputScript script;
    script.File = file;
    const ValueReader root(&*json, file, "", errors);
    if (!json->is_array()) {
        root.Error("expected an array of actions, got " + DescribeJson(*json));
        return std::nullopt;
    }

    double cursor = 0.0; // when an action without "time" plays
    for (const ValueReader& element : root.Array()) {
        ObjectReader object = element.Object();
        if (!object.Present()) continue; // already reported as not an object
        ScriptAction action;
        action.Pointer = element.Pointer();

        if (const auto time = object.Field("time").Double(0.0, MaxSeconds)) {
            // After waits of 0.1 and 0.2 the cursor is 0.30000000000000004, and a "time" of 0.3 is
            // still accepted thanks to the tolerance. A time that is too early leaves the cursor
            // alone, so later actions are checked against the last good time.
            if (*time + kTimeEpsilon < cursor) {
                object.Field("time").Error(
                    "time " + nlohmann::json(*time).dump() + " is earlier than the previous action (" +
                    nlohmann::json(cursor).dump() + "); actions must be in time order");
            } else {
                cursor = *time;
            }
        }
        // Set before a wait adds its length: a wait of 0.5 at 2 is stored with time 2, and the
        // next action without a time gets 2.5.
        action.Time = cursor;

        ValueReader actionField = object.Required("action");
        // Actions are named: a number would silently mean whichever action has that position.
        if (actionField.Json() && !actionField.Json()->is_string()) {
            actionField.Error("expected the name of an action (\"down\", \"move\", \"up\", \"tap\", "
                              "\"click\", \"key\", \"wait\"), got " +
                              DescribeJson(*actionField.Json()));
            object.Abandon();
            continue;
        }
        const auto type = actionField.Enum(kActions);
        if (!type) {
            object.Abandon(); // the other fields cannot be judged without knowing the action
            continue;
        }
        action.Type = static_cast<ScriptActionType>(*type);
        if (IsPointerAction(action.Type)) {
            // Fallbacks such as 0 only fill the action so that its remaining fields can still be
            // checked; a recorded error refuses the script at the end.
            const auto x = object.Required("x").Float();
            const auto y = object.Required("y").Float();
            action.Position = {x.value_or(0.0f), y.value_or(0.0f)};
        } else if (action.Type == ScriptActionType::Click) {
            ValueReader target = object.Required("target");
            action.Target = target.String().value_or("");
            if (target.Json() && target.Json()->is_string() && action.Target.empty())
                target.Error("expected the name of a UI element, got an empty string");
        } else if (action.Type == ScriptActionType::Key) {
            action.KeyCode = ReadKey(object.Required("key")).value_or(Key::A);
        } else if (action.Type == ScriptActionType::Wait) {
            ValueReader seconds = object.Required("seconds");
            action.Seconds = seconds.Double(0.0, MaxSeconds).value_or(0.0);
            cursor += action.Seconds;
            if (cursor > MaxSeconds) {
                seconds.Error("the wait ends at " + nlohmann::json(cursor).dump() +
                              " s, past the longest script (" + nlohmann::json(MaxSeconds).dump() +
                              " s of game time)");
                // A start at 86000 plus a wait of 500 gives 86500, past 86400. Pulling the cursor
                // back keeps a later "time" of 86400 from being reported as out of order too.
                cursor = MaxSeconds;
            }
        }
        (void)object.Field("comment").String(); // a note for the reader; plays no part
        object.Finish();
        script.Actions.push_back(std::move(action));
    }
    script.EndTime = cursor;
    if (errors.Count() != errorsBefore) return std::nullopt;
    return script;
}

std::optional<InputScript> InputScript::Load(const std::string& path, ContentErrors& errors) {
    std::error_code ec;
    // On some platforms a folder opens like a file, so it is caught first. If the check itself
    // fails it yields false, and the open below decides.
    if (std::filesystem::is_directory(path, ec)) {
        errors.Add(path, "", "is a folder, not an input script");
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        errors.Add(path, "", "cannot open the input script");
        return std::nullopt;
    }
    // Read in chunks, never more than the limit and one chunk: enough to tell that a stream (a
    // device, a pipe) is too long without reading it all, and a short script does not pay for a
    // buffer of the limit's size.
    const std::size_t limit = ParseLimits{}.MaxBytes;
    std::string text;
    char chunk[16 * 1024];
    // A size equal to the limit is allowed, so the loop goes on there to learn whether more
    // follows; the text ends at most one chunk, 16384 bytes, over.
    while (in && text.size() <= limit) {
        in.read(chunk, sizeof chunk);
        text.append(chunk, static_cast<std::size_t>(in.gcount()));
    }
    // A short last read sets the end and fail flags but not the bad flag, so reaching the end
    // normally does not stop here.
    if (in.bad()) {
        errors.Add(path, "", "cannot read the input script");
        return std::nullopt;
    }
    if (text.size() > limit) {
        errors.Add(path, "",
                   "the input script is longer than the limit of " + std::to_string(limit) + " bytes");
        return std::nullopt;
    }
    return Parse(text, path, errors);
}

} // namespace Engine
