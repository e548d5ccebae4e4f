/*
 * Pins down how progress is kept in the key-value store: the level, the health and the barrel
 * stock as plain numbers, the bonus and bought-upgrade arrays as encoded text. The code under test
 * works on whichever store Engine::SetPrefs made current; the fixture sets an in-memory one, and
 * two tests swap in their own. Bad stored data is logged and reads as a default or an empty array
 * instead of stopping the game. CurrentLevel is global and outlives a test, so tests that check it
 * give it a known value first.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "data/progress/Base64.h"
#include "data/progress/IntArrayCodec.h"
#include "data/progress/PlayerDataSerializer.h"
#include "data/progress/ProgressionInfo.h"
#include "data/progress/StoreFixture.h"
#include "platform/store/MemoryKeyValueStore.h"

namespace {

using Modules::PlayerLevel::ProgressionInfo;
using Modules::RP::Data::BoughtUpgradeType;
using Modules::RP::Data::PlayerDataSerializer;
using Modules::RP::Data::PlayerUpgradeType;
using Serializer = PlayerDataSerializer;

// gtest builds a new fixture object for each test, so the store and the captured log both start
// empty.
class PlayerDataSerializerTest : public RampartTest::StoreFixture {};

TEST_F(PlayerDataSerializerTest, FreshInstallReadsTheDefaults) {
    // A value other than the default shows that Load really assigns the level when the key is
    // missing.
    ProgressionInfo::CurrentLevel = 7;
    ProgressionInfo::Load();
    EXPECT_EQ(ProgressionInfo::CurrentLevel, 0);
    EXPECT_EQ(Serializer::GetHP(), Serializer::NON_HP);
    // The literal pins the marker itself. It cannot be confused with a real health, as stored
    // values of zero or below are refused.
    EXPECT_EQ(Serializer::GetHP(), -999.0f);
    // A missing key gives an array of full length, filled with zeros. A corrupt one gives an empty
    // array, as a later test shows.
    EXPECT_EQ(Serializer::GetBonuses(), std::vector<int32_t>(15, 0));
    EXPECT_EQ(Serializer::GetBoughtUpgrades(), std::vector<int32_t>(3, 0));
    EXPECT_EQ(Serializer::GetBarrelsBought(), 0);
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_TRUE(store.Entries().empty()) << "reading must not write defaults";
}

TEST_F(PlayerDataSerializerTest, ValuesRoundTripUnderTheirKeys) {
    ProgressionInfo::CurrentLevel = 12;
    ProgressionInfo::Save();
    // Clearing the global makes sure that the 12 below comes from the store and not from the
    // assignment above.
    ProgressionInfo::CurrentLevel = 0;
    ProgressionInfo::Load();
    EXPECT_EQ(ProgressionInfo::CurrentLevel, 12);
    // Keys are spelled out in these tests on purpose: renaming one in the code would orphan the
    // values players already have stored, and this makes the test fail.
    EXPECT_EQ(store.GetInt("rk_current_level"), 12);

    Serializer::SaveHP(37.5f);
    EXPECT_EQ(Serializer::GetHP(), 37.5f);
    EXPECT_EQ(store.GetFloat("rk_wall_player_hp"), 37.5f);

    const std::vector<int32_t> upgrades = {2, 0, 5};
    Serializer::SetBoughtUpgrades(upgrades);
    EXPECT_EQ(Serializer::GetBoughtUpgrades(), upgrades);
    // The block is 01, then 02 00 00 00, 00 00 00 00 and 05 00 00 00. These 13 bytes make five
    // groups, 20 characters with two of padding.
    EXPECT_EQ(store.GetString("rk_wall_player_bought_upgrades"), "AQIAAAAAAAAABQAAAA==");
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(PlayerDataSerializerTest, BonusArrayOfFifteenRoundTripsThroughA61ByteBlock) {
    const std::vector<int32_t> bonuses = {0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0};
    Serializer::SaveBonuses(bonuses);
    EXPECT_EQ(Serializer::GetBonuses(), bonuses);

    const std::string text = store.GetString("rk_wall_player_bonuses");
    EXPECT_EQ(text.size(), 84u); // 61 bytes -> 21 groups of 4 characters, the last padded with "=="
    EXPECT_TRUE(text.ends_with("=="));
    // One kind byte and 15 elements of 4 bytes make 61. If decoding fails, value_or turns that
    // into size 0, so the check fails without reading an empty optional.
    EXPECT_EQ(Modules::RP::Data::DecodeBase64(text).value_or(std::vector<uint8_t>{}).size(), 61u);
}

TEST_F(PlayerDataSerializerTest, ResetBonusesDeletesTheSavedArray) {
    Serializer::SaveBonuses(std::vector<int32_t>(15, 3));
    Serializer::ResetBonuses();
    // The key itself must go. Reading alone could not show this, since stored zeros and a missing
    // key both give fifteen zeros.
    EXPECT_FALSE(store.HasKey("rk_wall_player_bonuses"));
    EXPECT_EQ(Serializer::GetBonuses(), std::vector<int32_t>(15, 0));
}

TEST_F(PlayerDataSerializerTest, BarrelStockIsNotClamped) {
    Serializer::AddBarrelsBought(-1);
    // The fallback 99 tells a missing key from a stored -1. This key starts with rak_, not rk_,
    // and stocks stored under it are not found under another spelling.
    EXPECT_EQ(store.GetInt("rak_wall_player_bought_barrel", 99), -1);
    EXPECT_EQ(Serializer::GetBarrelsBought(), -1);
    // The stock counts on from -1, so two more barrels give 1. Clamping at zero on the way would
    // have given 2.
    Serializer::AddBarrelsBought(1);
    Serializer::AddBarrelsBought(1);
    EXPECT_EQ(Serializer::GetBarrelsBought(), 1);
}

TEST_F(PlayerDataSerializerTest, CorruptStoredArraysReadAsEmptyAndElementsAsZero) {
    store.SetString("rk_wall_player_bonuses", "AQEAAAAC");    // block of 6 bytes
    store.SetString("rk_wall_player_bought_upgrades", "%%%"); // not Base64
    // Each array is read once and kept, and the checks below work on these copies.
    const std::vector<int32_t> bonuses = Serializer::GetBonuses();
    const std::vector<int32_t> upgrades = Serializer::GetBoughtUpgrades();
    EXPECT_TRUE(bonuses.empty());
    EXPECT_TRUE(upgrades.empty());
    EXPECT_EQ(log.Count("Corrupt preference file for rk_wall_player_bonuses"), 1);
    EXPECT_EQ(log.Count("Corrupt preference file for rk_wall_player_bought_upgrades"), 1);
    // ElementAt gives 0 for a slot the array does not have, so callers can use an empty array
    // without checking its length.
    EXPECT_EQ(Serializer::ElementAt(bonuses, PlayerUpgradeType::Frost), 0);
    EXPECT_EQ(Serializer::ElementAt(upgrades, BoughtUpgradeType::Money), 0);
}

TEST_F(PlayerDataSerializerTest, SafeElementAccess) {
    std::vector<int32_t> array = {4, 5};
    EXPECT_EQ(Serializer::ElementAt(array, 1), 5);
    EXPECT_EQ(Serializer::ElementAt(array, 2), 0);
    EXPECT_EQ(Serializer::ElementAt(array, -1), 0);
    // Money is index 2, one past the end of {4, 5}, so SetElement grows the array before writing.
    Serializer::SetElement(array, BoughtUpgradeType::Money, 9);
    EXPECT_EQ(array, (std::vector<int32_t>{4, 5, 9}));
    std::vector<int32_t> empty;
    // Writing index 1 of an empty array also creates index 0, which is filled with zero.
    Serializer::SetElement(empty, PlayerUpgradeType::Ricochet, 2);
    EXPECT_EQ(empty, (std::vector<int32_t>{0, 2}));
}

TEST_F(PlayerDataSerializerTest, StoredLevelIsNeverNegative) {
    struct Case {
        std::function<void(Engine::KeyValueStore&)> Store;
        int Level;
        int Errors;
    };
    // All cases write the same key of the same store, each replacing the value before it. In the
    // last one the kind is float, and 5.0 is not converted to level 5 but refused.
    const Case cases[] = {
        {[](Engine::KeyValueStore& s) { s.SetInt("rk_current_level", -3); }, 0, 1},
        {[](Engine::KeyValueStore& s) { s.SetInt("rk_current_level", 0); }, 0, 0},
        {[](Engine::KeyValueStore& s) { s.SetInt("rk_current_level", 5); }, 5, 0},
        {[](Engine::KeyValueStore& s) { s.SetFloat("rk_current_level", 5.0f); }, 0, 1},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        // A capture for each case keeps the counts apart, so an error from the first case is not
        // counted again in the later ones.
        Engine::Log::ScopedCapture capture;
        cases[i].Store(store);
        // 42 is not an expected result of any case, so a Load that left the level alone would be
        // noticed.
        ProgressionInfo::CurrentLevel = 42;
        ProgressionInfo::Load();
        EXPECT_EQ(ProgressionInfo::CurrentLevel, cases[i].Level) << "case " << i;
        EXPECT_EQ(capture.Count("rk_current_level"), cases[i].Errors) << "case " << i;
    }
}

TEST_F(PlayerDataSerializerTest, MistypedScalarsReadAsTheirDefaults) {
    // Text under a float key and a float under an int key: no conversion is tried, even though 2.0
    // would fit an int exactly.
    store.SetString("rk_wall_player_hp", "full");
    store.SetFloat("rak_wall_player_bought_barrel", 2.0f);
    EXPECT_EQ(Serializer::GetHP(), Serializer::NON_HP);
    EXPECT_EQ(Serializer::GetBarrelsBought(), 0);
    EXPECT_EQ(log.Count("rk_wall_player_hp has kind string, expected float"), 1);
    EXPECT_EQ(log.Count("rak_wall_player_bought_barrel has kind float, expected int"), 1);
}

// A stored value that cannot be what its key holds is reported once however often it is read (the
// loader and the game both read the level; every level reads the health), the default is used,
// and the stored value stays until a real save replaces it.
TEST_F(PlayerDataSerializerTest, BadStoredValuesAreReportedOnceReadAsDefaultsAndKept) {
    using Modules::RP::Data::EncodeIntArray;
    const std::vector<int32_t> zeros15(15, 0), zeros3(3, 0);
    struct Case {
        const char* Name;
        std::function<void(Engine::KeyValueStore&)> Store;
        std::function<bool()> ReadsDefault; // one read, true when it gave the default
        const char* Key;
    };
    // Health has to be a finite number above zero stored as a float, so 0, infinity and the int 50
    // all read as NON_HP. Lambdas that compare with a zero array capture it by reference, which
    // works because the arrays outlive the table.
    const Case cases[] = {
        {"negative level", [](auto& s) { s.SetInt("rk_current_level", -1); },
         [] {
             ProgressionInfo::Load();
             return ProgressionInfo::CurrentLevel == 0;
         },
         "rk_current_level"},
        {"level as text", [](auto& s) { s.SetString("rk_current_level", "3"); },
         [] {
             ProgressionInfo::Load();
             return ProgressionInfo::CurrentLevel == 0;
         },
         "rk_current_level"},
        {"negative health", [](auto& s) { s.SetFloat("rk_wall_player_hp", -1.0f); },
         [] { return Serializer::GetHP() == Serializer::NON_HP; }, "rk_wall_player_hp"},
        {"zero health", [](auto& s) { s.SetFloat("rk_wall_player_hp", 0.0f); },
         [] { return Serializer::GetHP() == Serializer::NON_HP; }, "rk_wall_player_hp"},
        {"endless health",
         [](auto& s) { s.SetFloat("rk_wall_player_hp", std::numeric_limits<float>::infinity()); },
         [] { return Serializer::GetHP() == Serializer::NON_HP; }, "rk_wall_player_hp"},
        {"health as an int", [](auto& s) { s.SetInt("rk_wall_player_hp", 50); },
         [] { return Serializer::GetHP() == Serializer::NON_HP; }, "rk_wall_player_hp"},
        {"negative bonus level",
         [](auto& s) {
             // One negative element discards the whole array: {0, -4, 1} reads as fifteen zeros
             // and not as {0, 0, 1}.
             s.SetString("rk_wall_player_bonuses", EncodeIntArray(std::vector<int32_t>{0, -4, 1}));
         },
         [&] { return Serializer::GetBonuses() == zeros15; }, "rk_wall_player_bonuses"},
        {"bonuses not an array", [](auto& s) { s.SetString("rk_wall_player_bonuses", "AQE="); },
         [] { return Serializer::GetBonuses().empty(); }, "rk_wall_player_bonuses"},
        {"negative bought upgrade",
         [](auto& s) {
             s.SetString("rk_wall_player_bought_upgrades",
                         EncodeIntArray(std::vector<int32_t>{INT_MIN, 0, 0}));
         },
         [&] { return Serializer::GetBoughtUpgrades() == zeros3; }, "rk_wall_player_bought_upgrades"},
        {"barrels as text", [](auto& s) { s.SetString("rak_wall_player_bought_barrel", "many"); },
         [] { return Serializer::GetBarrelsBought() == 0; }, "rak_wall_player_bought_barrel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new store for each case keeps the keys of earlier cases out of the snapshot below.
        Engine::MemoryKeyValueStore fresh;
        Engine::SetPrefs(&fresh);
        c.Store(fresh);
        // Taken after the bad value is stored and before the first read, so any write made by a
        // read shows up as a difference.
        const std::vector<Engine::StoredEntry> before = fresh.Entries();
        Engine::Log::ScopedCapture capture;
        // Three reads have to give the default each time but may log just once, so the second and
        // third must stay silent without starting to accept the value.
        for (int read = 0; read < 3; ++read) EXPECT_TRUE(c.ReadsDefault()) << "read " << read;
        EXPECT_EQ(capture.Count(c.Key), 1) << "reported once";
        // Counting by key would miss a message that does not name it, so the total is checked as
        // well.
        EXPECT_EQ(capture.Entries().size(), 1u);
        EXPECT_EQ(fresh.Entries(), before) << "the stored value is kept";
    }
    // Each fresh store is destroyed at the end of its pass. The current store must point back to
    // the fixture's, or the next access would go to a dead object.
    Engine::SetPrefs(&store);
}

TEST_F(PlayerDataSerializerTest, TheLevelAfterTheLastOneIsTheLastOne) {
    EXPECT_EQ(ProgressionInfo::Next(0), 1);
    // The step just below the limit still counts up; INT_MAX + 1 would overflow, so the last level
    // follows itself.
    EXPECT_EQ(ProgressionInfo::Next(INT_MAX - 1), INT_MAX);
    EXPECT_EQ(ProgressionInfo::Next(INT_MAX), INT_MAX);
}

// A store that records every change and flush, in order.
class RecordingStore final : public Engine::KeyValueStore {
public:
    // One line for each call: "put" or "delete" with the key, "delete all" or "save". Reads leave
    // no line, so a write that first reads the old value looks the same as one that does not.
    std::vector<std::string> Operations;

    void DeleteKey(std::string_view key) override {
        _values.erase(std::string(key));
        Operations.push_back("delete " + std::string(key));
    }
    void DeleteAll() override {
        _values.clear();
        Operations.push_back("delete all");
    }
    bool Save() override {
        Operations.push_back("save");
        return true;
    }
    // The values are left out on purpose of this listing, so a test that compares Entries() needs
    // MemoryKeyValueStore instead.
    std::vector<Engine::StoredEntry> Entries() const override { return {}; }

protected:
    // The returned pointer leads into _values. Map entries do not move when others are added, so
    // it holds until this entry is erased.
    const Engine::StoredValue* Find(std::string_view key) const override {
        // The map compares std::string keys, so the view has to be copied into one for the search.
        auto it = _values.find(std::string(key));
        return it == _values.end() ? nullptr : &it->second;
    }
    // The expected "put" lines show that int, float and text writes all arrive here, so one
    // override records them all.
    void Put(std::string_view key, Engine::StoredValue value) override {
        _values[std::string(key)] = std::move(value);
        Operations.push_back("put " + std::string(key));
    }

private:
    std::map<std::string, Engine::StoredValue> _values;
};

TEST_F(PlayerDataSerializerTest, EveryWriteIsFlushedAtOnce) {
    struct Case {
        std::string_view Name;
        std::function<void()> Write;
        std::string Change;
    };
    const std::vector<int32_t> array = {1, 2, 3};
    const Case cases[] = {
        {"ProgressionInfo::Save", [] { ProgressionInfo::Save(); }, "put rk_current_level"},
        {"SaveHP", [] { Serializer::SaveHP(10.0f); }, "put rk_wall_player_hp"},
        {"SaveBonuses", [&] { Serializer::SaveBonuses(array); }, "put rk_wall_player_bonuses"},
        {"ResetBonuses", [] { Serializer::ResetBonuses(); }, "delete rk_wall_player_bonuses"},
        {"SetBoughtUpgrades", [&] { Serializer::SetBoughtUpgrades(array); },
         "put rk_wall_player_bought_upgrades"},
        {"AddBarrelsBought", [] { Serializer::AddBarrelsBought(1); }, "put rak_wall_player_bought_barrel"},
    };
    for (const Case& c : cases) {
        RecordingStore recording;
        // The recording dies at the end of its pass. The next pass sets a new one and TearDown
        // clears the last, so nothing may use the current store between the loop and TearDown.
        Engine::SetPrefs(&recording);
        c.Write();
        // The exact list demands one change followed by one save. A missing save, a save before
        // the change or a second write would each fail.
        EXPECT_EQ(recording.Operations, (std::vector<std::string>{c.Change, "save"})) << c.Name;
    }
}

} // namespace
