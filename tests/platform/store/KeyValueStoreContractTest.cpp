// Behaviour every KeyValueStore shares, run against the in-memory store and the SQLite store.
#include <gtest/gtest.h>

#include <memory>

#include "platform/store/MemoryKeyValueStore.h"
#include "platform/store/SqliteKeyValueStore.h"
#include "platform/store/StoreTestSupport.h"

namespace {

using Engine::KeyValueStore;
using Engine::ValueKind;
using StoreTest::TempDirectory;

struct MemoryStore {
    std::unique_ptr<KeyValueStore> Make() { return std::make_unique<Engine::MemoryKeyValueStore>(); }
};

struct SqliteStore {
    // The directory belongs to the factory, a fixture member, so it outlives the store that a test
    // body holds in a local. The store can therefore still close its file before the directory
    // goes away.
    TempDirectory Directory;
    std::unique_ptr<KeyValueStore> Make() {
        return std::make_unique<Engine::SqliteKeyValueStore>(Directory.Path());
    }
};

template <class Factory> class KeyValueStoreContract : public ::testing::Test {
protected:
    Factory _factory;
};

using Stores = ::testing::Types<MemoryStore, SqliteStore>;
// Every typed test below is instantiated once per factory, so a new kind of store joins the
// contract by adding its factory to Stores.
TYPED_TEST_SUITE(KeyValueStoreContract, Stores);

TYPED_TEST(KeyValueStoreContract, EveryValueReadsBackThroughItsTypedGetterAndTheListing) {
    // The this-> is required: _factory comes from a base class that depends on the template
    // parameter, so the bare name would not be looked up there.
    auto store = this->_factory.Make();
    const auto samples = StoreTest::SampleEntries();
    for (const auto& entry : samples) StoreTest::SetEntry(*store, entry);
    StoreTest::ExpectHolds(*store, samples);
}

// A typed store never converts: a key read as another kind gives the caller's default.
TYPED_TEST(KeyValueStoreContract, ReadingAnotherKindOrAMissingKeyGivesTheCallersDefault) {
    auto store = this->_factory.Make();
    store->SetInt("int", 3);
    store->SetFloat("float", 2.5f);
    store->SetString("numeric-text", "12");

    const std::pair<const char*, std::optional<ValueKind>> cases[] = {
        {"int", ValueKind::Int},
        {"float", ValueKind::Float},
        {"numeric-text", ValueKind::String},
        {"missing", std::nullopt},
    };
    for (const auto& [key, stored] : cases) {
        SCOPED_TRACE(key);
        EXPECT_EQ(store->HasKey(key), stored.has_value());
        EXPECT_EQ(store->KindOfKey(key), stored);
        // An empty optional compares unequal to every kind, so the missing key runs all three
        // default checks, while a stored key skips just the getter of its own kind.
        if (stored != ValueKind::Int) {
            EXPECT_EQ(store->GetInt(key, -99), -99);
        }
        if (stored != ValueKind::Float) {
            EXPECT_EQ(store->GetFloat(key, 4.25f), 4.25f);
        }
        if (stored != ValueKind::String) {
            EXPECT_EQ(store->GetString(key, "fallback"), "fallback");
        }
    }
    // The positive side of the loop: the defaults differ from the stored values, so a getter that
    // always gave its default would fail here.
    EXPECT_EQ(store->GetInt("int", -99), 3);
    EXPECT_EQ(store->GetFloat("float", 4.25f), 2.5f);
    EXPECT_EQ(store->GetString("numeric-text", "fallback"), "12");
}

TYPED_TEST(KeyValueStoreContract, WritingAnotherKindReplacesTheValueAndItsKind) {
    auto store = this->_factory.Make();
    store->SetInt("level", 4);
    store->SetString("level", "four");
    EXPECT_EQ(store->GetInt("level", -1), -1);
    EXPECT_EQ(store->GetString("level"), "four");
    store->SetFloat("level", 4.5f);
    EXPECT_EQ(store->GetString("level", "none"), "none");
    // One entry, not three: a store that kept a separate value per kind would list "level" more
    // than once. After this write both the int and the string have to be gone.
    const std::vector<Engine::StoredEntry> expected = {{"level", 4.5f}};
    EXPECT_EQ(store->Entries(), expected);
    // Writing the value the key already holds changes nothing.
    store->SetFloat("level", 4.5f);
    EXPECT_EQ(store->Entries(), expected);
}

TYPED_TEST(KeyValueStoreContract, DeleteKeyRemovesOnlyThatKeyAndDeleteAllRemovesEverything) {
    auto store = this->_factory.Make();
    store->SetInt("a", 1);
    store->SetFloat("b", 2.0f);
    store->SetString("c", "three");
    store->DeleteKey("b");
    // Deleting a key that is absent is allowed and must leave the others alone.
    store->DeleteKey("not-there");
    EXPECT_FALSE(store->HasKey("b"));
    EXPECT_EQ(store->GetFloat("b", -1.0f), -1.0f);
    const std::vector<Engine::StoredEntry> remaining = {{"a", 1}, {"c", std::string("three")}};
    EXPECT_EQ(store->Entries(), remaining);

    store->DeleteAll();
    EXPECT_TRUE(store->Entries().empty());
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_EQ(store->GetString("c", "gone"), "gone");

    // DeleteAll leaves a working store, and a key deleted earlier can be written again without its
    // old float value or kind coming back.
    store->SetInt("b", 5);
    EXPECT_TRUE(store->Save());
    EXPECT_EQ(store->GetInt("b"), 5);
}

TYPED_TEST(KeyValueStoreContract, StoringNaNIsAProgrammerError) {
    auto store = this->_factory.Make();
    // The death test runs the statement in a child process and matches "NaN" against its error
    // output, so the call must end the process and say why, not merely return.
    EXPECT_DEATH(store->SetFloat("speed", std::numeric_limits<float>::quiet_NaN()), "NaN");
}

} // namespace
