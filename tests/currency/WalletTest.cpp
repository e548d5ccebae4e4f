/*
 * Checks wallets against in-memory stores: what a facade reads when it is built, what each change
 * writes and which signals it raises. A store must be made current through ScopedPrefs before a
 * facade or wallet is used, since neither is handed one directly. The table-driven tests give
 * starting amounts, an action, the final amounts and the exact journal, where a note on each line
 * tells how many signals existed at that moment. The world is optional: without one the same
 * writes happen, but nothing is announced.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "RecordingStore.h"
#include "currency/Components.h"
#include "currency/WalletsFacade.h"
#include "platform/ecs/World.h"
#include "platform/services/Log.h"
#include "platform/store/MemoryKeyValueStore.h"

namespace {

using Modules::Currency::CurrencyChangedSignal;
using Modules::Currency::Wallet;
using Modules::Currency::WalletsFacade;
using Modules::Currency::WalletType;
using RampartTest::RecordingStore;
using RampartTest::ScopedPrefs;

// No system runs in these tests to remove signals, so the count is the number of changes announced
// since the world was made.
int Signals(Ecs::World& world) {
    return world.Filter<Ecs::Inc<CurrencyChangedSignal>>().Count();
}

TEST(Wallets, AFreshInstallStartsEveryWalletAtZero) {
    Engine::MemoryKeyValueStore store;
    ScopedPrefs prefs(store);
    WalletsFacade facade(3);
    for (const Wallet& wallet : facade.Wallets()) EXPECT_EQ(wallet.Amount(), 0) << wallet.ID();
    EXPECT_TRUE(store.Entries().empty()) << "building a facade writes nothing";
}

TEST(Wallets, BuildingAFacadeRestoresAllButTheSessionWallets) {
    Engine::MemoryKeyValueStore store;
    ScopedPrefs prefs(store);
    // Wallets 1 and 2 are the session wallets, so of 40, 7, 3, 11 only the 40 and the 11 come back
    // when the facade is built. Wallet 4 finds text where a number belongs and stays at 0.
    const std::vector<int> stored = {40, 7, 3, 11};
    for (std::size_t i = 0; i < stored.size(); ++i) store.SetInt("c_wallet_" + std::to_string(i), stored[i]);
    store.SetString("c_wallet_4", "lots"); // another kind reads as absent

    WalletsFacade facade(5);
    std::vector<int> amounts;
    for (const Wallet& wallet : facade.Wallets()) amounts.push_back(wallet.Amount());
    EXPECT_EQ(amounts, (std::vector<int>{40, 0, 0, 11, 0}));
    // The ID has to equal the position, because the storage keys above are built from the same
    // number.
    for (std::size_t i = 0; i < facade.Wallets().size(); ++i) EXPECT_EQ(facade.Wallets()[i].ID(), int(i));

    facade.Load(); // an explicit Load reads the session wallets too
    amounts.clear();
    for (const Wallet& wallet : facade.Wallets()) amounts.push_back(wallet.Amount());
    EXPECT_EQ(amounts, (std::vector<int>{40, 7, 3, 11, 0}));
}

// Coins stored as text or below zero are not a balance: reported once, read as 0, and kept in the
// store until the wallet's next change is saved.
TEST(Wallets, BadStoredBalancesAreReportedOnceAndKeptUntilARealSave) {
    struct Case {
        const char* Name;
        Engine::StoredValue Stored;
    };
    // The float is a whole number and is still refused: what counts is the kind of the entry, not
    // whether its value would fit an integer.
    const Case cases[] = {{"text", Engine::StoredValue(std::string("1000"))},
                          {"negative", Engine::StoredValue(-5)},
                          {"float", Engine::StoredValue(12.0f)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Engine::MemoryKeyValueStore store;
        ScopedPrefs prefs(store);
        std::visit(
            [&](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                // The branch must be chosen at compile time. With a plain if, each call would be
                // compiled for each kind, and passing a string to SetInt would not build.
                if constexpr (std::is_same_v<V, int>)
                    store.SetInt("c_wallet_0", v);
                else if constexpr (std::is_same_v<V, float>)
                    store.SetFloat("c_wallet_0", v);
                else
                    store.SetString("c_wallet_0", v);
            },
            c.Stored);
        // The capture starts before the facades because the report is made while they are built.
        // Both facades meet the same bad entry, yet one message is expected, so "once" spans
        // facades. Each case reuses the key and expects a report of its own.
        Engine::Log::ScopedCapture log;
        WalletsFacade first(3);
        WalletsFacade second(3);
        EXPECT_EQ(first.Player().Amount(), 0);
        EXPECT_EQ(log.Count("c_wallet_0"), 1);
        // Comparing the whole store shows that building neither replaces the bad entry with 0 nor
        // adds entries for the other wallets.
        EXPECT_EQ(store.Entries(), (std::vector<Engine::StoredEntry>{{"c_wallet_0", c.Stored}}));
        first.Player().SetAmount(3);
        EXPECT_EQ(store.GetInt("c_wallet_0"), 3);
    }
}

TEST(Wallets, ARestartRestoresThePlayerAndResetsTheSessionWallets) {
    Engine::MemoryKeyValueStore store;
    ScopedPrefs prefs(store);
    {
        // The block ends the first session before the restart, while the store lives on. The
        // facade is declared after the world and so is destroyed first, while the world it points
        // to still exists.
        Ecs::World world;
        WalletsFacade session(3, &world);
        session.Player().SetAmount(40);
        session.AddRoundReward(7);
        session.OfflineEarnings().SetAmount(3);
    }
    WalletsFacade restarted(3);
    EXPECT_EQ(restarted.Player().Amount(), 40);
    EXPECT_EQ(restarted.RoundReward().Amount(), 0);
    EXPECT_EQ(restarted.OfflineEarnings().Amount(), 0);
    EXPECT_EQ(store.GetInt("c_wallet_1"), 7) << "saved on change even though not restored";
    EXPECT_EQ(store.GetInt("c_wallet_2"), 3);
}

// Every change: the amount is stored, the signal raised (with a world), then the store flushed.
struct WriteCase {
    // Doubles as the test's name, so it must be unique, not empty, and free of spaces and
    // punctuation.
    const char* Name;
    std::vector<int> Start; // amounts of wallets 0..2, loaded from storage
    std::function<void(WalletsFacade&)> Act;
    std::vector<int> End;
    std::vector<std::string> Journal; // with the number of signals at each line
};

class WalletWrites : public ::testing::TestWithParam<WriteCase> {};

TEST_P(WalletWrites, StoreSignalAndFlushInOrder) {
    const WriteCase& c = GetParam();
    RecordingStore store;
    ScopedPrefs prefs(store);
    Ecs::World world;
    for (std::size_t i = 0; i < c.Start.size(); ++i)
        store.SetInt("c_wallet_" + std::to_string(i), c.Start[i]);
    // Start has to go through an explicit Load, because building the facade would leave wallets 1
    // and 2 at 0 whatever was stored.
    WalletsFacade facade(3, &world);
    facade.Load();
    // Filling the store has journaled lines of its own. Clearing them, and setting Note only now,
    // leaves the lines that Act causes.
    store.Journal.clear();
    store.Note = [&] { return "signals " + std::to_string(Signals(world)); };

    c.Act(facade);

    std::vector<int> amounts;
    for (const Wallet& wallet : facade.Wallets()) amounts.push_back(wallet.Amount());
    EXPECT_EQ(amounts, c.End);
    EXPECT_EQ(store.Journal, c.Journal);
    // Memory and store must agree after each case. The fallback -999 is no case's amount, so a
    // missing entry cannot pass for a real 0.
    for (const Wallet& wallet : facade.Wallets())
        EXPECT_EQ(store.GetInt(wallet.SaveKey(), -999), wallet.Amount()) << wallet.SaveKey();
}

// The journal is compared whole, so an extra write fails a case as surely as a missing one. A set
// line already counts its own signal: the signal exists by the time the amount reaches the store,
// and the flush follows. TransitAll saves the target before it empties the source, 5 + 10 = 15 and
// then 0, so stopping halfway leaves the coins in both wallets rather than in neither. Into
// itself, the same steps give 6 + 6 = 12 and then 0. INT_MAX - 1 plus 5 stays at INT_MAX instead
// of overflowing.
INSTANTIATE_TEST_SUITE_P(
    Cases, WalletWrites,
    ::testing::Values(
        WriteCase{"SetPlayer",
                  {0, 0, 0},
                  [](WalletsFacade& f) { f.Player().SetAmount(25); },
                  {25, 0, 0},
                  {"set c_wallet_0=25 [signals 1]", "save [signals 1]"}},
        WriteCase{"NegativeAmountsAreNotPrevented",
                  {5, 0, 0},
                  [](WalletsFacade& f) { f.Player().SetAmount(-5); },
                  {-5, 0, 0},
                  {"set c_wallet_0=-5 [signals 1]", "save [signals 1]"}},
        WriteCase{"SettingTheSameAmountStillAnnouncesAndSaves",
                  {9, 0, 0},
                  [](WalletsFacade& f) { f.Player().SetAmount(9); },
                  {9, 0, 0},
                  {"set c_wallet_0=9 [signals 1]", "save [signals 1]"}},
        WriteCase{"TransitAllWritesTheTargetFirst",
                  {5, 10, 0},
                  [](WalletsFacade& f) { f.RoundReward().TransitAll(f.Player()); },
                  {15, 0, 0},
                  {"set c_wallet_0=15 [signals 1]", "save [signals 1]", "set c_wallet_1=0 [signals 2]",
                   "save [signals 2]"}},
        WriteCase{"TransitAllIntoItselfEmptiesTheWallet",
                  {6, 0, 0},
                  [](WalletsFacade& f) { f.Player().TransitAll(f.Player()); },
                  {0, 0, 0},
                  {"set c_wallet_0=12 [signals 1]", "save [signals 1]", "set c_wallet_0=0 [signals 2]",
                   "save [signals 2]"}},
        WriteCase{"AddRoundRewardAccumulates",
                  {0, 4, 0},
                  [](WalletsFacade& f) {
                      // 4 + 3 = 7 is stored and flushed before 7 - 1 = 6 is. A negative reward is
                      // subtracted, and two calls are not merged into one change.
                      f.AddRoundReward(3);
                      f.AddRoundReward(-1);
                  },
                  {0, 6, 0},
                  {"set c_wallet_1=7 [signals 1]", "save [signals 1]", "set c_wallet_1=6 [signals 2]",
                   "save [signals 2]"}},
        WriteCase{"TransitRewardTwiceAddsTwiceAndKeepsTheReward",
                  {1, 10, 0},
                  [](WalletsFacade& f) {
                      // The transfer leaves the reward at 10, so the second call adds it again: 1
                      // + 10 = 11, then 11 + 10 = 21. A caller that wants it paid once must also
                      // call ClearReward.
                      f.TransitRewardToPlayer();
                      f.TransitRewardToPlayer();
                  },
                  {21, 10, 0},
                  {"set c_wallet_0=11 [signals 1]", "save [signals 1]", "set c_wallet_0=21 [signals 2]",
                   "save [signals 2]"}},
        WriteCase{"ClearReward",
                  {3, 10, 0},
                  [](WalletsFacade& f) { f.ClearReward(); },
                  {3, 0, 0},
                  {"set c_wallet_1=0 [signals 1]", "save [signals 1]"}},
        WriteCase{"ConsumeOfflineEarningsMovesEverythingToThePlayer",
                  {2, 0, 8},
                  [](WalletsFacade& f) { f.ConsumeOfflineEarnings(); },
                  {10, 0, 0},
                  {"set c_wallet_0=10 [signals 1]", "save [signals 1]", "set c_wallet_2=0 [signals 2]",
                   "save [signals 2]"}},
        WriteCase{"SumsPastTheIntRangeStayAtTheLimit",
                  {INT_MAX - 1, 5, 0},
                  [](WalletsFacade& f) { f.TransitRewardToPlayer(); },
                  {INT_MAX, 5, 0},
                  {"set c_wallet_0=" + std::to_string(INT_MAX) + " [signals 1]", "save [signals 1]"}},
        WriteCase{"LoadAndSaveRaiseNoSignal",
                  {4, 5, 6},
                  [](WalletsFacade& f) {
                      // Load adds nothing to the journal. Save writes and flushes wallet by
                      // wallet, hence three pairs of lines, changed or not.
                      f.Load();
                      f.Save();
                  },
                  {4, 5, 6},
                  {"set c_wallet_0=4 [signals 0]", "save [signals 0]", "set c_wallet_1=5 [signals 0]",
                   "save [signals 0]", "set c_wallet_2=6 [signals 0]", "save [signals 0]"}}),
    [](const ::testing::TestParamInfo<WriteCase>& info) { return std::string(info.param.Name); });

TEST(Wallets, AWalletWithoutAWorldSavesButAnnouncesNothing) {
    RecordingStore store;
    ScopedPrefs prefs(store);
    Ecs::World world;
    WalletsFacade facade(3);
    facade.Player().SetAmount(12);
    facade.AddRoundReward(2);
    EXPECT_EQ(store.Journal,
              (std::vector<std::string>{"set c_wallet_0=12", "save", "set c_wallet_1=2", "save"}));
    // The world exists but the facade was not given it, so no entity may have appeared there.
    EXPECT_EQ(world.GetEntitiesCount(), 0);

    // Binding counts for later changes only: the two made before it are not announced afterwards,
    // so the next one brings the count to 1. Unbinding leaves that signal in place, and 14 is
    // saved without a second.
    facade.BindWorld(&world);
    facade.Player().SetAmount(13);
    EXPECT_EQ(Signals(world), 1);
    facade.BindWorld(nullptr);
    facade.Player().SetAmount(14);
    EXPECT_EQ(Signals(world), 1);
    EXPECT_EQ(store.GetInt("c_wallet_0"), 14);
}

TEST(Wallets, EachChangeRaisesItsSignalOnANewEntity) {
    Engine::MemoryKeyValueStore store;
    ScopedPrefs prefs(store);
    Ecs::World world;
    // An entity that is already there, to show that a change does not put its signal on an
    // existing one.
    const int unrelated = world.NewEntity();
    world.Add<int>(unrelated);
    Wallet wallet(&world, 0);
    wallet.SetAmount(1);
    wallet.SetAmount(2);
    EXPECT_EQ(Signals(world), 2);
    EXPECT_FALSE(world.Has<CurrencyChangedSignal>(unrelated));
    // The unrelated entity plus one for each of the two changes: 1 + 2 = 3.
    EXPECT_EQ(world.GetEntitiesCount(), 3);
}

} // namespace
