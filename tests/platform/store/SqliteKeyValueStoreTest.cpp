// The SQLite store's own promises: persistence, the commit boundary of Save, damaged files
// moved aside, and the in-memory fallback when the file cannot be used.
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <random>
#include <set>

#include "platform/services/Log.h"
#include "platform/store/SqliteKeyValueStore.h"
#include "platform/store/WalReserveVfs.h"
#include "platform/store/StoreTestSupport.h"

namespace {

namespace fs = std::filesystem;
using Engine::SqliteKeyValueStore;
using Engine::Log::Level;
using Engine::Log::ScopedCapture;
using StoreTest::ReadBytes;
using StoreTest::TempDirectory;
using StoreTest::WriteBytes;

// Each comparison adds 0 or 1, so entries of other levels do not count.
int CountErrors(const ScopedCapture& log) {
    int n = 0;
    for (const auto& entry : log.Entries()) n += entry.level == Level::Error;
    return n;
}

// Runs body in a child process and returns its wait status; body's return value is the exit code.
int RunInChild(const std::function<int()>& body) {
    // The child leaves through _exit, which skips the exit handlers and stream flushing it
    // inherited from the test runner. Locals of body are destroyed when it returns, so a store in
    // it closes in order, unless body kills the process first.
    const pid_t pid = fork();
    if (pid == 0) _exit(body());
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

// Bytes of a healthy save file with enough entries to span many pages.
std::string HealthySaveBytes() {
    // The store must be closed before the bytes are read: until then committed pages may sit in
    // the -wal file, and the main file alone would be incomplete. The 300 values of 200 characters
    // make 60,000 bytes of text, well over the eight pages the damage test asks for.
    TempDirectory scratch;
    {
        SqliteKeyValueStore store(scratch.Path());
        for (int i = 0; i < 300; ++i)
            store.SetString("key" + std::to_string(i), std::string(200, 'a' + i % 26));
        EXPECT_TRUE(store.Save());
    }
    return ReadBytes(scratch.Path() / SqliteKeyValueStore::FileName);
}

// A database the store did not write, built with plain SQLite.
std::string DatabaseBytes(const std::string& sql) {
    TempDirectory scratch;
    const fs::path path = scratch.Path() / "other.db";
    // The statements passed in are expected to give no rows, so any row that does come back is
    // reported as a failure with its text.
    for (const std::string& row : StoreTest::RawQuery(path, sql)) ADD_FAILURE() << row;
    return ReadBytes(path);
}

// Four sessions on one directory, each closed by its scope before the next opens, so what a
// session reads has come from disk and not from the previous object.
TEST(SqliteKeyValueStore, ReopeningRestoresEveryValueDeletionAndKind) {
    TempDirectory dir;
    const auto samples = StoreTest::SampleEntries();
    {
        SqliteKeyValueStore store(dir.Path());
        ASSERT_TRUE(store.IsPersistent());
        for (const auto& entry : samples) StoreTest::SetEntry(store, entry);
        store.SetInt("doomed", 1);
        EXPECT_TRUE(store.Save());
    }
    {
        SqliteKeyValueStore store(dir.Path());
        StoreTest::ExpectHolds(store, [&] {
            // The extra entry is appended and then sorted into place by key, so that the expected
            // list is in key order again.
            auto withDoomed = samples;
            withDoomed.push_back({"doomed", 1});
            std::sort(withDoomed.begin(), withDoomed.end(), [](auto& a, auto& b) { return a.Key < b.Key; });
            return withDoomed;
        }());
        store.DeleteKey("doomed");
        store.SetString("coins", "now a text");
        EXPECT_TRUE(store.Save());
    }
    {
        SqliteKeyValueStore store(dir.Path());
        EXPECT_FALSE(store.HasKey("doomed"));
        // The default for the int read shows that the new kind was stored along with the new text,
        // and that the old number did not survive beside it.
        EXPECT_EQ(store.GetInt("coins", -1), -1);
        EXPECT_EQ(store.GetString("coins"), "now a text");
        // The deletion and the write after it share one Save. Their order has to hold: applied the
        // other way round, "fresh" would be deleted too.
        store.DeleteAll();
        store.SetInt("fresh", 9);
        EXPECT_TRUE(store.Save());
    }
    SqliteKeyValueStore store(dir.Path());
    const std::vector<Engine::StoredEntry> onlyFresh = {{"fresh", 9}};
    EXPECT_EQ(store.Entries(), onlyFresh);
}

TEST(SqliteKeyValueStore, FileIsAWalModeRampartDatabaseAndClosingCommitsUnsavedWrites) {
    TempDirectory dir;
    const fs::path file = dir.Path() / "save.db";
    {
        SqliteKeyValueStore store(dir.Path());
        EXPECT_EQ(store.FilePath(), file);
        // No Save follows on purpose. The end of the scope has to commit this value, which the
        // reopened store reads at the end of the test.
        store.SetInt("unsaved", 5);
    }
    EXPECT_EQ(StoreTest::RawQuery(file, "PRAGMA journal_mode"), std::vector<std::string>{"wal"});
    EXPECT_EQ(StoreTest::IntegrityOf(file), "ok");
    EXPECT_EQ(StoreTest::NamesStartingWith(dir.Path(), ""), std::vector<std::string>{"save.db"})
        << "an orderly close folds the WAL back in and leaves no temporary file";
    SqliteKeyValueStore store(dir.Path());
    EXPECT_EQ(store.GetInt("unsaved"), 5);
}

// Save is the commit boundary: a kill rolls back every write made since the last Save, together.
TEST(SqliteKeyValueStore, KillAfterSaveKeepsSavedValuesAndDropsAllLaterWrites) {
    TempDirectory dir;
    const int status = RunInChild([&] {
        SqliteKeyValueStore store(dir.Path());
        store.SetInt("a", 1);
        store.SetString("b", "kept");
        if (!store.Save()) return 2;
        // One change of each sort after the commit: an overwrite, a new key and a deletion. The
        // reopened store must show none of them, so "a" is 1 again, "b" is back and "c" does not
        // exist.
        store.SetInt("a", 2);
        store.SetInt("c", 3);
        store.DeleteKey("b");
        // SIGKILL cannot be caught, so the store's destructor, which would commit these writes,
        // does not run. The return after it is there for the compiler and as a distinct exit code.
        raise(SIGKILL);
        return 3;
    });
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
    EXPECT_EQ(StoreTest::IntegrityOf(dir.Path() / "save.db"), "ok");
    ScopedCapture log;
    SqliteKeyValueStore store(dir.Path());
    const std::vector<Engine::StoredEntry> saved = {{"a", 1}, {"b", std::string("kept")}};
    EXPECT_EQ(store.Entries(), saved);
    EXPECT_TRUE(log.Entries().empty());
}

// The journal grows ahead in steps of zeros, so commits rewrite blocks already there instead of
// lengthening the file; after a kill, everything saved before it is read back through that tail.
TEST(SqliteKeyValueStore, JournalGrowsInStepsAndAKillKeepsEverySaveBeforeIt) {
    TempDirectory dir;
    const fs::path wal = dir.Path() / "save.db-wal";
    // Each save adds one key and rewrites "count", so 40 saves end with 41 entries and a count of
    // 40.
    constexpr int Saves = 40;
    const int status = RunInChild([&] {
        SqliteKeyValueStore store(dir.Path());
        std::uintmax_t firstSize = 0;
        for (int i = 0; i < Saves; ++i) {
            store.SetInt("count", i + 1);
            store.SetString("key" + std::to_string(i), std::string(100, 'x'));
            if (!store.Save()) return 2;
            const std::uintmax_t size = fs::file_size(wal);
            // The size is checked after every commit, since a journal that grew by single frames
            // would end on a multiple of the step only by chance. Codes 2, 4 and 5 tell the
            // parent's status message which check stopped the child.
            if (size % static_cast<std::uintmax_t>(Engine::WalReserveStep) != 0) return 4;
            if (i == 0) firstSize = size;
            else if (size != firstSize) return 5; // 40 small commits fit the first step
        }
        store.SetInt("count", -1); // never saved
        raise(SIGKILL);
        return 3;
    });
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
    ScopedCapture log;
    SqliteKeyValueStore store(dir.Path());
    // The value is 40 and not -1: the last write had no Save, so the kill drops it although the
    // journal already had room for it.
    EXPECT_EQ(store.GetInt("count"), Saves);
    EXPECT_EQ(store.Entries().size(), static_cast<std::size_t>(Saves + 1));
    EXPECT_TRUE(log.Entries().empty());
}

// One way of spoiling a save file. Bytes is a function so that the file is built when its case is
// reached, under that case's trace, instead of while the table is set up.
struct DamageCase {
    const char* Name;
    std::function<std::string()> Bytes;
    const char* Problem; // what the logged error must say about the file
    bool WithCompanions; // junk -wal and -shm next to it, which must move along
};

TEST(SqliteKeyValueStore, DamagedFilesAreReportedMovedAsideIntactAndReplacedByAnEmptyStore) {
    // The fixed seed gives the same noise and the same broken page on every run, so a failure can
    // be repeated.
    std::mt19937 random(1234);
    std::string noise(8192, '\0');
    for (char& c : noise) c = static_cast<char>(random());
    const std::string healthy = HealthySaveBytes();
    // The cases below need this size: the damaged page has to lie inside the file, and cutting the
    // file in half has to lose pages.
    ASSERT_GT(healthy.size(), 8u * 4096u);
    std::string brokenPage = healthy;
    // With 4096-byte pages this overwrites bytes 20488 to 24575, the sixth page except for its
    // first 8 bytes. The first page stays whole, so the file still passes for a database and the
    // damage is left for the integrity check to find.
    for (std::size_t i = 5 * 4096 + 8; i < 6 * 4096; ++i) brokenPage[i] = static_cast<char>(random());

    const DamageCase cases[] = {
        {"random bytes", [&] { return noise; }, "file is not a database", true},
        {"empty file", [] { return std::string(); }, "empty file", true},
        {"truncated database", [&] { return healthy.substr(0, healthy.size() / 2); }, "malformed", false},
        {"damaged page", [&] { return brokenPage; }, "failed integrity check: ", false},
        {"foreign schema",
         [] {
             return DatabaseBytes("CREATE TABLE players (name TEXT); INSERT INTO players VALUES ('ann');");
         },
         "not a Rampart save file", true},
        {"newer schema version",
         [] {
             // The table has the expected three columns, so it is the version number that must
             // cause the rejection, and the error has to name it.
             return DatabaseBytes("PRAGMA application_id = 1380011344; PRAGMA user_version = 2;"
                                  "CREATE TABLE entries (key TEXT PRIMARY KEY, kind TEXT, value);");
         },
         "version 2", false},
        {"wrong table layout",
         [] {
             // Here the version is accepted but the kind column is missing, which takes the check
             // as far as the table layout.
             return DatabaseBytes("PRAGMA application_id = 1380011344; PRAGMA user_version = 1;"
                                  "CREATE TABLE entries (key TEXT, value);");
         },
         "table 'entries' has columns (key,value)", false},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TempDirectory dir;
        const fs::path file = dir.Path() / "save.db";
        const std::string original = c.Bytes();
        WriteBytes(file, original);
        if (c.WithCompanions) {
            WriteBytes(dir.Path() / "save.db-wal", "junk journal");
            WriteBytes(dir.Path() / "save.db-shm", "junk index");
        }
        {
            ScopedCapture log;
            SqliteKeyValueStore store(dir.Path());
            EXPECT_TRUE(store.IsPersistent());
            EXPECT_TRUE(store.Entries().empty());
            // One damaged file gives one message, however many files move. The assertion also
            // guards the index used right after it.
            ASSERT_EQ(log.Entries().size(), 1u);
            const std::string& message = log.Entries()[0].message;
            EXPECT_EQ(log.Entries()[0].level, Level::Error);
            EXPECT_NE(message.find(file.string() + " is damaged ("), std::string::npos) << message;
            EXPECT_NE(message.find(c.Problem), std::string::npos) << message;

            // Its -wal and -shm go along: the junk ones given, or those SQLite made while reading it.
            const auto aside = StoreTest::NamesStartingWith(dir.Path(), "save.db.corrupt-");
            // The first name is taken as the moved database and the rest as its companions, which
            // keep the same stem. That way a journal stays paired with the database it was found
            // beside.
            ASSERT_FALSE(aside.empty()) << message;
            EXPECT_NE(message.find(aside[0]), std::string::npos) << message;
            EXPECT_EQ(ReadBytes(dir.Path() / aside[0]), original) << "the damaged file is kept as it was";
            for (std::size_t n = 1; n < aside.size(); ++n)
                EXPECT_TRUE(aside[n] == aside[0] + "-shm" || aside[n] == aside[0] + "-wal") << aside[n];
            if (c.WithCompanions) {
                ASSERT_EQ(aside.size(), 3u);
                EXPECT_EQ(ReadBytes(dir.Path() / (aside[0] + "-wal")), "junk journal");
            }
            // This has to run before the first write: a save creates a new save.db-wal of the
            // store's own, which would look like a companion left behind.
            EXPECT_EQ(StoreTest::NamesStartingWith(dir.Path(), "save.db-").size(), 0u);
            store.SetInt("after", 7);
            EXPECT_TRUE(store.Save());
        }
        EXPECT_EQ(StoreTest::IntegrityOf(file), "ok");
        // The second opening must be silent, showing that the replacement file is a valid save and
        // that the damage is not reported again.
        ScopedCapture log;
        SqliteKeyValueStore reopened(dir.Path());
        EXPECT_EQ(reopened.GetInt("after"), 7);
        EXPECT_TRUE(log.Entries().empty());
    }
}

TEST(SqliteKeyValueStore, MovingAsideNeverReplacesAnEarlierCopy) {
    TempDirectory dir;
    const fs::path file = dir.Path() / "save.db";
    // Earlier copies under the names this second and the next would get.
    for (int offset : {0, 1}) {
        // The copies are named by UTC time to the second. Occupying this second and the next makes
        // a clash likely even if the clock ticks before the store opens.
        const std::time_t t = std::time(nullptr) + offset;
        std::tm tm{};
        gmtime_r(&t, &tm);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
        WriteBytes(dir.Path() / (std::string("save.db.corrupt-") + stamp), "earlier");
    }
    // Both rounds usually fall into the same second, so the second copy may also clash with the
    // first one, not just with the planted files.
    for (const char* damage : {"first damage", "second damage"}) {
        WriteBytes(file, damage);
        ScopedCapture log;
        SqliteKeyValueStore store(dir.Path());
        EXPECT_EQ(log.Count("is damaged"), 1);
    }
    // A multiset, because "earlier" must be found twice. A plain set would hide the loss of one of
    // the planted copies, and a replaced file shows as a missing element.
    std::multiset<std::string> contents;
    for (const std::string& name : StoreTest::NamesStartingWith(dir.Path(), "save.db.corrupt-"))
        contents.insert(ReadBytes(dir.Path() / name));
    EXPECT_EQ(contents, (std::multiset<std::string>{"earlier", "earlier", "first damage", "second damage"}));
}

TEST(SqliteKeyValueStore, EntriesThatDoNotFitTheirKindAreReportedAndSkipped) {
    TempDirectory dir;
    const fs::path file = dir.Path() / "save.db";
    { SqliteKeyValueStore store(dir.Path()); }
    // Plain SQL goes round the typed setters, which could not produce such rows. 'lots' is no
    // number, 1099511627776 is 2^40 and too large for a 32-bit int, and 17 is no text. The two
    // good rows surround them, so loading has to continue past a bad row.
    const auto forged = StoreTest::RawQuery(file, "INSERT INTO entries VALUES ('good', 'int', 5),"
                                                  "('coins', 'int', 'lots'), ('huge', 'int', 1099511627776),"
                                                  "('name', 'string', 17), ('speed', 'float', 1.5)");
    ASSERT_TRUE(forged.empty()) << forged[0];

    ScopedCapture log;
    SqliteKeyValueStore store(dir.Path());
    EXPECT_TRUE(store.IsPersistent());
    const std::vector<Engine::StoredEntry> usable = {{"good", 5}, {"speed", 1.5f}};
    EXPECT_EQ(store.Entries(), usable);
    EXPECT_EQ(CountErrors(log), 3);
    for (const char* key : {"'coins'", "'huge'", "'name'"}) EXPECT_EQ(log.Count(key), 1) << key;
    // Bad rows are handled one by one: the file itself stays in place, unlike one that fails the
    // checks on opening.
    EXPECT_TRUE(StoreTest::NamesStartingWith(dir.Path(), "save.db.corrupt-").empty());
    // A bad entry is replaced by the next write to its key.
    store.SetInt("coins", 10);
    EXPECT_TRUE(store.Save());
    // The row is read through a separate connection while the store is still open, so it shows
    // what Save committed rather than what the store remembers.
    EXPECT_EQ(StoreTest::RawQuery(file, "SELECT value FROM entries WHERE key = 'coins'"),
              std::vector<std::string>{"10"});
}

// A journal whose database is gone must not be replayed into the new file.
TEST(SqliteKeyValueStore, JournalWithoutItsDatabaseIsSetAsideNotReplayed) {
    TempDirectory dir;
    const int status = RunInChild([&] {
        SqliteKeyValueStore store(dir.Path());
        // The kill leaves these 50 values of 500 characters committed but not folded back, so the
        // journal holds something that a replay could bring into a new file.
        for (int i = 0; i < 50; ++i) store.SetString("old" + std::to_string(i), std::string(500, 'o'));
        if (!store.Save()) return 2;
        raise(SIGKILL);
        return 3;
    });
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    const fs::path wal = dir.Path() / "save.db-wal";
    ASSERT_TRUE(fs::exists(wal));
    const std::string journal = ReadBytes(wal);
    // Only the database goes; its journal stays under the name that a new save.db would pick up.
    // The bytes were read beforehand for comparison with the copy set aside.
    fs::remove(dir.Path() / "save.db");
    {
        ScopedCapture log;
        SqliteKeyValueStore store(dir.Path());
        EXPECT_TRUE(store.IsPersistent());
        EXPECT_TRUE(store.Entries().empty());
        EXPECT_EQ(log.Count("without its database"), 1);
        const auto aside = StoreTest::NamesStartingWith(dir.Path(), "save.db.orphan-");
        ASSERT_FALSE(aside.empty());
        EXPECT_EQ(ReadBytes(dir.Path() / aside.back()), journal);
        store.SetInt("new", 1);
    }
    EXPECT_EQ(StoreTest::IntegrityOf(dir.Path() / "save.db"), "ok");
    SqliteKeyValueStore store(dir.Path());
    // One entry and no "old" keys: nothing from the journal reached the new file. "new" got there
    // through the close, as no Save was called.
    EXPECT_EQ(store.Entries(), (std::vector<Engine::StoredEntry>{{"new", 1}}));
}

TEST(SqliteKeyValueStore, UnusableDirectoryFallsBackToMemoryForTheRun) {
    TempDirectory temp;
    // A regular file standing where a parent directory is needed makes the first case fail for
    // every user, the superuser included.
    StoreTest::WriteBytes(temp.Path() / "plain-file", "x");
    const fs::path readOnly = temp.Path() / "read-only";
    fs::create_directory(readOnly);
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec);
    // The superuser writes anywhere chmod allows nothing; /proc refuses new files even to it.
    const fs::path unwritable = geteuid() == 0 ? fs::path("/proc") : readOnly;
    struct Case {
        const char* Name;
        fs::path Directory;
    };
    const Case cases[] = {
        {"directory cannot be created", temp.Path() / "plain-file" / "rampart"},
        {"directory cannot be written", unwritable},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ScopedCapture log;
        SqliteKeyValueStore store(c.Directory);
        EXPECT_FALSE(store.IsPersistent());
        // How many errors the cause itself produces may differ between the cases, so only a
        // minimum is set. The message about keeping values in memory must come exactly once.
        EXPECT_GE(CountErrors(log), 1);
        EXPECT_EQ(log.Count("kept in memory for this run only"), 1);
        store.SetInt("coins", 3);
        store.SetString("name", "ann");
        EXPECT_EQ(store.GetInt("coins"), 3);
        EXPECT_EQ(store.GetString("name"), "ann");
        // The values can be read back, yet Save answers false, so a caller can tell a working
        // session from a stored one.
        EXPECT_FALSE(store.Save()) << "nothing was made durable";
        EXPECT_FALSE(fs::exists(c.Directory / "save.db"));
    }
    EXPECT_TRUE(fs::is_empty(readOnly));
}

TEST(SqliteKeyValueStore, ReadOnlySaveFileIsLoadedButLeftUntouched) {
    TempDirectory dir;
    {
        SqliteKeyValueStore store(dir.Path());
        store.SetInt("coins", 40);
    }
    const fs::path file = dir.Path() / "save.db";
    const std::string before = ReadBytes(file);
    fs::permissions(file, fs::perms::owner_read);
    // File permissions do not bind the superuser, so the check runs as "nobody" then.
    constexpr uid_t Nobody = 65534;
    if (geteuid() == 0) {
        // The directory changes owner as well, so that the child could create files there and the
        // mode of the save file alone is what prevents writing.
        ASSERT_EQ(chown(dir.Path().c_str(), Nobody, Nobody), 0);
        ASSERT_EQ(chown(file.c_str(), Nobody, Nobody), 0);
    }
    const int status = RunInChild([&] {
        // The group has to change first: once the user id is dropped, the process no longer has
        // the right to change its group.
        if (geteuid() == 0 && (setgid(Nobody) != 0 || setuid(Nobody) != 0)) return 10;
        // The checks return codes instead of using test assertions, because a failure recorded in
        // the child would be lost with it. Only the exit status reaches the parent, which prints
        // it.
        ScopedCapture log;
        SqliteKeyValueStore store(dir.Path());
        if (store.IsPersistent()) return 11;
        if (store.GetInt("coins") != 40) return 12;
        if (log.Count("the file is read-only") != 1 || log.Count("in memory for this run only") != 1)
            return 13;
        // The new value lives in memory only: it reads back as 41, Save reports failure, and the
        // parent then finds the file's bytes unchanged.
        store.SetInt("coins", 41);
        if (store.Save()) return 14;
        if (store.GetInt("coins") != 41) return 15;
        return 0;
    });
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0) << "child check failed";
    EXPECT_EQ(ReadBytes(file), before);
}

// Disk full (here: a file size limit) mid-session: the error is logged once, the game keeps
// reading its values, and the first Save after space returns writes everything.
TEST(SqliteKeyValueStore, WriteFailureIsLoggedOnceAndTheNextWorkingSaveStoresEverything) {
    TempDirectory dir;
    // 2 << 20 is 2,097,152 bytes, eight times the 262,144-byte limit set below, so storing it
    // cannot succeed while the limit holds.
    const std::string big(2 << 20, 'b');
    const int status = RunInChild([&] {
        ScopedCapture log;
        SqliteKeyValueStore store(dir.Path());
        store.SetInt("before", 1);
        if (!store.Save()) return 10;
        // By default a write beyond the limit ends the process with this signal. Ignored, the
        // write fails with an error instead, which the store can handle much as it would a full
        // disk.
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        const rlimit original = limit;
        // Only the soft limit is lowered. The hard limit stays as it was, so an ordinary user may
        // raise the soft one again later.
        limit.rlim_cur = 256 * 1024;
        setrlimit(RLIMIT_FSIZE, &limit);
        store.SetString("big", big);
        store.SetInt("after", 2);
        if (store.Save()) return 11;
        store.SetInt("more", 3);
        if (store.Save()) return 12;
        // Two saves have failed by now but one error is logged, so a lasting failure does not fill
        // the log at every attempt.
        if (CountErrors(log) != 1) return 13;
        if (store.GetString("big") != big || store.GetInt("after") != 2 || store.GetInt("more") != 3)
            return 14;
        setrlimit(RLIMIT_FSIZE, &original);
        // Nothing is set again before this call. The store has to keep "big", "after" and "more"
        // as pending through both failures and write them all now.
        if (!store.Save()) return 15;
        raise(SIGKILL); // no orderly close: the Save alone must have stored it all
        return 16;
    });
    ASSERT_TRUE(WIFSIGNALED(status)) << "child check " << WEXITSTATUS(status) << " failed";
    EXPECT_EQ(StoreTest::IntegrityOf(dir.Path() / "save.db"), "ok");
    SqliteKeyValueStore store(dir.Path());
    EXPECT_EQ(store.GetInt("before"), 1);
    EXPECT_EQ(store.GetString("big"), big);
    EXPECT_EQ(store.GetInt("after"), 2);
    EXPECT_EQ(store.GetInt("more"), 3);
}

} // namespace

namespace {

// The suffix is added to the whole name, giving save.db-wal. The path's / operator would add a new
// component instead.
fs::path WithWal(const fs::path& database) {
    return database.string() + "-wal";
}

// The journal a killed writer leaves behind: `write` runs in a child and kills it (before any
// store goes out of scope, which would fold the journal back in), so its committed transactions
// stay in <dir>/<file>-wal.
std::string JournalLeftBy(const std::function<void()>& write, const fs::path& database) {
    // A callback that holds a store must kill the process itself, since the store would close as
    // the callback returns. The raise here serves callbacks that leave their connection open.
    const int status = RunInChild([&] {
        write();
        raise(SIGKILL);
        return 3;
    });
    EXPECT_TRUE(WIFSIGNALED(status)) << status;
    const std::string journal = ReadBytes(WithWal(database));
    // A WAL file starts with a 32-byte header, so anything longer than that has room for frames.
    // EXPECT is used because the fatal ASSERT forms cannot appear in a function that returns a
    // value.
    EXPECT_GT(journal.size(), 32u) << "the writer left no journal";
    return journal;
}

} // namespace

// An intact save is never set aside because of a journal next to it: a journal that belongs to
// another database is moved aside on its own and the save opens as it was; its own journal (left
// by a kill after Save) is replayed.
TEST(SqliteKeyValueStore, JournalOfAnotherDatabaseIsSetAsideAndTheIntactSaveOpens) {
    TempDirectory other;
    const std::string foreign = JournalLeftBy(
        [&] {
            // The handle is a plain pointer, so leaving the lambda does not close the connection.
            // The kill that follows in JournalLeftBy therefore finds the journal still unfolded.
            sqlite3* db = nullptr;
            sqlite3_open((other.Path() / "other.db").c_str(), &db);
            sqlite3_exec(db,
                         "PRAGMA journal_mode = WAL; CREATE TABLE t (a, b);"
                         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200)"
                         " INSERT INTO t SELECT i, randomblob(300) FROM n;",
                         nullptr, nullptr, nullptr);
        },
        other.Path() / "other.db");
    TempDirectory rampartOther;
    const std::string otherSave = JournalLeftBy(
        [&] {
            SqliteKeyValueStore store(rampartOther.Path());
            store.SetInt("rk_current_level", 99);
            store.SetInt("c_wallet_0", 12345);
            store.Save();
            // The kill comes while the store is still in scope. One line later its destructor
            // would fold the journal back in and leave nothing to collect.
            raise(SIGKILL);
        },
        rampartOther.Path() / "save.db");

    struct Case {
        const char* Name;
        std::string Journal;
        const char* Reason;
    };
    // The two journals are told apart by the reason logged: the first does not give a usable save
    // file, while the second comes from a proper save and could pass unnoticed, bringing in level
    // 99 and wallet 12345.
    const Case cases[] = {
        {"journal of a foreign database", foreign, "with it the file"},
        {"journal of another Rampart save", otherSave, "written for another save file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TempDirectory dir;
        {
            SqliteKeyValueStore store(dir.Path());
            store.SetInt("rk_current_level", 7);
            store.SetInt("c_wallet_0", 40);
        }
        const fs::path file = dir.Path() / "save.db";
        const std::string before = ReadBytes(file);
        // The save was closed and has no journal of its own, so the planted one takes the name
        // that SQLite looks for on opening.
        WriteBytes(WithWal(file), c.Journal);
        {
            ScopedCapture log;
            SqliteKeyValueStore store(dir.Path());
            EXPECT_TRUE(store.IsPersistent());
            EXPECT_EQ(store.GetInt("rk_current_level"), 7);
            EXPECT_EQ(store.GetInt("c_wallet_0"), 40);
            EXPECT_EQ(log.Count("does not belong to it"), 1);
            EXPECT_EQ(log.Count(c.Reason), 1);
            EXPECT_EQ(log.Count("is damaged"), 0);
            EXPECT_TRUE(StoreTest::NamesStartingWith(dir.Path(), "save.db.corrupt-").empty());
            const auto aside = StoreTest::NamesStartingWith(dir.Path(), "save.db.foreign-journal-");
            ASSERT_FALSE(aside.empty());
            EXPECT_EQ(ReadBytes(dir.Path() / aside[0]), c.Journal) << "the journal is kept as it was";
            store.SetInt("rk_current_level", 8);
            EXPECT_TRUE(store.Save());
        }
        SqliteKeyValueStore reopened(dir.Path());
        // A new write and a reopening after the journal was moved: 8 is the value saved since, and
        // 40 is still the one from before.
        EXPECT_EQ(reopened.GetInt("rk_current_level"), 8);
        EXPECT_EQ(reopened.GetInt("c_wallet_0"), 40);
    }

    // Its own journal is replayed without a word.
    const std::string own = JournalLeftBy(
        [&] {
            // This directory still has the journal of the first kill, so opening it here already
            // replays once. The wallet value 12345 written back then must come through both kills,
            // while the level moves from 99 to 100.
            SqliteKeyValueStore store(rampartOther.Path());
            store.SetInt("rk_current_level", 100);
            store.Save();
            raise(SIGKILL);
        },
        rampartOther.Path() / "save.db");
    ScopedCapture log;
    SqliteKeyValueStore store(rampartOther.Path());
    EXPECT_EQ(store.GetInt("rk_current_level"), 100);
    EXPECT_EQ(store.GetInt("c_wallet_0"), 12345);
    EXPECT_TRUE(log.Entries().empty());
}

// A save in a folder that cannot be written is still read, and the message says why nothing will
// be kept; with its journal files already there it is even written.
TEST(SqliteKeyValueStore, SaveInAReadOnlyFolderIsReadAndTheCauseIsNamed) {
    TempDirectory dir;
    const fs::path file = dir.Path() / "save.db";
    for (const bool withJournal : {false, true}) {
        SCOPED_TRACE(withJournal ? "with its journal" : "folded file");
        // The previous round left the directory without write permission, which would stop an
        // ordinary user from emptying it. In the first round this changes nothing that matters.
        fs::permissions(dir.Path(), fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(dir.Path());
        fs::create_directory(dir.Path());
        {
            SqliteKeyValueStore store(dir.Path());
            store.SetInt("rk_current_level", 5);
            store.SetInt("c_wallet_0", 300);
        }
        if (withJournal)
            JournalLeftBy(
                [&] {
                    SqliteKeyValueStore store(dir.Path());
                    // 301 exists only in the journal, while the folded file says 300. Reading 301
                    // in the child thus proves that the journal was used and not just the main
                    // file.
                    store.SetInt("c_wallet_0", 301);
                    store.Save();
                    raise(SIGKILL);
                },
                file);
        constexpr uid_t Nobody = 65534;
        if (geteuid() == 0) {
            for (const auto& entry : fs::directory_iterator(dir.Path()))
                ASSERT_EQ(chown(entry.path().c_str(), Nobody, Nobody), 0);
            ASSERT_EQ(chown(dir.Path().c_str(), Nobody, Nobody), 0);
        }
        // Write permission goes last, after the files exist and have their new owner, because none
        // of the setup could run as an ordinary user afterwards.
        fs::permissions(dir.Path(), fs::perms::owner_read | fs::perms::owner_exec);
        const auto namesBefore = StoreTest::NamesStartingWith(dir.Path(), "");
        const int status = RunInChild([&] {
            if (geteuid() == 0 && (setgid(Nobody) != 0 || setuid(Nobody) != 0)) return 10;
            ScopedCapture log;
            SqliteKeyValueStore store(dir.Path());
            if (store.GetInt("rk_current_level") != 5) return 12;
            if (store.GetInt("c_wallet_0") != (withJournal ? 301 : 300)) return 13;
            // With its journal files present (and writable) SQLite needs no new file there.
            if (withJournal) return store.IsPersistent() && log.Entries().empty() ? 0 : 16;
            if (store.IsPersistent()) return 11;
            // The log has to give the cause, the consequence and the fact that the progress was
            // still loaded, each once, so a player is not led to think the save is lost.
            if (log.Count("is read-only") != 1 || log.Count("kept in memory for this run only") != 1)
                return 14;
            if (log.Count("its progress is loaded") != 1) return 15;
            return 0;
        });
        ASSERT_TRUE(WIFEXITED(status)) << status;
        EXPECT_EQ(WEXITSTATUS(status), 0) << "child check failed";
        // Names are compared, not contents, because with its journal files present the store may
        // write to those already there. What must not happen is a file appearing, vanishing or
        // being moved aside.
        EXPECT_EQ(StoreTest::NamesStartingWith(dir.Path(), ""), namesBefore) << "nothing was written there";
    }
}
