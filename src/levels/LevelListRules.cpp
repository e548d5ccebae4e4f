/*
 * Holds the rules for level lists that a catalogue applies at two moments. Content checking
 * collects every problem it finds with its place in the file, while the run-time helpers repair a
 * bad start index or log an empty list, so that unchecked configuration still gets a defined
 * result.
 */
#include "levels/LevelListRules.h"

#include "platform/content/ContentAddress.h"
#include "platform/content/JsonPointer.h"
#include "platform/services/Log.h"

namespace Modules::LevelSpawner::Detail {

int32_t CorrectShuffleStartId(int32_t startId, std::size_t count, std::string_view owner) {
    if (startId < 0) {
        Engine::Log::Error(std::string(owner) + "._shuffleStartId is " + std::to_string(startId) +
                           " (unchecked configuration); the whole list is repeated");
        return 0;
    }
    // The negative case is handled above, so the cast cannot wrap. With 3 levels, start 2 is kept
    // and start 3 becomes 0; an empty list also gives 0.
    if (static_cast<std::size_t>(startId) >= count) return 0;
    return startId;
}

void CheckLevelList(const std::vector<std::string>& list, int32_t startId, std::string_view listName,
                    std::string_view startName, bool addresses, Engine::ContentErrors& errors,
                    std::string_view file, std::string_view pointer) {
    const std::string listPointer = Engine::PointerAppend(pointer, listName);
    if (list.empty()) errors.Add(std::string(file), listPointer, "expected at least one level, found none");
    for (std::size_t i = 0; i < list.size(); ++i) {
        std::string problem;
        // Emptiness is tested first, so an empty entry gets one plain message rather than an
        // address syntax error as well.
        if (list[i].empty())
            problem = "expected a level, found an empty text";
        else if (addresses) {
            // An empty string from the syntax check means that the address is well formed.
            if (const std::string syntax = Engine::AddressSyntaxError(list[i]); !syntax.empty())
                problem = "expected a template address, found '" + list[i] + "' (" + syntax + ")";
        }
        // Each error points at its own entry by zero-based index, so for the list "A", "" only
        // entry 1 is reported.
        if (!problem.empty()) errors.Add(std::string(file), Engine::PointerAppend(listPointer, i), problem);
    }
    if (startId < 0) {
        errors.Add(std::string(file), Engine::PointerAppend(pointer, startName),
                   "expected a level index of at least 0, found " + std::to_string(startId));
    }
}

void ReportEmptyList(bool& reported, std::string_view owner) {
    // The flag belongs to the caller, so the message is limited to once per flag, not once per
    // process.
    if (reported) return;
    reported = true;
    Engine::Log::Error(std::string(owner) + ": the level list is empty (unchecked configuration); no level "
                                            "can be chosen");
}

} // namespace Modules::LevelSpawner::Detail
