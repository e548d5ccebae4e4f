#pragma once
// Helpers for the store tests: scratch directories, raw file access, and direct SQLite access
// to inspect or forge save files behind the store's back.
#include <sqlite3.h>
#include <stdlib.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "platform/store/KeyValueStore.h"

namespace StoreTest {

namespace fs = std::filesystem;

// A fresh directory under the system temp directory, removed with everything in it.
class TempDirectory {
public:
    TempDirectory() {
        std::string pattern = (fs::temp_directory_path() / "rampart-store-XXXXXX").string();
        if (!mkdtemp(pattern.data())) ADD_FAILURE() << "mkdtemp failed for " << pattern;
        _path = pattern;
    }
    ~TempDirectory() {
        std::error_code ec;
        fs::permissions(_path, fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(_path, ec);
    }
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;
    const fs::path& Path() const { return _path; }

private:
    fs::path _path;
};

inline std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Names of the directory's entries that start with prefix, sorted.
inline std::vector<std::string> NamesStartingWith(const fs::path& directory, const std::string& prefix) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(directory)) {
        std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) == 0) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Runs SQL on a file directly; returns the first column of every row, or "error: ..." on failure.
inline std::vector<std::string> RawQuery(const fs::path& path, const std::string& sql) {
    sqlite3* db = nullptr;
    std::vector<std::string> rows;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        rows.push_back(std::string("error: ") + sqlite3_errmsg(db));
        sqlite3_close(db);
        return rows;
    }
    const char* tail = sql.c_str();
    while (tail && *tail) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, tail, -1, &stmt, &tail) != SQLITE_OK) {
            rows.push_back(std::string("error: ") + sqlite3_errmsg(db));
            break;
        }
        if (!stmt) break;
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            rows.push_back(text ? text : "NULL");
        }
        if (rc != SQLITE_DONE) rows.push_back(std::string("error: ") + sqlite3_errmsg(db));
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return rows;
}

// SQLite's full integrity check of a file, "ok" when healthy.
inline std::string IntegrityOf(const fs::path& path) {
    const std::vector<std::string> rows = RawQuery(path, "PRAGMA integrity_check");
    std::string joined;
    for (const std::string& row : rows) joined += (joined.empty() ? "" : "; ") + row;
    return joined;
}

// Values that stress the round trip: extremes of every kind, odd keys, embedded NULs.
inline std::vector<Engine::StoredEntry> SampleEntries() {
    using namespace std::string_literals;
    std::vector<Engine::StoredEntry> entries = {
        {"", "empty key"s},
        {"coins", 1250},
        {"int/max", INT_MAX},
        {"int/min", INT_MIN},
        {"float/denormal", std::numeric_limits<float>::denorm_min()},
        {"float/max", FLT_MAX},
        {"float/minus-infinity", -std::numeric_limits<float>::infinity()},
        {"float/minus-zero", -0.0f},
        {"float/third", 1.0f / 3.0f},
        {"it's'; DROP TABLE entries; --", 1},
        {"text/empty", ""s},
        {"text/long", std::string(200000, 'x') + "end"},
        {"text/nul", "before\0after"s},
        {"text/unicode", "Remparts \xE2\x9C\x93 \xC3\xA9t\xC3\xA9"s},
        {"\xE2\x9C\x93 key with spaces", 2.5f},
    };
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.Key < b.Key; });
    return entries;
}

// Stores an entry through the typed setter of its kind.
inline void SetEntry(Engine::KeyValueStore& store, const Engine::StoredEntry& entry) {
    if (const int* i = std::get_if<int>(&entry.Value))
        store.SetInt(entry.Key, *i);
    else if (const float* f = std::get_if<float>(&entry.Value))
        store.SetFloat(entry.Key, *f);
    else
        store.SetString(entry.Key, std::get<std::string>(entry.Value));
}

// Checks that the store holds exactly the entries, read through the typed getters and the
// listing, telling -0.0f from 0.0f.
inline void ExpectHolds(const Engine::KeyValueStore& store,
                        const std::vector<Engine::StoredEntry>& expected) {
    const std::vector<Engine::StoredEntry> listed = store.Entries();
    ASSERT_EQ(listed.size(), expected.size());
    for (std::size_t n = 0; n < expected.size(); ++n) {
        const Engine::StoredEntry& e = expected[n];
        SCOPED_TRACE("key '" + e.Key + "'");
        EXPECT_EQ(listed[n].Key, e.Key);
        EXPECT_EQ(listed[n].Value.index(), e.Value.index());
        EXPECT_TRUE(store.HasKey(e.Key));
        if (const int* i = std::get_if<int>(&e.Value)) {
            EXPECT_EQ(store.GetInt(e.Key, *i == 0 ? 1 : 0), *i);
        } else if (const float* f = std::get_if<float>(&e.Value)) {
            const float read = store.GetFloat(e.Key, 42.0f);
            EXPECT_EQ(read, *f);
            EXPECT_EQ(std::signbit(read), std::signbit(*f));
        } else {
            EXPECT_EQ(store.GetString(e.Key, "default"), std::get<std::string>(e.Value));
        }
    }
}

} // namespace StoreTest

namespace Engine {
// Readable failure messages for entries and values.
inline void PrintTo(const StoredEntry& entry, std::ostream* os) {
    *os << "{'" << entry.Key << "', " << KindName(KindOf(entry.Value)) << " ";
    std::visit([os](const auto& v) { *os << v; }, entry.Value);
    *os << "}";
}
} // namespace Engine
