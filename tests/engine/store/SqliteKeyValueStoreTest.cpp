/*
 * Exercises SqliteKeyValueStore against real files in a temporary folder. Most tests write through
 * the store, close it and open it again, so that a value must come from the file and not from
 * memory. A second, raw SQLite connection seeds rows or reads back what reached the disk, and a
 * memory sink attached for the whole test shows which warnings and errors were logged. Two tests
 * fork a child process, one to be killed in mid-run and one to run under a file size limit, and
 * the parent then opens the same save.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <limits>
#include <map>

#include "engine/core/Log.h"
#include "engine/store/SqliteKeyValueStore.h"
#include "tests/engine/store/SaveFiles.h"
#include "tests/support/TestWorld.h"

namespace {

using Engine::LogLevel;
using Engine::SqliteKeyValueStore;
using StoreTesting::RawDb;

constexpr std::int32_t Min32 = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t Max32 = std::numeric_limits<std::int32_t>::max();

class SqliteStore : public ::testing::Test {
protected:
    // This is just a path: the fixture does not create the folder. A test that puts a file there
    // before calling Open has to make the folder first.
    std::filesystem::path SaveDir() const { return _dir.Path() / "saves"; }
    std::filesystem::path File() const { return SaveDir() / "progress.db"; }
    std::unique_ptr<SqliteKeyValueStore> Open() { return SqliteKeyValueStore::Open(SaveDir()); }

    // The order matters: _attach refers to _log, so it is built after the sink and destroyed
    // before it.
    Testing::TempDir _dir;
    Engine::MemorySink _log;
    Engine::ScopedLogSink _attach{_log};
};

TEST_F(SqliteStore, EveryWriteOutlivesTheStore) {
    // Keys that would change the statement if they were spliced into SQL, or be cut short by
    // C string handling, are stored as the bytes given.
    const std::map<std::string, std::int32_t> written = {
        {"HighScoreLevelIndex", 12},
        {"MoneyCountKey", 2500},
        {"", 3},
        {"it's", Max32},
        {"\"quoted\"", Min32},
        {"x'); DROP TABLE kv; --", -1},
        {"%_* LIKE ?1", 0},
        {"naïve ünïcode", 42},
        {std::string("nul\0inside", 10), 7},
    };
    {
        auto store = Open();
        // The loop below writes this key again with 2500, so the final check also proves that a
        // later write replaces the earlier one.
        store->SetInt("MoneyCountKey", 100);
        for (const auto& [key, value] : written)
            store->SetInt(key, value);
        store->SetInt("gone", 1);
        store->DeleteKey("gone");
    }

    auto store = Open();
    // std::map iterates in the byte order of its keys, so its contents already stand in the order
    // Entries must return, starting with the empty key.
    const std::vector<std::pair<std::string, std::int32_t>> sorted(written.begin(), written.end());
    EXPECT_EQ(store->Entries(), sorted) << "every key once, the last value, sorted by key";
    for (const auto& [key, value] : written) {
        EXPECT_TRUE(store->HasKey(key)) << key;
        // The fallback 99 is none of the written values, so a key that was lost cannot pass by
        // accident.
        EXPECT_EQ(store->GetInt(key, 99), value) << key;
    }
    EXPECT_FALSE(store->HasKey("gone"));
    EXPECT_FALSE(store->HasKey("nul")) << "a key ends at its size, not at a NUL byte";

    RawDb raw(File(), SQLITE_OPEN_READONLY);
    // Inside an SQL literal a single quote is written twice, so this looks up the key x'); DROP
    // TABLE kv; -- exactly as it was given to SetInt.
    EXPECT_EQ(raw.Query("SELECT value FROM kv WHERE key = 'x''); DROP TABLE kv; --'"), "-1");
    EXPECT_EQ(raw.Query("SELECT count(*) FROM kv"), std::to_string(written.size()));
    EXPECT_EQ(_log.Count(LogLevel::Warning) + _log.Count(LogLevel::Error), 0u);
}

TEST_F(SqliteStore, AMissingKeyReadsAsTheFallbackAndAStoredZeroDoesNot) {
    auto store = Open();
    EXPECT_EQ(store->GetInt("never"), 0);
    EXPECT_EQ(store->GetInt("never", -5), -5);
    EXPECT_FALSE(store->HasKey("never"));
    // Deleting a key that was never stored is allowed, and the log check at the end of the test
    // requires it to stay silent.
    store->DeleteKey("never");

    store->SetInt("zero", 0);
    EXPECT_TRUE(store->HasKey("zero"));
    // The fallback is deliberately not 0; with the default one a stored zero and a missing key
    // would read the same.
    EXPECT_EQ(store->GetInt("zero", -5), 0);

    // A default view has no data pointer; it is still the empty key, not NULL.
    store->SetInt(std::string_view{}, 4);
    EXPECT_EQ(store->GetInt(""), 4);
    EXPECT_EQ(_log.Count(LogLevel::Warning) + _log.Count(LogLevel::Error), 0u);
}

TEST_F(SqliteStore, DeleteAllEmptiesTheFileForGood) {
    {
        auto store = Open();
        for (const char* key : {"a", "b", "c"})
            store->SetInt(key, 1);
        store->DeleteAll();
        EXPECT_TRUE(store->Entries().empty());
    }
    {
        // The first store saw its own deletion in memory; this new one has to find the table empty
        // in the file.
        auto store = Open();
        EXPECT_TRUE(store->Entries().empty());
        EXPECT_FALSE(store->HasKey("a"));
        store->SetInt("b", 2);
    }
    EXPECT_EQ(Open()->GetInt("b"), 2) << "the store goes on working after DeleteAll";
}

TEST_F(SqliteStore, OpenMakesTheFolderAndAFileTheSqliteToolCanReadAndSeed) {
    const std::filesystem::path saveDir = _dir.Path() / "xdg" / "nested" / "stickfling";
    auto store = SqliteKeyValueStore::Open(saveDir);
    EXPECT_EQ(store->File(), saveDir / "progress.db");
    ASSERT_TRUE(std::filesystem::is_regular_file(saveDir / "progress.db"));
    store->SetInt("LevelLoopIndexKey", 3);

    // A second connection, opened while the store is still open, sees the write at once.
    RawDb raw(saveDir / "progress.db");
    // SQLite makes the index by itself to enforce a TEXT primary key. Such an index has no SQL
    // text, which Query prints as NULL.
    EXPECT_EQ(raw.Query("SELECT type, name, sql FROM sqlite_schema"),
              "table|kv|CREATE TABLE kv(key TEXT PRIMARY KEY, value INTEGER NOT NULL)\n"
              "index|sqlite_autoindex_kv_1|NULL");
    // Write-ahead logging is recorded in the database file, so a connection that never asked for
    // it reports it too.
    EXPECT_EQ(raw.Query("PRAGMA journal_mode"), "wal");
    EXPECT_EQ(raw.Query("SELECT key, value FROM kv"), "LevelLoopIndexKey|3");

    EXPECT_EQ(raw.Query("PRAGMA user_version"), "1") << "the save format";

    // The file is read when it opens: a value seeded beside a running store is read by the next
    // run, and a write of the running store still reaches the file.
    raw.Exec("INSERT INTO kv VALUES('Seeded', 77)");
    EXPECT_FALSE(store->HasKey("Seeded"));
    store->SetInt("Other", 78);
    EXPECT_EQ(raw.Query("SELECT value FROM kv WHERE key = 'Other'"), "78");
    // The running store must be gone before the next Open, which stands for the next run of the
    // game and loads the seeded row.
    store.reset();
    EXPECT_EQ(SqliteKeyValueStore::Open(saveDir)->GetInt("Seeded"), 77);
}

TEST_F(SqliteStore, ASaveSeededBeforeTheGameStartsIsReadAsItIs) {
    // The table as documented, and as a tester might type it from memory.
    const char* schemas[] = {
        "CREATE TABLE kv(key TEXT PRIMARY KEY, value INTEGER NOT NULL)",
        "create table kv (key text primary key, value integer)",
    };
    for (const char* schema : schemas) {
        SCOPED_TRACE(schema);
        // Each schema needs a new file, since CREATE TABLE would fail on the kv table left by the
        // previous pass.
        std::filesystem::remove_all(SaveDir());
        std::filesystem::create_directories(SaveDir());
        {
            // The raw connection closes at the end of this block, so the store opens a finished
            // file. That file was made in SQLite's default journal mode, so the later "wal" answer
            // shows that the store switched it.
            RawDb raw(File());
            raw.Exec(schema);
            raw.Exec("INSERT INTO kv VALUES('MoneyCountKey', 5000), ('IsItFirstLaunch', 1)");
        }
        auto store = Open();
        const std::vector<std::pair<std::string, std::int32_t>> seeded = {{"IsItFirstLaunch", 1},
                                                                          {"MoneyCountKey", 5000}};
        EXPECT_EQ(store->Entries(), seeded);
        store->SetInt("MoneyCountKey", 4000);
        EXPECT_EQ(RawDb(File()).Query("PRAGMA journal_mode"), "wal");
    }
    EXPECT_EQ(_log.Count(LogLevel::Warning), 0u);
    EXPECT_FALSE(_log.Contains("corrupt"));
}

TEST_F(SqliteStore, AnEmptyFileIsAnEmptyStoreWithNothingToMoveAside) {
    // SQLite takes a file of zero bytes for a valid empty database, so it must not be treated as a
    // damaged save.
    StoreTesting::WriteBytes(File(), "");
    auto store = Open();
    store->SetInt("k", 1);
    EXPECT_EQ(Open()->GetInt("k"), 1);
    // The count relies on `store` still being open: when the last connection closes cleanly,
    // SQLite removes the -wal and -shm files. The temporary store of the line above is already
    // closed here.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(SaveDir()), {}), 3)
        << "progress.db and its -wal and -shm only";
    EXPECT_EQ(_log.Count(LogLevel::Warning), 0u);
}

// The child process writes and is killed before it closes anything: the writes must be in the
// file (here, still in its write-ahead log) for the next process.
TEST_F(SqliteStore, AKilledProcessKeepsEveryWriteThatReturned) {
    // This store is a temporary and closes before the fork, because an SQLite connection must not
    // be carried into a child process.
    Open()->SetInt("MoneyCountKey", 5);
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        auto store = Open();
        store->SetInt("HighScoreLevelIndex", 12);
        store->SetInt("MoneyCountKey", Min32);
        store->DeleteKey("missing");
        // SIGKILL cannot be caught, so no destructor runs and SQLite gets no chance to close the
        // database or checkpoint its log.
        kill(getpid(), SIGKILL);
        _exit(3);  // not reached
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Makes sure the child really died by the kill; an earlier exit or crash would make the checks
    // below meaningless.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
    EXPECT_TRUE(std::filesystem::exists(SaveDir() / "progress.db-wal"))
        << "the writes were never folded into the main file";

    auto store = Open();
    EXPECT_EQ(store->GetInt("HighScoreLevelIndex"), 12);
    EXPECT_EQ(store->GetInt("MoneyCountKey"), Min32);
    EXPECT_EQ(_log.Count(LogLevel::Warning), 0u);
}

TEST_F(SqliteStore, AValueTypedInByHandThatIsNoInt32ReadsAsTheFallbackAndTheFileIsCopiedAside) {
    struct Case {
        const char* key;
        const char* literal;  // as a tester would type it after INSERT INTO kv VALUES(key, ...)
        const char* held;     // how the warning describes it
    };
    // The first two literals lie one step outside the range: 2147483647 + 1 and -2147483648 - 1.
    // The column's INTEGER affinity converts text only when it looks like a number, so 'lots', 3.5
    // and the blob keep their own types in the table.
    const Case cases[] = {
        {"AboveMax", "2147483648", "2147483648, outside the 32-bit range"},
        {"BelowMin", "-2147483649", "-2147483649, outside the 32-bit range"},
        {"Huge", "9223372036854775807", "9223372036854775807, outside the 32-bit range"},
        {"Text", "'lots'", "the text \"lots\""},
        {"Fraction", "3.5", "the number 3.5"},
        {"Binary", "x'00ff'", "2 bytes of binary data"},
    };
    // Opening and closing once creates the file with the store's own schema, ready for the raw
    // inserts.
    Open().reset();
    {
        RawDb raw(File());
        for (const Case& c : cases)
            raw.Exec(std::string("INSERT INTO kv VALUES('") + c.key + "', " + c.literal + ")");
        raw.Exec("INSERT INTO kv VALUES('Fine', '41')");  // the column turns '41' into 41
        // SQLite allows NULL in a primary key that is not an INTEGER one, so a row without a key
        // can really occur.
        raw.Exec("INSERT INTO kv VALUES(NULL, 5)");
        // Folds the log into progress.db, so the bytes read next hold all the rows and can be
        // compared with the copy.
        raw.Exec("PRAGMA wal_checkpoint(TRUNCATE)");
    }
    const std::string original = StoreTesting::ReadBytes(File());

    _log.Clear();
    auto store = Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_FALSE(store->HasKey(c.key));
        EXPECT_EQ(store->GetInt(c.key, 11), 11);
        EXPECT_TRUE(_log.Contains(std::string("key \"") + c.key + "\" holds " + c.held));
    }
    EXPECT_EQ(store->GetInt("Fine"), 41);
    EXPECT_EQ(store->Entries(), (std::vector<std::pair<std::string, std::int32_t>>{{"Fine", 41}}))
        << "the keyless row is left out";
    EXPECT_TRUE(_log.Contains("a row has no key (NULL)"));
    const std::vector<std::string> warnings = _log.Lines(LogLevel::Warning);
    // Six cases give six warnings, the row without a key gives one, and a last one names the file
    // and its copy: 6 + 2 = 8.
    ASSERT_EQ(warnings.size(), std::size(cases) + 2);
    EXPECT_NE(warnings.back().find(File().string()), std::string::npos) << warnings.back();

    std::vector<std::filesystem::path> copies;
    // Companion files of the copy are skipped, so that just the main database file is counted and
    // compared.
    for (const auto& entry : std::filesystem::directory_iterator(SaveDir()))
        if (const std::string name = entry.path().filename().string();
            name.rfind("progress.db.corrupt-", 0) == 0 && name.find("-wal") == std::string::npos &&
            name.find("-shm") == std::string::npos)
            copies.push_back(entry.path());
    ASSERT_EQ(copies.size(), 1u) << "one copy of the file as it was";
    EXPECT_EQ(StoreTesting::ReadBytes(copies[0]), original);
    EXPECT_NE(warnings.back().find(copies[0].string()), std::string::npos) << warnings.back();

    store->SetInt("Text", 6);
    store.reset();
    EXPECT_EQ(Open()->GetInt("Text"), 6) << "writing the key again repairs it";
    EXPECT_EQ(_log.Count(LogLevel::Error), 0u);
}

// A disk that takes no more bytes: the child process may not grow any file (RLIMIT_FSIZE 0).
// Its writes fail loudly once, naming the file; the store goes on from memory, and once the disk
// takes bytes again a retry stores every change.
TEST_F(SqliteStore, AWriteTheDiskRefusesIsKeptInMemoryAndStoredByARetry) {
    Open()->SetInt("MoneyCountKey", 100);
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        auto store = Open();
        _log.Clear();
        // By default SIGXFSZ ends a process that writes past its limit. Ignored, the write fails
        // with an error instead, which the store can then handle.
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        // Just the soft limit drops to 0. The hard limit stays, because an unprivileged process
        // could not raise it again for the retry below.
        const rlimit none{0, limit.rlim_max};
        setrlimit(RLIMIT_FSIZE, &none);
        {
            // Both values are committed together when the batch closes at the end of this block,
            // so that is where the first refused write occurs.
            Engine::KeyValueStore::Batch batch(*store);
            store->SetInt("MoneyCountKey", 200);
            store->SetInt("NewKey", 1);
        }
        store->DeleteKey("Missing");
        store->SetInt("Later", 2);
        // Test assertions made in the child would not reach the parent's result, so each failed
        // check sets its own bit in the exit status. A status of 5, for example, means 1 + 4: the
        // error lines were wrong and memory lost the writes.
        int failures = 0;
        const std::vector<std::string> errors = _log.Lines(LogLevel::Error);
        // Three changes were made while the disk refused bytes, the batch, a deletion and "Later",
        // yet a single error line is expected.
        if (errors.size() != 1 || errors[0].find(File().string()) == std::string::npos)
            failures |= 1;
        for (const std::string& line : errors)
            fprintf(stderr, "child: %s\n", line.c_str());
        if (store->Failure().empty())
            failures |= 2;
        if (store->GetInt("MoneyCountKey") != 200 || store->GetInt("NewKey") != 1)
            failures |= 4;
        {
            RawDb raw(File(), SQLITE_OPEN_READONLY);
            if (raw.Query("SELECT key, value FROM kv ORDER BY key") != "MoneyCountKey|100")
                failures |= 8;
        }
        setrlimit(RLIMIT_FSIZE, &limit);
        if (!store->RetryWrites() || !store->Failure().empty() ||
            !_log.Contains("saving works again"))
            failures |= 16;
        // _exit skips destructors, so the child does not tear down the fixture it shares with the
        // parent, and the stored values cannot be owed to a clean close.
        _exit(failures);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0)
        << "1: not one error naming the file, 2: no failure told, 4: memory lost the writes, "
           "8: the file changed, 16: the retry did not store them";

    auto store = Open();
    EXPECT_EQ(store->Entries(), (std::vector<std::pair<std::string, std::int32_t>>{
                                    {"Later", 2}, {"MoneyCountKey", 200}, {"NewKey", 1}}));
}

TEST_F(SqliteStore, ABatchIsOneTransactionThatOtherReadersSeeWholeOrNotAtAll) {
    auto store = Open();
    store->SetInt("HighScoreLevelIndex", 4);
    // Counts are compared relative to this point, so commits made by opening the store or by the
    // first write do not matter.
    const int before = store->Commits();
    RawDb raw(File());
    {
        Engine::KeyValueStore::Batch batch(*store);
        store->SetInt("HighScoreLevelIndex", 5);
        {
            // A nested batch joins the outer one: closing it commits nothing, as the raw query
            // below shows while the outer batch is still open.
            Engine::KeyValueStore::Batch inner(*store);
            store->SetInt("MoneyCountKey", 900);
        }
        // Deleting and then setting the same key in one batch must leave the last value, 6, and
        // not a missing row.
        store->DeleteKey("HighScoreLevelIndex");
        store->SetInt("HighScoreLevelIndex", 6);
        EXPECT_EQ(store->GetInt("MoneyCountKey"), 900) << "the store reads its own batch";
        EXPECT_EQ(raw.Query("SELECT key, value FROM kv ORDER BY key"), "HighScoreLevelIndex|4")
            << "nothing reaches the file before the outermost batch closes";
    }
    EXPECT_EQ(store->Commits(), before + 1);
    EXPECT_EQ(raw.Query("SELECT key, value FROM kv ORDER BY key"),
              "HighScoreLevelIndex|6\nMoneyCountKey|900");
    {
        Engine::KeyValueStore::Batch batch(*store);
        // The deletion and the write after it belong to one transaction, so "Kept" survives and a
        // reader never sees the table empty in between.
        store->DeleteAll();
        store->SetInt("Kept", 1);
    }
    EXPECT_EQ(raw.Query("SELECT key, value FROM kv ORDER BY key"), "Kept|1");
    store->SetInt("Kept", 1);
    // The two outer batches account for before + 2; the repeated write of 1 adds no commit.
    EXPECT_EQ(store->Commits(), before + 2) << "writing the stored value again writes nothing";
}

TEST_F(SqliteStore, ASaveFolderThatCannotHoldTheSaveThrowsNamingIt) {
    StoreTesting::WriteBytes(_dir.Path() / "blocker", "a file where a folder should be");
    // A folder that is not empty takes the place of the database file, so SQLite cannot open it,
    // and its content would reveal any attempt to clear it away.
    std::filesystem::create_directories(SaveDir() / "progress.db" / "inside");
    struct Case {
        const char* name;
        std::filesystem::path saveDir;
        // The path the error must carry: the save folder when that cannot be made, the database
        // file when the folder exists but the file cannot be opened.
        std::filesystem::path named;
    };
    const Case cases[] = {
        {"folder below a file", _dir.Path() / "blocker" / "saves",
         _dir.Path() / "blocker" / "saves"},
        {"progress.db is a folder", SaveDir(), File()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            SqliteKeyValueStore::Open(c.saveDir);
            // Reached when Open returns normally; without it a missing exception would let the
            // case pass.
            ADD_FAILURE() << "no StoreError";
        } catch (const Engine::StoreError& error) {
            EXPECT_EQ(error.Path(), c.named);
            EXPECT_NE(std::string(error.what()).find(c.named.string()), std::string::npos)
                << error.what();
        }
    }
    EXPECT_TRUE(std::filesystem::is_directory(SaveDir() / "progress.db" / "inside"))
        << "nothing is moved or removed";
    // The one entry is the progress.db folder itself, so no companion, copy or new file was left
    // beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(SaveDir()), {}), 1);
}

}  // namespace
