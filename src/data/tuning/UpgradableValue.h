#pragma once
// A tuning number per upgrade level: an authored table from level 0, growing geometrically by
// ValueIncreaseRate per level past its end. The table can be filled from an authoring text of
// decimal-comma numbers (see DecimalCommaNumbers.h).
// Limitations: content loads it as UpgradableValueAsset, which stores the authored fields directly; an
// empty table is refused there, and read anyway it reads as 0 with a logged error.
#include <string>
#include <vector>

namespace Engine {
class ComponentRegistry;
}
namespace Modules::RP::Data {
void RegisterDataTypes(Engine::ComponentRegistry& registry);
}

namespace Modules::Upgradables::Data {

class UpgradableValue {
public:
    const std::vector<float>& Values() const { return _values; }
    void SetValues(std::vector<float> values) { _values = std::move(values); }
    float ValueIncreaseRate() const { return _valueIncreaseRate; }
    void SetValueIncreaseRate(float rate) { _valueIncreaseRate = rate; }
    const std::string& ValuesRange() const { return _valuesRange; }
    void SetValuesRange(std::string text) { _valuesRange = std::move(text); }

    // The value at a level (>= 0): the table row, or the last row times the rate raised to the
    // number of levels past the table.
    float Value(int level) const;
    // Appends a row.
    void AddValue(float value);
    // Removes the row at index (which must exist).
    void DeleteValue(int index);
    // Refills the table from the authoring text. On a bad item it logs a warning naming it and
    // returns false; the table then has one row per item, the rows before the bad one parsed and
    // the rest 0.
    bool ValuesFromString();

private:
    // Content loading stores the authored fields as they are (the registration names them).
    friend void Modules::RP::Data::RegisterDataTypes(Engine::ComponentRegistry& registry);

    std::vector<float> _values;
    float _valueIncreaseRate = 0.0f;
    std::string _valuesRange;
};

} // namespace Modules::Upgradables::Data
