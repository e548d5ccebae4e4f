#include "platform/store/SqliteKeyValueStore.h"

#include "platform/services/Log.h"
#include "platform/store/DataDirectory.h"
#include "platform/store/WalReserveVfs.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace Engine {
namespace fs = std::filesystem;
namespace {

using ValueMap = std::map<std::string, StoredValue, std::less<>>;

// Marks the file as ours in the SQLite header ("RAMP"), so foreign databases are recognised.
constexpr int ApplicationId = 0x52414D50;
constexpr int SchemaVersion = 1;
constexpr int BusyTimeoutMs = 1000;

// Every save file carries a random identity, and every commit touches its row, so each journal
// holds the identity of the file it was written for: a journal left next to another file is told
// apart by it. Files made before the table existed get it when first opened for writing.
constexpr const char* IdentitySchema =
    "CREATE TABLE IF NOT EXISTS identity (id TEXT NOT NULL, commits INTEGER NOT NULL);"
    " INSERT INTO identity SELECT lower(hex(randomblob(16))), 0 WHERE NOT EXISTS (SELECT 1 FROM identity);";
constexpr const char* TouchIdentitySql = "UPDATE identity SET commits = commits + 1";

// Whether a failed open is the file's fault (move it aside) or the environment's (leave it be).
enum class Failure { None, Damaged, Unusable };

struct OpenResult {
    Failure Kind = Failure::None;
    std::string Problem;
};

OpenResult Damaged(std::string problem) {
    return {Failure::Damaged, std::move(problem)};
}
OpenResult Unusable(std::string problem) {
    return {Failure::Unusable, std::move(problem)};
}

// SQLite result codes that blame the file's content rather than access to it.
bool IsDamageCode(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

OpenResult FromSqlite(sqlite3* db, int code, const std::string& what) {
    const std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
    return IsDamageCode(code) ? Damaged(message) : Unusable(what + ": " + message);
}

} // namespace

// Named rather than file-local: SqliteKeyValueStore::Database holds it.
namespace SqliteStoreDetail {

// Owns one prepared statement.
class Statement {
public:
    Statement() = default;
    explicit Statement(sqlite3_stmt* stmt) : _stmt(stmt) {}
    ~Statement() { sqlite3_finalize(_stmt); }
    Statement(Statement&& other) noexcept : _stmt(std::exchange(other._stmt, nullptr)) {}
    Statement& operator=(Statement&& other) noexcept {
        if (this != &other) {
            sqlite3_finalize(_stmt);
            _stmt = std::exchange(other._stmt, nullptr);
        }
        return *this;
    }
    sqlite3_stmt* Get() const { return _stmt; }

private:
    sqlite3_stmt* _stmt = nullptr;
};

} // namespace SqliteStoreDetail

namespace {
using SqliteStoreDetail::Statement;

int Prepare(sqlite3* db, const char* sql, Statement& out, unsigned flags = 0) {
    sqlite3_stmt* stmt = nullptr;
    const int rc = sqlite3_prepare_v3(db, sql, -1, flags, &stmt, nullptr);
    out = Statement(stmt);
    return rc;
}

// Steps a statement to its end, then resets it and clears its bindings for the next use.
int Run(sqlite3_stmt* stmt) {
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Binds a text without copying; an empty view may carry a null pointer, which SQLite reads as NULL.
void BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    sqlite3_bind_text(stmt, index, text.data() ? text.data() : "", static_cast<int>(text.size()),
                      SQLITE_STATIC);
}

// Equality that tells -0.0f from 0.0f, so a write is skipped only when nothing would change.
bool SameValue(const StoredValue& a, const StoredValue& b) {
    if (a.index() != b.index()) return false;
    if (const float* fa = std::get_if<float>(&a))
        return std::bit_cast<std::uint32_t>(*fa) == std::bit_cast<std::uint32_t>(std::get<float>(b));
    return a == b;
}

fs::path WithSuffix(const fs::path& path, std::string_view suffix) {
    fs::path result = path;
    result += std::string(suffix);
    return result;
}

constexpr const char* CompanionSuffixes[] = {"-wal", "-shm"};

// Flushes a directory's entries, so renames inside it survive a power cut.
void SyncDirectory(const fs::path& directory) {
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

std::string UtcStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &tm);
    return text;
}

// True when anything, even a dangling link, is at path; an unreadable path counts as taken.
bool Exists(const fs::path& path) {
    std::error_code ec;
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found;
}

bool AnyExists(const fs::path& base) {
    if (Exists(base)) return true;
    for (const char* suffix : CompanionSuffixes)
        if (Exists(WithSuffix(base, suffix))) return true;
    return false;
}

// Renames path and its -wal/-shm (those present; only those with journalOnly) to
// <path>.<tag>-<UTC time>[-n] without ever replacing an existing file. Returns the new base name, or empty
// with error set.
fs::path MoveAside(const fs::path& path, std::string_view tag, std::string& error, bool journalOnly = false) {
    const std::string stem = path.string() + "." + std::string(tag) + "-" + UtcStamp();
    fs::path target;
    for (int n = 0; n < 1000 && target.empty(); ++n) {
        fs::path candidate = n == 0 ? fs::path(stem) : fs::path(stem + "-" + std::to_string(n));
        if (!AnyExists(candidate)) target = candidate;
    }
    if (target.empty()) {
        error = "no free name next to it";
        return {};
    }
    std::error_code ec;
    const std::string suffixes[] = {"", CompanionSuffixes[0], CompanionSuffixes[1]};
    for (const std::string& suffix : suffixes) {
        if (journalOnly && suffix.empty()) continue;
        const fs::path from = WithSuffix(path, suffix);
        if (!Exists(from)) continue;
        fs::rename(from, WithSuffix(target, suffix), ec);
        if (ec) {
            error = "cannot rename " + from.string() + ": " + ec.message();
            return {};
        }
    }
    SyncDirectory(path.parent_path());
    return target;
}

// Builds an empty save file under a temporary name and renames it into place, so that a
// save.db on disk is always complete: a kill mid-creation leaves only the temporary file.
OpenResult CreateFresh(const fs::path& path) {
    const fs::path temp = WithSuffix(path, ".new");
    std::error_code ec;
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) fs::remove(WithSuffix(temp, suffix), ec);

    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(temp.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    std::string problem;
    if (rc == SQLITE_OK) {
        // The value column has no type, so each value keeps the SQLite type it was bound with.
        // Kinds are checked when loading rather than by a CHECK constraint, which would make every
        // upsert inside a transaction keep a statement journal (tens of microseconds a write).
        const std::string schema =
            "PRAGMA synchronous = FULL; BEGIN; PRAGMA application_id = " + std::to_string(ApplicationId) +
            "; PRAGMA user_version = " + std::to_string(SchemaVersion) +
            "; CREATE TABLE entries (key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL,"
            " value NOT NULL) WITHOUT ROWID; " +
            std::string(IdentitySchema) + " COMMIT;";
        rc = sqlite3_exec(db, schema.c_str(), nullptr, nullptr, nullptr);
    }
    if (rc != SQLITE_OK) problem = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    const int closed = sqlite3_close(db);
    if (rc == SQLITE_OK && closed != SQLITE_OK) problem = sqlite3_errstr(closed);
    if (!problem.empty()) {
        fs::remove(temp, ec);
        return Unusable("cannot create " + temp.string() + ": " + problem);
    }
    fs::rename(temp, path, ec);
    if (ec) return Unusable("cannot rename " + temp.string() + " into place: " + ec.message());
    SyncDirectory(path.parent_path());
    return {};
}

OpenResult CheckIntegrity(sqlite3* db) {
    Statement check;
    int rc = Prepare(db, "PRAGMA integrity_check(3)", check);
    if (rc != SQLITE_OK) return FromSqlite(db, rc, "cannot read it");
    std::string problems;
    while ((rc = sqlite3_step(check.Get())) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check.Get(), 0));
        // Rows may hold several lines, headed by "*** in database main ***"; keep one line each.
        std::string rows = text ? text : "";
        for (std::size_t start = 0; start < rows.size();) {
            std::size_t end = rows.find('\n', start);
            if (end == std::string::npos) end = rows.size();
            const std::string line = rows.substr(start, end - start);
            start = end + 1;
            if (line.empty() || line == "ok" || line.rfind("***", 0) == 0) continue;
            problems += problems.empty() ? line : "; " + line;
        }
    }
    if (rc != SQLITE_DONE) return FromSqlite(db, rc, "cannot read it");
    if (!problems.empty()) return Damaged("failed integrity check: " + problems);
    return {};
}

// Reads one integer from a statement such as a PRAGMA; false with rc set on failure.
bool QueryInt(sqlite3* db, const char* sql, long long& value, int& rc) {
    Statement query;
    rc = Prepare(db, sql, query);
    if (rc != SQLITE_OK) return false;
    rc = sqlite3_step(query.Get());
    if (rc != SQLITE_ROW) return false;
    value = sqlite3_column_int64(query.Get(), 0);
    rc = SQLITE_OK;
    return true;
}

OpenResult CheckSchema(sqlite3* db) {
    long long applicationId = 0, version = 0;
    int rc = SQLITE_OK;
    if (!QueryInt(db, "PRAGMA application_id", applicationId, rc) ||
        !QueryInt(db, "PRAGMA user_version", version, rc))
        return FromSqlite(db, rc, "cannot read its header");
    if (applicationId != ApplicationId)
        return Damaged("wrong schema: not a Rampart save file (application id " +
                       std::to_string(applicationId) + ")");
    if (version != SchemaVersion)
        return Damaged("wrong schema: version " + std::to_string(version) + ", this build reads version " +
                       std::to_string(SchemaVersion));

    Statement columns;
    rc = Prepare(db, "SELECT name, pk FROM pragma_table_info('entries') ORDER BY cid", columns);
    if (rc != SQLITE_OK) return FromSqlite(db, rc, "cannot read its schema");
    std::string found;
    while ((rc = sqlite3_step(columns.Get())) == SQLITE_ROW) {
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(columns.Get(), 0));
        found += std::string(found.empty() ? "" : ",") + (name ? name : "") +
                 (sqlite3_column_int(columns.Get(), 1) ? "*" : "");
    }
    if (rc != SQLITE_DONE) return FromSqlite(db, rc, "cannot read its schema");
    if (found != "key*,kind,value")
        return Damaged(found.empty() ? "wrong schema: no table 'entries'"
                                     : "wrong schema: table 'entries' has columns (" + found + ")");
    return {};
}

const char* SqliteTypeName(int type) {
    switch (type) {
    case SQLITE_INTEGER:
        return "integer";
    case SQLITE_FLOAT:
        return "real";
    case SQLITE_TEXT:
        return "text";
    case SQLITE_BLOB:
        return "blob";
    default:
        return "null";
    }
}

// Loads every entry; a row whose value does not fit its kind is logged and skipped.
OpenResult LoadValues(sqlite3* db, const fs::path& path, ValueMap& values, bool report = true) {
    Statement select;
    int rc = Prepare(db, "SELECT key, kind, value FROM entries", select);
    if (rc != SQLITE_OK) return FromSqlite(db, rc, "cannot read its entries");
    sqlite3_stmt* s = select.Get();
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        std::string key(keyText ? keyText : "", static_cast<std::size_t>(sqlite3_column_bytes(s, 0)));
        const auto* kindText = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
        const std::string_view kind = kindText ? kindText : "";
        const int type = sqlite3_column_type(s, 2);
        if (kind == "int" && type == SQLITE_INTEGER) {
            const sqlite3_int64 v = sqlite3_column_int64(s, 2);
            if (v >= INT_MIN && v <= INT_MAX) {
                values[std::move(key)] = static_cast<int>(v);
                continue;
            }
        } else if (kind == "float" && (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
            values[std::move(key)] = static_cast<float>(sqlite3_column_double(s, 2));
            continue;
        } else if (kind == "string" && type == SQLITE_TEXT) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 2));
            values[std::move(key)] = std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(s, 2)));
            continue;
        }
        if (report)
            Log::Error("save file " + path.string() + ": entry '" + key + "' of kind '" + std::string(kind) +
                       "' holds an unusable " + SqliteTypeName(type) + " value; ignored");
    }
    if (rc != SQLITE_DONE) return FromSqlite(db, rc, "cannot read its entries");
    return {};
}

// The file's identity; empty for a file without the table (made before it existed).
std::string ReadIdentity(sqlite3* db) {
    Statement query;
    if (Prepare(db, "SELECT id FROM identity LIMIT 1", query) != SQLITE_OK) return {};
    if (sqlite3_step(query.Get()) != SQLITE_ROW) return {};
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(query.Get(), 0));
    return text ? text : "";
}

// Why the file cannot be written, when its folder or the file itself is read-only; empty otherwise.
std::string WriteProblem(const fs::path& file) {
    const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
    if (::access(folder.c_str(), W_OK) != 0)
        return "the folder " + folder.string() + " is read-only (" + std::strerror(errno) + ")";
    if (::access(file.c_str(), F_OK) == 0 && ::access(file.c_str(), W_OK) != 0)
        return "the file is read-only";
    return {};
}

// What a private copy of the save file (with `journal`, when not empty, as its WAL) holds, checked
// like the file itself: the real files are only read. Used to judge a journal before SQLite
// replays it into the file, and to read a save whose folder cannot be written.
struct Probe {
    OpenResult Result;
    std::string Identity;
    ValueMap Values;
};

Probe ProbeCopy(const fs::path& file, const fs::path& journal, bool report = false) {
    Probe probe;
    std::string pattern = (fs::temp_directory_path() / "rampart-probe-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        probe.Result = Unusable(std::string("cannot make a scratch folder: ") + std::strerror(errno));
        return probe;
    }
    const fs::path scratch = pattern;
    const fs::path copy = scratch / "save.db";
    std::error_code ec;
    fs::copy_file(file, copy, ec);
    if (!ec && !journal.empty()) fs::copy_file(journal, WithSuffix(copy, "-wal"), ec);
    if (ec) {
        probe.Result = Unusable("cannot copy it for reading: " + ec.message());
    } else {
        sqlite3* db = nullptr;
        const int rc = sqlite3_open_v2(copy.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
        if (rc != SQLITE_OK) {
            probe.Result = FromSqlite(db, rc, "cannot open a copy of it");
        } else {
            sqlite3_extended_result_codes(db, 1);
            sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
            sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
            probe.Result = CheckIntegrity(db);
            if (probe.Result.Kind == Failure::None) probe.Result = CheckSchema(db);
            if (probe.Result.Kind == Failure::None) probe.Result = LoadValues(db, file, probe.Values, report);
            if (probe.Result.Kind == Failure::None) probe.Identity = ReadIdentity(db);
        }
        sqlite3_close_v2(db);
    }
    fs::remove_all(scratch, ec);
    return probe;
}

} // namespace

// The open connection with the statements the store reuses for every write.
struct SqliteKeyValueStore::Database {
    sqlite3* Db = nullptr;
    Statement Begin, Commit, Rollback, Upsert, Delete, DeleteAll, Touch;

    Database() = default;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    ~Database() {
        for (Statement* s : {&Begin, &Commit, &Rollback, &Upsert, &Delete, &DeleteAll, &Touch})
            *s = Statement();
        sqlite3_close_v2(Db);
    }

    // Opens an existing file, checks it, loads its values into values and readies it for writing.
    static OpenResult OpenExisting(const fs::path& path, ValueMap& values, std::unique_ptr<Database>& out) {
        std::error_code ec;
        if (!fs::is_regular_file(path, ec)) return Unusable("it is not a regular file");
        const auto size = fs::file_size(path, ec);
        if (ec) return Unusable("cannot read its size: " + ec.message());
        if (size == 0) return Damaged("empty file");

        auto db = std::make_unique<Database>();
        // Its journal grows ahead of the commits, so that each commit's sync rewrites blocks already
        // there (WalReserveVfs.h).
        const int rc = sqlite3_open_v2(path.c_str(), &db->Db, SQLITE_OPEN_READWRITE, WalReserveVfsName());
        if (rc != SQLITE_OK) return FromSqlite(db->Db, rc, "cannot open it");
        sqlite3_extended_result_codes(db->Db, 1);
        // Until the file is known to be good, closing must not write to it (no checkpoint), and
        // nothing it contains (triggers, views) is trusted.
        sqlite3_db_config(db->Db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        sqlite3_db_config(db->Db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
        sqlite3_db_config(db->Db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
        sqlite3_busy_timeout(db->Db, BusyTimeoutMs);

        OpenResult result = CheckIntegrity(db->Db);
        if (result.Kind == Failure::None) result = CheckSchema(db->Db);
        if (result.Kind == Failure::None) result = LoadValues(db->Db, path, values);
        if (result.Kind == Failure::None && sqlite3_db_readonly(db->Db, "main") == 1)
            result = Unusable("the file is read-only");
        if (result.Kind == Failure::None) result = db->PrepareForWriting();
        if (result.Kind == Failure::None) out = std::move(db);
        return result;
    }

    OpenResult PrepareForWriting() {
        // Files made before the identity table get it now (the check writes nothing otherwise).
        if (ReadIdentity(Db).empty()) {
            const int made = sqlite3_exec(Db, IdentitySchema, nullptr, nullptr, nullptr);
            if (made != SQLITE_OK) return FromSqlite(Db, made, "cannot add its identity");
        }
        Statement mode;
        int rc = Prepare(Db, "PRAGMA journal_mode = WAL", mode);
        if (rc == SQLITE_OK) rc = sqlite3_step(mode.Get());
        if (rc != SQLITE_ROW) return FromSqlite(Db, rc, "cannot switch it to a WAL journal");
        const auto* modeText = reinterpret_cast<const char*>(sqlite3_column_text(mode.Get(), 0));
        const std::string journal = modeText ? modeText : "";
        if (journal != "wal")
            return Unusable("cannot switch it to a WAL journal (mode stays '" + journal + "')");
        mode = Statement();

        rc = sqlite3_exec(Db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
        const unsigned keep = SQLITE_PREPARE_PERSISTENT;
        if (rc == SQLITE_OK) rc = Prepare(Db, "BEGIN IMMEDIATE", Begin, keep);
        if (rc == SQLITE_OK) rc = Prepare(Db, "COMMIT", Commit, keep);
        if (rc == SQLITE_OK) rc = Prepare(Db, "ROLLBACK", Rollback, keep);
        if (rc == SQLITE_OK)
            rc = Prepare(Db,
                         "INSERT INTO entries (key, kind, value) VALUES (?1, ?2, ?3) "
                         "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                         Upsert, keep);
        if (rc == SQLITE_OK) rc = Prepare(Db, "DELETE FROM entries WHERE key = ?1", Delete, keep);
        if (rc == SQLITE_OK) rc = Prepare(Db, "DELETE FROM entries", DeleteAll, keep);
        if (rc == SQLITE_OK) rc = Prepare(Db, TouchIdentitySql, Touch, keep);
        if (rc != SQLITE_OK) return FromSqlite(Db, rc, "cannot prepare it for writing");
        return {};
    }

    int WriteEntry(std::string_view key, const StoredValue& value) {
        sqlite3_stmt* s = Upsert.Get();
        BindText(s, 1, key);
        sqlite3_bind_text(s, 2, KindName(KindOf(value)), -1, SQLITE_STATIC);
        if (const int* i = std::get_if<int>(&value))
            sqlite3_bind_int(s, 3, *i);
        else if (const float* f = std::get_if<float>(&value))
            sqlite3_bind_double(s, 3, static_cast<double>(*f));
        else
            BindText(s, 3, std::get<std::string>(value));
        return Run(s);
    }

    int DeleteEntry(std::string_view key) {
        BindText(Delete.Get(), 1, key);
        return Run(Delete.Get());
    }

    // Ends any open transaction without keeping it.
    void Abandon() {
        if (!sqlite3_get_autocommit(Db)) Run(Rollback.Get());
    }
};

SqliteKeyValueStore::SqliteKeyValueStore(const fs::path& directory)
    : _path(directory.empty() ? fs::path() : directory / FileName) {
    Open(directory);
}

SqliteKeyValueStore::~SqliteKeyValueStore() {
    if (!_db) return;
    if (_inTransaction || _rewritePending) Save();
    // A file that opened cleanly gets its WAL folded back in when closed.
    if (!_rewritePending) sqlite3_db_config(_db->Db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
}

void SqliteKeyValueStore::Open(const fs::path& directory) {
    if (!EnsureDataDirectory(directory)) {
        Log::Error(
            "no usable data directory for the save file; progress is kept in memory for this run only");
        return;
    }
    const std::string where = "save file " + _path.string();
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::error_code ec;
        const fs::file_type type = fs::symlink_status(_path, ec).type();
        OpenResult result;
        if (type == fs::file_type::none) {
            result = Unusable(ec.message());
        } else if (type == fs::file_type::not_found) {
            // A journal left without its database cannot be replayed into a new one; keep it aside.
            const fs::path wal = WithSuffix(_path, "-wal");
            if (Exists(wal)) {
                std::string error;
                const fs::path aside = MoveAside(_path, "orphan", error);
                if (aside.empty())
                    result = Unusable("found " + wal.string() + " without its database and cannot move it (" +
                                      error + ")");
                else
                    Log::Warning("found " + wal.string() + " without its database; moved it to " +
                                 WithSuffix(aside, "-wal").string());
            } else {
                fs::remove(WithSuffix(_path, "-shm"), ec);
            }
            if (result.Kind == Failure::None) result = CreateFresh(_path);
            if (result.Kind == Failure::None) result = Database::OpenExisting(_path, _values, _db);
        } else {
            const bool journalKept = SetAsideForeignJournal();
            result = Database::OpenExisting(_path, _values, _db);
            if (result.Kind == Failure::Unusable && type == fs::file_type::regular) {
                // Unwritable (a read-only folder, a read-only file): what the file holds is still read,
                // from a private copy when SQLite cannot read it in place.
                if (const std::string cause = WriteProblem(_path);
                    !cause.empty() && result.Problem.find(cause) == std::string::npos)
                    result.Problem = cause + "; " + result.Problem;
                if (_values.empty()) {
                    Probe copy =
                        ProbeCopy(_path,
                                  journalKept && Exists(WithSuffix(_path, "-wal")) ? WithSuffix(_path, "-wal")
                                                                                   : fs::path(),
                                  true);
                    if (copy.Result.Kind == Failure::None)
                        _values = std::move(copy.Values);
                    else if (copy.Result.Kind == Failure::Damaged)
                        result = copy.Result;
                }
            }
        }
        if (result.Kind == Failure::None) return;

        if (result.Kind == Failure::Unusable || attempt > 0) {
            Log::Error(where + " cannot be used (" + result.Problem + "); " +
                       (_values.empty() ? "" : "its progress is loaded, but ") +
                       "progress is kept in memory for this run only");
            return;
        }
        _values.clear();
        std::string error;
        const fs::path aside = MoveAside(_path, "corrupt", error);
        if (aside.empty()) {
            Log::Error(where + " is damaged (" + result.Problem + ") and cannot be moved aside (" + error +
                       "); it is left as it is and progress is kept in memory for this run only");
            return;
        }
        Log::Error(where + " is damaged (" + result.Problem + "); moved it to " + aside.string() +
                   " and starting with empty progress");
    }
}

bool SqliteKeyValueStore::SetAsideForeignJournal() {
    const fs::path wal = WithSuffix(_path, "-wal");
    std::error_code ec;
    if (!fs::is_regular_file(wal, ec) || fs::file_size(wal, ec) == 0 || ec) return true;
    const Probe alone = ProbeCopy(_path, {});
    // A damaged main file, or one that cannot be copied, takes the usual way.
    if (alone.Result.Kind != Failure::None) return true;
    const Probe joined = ProbeCopy(_path, wal);
    std::string reason;
    if (joined.Result.Kind == Failure::Damaged)
        reason = "with it the file " + (joined.Result.Problem.find("schema") != std::string::npos
                                            ? "has a " + joined.Result.Problem
                                            : "is damaged (" + joined.Result.Problem + ")");
    else if (joined.Result.Kind == Failure::None && joined.Identity != alone.Identity)
        reason = "it was written for another save file";
    if (reason.empty()) return true;

    std::string error;
    const fs::path aside = MoveAside(_path, "foreign-journal", error, true);
    if (aside.empty()) {
        Log::Error("save file " + _path.string() + ": its journal " + wal.string() +
                   " does not belong to it (" + reason + ") and cannot be moved aside (" + error + ")");
        return false;
    }
    Log::Warning("save file " + _path.string() + ": its journal " + wal.string() +
                 " does not belong to it (" + reason + "); moved it to " +
                 WithSuffix(aside, "-wal").string() + " and opened the file without it");
    return false;
}

bool SqliteKeyValueStore::IsPersistent() const {
    return _db != nullptr;
}

const StoredValue* SqliteKeyValueStore::Find(std::string_view key) const {
    auto it = _values.find(key);
    return it == _values.end() ? nullptr : &it->second;
}

void SqliteKeyValueStore::Put(std::string_view key, StoredValue value) {
    auto it = _values.find(key);
    if (it == _values.end()) {
        it = _values.emplace(std::string(key), std::move(value)).first;
    } else {
        if (SameValue(it->second, value)) return;
        it->second = std::move(value);
    }
    if (!_db || _rewritePending || !BeginWrite()) return;
    if (_db->WriteEntry(key, it->second) != SQLITE_OK) WriteFailed("write '" + std::string(key) + "'");
}

void SqliteKeyValueStore::DeleteKey(std::string_view key) {
    auto it = _values.find(key);
    if (it == _values.end()) return;
    _values.erase(it);
    if (!_db || _rewritePending || !BeginWrite()) return;
    if (_db->DeleteEntry(key) != SQLITE_OK) WriteFailed("delete '" + std::string(key) + "'");
}

void SqliteKeyValueStore::DeleteAll() {
    _values.clear();
    if (!_db || _rewritePending || !BeginWrite()) return;
    if (Run(_db->DeleteAll.Get()) != SQLITE_OK) WriteFailed("delete all entries");
}

bool SqliteKeyValueStore::BeginWrite() {
    if (_inTransaction) return true;
    if (Run(_db->Begin.Get()) != SQLITE_OK) {
        WriteFailed("begin a transaction");
        return false;
    }
    _inTransaction = true;
    return true;
}

void SqliteKeyValueStore::WriteFailed(const std::string& what) {
    Log::Error("save file " + _path.string() + ": cannot " + what + " (" + sqlite3_errmsg(_db->Db) +
               "); progress stays in memory and the next save rewrites the file");
    _rewritePending = true;
}

bool SqliteKeyValueStore::Save() {
    if (!_db) return false;
    if (_rewritePending) return Rewrite();
    if (!_inTransaction) return true;
    _inTransaction = false;
    if (Run(_db->Touch.Get()) == SQLITE_OK && Run(_db->Commit.Get()) == SQLITE_OK) return true;
    WriteFailed("commit");
    _db->Abandon();
    return false;
}

bool SqliteKeyValueStore::Rewrite() {
    _db->Abandon();
    _inTransaction = false;
    int rc = Run(_db->Begin.Get());
    if (rc == SQLITE_OK) rc = Run(_db->DeleteAll.Get());
    for (auto it = _values.begin(); rc == SQLITE_OK && it != _values.end(); ++it)
        rc = _db->WriteEntry(it->first, it->second);
    if (rc == SQLITE_OK) rc = Run(_db->Touch.Get());
    if (rc == SQLITE_OK) rc = Run(_db->Commit.Get());
    if (rc != SQLITE_OK) {
        _db->Abandon();
        return false;
    }
    _rewritePending = false;
    Log::Info("save file " + _path.string() + " is writable again; all progress is saved");
    return true;
}

std::vector<StoredEntry> SqliteKeyValueStore::Entries() const {
    std::vector<StoredEntry> entries;
    entries.reserve(_values.size());
    for (const auto& [key, value] : _values) entries.push_back({key, value});
    return entries;
}

} // namespace Engine
