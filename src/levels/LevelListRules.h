#pragma once
// Rules shared by the two level catalogues (object-template addresses and scene names): the
// correction of the start index of the repeatable tail at initialisation, and the checks of the
// authored list.
// Limitations: internal to the level catalogues.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/ContentErrors.h"

namespace Modules::LevelSpawner::Detail {

// The start index of the repeatable tail for a list of `count` entries: `startId` itself, or 0
// when it leaves no entry to repeat; a negative value is logged (naming `owner`) and read as 0.
int32_t CorrectShuffleStartId(int32_t startId, std::size_t count, std::string_view owner);

// Reports an empty list, empty entries (and, when `addresses`, malformed asset addresses) and a
// negative start index. `listName` and `startName` are the fields' names under `pointer`.
void CheckLevelList(const std::vector<std::string>& list, int32_t startId, std::string_view listName,
                    std::string_view startName, bool addresses, Engine::ContentErrors& errors,
                    std::string_view file, std::string_view pointer);

// Logs, once per `reported` flag, that `owner`'s list is empty.
void ReportEmptyList(bool& reported, std::string_view owner);

} // namespace Modules::LevelSpawner::Detail
