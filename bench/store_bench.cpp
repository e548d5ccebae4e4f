// Cost of the save store's everyday operations on a real file in a temp directory ($TMPDIR):
// a write plus Save (a durable commit, so mostly the fsync of the WAL), a write alone (it goes
// to the file inside the open transaction), a read (served from memory), and opening the file.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/store/SqliteKeyValueStore.h"

namespace {

namespace fs = std::filesystem;

// A scratch directory for one benchmark, removed afterwards.
class ScratchDirectory {
public:
    ScratchDirectory() {
        std::string pattern = (fs::temp_directory_path() / "rampart-store-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) _path = pattern;
    }
    ~ScratchDirectory() {
        std::error_code ec;
        if (!_path.empty()) fs::remove_all(_path, ec);
    }
    const fs::path& Path() const { return _path; }

private:
    fs::path _path;
};

// Fills a store with the few hundred keys a played game keeps.
void AddProgress(Engine::KeyValueStore& store) {
    for (int i = 0; i < 300; ++i) {
        store.SetInt("level/" + std::to_string(i) + "/stars", i % 4);
        if (i % 10 == 0) store.SetString("upgrade/" + std::to_string(i), "tier-" + std::to_string(i % 7));
    }
    store.SetFloat("settings/volume", 0.8f);
    store.Save();
}

void BM_SetIntAndSave(benchmark::State& state) {
    ScratchDirectory dir;
    Engine::SqliteKeyValueStore store(dir.Path());
    if (!store.IsPersistent()) return state.SkipWithError("no save file");
    AddProgress(store);
    int coins = 0;
    for (auto _ : state) {
        store.SetInt("wallet/coins", ++coins);
        if (!store.Save()) return state.SkipWithError("save failed");
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetIntAndSave)->Unit(benchmark::kMicrosecond);

void BM_SetStringAndSave(benchmark::State& state) {
    ScratchDirectory dir;
    Engine::SqliteKeyValueStore store(dir.Path());
    if (!store.IsPersistent()) return state.SkipWithError("no save file");
    AddProgress(store);
    std::string text(static_cast<std::size_t>(state.range(0)), 'a');
    for (auto _ : state) {
        text[0] = static_cast<char>('a' + (text[0] - 'a' + 1) % 26);
        store.SetString("profile/notes", text);
        if (!store.Save()) return state.SkipWithError("save failed");
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetStringAndSave)->Arg(64)->Arg(8192)->Unit(benchmark::kMicrosecond);

// The write-through alone; a Save every 1000 writes keeps the transaction bounded (amortised in).
void BM_SetIntWithoutSave(benchmark::State& state) {
    ScratchDirectory dir;
    Engine::SqliteKeyValueStore store(dir.Path());
    if (!store.IsPersistent()) return state.SkipWithError("no save file");
    AddProgress(store);
    int coins = 0;
    for (auto _ : state) {
        store.SetInt("wallet/coins", ++coins);
        if (coins % 1000 == 0) store.Save();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetIntWithoutSave)->Unit(benchmark::kMicrosecond);

void BM_GetInt(benchmark::State& state) {
    ScratchDirectory dir;
    Engine::SqliteKeyValueStore store(dir.Path());
    AddProgress(store);
    for (auto _ : state) benchmark::DoNotOptimize(store.GetInt("level/150/stars", -1));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetInt);

void BM_GetString(benchmark::State& state) {
    ScratchDirectory dir;
    Engine::SqliteKeyValueStore store(dir.Path());
    AddProgress(store);
    for (auto _ : state) benchmark::DoNotOptimize(store.GetString("upgrade/150"));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetString);

// Start-up: open, integrity check, schema check and load of a file with a played game's keys.
void BM_Open(benchmark::State& state) {
    ScratchDirectory dir;
    {
        Engine::SqliteKeyValueStore store(dir.Path());
        AddProgress(store);
    }
    for (auto _ : state) {
        Engine::SqliteKeyValueStore store(dir.Path());
        benchmark::DoNotOptimize(store.HasKey("settings/volume"));
    }
}
BENCHMARK(BM_Open)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
