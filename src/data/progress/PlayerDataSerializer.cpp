/*
 * Reads and writes the archer's entries in the current key-value store. Getters go through the
 * checked StoredValues readers, which supply defaults for absent or unusable values, while writers
 * set or delete one key and then call Save. Changing one array element therefore takes three
 * steps: get the array, use SetElement on the copy, and save the whole array again.
 */
#include "data/progress/PlayerDataSerializer.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <string>

#include "data/progress/IntArrayCodec.h"
#include "data/progress/StoredValues.h"
#include "platform/services/Assert.h"
#include "platform/store/GlobalStore.h"

namespace Modules::RP::Data {

float PlayerDataSerializer::GetHP() {
    const float hp = ReadStoredFloat(PLAYER_HP_SAVE_KEY, NON_HP);
    // Saved health is what a living archer had (or NON_HP); anything else would start a level
    // with a dead or negative archer.
    if (hp == NON_HP || hp > 0.0f) return hp;
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(hp));
    Engine::ReportStoredValueOnce(PLAYER_HP_SAVE_KEY, "Stored value " + std::string(PLAYER_HP_SAVE_KEY) +
                                                          " is " + text +
                                                          ", expected a health above 0; using " +
                                                          std::to_string(static_cast<int>(NON_HP)));
    return NON_HP;
}

void PlayerDataSerializer::SaveHP(float currentHP) {
    Engine::KeyValueStore& store = Engine::Prefs();
    // The value is stored unchecked; a health of 0 saved here is reported and read back as NON_HP
    // by GetHP.
    store.SetFloat(PLAYER_HP_SAVE_KEY, currentHP);
    store.Save();
}

std::vector<int32_t> PlayerDataSerializer::GetBonuses() {
    // The size only sets how many zeros a default has. A valid stored array comes back with its
    // own length, which may be shorter.
    return ReadStoredIntArray(BONUSES_SAVE_KEY, PlayerUpgradeAsArray.size(), 0);
}

void PlayerDataSerializer::SaveBonuses(std::span<const int32_t> bonuses) {
    Engine::KeyValueStore& store = Engine::Prefs();
    store.SetString(BONUSES_SAVE_KEY, EncodeIntArray(bonuses));
    store.Save();
}

void PlayerDataSerializer::ResetBonuses() {
    Engine::KeyValueStore& store = Engine::Prefs();
    store.DeleteKey(BONUSES_SAVE_KEY);
    store.Save();
}

std::vector<int32_t> PlayerDataSerializer::GetBoughtUpgrades() {
    return ReadStoredIntArray(BOUGHT_UPGRADES_SAVE_KEY, BoughtUpgradeTypeCount, 0);
}

void PlayerDataSerializer::SetBoughtUpgrades(std::span<const int32_t> upgrades) {
    Engine::KeyValueStore& store = Engine::Prefs();
    store.SetString(BOUGHT_UPGRADES_SAVE_KEY, EncodeIntArray(upgrades));
    store.Save();
}

void PlayerDataSerializer::AddBarrelsBought(int32_t numberOfBarrels) {
    // Saturating instead of overflowing, in case a damaged store holds an extreme count.
    const int64_t sum = int64_t{GetBarrelsBought()} + numberOfBarrels;
    // Only the int32 limits apply: 2147483647 + 1 stays 2147483647, while 0 - 1 is stored as -1.
    const int64_t limited =
        std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
    Engine::KeyValueStore& store = Engine::Prefs();
    store.SetInt(BOUGHT_BARREL_SAVE_KEY, static_cast<int32_t>(limited));
    store.Save();
}

int32_t PlayerDataSerializer::GetBarrelsBought() {
    return ReadStoredInt(BOUGHT_BARREL_SAVE_KEY, 0);
}

int32_t PlayerDataSerializer::ElementAt(std::span<const int32_t> array, int32_t index) {
    // The sign is tested first, because a negative index cast to std::size_t would become a huge
    // number.
    if (index < 0 || static_cast<std::size_t>(index) >= array.size()) return 0;
    return array[index];
}

void PlayerDataSerializer::SetElement(std::vector<int32_t>& array, int32_t index, int32_t value) {
    RAMPART_ASSERT(index >= 0, "PlayerDataSerializer::SetElement: index is negative");
    // Writing index 2 into an empty array grows it to three elements, with zeros at 0 and 1.
    if (static_cast<std::size_t>(index) >= array.size()) array.resize(static_cast<std::size_t>(index) + 1, 0);
    array[index] = value;
}

} // namespace Modules::RP::Data
