// Kills a child process that writes through the store at random moments, many times over.
// After every kill the file must pass SQLite's integrity check, open without complaint, and
// hold every value whose Save had returned, with the writes of one Save all or none there.
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <optional>
#include <random>
#include <thread>

#include "platform/services/Log.h"
#include "platform/store/SqliteKeyValueStore.h"
#include "platform/store/StoreTestSupport.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Engine::SqliteKeyValueStore;

constexpr int Slots = 48;
constexpr int MaxCycles = 300;
constexpr auto TimeBudget = std::chrono::seconds(10);

// Iteration i either deletes the three keys of slot i % Slots or writes i into all of them.
bool IsDeletion(long i) {
    return i % 7 == 3;
}
// Lengths vary up to past a page, so writes move entries between pages and overflow pages.
std::string TextFor(long i) {
    return "v" + std::to_string(i) + std::string(static_cast<std::size_t>(i * 37 % 5000), 'p');
}

std::string Key(const char* kind, int slot) {
    return std::string(kind) + "/" + std::to_string(slot);
}

// The state of one slot: the iteration last committed to it (-1: never), and whether it deleted.
struct SlotState {
    long Iteration = -1;
    bool Present = false;
};

[[noreturn]] void RunWriter(const fs::path& dir, long first, int ackFd) {
    Engine::Log::SetTerminalEnabled(false);
    SqliteKeyValueStore store(dir);
    if (!store.IsPersistent()) _exit(2);
    for (long i = first;; ++i) {
        const int slot = static_cast<int>(i % Slots);
        if (IsDeletion(i)) {
            for (const char* kind : {"int", "float", "text"}) store.DeleteKey(Key(kind, slot));
        } else {
            store.SetInt(Key("int", slot), static_cast<int>(i));
            store.SetFloat(Key("float", slot), static_cast<float>(i) + 0.5f);
            store.SetString(Key("text", slot), TextFor(i));
        }
        if (!store.Save()) _exit(3);
        if (write(ackFd, &i, sizeof i) != sizeof i) _exit(4);
    }
}

// Collects the iteration numbers the child acknowledged; false once the pipe is closed.
bool ReadAcks(int fd, int timeoutMs, std::string& pending, std::vector<long>& acks) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, timeoutMs) <= 0) return true;
    char buffer[4096];
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n <= 0) return false;
    pending.append(buffer, static_cast<std::size_t>(n));
    std::size_t used = 0;
    for (; used + sizeof(long) <= pending.size(); used += sizeof(long)) {
        long i;
        std::memcpy(&i, pending.data() + used, sizeof i);
        acks.push_back(i);
    }
    pending.erase(0, used);
    return true;
}

// What the store holds for a slot; a torn save (some keys of the slot from another write) fails.
std::optional<SlotState> Observe(const SqliteKeyValueStore& store, int slot) {
    const bool hasInt = store.HasKey(Key("int", slot)), hasFloat = store.HasKey(Key("float", slot)),
               hasText = store.HasKey(Key("text", slot));
    if (!hasInt && !hasFloat && !hasText) return SlotState{-1, false};
    if (!(hasInt && hasFloat && hasText)) return std::nullopt;
    const long i = store.GetInt(Key("int", slot), -1);
    if (store.GetFloat(Key("float", slot)) != static_cast<float>(i) + 0.5f) return std::nullopt;
    if (store.GetString(Key("text", slot)) != TextFor(i)) return std::nullopt;
    return SlotState{i, true};
}

TEST(SqliteKeyValueStoreCrash, EverySavedValueSurvivesSigkillAtRandomMoments) {
    StoreTest::TempDirectory dir;
    const fs::path file = dir.Path() / SqliteKeyValueStore::FileName;
    std::mt19937 random(20240607);
    std::vector<SlotState> model(Slots);
    long next = 0, acknowledged = 0;
    bool hadSave = false;
    int cycles = 0, killedWithinStartup = 0;
    const auto start = Clock::now();

    for (; cycles < MaxCycles && Clock::now() - start < TimeBudget; ++cycles) {
        SCOPED_TRACE("cycle " + std::to_string(cycles) + ", first iteration " + std::to_string(next));
        // Every eighth run starts without a save file and is killed early, mostly while creating it.
        const bool fromScratch = cycles % 8 == 7;
        if (fromScratch) {
            for (const auto& entry : fs::directory_iterator(dir.Path())) fs::remove_all(entry.path());
            model.assign(Slots, SlotState{});
            hadSave = false;
        }
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            RunWriter(dir.Path(), next, fds[1]);
        }
        close(fds[1]);

        std::string partial;
        std::vector<long> acks;
        std::size_t wanted = 0;
        if (fromScratch || random() % 5 == 0) {
            // Killed within two milliseconds of starting: while opening, creating or recovering.
            const auto killAt = Clock::now() + std::chrono::microseconds(random() % 2000);
            for (auto now = Clock::now(); now < killAt; now = Clock::now()) {
                const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(killAt - now).count();
                if (!ReadAcks(fds[0], static_cast<int>(left), partial, acks)) break;
            }
        } else {
            // Killed after a random number of saves, at a random point of a later one (a save takes
            // about a millisecond), however fast the machine runs today.
            wanted = 1 + random() % 30;
            const auto giveUp = Clock::now() + std::chrono::seconds(10);
            while (acks.size() < wanted && Clock::now() < giveUp)
                if (!ReadAcks(fds[0], 100, partial, acks)) break;
            std::this_thread::sleep_for(std::chrono::microseconds(random() % 1500));
        }
        kill(pid, SIGKILL);
        while (ReadAcks(fds[0], 1000, partial, acks)) {
        }
        close(fds[0]);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer stopped by itself with code " << WEXITSTATUS(status);
        ASSERT_TRUE(partial.empty());
        ASSERT_GE(acks.size(), wanted) << "the writer stalled";

        for (std::size_t n = 0; n < acks.size(); ++n) {
            ASSERT_EQ(acks[n], next + static_cast<long>(n));
            model[acks[n] % Slots] = {acks[n], !IsDeletion(acks[n])};
        }
        killedWithinStartup += acks.empty();
        acknowledged += static_cast<long>(acks.size());
        hadSave = hadSave || !acks.empty();
        // The write after the last acknowledged one may have committed before the kill.
        const long inFlight = next + static_cast<long>(acks.size());
        const SlotState inFlightState{inFlight, !IsDeletion(inFlight)};
        next = inFlight + 1;

        if (!fs::exists(file)) {
            ASSERT_FALSE(hadSave) << "save file vanished after saves were acknowledged";
            continue;
        }
        ASSERT_EQ(StoreTest::IntegrityOf(file), "ok");
        Engine::Log::ScopedCapture log;
        SqliteKeyValueStore store(dir.Path());
        ASSERT_TRUE(store.IsPersistent());
        ASSERT_TRUE(log.Entries().empty()) << log.Entries()[0].message;
        ASSERT_TRUE(StoreTest::NamesStartingWith(dir.Path(), "save.db.").empty());

        std::size_t presentSlots = 0;
        for (int slot = 0; slot < Slots; ++slot) {
            SCOPED_TRACE("slot " + std::to_string(slot));
            const std::optional<SlotState> seen = Observe(store, slot);
            ASSERT_TRUE(seen.has_value()) << "the keys of one save disagree";
            const SlotState& expected = model[slot];
            const bool matchesSaved = seen->Present == expected.Present &&
                                      (!seen->Present || seen->Iteration == expected.Iteration);
            const bool matchesInFlight = inFlight % Slots == slot && seen->Present == inFlightState.Present &&
                                         (!seen->Present || seen->Iteration == inFlight);
            ASSERT_TRUE(matchesSaved || matchesInFlight)
                << "holds " << (seen->Present ? std::to_string(seen->Iteration) : "nothing")
                << ", last saved " << (expected.Present ? std::to_string(expected.Iteration) : "nothing");
            if (!matchesSaved) model[slot] = inFlightState;
            presentSlots += seen->Present;
        }
        ASSERT_EQ(store.Entries().size(), 3 * presentSlots) << "keys no write made";
    }
    std::printf("[          ] %d kills, %ld acknowledged saves, %d kills before the first save\n", cycles,
                acknowledged, killedWithinStartup);
    EXPECT_GE(cycles, 40) << "too few kills to mean much";
}

} // namespace
