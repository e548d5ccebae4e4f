#pragma once
// The game's save file: a KeyValueStore kept in SQLite (save.db in the data directory).
//
// Durability: WAL journal, synchronous=FULL. Every Set/Delete writes through at once inside an
// open transaction; Save() commits it. So a value whose Save() returned true survives a kill of
// the process (and, with FULL sync, a power cut), while writes made after the last Save are
// rolled back together. Destroying the store commits pending writes (orderly shutdown).
// Reads are served from a copy loaded at open; all SQL uses bound parameters and statements
// prepared once.
//
// Bad files: a save.db that is not a database, fails SQLite's integrity check or has another
// schema is logged and moved aside to save.db.corrupt-<UTC time>[-n] (with its -wal and -shm);
// the store then starts empty on a new file. A new file is built as save.db.new and renamed
// into place, so a save.db is never left half-created.
//
// Journals: every commit also touches a row holding the file's random identity, so a journal
// (save.db-wal) carries the identity of the file it was written for. Before opening, a journal is
// tried on a private copy: one that damages the file or belongs to another file is logged and
// moved aside on its own (save.db.foreign-journal-<UTC time>-wal) and the intact file is opened
// without it; it never causes the file to be set aside.
//
// Fallback: when the directory or file cannot be created, opened or written (permissions,
// locked, read-only), it is logged with the cause and the store keeps values in memory for this
// run only (IsPersistent() is false, Save() returns false). What a readable file holds is still
// loaded, from a private copy when its folder is read-only.
// A write failure later on (disk full) is logged once; values stay readable and the next Save()
// rewrites the whole table.
//
// Limitations: one process per file (others wait up to a second for the lock, then fail);
// not thread-safe.
#include "platform/store/KeyValueStore.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace Engine {

class SqliteKeyValueStore final : public KeyValueStore {
public:
    // Name of the save file inside the data directory.
    static constexpr const char* FileName = "save.db";

    // Opens (or creates) directory/save.db, creating the directory when missing.
    explicit SqliteKeyValueStore(const std::filesystem::path& directory);
    // Commits pending writes and closes the file.
    ~SqliteKeyValueStore() override;
    SqliteKeyValueStore(const SqliteKeyValueStore&) = delete;
    SqliteKeyValueStore& operator=(const SqliteKeyValueStore&) = delete;

    // True while values are written to the save file; false in the in-memory fallback.
    bool IsPersistent() const;
    // Path of the save file (also when it could not be used).
    const std::filesystem::path& FilePath() const { return _path; }

    // Removes key (nothing happens when it is missing).
    void DeleteKey(std::string_view key) override;
    // Removes every key.
    void DeleteAll() override;
    // Commits every write so far durably; false when not persistent or the commit failed.
    bool Save() override;
    // Every stored key with its value, sorted by key.
    std::vector<StoredEntry> Entries() const override;

protected:
    const StoredValue* Find(std::string_view key) const override;
    void Put(std::string_view key, StoredValue value) override;

private:
    struct Database;

    void Open(const std::filesystem::path& directory);
    // Moves a journal (save.db-wal) that does not belong to the intact save file aside on its own,
    // so SQLite does not replay it; false when there was such a journal.
    bool SetAsideForeignJournal();
    bool BeginWrite();
    void WriteFailed(const std::string& what);
    bool Rewrite();

    std::filesystem::path _path;
    std::map<std::string, StoredValue, std::less<>> _values;
    std::unique_ptr<Database> _db;
    bool _inTransaction = false;
    bool _rewritePending = false;
};

} // namespace Engine
