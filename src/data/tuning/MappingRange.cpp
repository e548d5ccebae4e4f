/*
 * Maps an input by choosing one entry from a list and letting that entry interpolate. The lookup
 * depends on ascending Min, so each method here that changes the list sorts it again before
 * returning.
 */
#include "data/tuning/MappingRange.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/services/Assert.h"
#include "platform/services/Log.h"

namespace Modules::Utils::Data {

void MappingRange::SetEntries(std::vector<MappingRangeEntry> entries) {
    _entries = std::move(entries);
    Sort();
}

void MappingRange::AddEntry(const MappingRangeEntry& entry) {
    _entries.push_back(entry);
    Sort();
}

void MappingRange::DeleteEntry(int index) {
    RAMPART_ASSERT(index >= 0 && index < static_cast<int>(_entries.size()),
                   "MappingRange::DeleteEntry: index out of range");
    _entries.erase(_entries.begin() + index);
    Sort();
}

void MappingRange::Sort() {
    // Stability matters for equal Min values: GetRange takes the last match, so the entry added
    // later wins.
    std::stable_sort(_entries.begin(), _entries.end(),
                     [](const MappingRangeEntry& a, const MappingRangeEntry& b) { return a.Min < b.Min; });
}

MappingRangeEntry MappingRange::GetRange(float value) const {
    if (_entries.empty()) {
        char input[32];
        std::snprintf(input, sizeof input, "%g", static_cast<double>(value));
        Engine::Log::Error(std::string("MappingRange: no entries; the input ") + input + " maps to 0");
        // The default entry has Min equal to Max, so GetRangedValue returns its MinValue, 0.
        return {};
    }
    const MappingRangeEntry* found = &_entries.front();
    for (const MappingRangeEntry& entry : _entries) {
        // An input equal to a Min stays with the entry before it: with Mins 0 and 10, 10 uses the
        // first and 10.5 the second.
        if (entry.Min < value) found = &entry;
    }
    return *found;
}

float MappingRange::GetRangedValue(float value) const {
    return GetRange(value).GetRangedValue(value);
}

} // namespace Modules::Utils::Data
