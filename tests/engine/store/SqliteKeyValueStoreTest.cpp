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
    std::filesystem::path SaveDir() const { return _dir.Path() / "saves"; }
    std::filesystem::path File() const { return SaveDir() / "progress.db"; }
    std::unique_ptr<SqliteKeyValueStore> Open() { return SqliteKeyValueStore::Open(SaveDir()); }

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
        store->SetInt("MoneyCountKey", 100);
        for (const auto& [key, value] : written)
            store->SetInt(key, value);
        store->SetInt("gone", 1);
        store->DeleteKey("gone");
    }

    auto store = Open();
    const std::vector<std::pair<std::string, std::int32_t>> sorted(written.begin(), written.end());
    EXPECT_EQ(store->Entries(), sorted) << "every key once, the last value, sorted by key";
    for (const auto& [key, value] : written) {
        EXPECT_TRUE(store->HasKey(key)) << key;
        EXPECT_EQ(store->GetInt(key, 99), value) << key;
    }
    EXPECT_FALSE(store->HasKey("gone"));
    EXPECT_FALSE(store->HasKey("nul")) << "a key ends at its size, not at a NUL byte";

    RawDb raw(File(), SQLITE_OPEN_READONLY);
    EXPECT_EQ(raw.Query("SELECT value FROM kv WHERE key = 'x''); DROP TABLE kv; --'"), "-1");
    EXPECT_EQ(raw.Query("SELECT count(*) FROM kv"), std::to_string(written.size()));
    EXPECT_EQ(_log.Count(LogLevel::Warning) + _log.Count(LogLevel::Error), 0u);
}

TEST_F(SqliteStore, AMissingKeyReadsAsTheFallbackAndAStoredZeroDoesNot) {
    auto store = Open();
    EXPECT_EQ(store->GetInt("never"), 0);
    EXPECT_EQ(store->GetInt("never", -5), -5);
    EXPECT_FALSE(store->HasKey("never"));
    store->DeleteKey("never");

    store->SetInt("zero", 0);
    EXPECT_TRUE(store->HasKey("zero"));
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
    EXPECT_EQ(raw.Query("SELECT type, name, sql FROM sqlite_schema"),
              "table|kv|CREATE TABLE kv(key TEXT PRIMARY KEY, value INTEGER NOT NULL)\n"
              "index|sqlite_autoindex_kv_1|NULL");
    EXPECT_EQ(raw.Query("PRAGMA journal_mode"), "wal");
    EXPECT_EQ(raw.Query("SELECT key, value FROM kv"), "LevelLoopIndexKey|3");

    raw.Exec("INSERT INTO kv VALUES('Seeded', 77)");
    EXPECT_EQ(store->GetInt("Seeded"), 77) << "a value seeded beside the running store is read";
    store->SetInt("Seeded", 78);
    EXPECT_EQ(raw.Query("SELECT value FROM kv WHERE key = 'Seeded'"), "78");
}

TEST_F(SqliteStore, ASaveSeededBeforeTheGameStartsIsReadAsItIs) {
    // The table as documented, and as a tester might type it from memory.
    const char* schemas[] = {
        "CREATE TABLE kv(key TEXT PRIMARY KEY, value INTEGER NOT NULL)",
        "create table kv (key text primary key, value integer)",
    };
    for (const char* schema : schemas) {
        SCOPED_TRACE(schema);
        std::filesystem::remove_all(SaveDir());
        std::filesystem::create_directories(SaveDir());
        {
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
    StoreTesting::WriteBytes(File(), "");
    auto store = Open();
    store->SetInt("k", 1);
    EXPECT_EQ(Open()->GetInt("k"), 1);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(SaveDir()), {}), 3)
        << "progress.db and its -wal and -shm only";
    EXPECT_EQ(_log.Count(LogLevel::Warning), 0u);
}

// The child process writes and is killed before it closes anything: the writes must be in the
// file (here, still in its write-ahead log) for the next process.
TEST_F(SqliteStore, AKilledProcessKeepsEveryWriteThatReturned) {
    Open()->SetInt("MoneyCountKey", 5);
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        auto store = Open();
        store->SetInt("HighScoreLevelIndex", 12);
        store->SetInt("MoneyCountKey", Min32);
        store->DeleteKey("missing");
        kill(getpid(), SIGKILL);
        _exit(3);  // not reached
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
    EXPECT_TRUE(std::filesystem::exists(SaveDir() / "progress.db-wal"))
        << "the writes were never folded into the main file";

    auto store = Open();
    EXPECT_EQ(store->GetInt("HighScoreLevelIndex"), 12);
    EXPECT_EQ(store->GetInt("MoneyCountKey"), Min32);
    EXPECT_EQ(_log.Count(LogLevel::Warning), 0u);
}

TEST_F(SqliteStore, AValueTypedInByHandThatIsNoInt32ReadsAsTheFallbackWithAWarning) {
    struct Case {
        const char* key;
        const char* literal;  // as a tester would type it after INSERT INTO kv VALUES(key, ...)
        const char* held;     // how the warning describes it
    };
    const Case cases[] = {
        {"AboveMax", "2147483648", "2147483648, outside the 32-bit range"},
        {"BelowMin", "-2147483649", "-2147483649, outside the 32-bit range"},
        {"Huge", "9223372036854775807", "9223372036854775807, outside the 32-bit range"},
        {"Text", "'lots'", "the text \"lots\""},
        {"Fraction", "3.5", "the number 3.5"},
        {"Binary", "x'00ff'", "2 bytes of binary data"},
    };
    auto store = Open();
    {
        RawDb raw(File());
        for (const Case& c : cases)
            raw.Exec(std::string("INSERT INTO kv VALUES('") + c.key + "', " + c.literal + ")");
        raw.Exec("INSERT INTO kv VALUES('Fine', '41')");  // the column turns '41' into 41
        raw.Exec("INSERT INTO kv VALUES(NULL, 5)");
    }

    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        _log.Clear();
        EXPECT_TRUE(store->HasKey(c.key));
        EXPECT_EQ(store->GetInt(c.key, 11), 11);
        ASSERT_EQ(_log.Count(LogLevel::Warning), 1u);
        const std::string line = _log.Lines(LogLevel::Warning)[0];
        EXPECT_NE(line.find(File().string()), std::string::npos) << line;
        EXPECT_NE(line.find(std::string("key \"") + c.key + "\" holds " + c.held),
                  std::string::npos)
            << line;
    }
    EXPECT_EQ(store->GetInt("Fine"), 41);

    _log.Clear();
    const std::vector<std::pair<std::string, std::int32_t>> expected = {
        {"AboveMax", 0}, {"BelowMin", 0}, {"Binary", 0}, {"Fine", 41},
        {"Fraction", 0}, {"Huge", 0},     {"Text", 0}};
    EXPECT_EQ(store->Entries(), expected) << "the keyless row is left out";
    EXPECT_EQ(_log.Count(LogLevel::Warning), std::size(cases) + 1);
    EXPECT_TRUE(_log.Contains("a row has no key (NULL)"));

    store->SetInt("Text", 6);
    EXPECT_EQ(store->GetInt("Text"), 6) << "writing the key again repairs it";
    EXPECT_EQ(_log.Count(LogLevel::Error), 0u);
}

// A disk that takes no more bytes: the child process may not grow any file (RLIMIT_FSIZE 0).
// Its writes must fail loudly, naming the file and the key, and leave the stored values.
TEST_F(SqliteStore, AWriteTheDiskRefusesIsLoggedAsAnErrorAndChangesNothing) {
    Open()->SetInt("MoneyCountKey", 100);
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        auto store = Open();
        _log.Clear();
        signal(SIGXFSZ, SIG_IGN);
        const rlimit none{0, 0};
        setrlimit(RLIMIT_FSIZE, &none);
        store->SetInt("MoneyCountKey", 200);
        store->SetInt("NewKey", 1);
        store->DeleteAll();
        int failures = 0;
        if (_log.Count(LogLevel::Error) != 3)
            failures |= 1;
        const std::vector<std::string> errors = _log.Lines(LogLevel::Error);
        for (const std::string& line : errors) {
            fprintf(stderr, "child: %s\n", line.c_str());
            if (line.find(File().string()) == std::string::npos)
                failures |= 2;
        }
        if (errors.size() < 2 ||
            errors[0].find("save \"MoneyCountKey\" = 200") == std::string::npos ||
            errors[1].find("save \"NewKey\" = 1") == std::string::npos)
            failures |= 4;
        if (store->GetInt("MoneyCountKey") != 100 || store->HasKey("NewKey"))
            failures |= 8;
        _exit(failures);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: error count, 2: file not named, 4: key not named, "
                                         "8: the failed writes changed what is read";

    auto store = Open();
    EXPECT_EQ(store->GetInt("MoneyCountKey"), 100);
    EXPECT_FALSE(store->HasKey("NewKey"));
}

TEST_F(SqliteStore, ASaveFolderThatCannotHoldTheSaveThrowsNamingIt) {
    StoreTesting::WriteBytes(_dir.Path() / "blocker", "a file where a folder should be");
    std::filesystem::create_directories(SaveDir() / "progress.db" / "inside");
    struct Case {
        const char* name;
        std::filesystem::path saveDir;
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
            ADD_FAILURE() << "no StoreError";
        } catch (const Engine::StoreError& error) {
            EXPECT_EQ(error.Path(), c.named);
            EXPECT_NE(std::string(error.what()).find(c.named.string()), std::string::npos)
                << error.what();
        }
    }
    EXPECT_TRUE(std::filesystem::is_directory(SaveDir() / "progress.db" / "inside"))
        << "nothing is moved or removed";
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(SaveDir()), {}), 1);
}

}  // namespace
