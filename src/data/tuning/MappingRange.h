#pragma once
// A piecewise-linear mapping from one range of numbers to another: a list of entries kept sorted
// by Min; an input uses the last entry whose Min lies strictly below it (or the first entry).
// Limitations: content loads it as MappingRangeAsset, which sorts the authored entries as SetEntries
// does; an empty mapping is refused there, and used anyway it maps everything to 0 with a logged error.
#include <vector>

#include "data/tuning/MappingRangeEntry.h"

namespace Engine {
class ComponentRegistry;
}
namespace Modules::RP::Data {
void RegisterDataTypes(Engine::ComponentRegistry& registry);
}

namespace Modules::Utils::Data {

class MappingRange {
public:
    // Replaces the entries and sorts them.
    void SetEntries(std::vector<MappingRangeEntry> entries);
    // Appends an entry and re-sorts.
    void AddEntry(const MappingRangeEntry& entry);
    // Removes the entry at index (which must exist) and re-sorts.
    void DeleteEntry(int index);
    // Orders the entries by Min, ascending; entries with equal Min keep their order.
    void Sort();
    // The entries, sorted by Min.
    const std::vector<MappingRangeEntry>& GetEntries() const { return _entries; }
    // The entry used for an input: the last whose Min is strictly less than value, else the first.
    // On an empty mapping: logs an error and returns a zero entry.
    MappingRangeEntry GetRange(float value) const;
    // The mapped output: GetRangedValue of GetRange(value).
    float GetRangedValue(float value) const;

private:
    // Content loading stores the authored entries, sorted as SetEntries sorts them.
    friend void Modules::RP::Data::RegisterDataTypes(Engine::ComponentRegistry& registry);

    std::vector<MappingRangeEntry> _entries;
};

} // namespace Modules::Utils::Data
