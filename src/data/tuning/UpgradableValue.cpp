/*
 * Gives a number for any level from 0 up, reading the table while it lasts and extrapolating from
 * its last row after that. Storing a new authoring text does not touch the table; ValuesFromString
 * has to be called to refill it.
 */
#include "data/tuning/UpgradableValue.h"

#include <cmath>

#include "data/tuning/DecimalCommaNumbers.h"
#include "platform/services/Assert.h"
#include "platform/services/Log.h"

namespace Modules::Upgradables::Data {

float UpgradableValue::Value(int level) const {
    RAMPART_ASSERT(level >= 0, "UpgradableValue::Value: level is negative");
    const int count = static_cast<int>(_values.size());
    if (count == 0) {
        Engine::Log::Error("UpgradableValue: the value table is empty; level " + std::to_string(level) +
                           " reads as 0");
        return 0.0f;
    }
    if (level < count) return _values[level];
    // The first level past the table gets exponent 1. With three rows ending in 10 and a rate of
    // 1.5, level 3 gives 15 and level 4 gives 22.5.
    const double growth = std::pow(static_cast<double>(_valueIncreaseRate), level - count + 1);
    return _values.back() * static_cast<float>(growth);
}

void UpgradableValue::AddValue(float value) {
    _values.push_back(value);
}

void UpgradableValue::DeleteValue(int index) {
    RAMPART_ASSERT(index >= 0 && index < static_cast<int>(_values.size()),
                   "UpgradableValue::DeleteValue: index out of range");
    _values.erase(_values.begin() + index);
}

bool UpgradableValue::ValuesFromString() {
    const std::vector<std::string_view> items = SplitAtWhiteSpace(_valuesRange);
    // The table is replaced first and filled item by item, so a failure leaves the parsed prefix.
    _values.assign(items.size(), 0.0f);
    for (std::size_t i = 0; i < items.size(); ++i) {
        // Items are parsed one by one here because ParseNumberList returns nothing on failure,
        // which would lose the rows before the bad item.
        std::optional<float> number = ParseDecimalComma(items[i]);
        if (!number) {
            WarnBadNumber("UpgradableValue._valuesRange", _valuesRange, items[i], i, items.size(),
                          "the values keep the items before it and 0 from it on");
            return false;
        }
        _values[i] = *number;
    }
    return true;
}

} // namespace Modules::Upgradables::Data
