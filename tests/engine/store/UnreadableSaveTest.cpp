#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <map>

#include "engine/core/Log.h"
#include "engine/store/SqliteKeyValueStore.h"
#include "tests/engine/store/SaveFiles.h"
#include "tests/support/TestWorld.h"

namespace {

using Engine::LogLevel;
using Engine::SqliteKeyValueStore;
using StoreTesting::RawDb;
using StoreTesting::ReadBytes;
using StoreTesting::WriteBytes;

// Every file of the folder whose name starts with `prefix`, with its bytes.
std::map<std::string, std::string> FilesStartingWith(const std::filesystem::path& dir,
                                                     const std::string& prefix) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) == 0)
            files[name] = ReadBytes(entry.path());
    }
    return files;
}

// The bytes of a database made by running `sql` on a new file.
std::string DatabaseBytes(const std::string& sql) {
    Testing::TempDir scratch;
    const auto file = scratch.Path() / "made.db";
    {
        RawDb raw(file);
        raw.Exec(sql);
    }
    return ReadBytes(file);
}

// A real store of many pages, closed (so everything is in the main file), cut to `size` bytes.
std::string TruncatedStore(std::size_t size) {
    Testing::TempDir scratch;
    {
        auto store = SqliteKeyValueStore::Open(scratch.Path());
        Engine::KeyValueStore::Batch batch(*store);
        for (int i = 0; i < 2000; ++i)
            store->SetInt("StickmanCountKey" + std::to_string(i), i);
    }
    std::string bytes = ReadBytes(scratch.Path() / "progress.db");
    EXPECT_GT(bytes.size(), size);
    bytes.resize(size);
    return bytes;
}

std::string Garbage() {
    std::string bytes = "This is not a database, it is a shopping list.\n";
    for (int i = 0; i < 5000; ++i)
        bytes += static_cast<char>((i * 131 + 7) % 256);
    return bytes;
}

// A closed store of `count` keys (everything in the main file), and the first byte of the
// page that `object` (a table or index name) starts on.
struct Progress {
    std::string bytes;
    std::size_t rootPage = 0;
};
Progress StoreOf(int count, const std::string& object) {
    Testing::TempDir scratch;
    {
        auto store = SqliteKeyValueStore::Open(scratch.Path());
        Engine::KeyValueStore::Batch batch(*store);
        for (int i = 0; i < count; ++i)
            store->SetInt("Key" + std::to_string(i), i * 10);
    }
    RawDb raw(scratch.Path() / "progress.db");
    const int page = std::stoi(raw.Query("PRAGMA page_size"));
    const int root =
        std::stoi(raw.Query("SELECT rootpage FROM sqlite_schema WHERE name = '" + object + "'"));
    return {ReadBytes(scratch.Path() / "progress.db"), static_cast<std::size_t>((root - 1) * page)};
}

// Such a store of 20 keys with one byte flipped: `offset` bytes before the end of the page
// (the cells lie at its end) or, when not `fromEnd`, from its start (the page header).
std::string Flipped(const std::string& object, bool fromEnd, std::size_t offset) {
    const Progress progress = StoreOf(20, object);
    std::string bytes = progress.bytes;
    const std::size_t at = fromEnd ? progress.rootPage + 4096 - offset : progress.rootPage + offset;
    bytes[at] = static_cast<char>(bytes[at] ^ 0x5a);
    return bytes;
}

TEST(UnreadableSave, IsMovedAsideByteForByteAndAFreshStoreStartsWithWhatCanBeReadWhole) {
    struct Case {
        const char* name;
        std::function<std::string()> bytes;
        std::function<std::string()> wal;  // a -wal companion, when the case has one
        std::size_t kept = 0;              // values the fresh store starts with
    };
    const Case cases[] = {
        {"garbage bytes", Garbage, nullptr},
        {"garbage with a write-ahead log beside it", Garbage,
         [] { return std::string(4096 + 32, '\x5a'); }},
        {"a database of another kind",
         [] {
             return DatabaseBytes(
                 "CREATE TABLE scores(name TEXT, points INTEGER);"
                 "INSERT INTO scores VALUES('me', 10);");
         },
         nullptr},
        {"an empty kv table of another shape",
         [] { return DatabaseBytes("CREATE TABLE kv(name TEXT, amount REAL)"); }, nullptr},
        {"a store cut off after three pages", [] { return TruncatedStore(3 * 4096 + 100); },
         nullptr},
        {"a store cut off inside its header", [] { return TruncatedStore(60); }, nullptr},
        // The table can still be read whole: its values are kept.
        {"a byte flipped in a key of the index",
         [] { return Flipped("sqlite_autoindex_kv_1", true, 3); }, nullptr, 20},
        {"the index page's header flipped",
         [] { return Flipped("sqlite_autoindex_kv_1", false, 0); }, nullptr, 20},
        {"the table page's header flipped", [] { return Flipped("kv", false, 0); }, nullptr, 0},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Testing::TempDir dir;
        const std::string bytes = c.bytes();
        WriteBytes(dir.Path() / "progress.db", bytes);
        if (c.wal)
            WriteBytes(dir.Path() / "progress.db-wal", c.wal());

        Engine::MemorySink log;
        std::unique_ptr<SqliteKeyValueStore> store;
        {
            Engine::ScopedLogSink attach(log);
            store = SqliteKeyValueStore::Open(dir.Path());
        }

        // SQLite may have made an -shm index and an empty -wal while it looked at the file; they
        // hold no data and go along with it.
        const auto moved = FilesStartingWith(dir.Path(), "progress.db.corrupt-");
        ASSERT_FALSE(moved.empty());
        auto asides = moved;
        const std::string aside = asides.begin()->first;
        EXPECT_EQ(asides.begin()->second, bytes) << "the unreadable file, unchanged";
        if (c.wal) {
            EXPECT_EQ(asides[aside + "-wal"], c.wal());
        }
        asides.erase(aside + "-shm");
        if (!c.wal && asides.count(aside + "-wal")) {
            EXPECT_EQ(asides[aside + "-wal"], "");
            asides.erase(aside + "-wal");
        }
        EXPECT_EQ(asides.size(), c.wal ? 2u : 1u);

        ASSERT_EQ(log.Count(LogLevel::Warning), 1u);
        const std::string warning = log.Lines(LogLevel::Warning)[0];
        EXPECT_NE(warning.find((dir.Path() / "progress.db").string() + " is not a readable"),
                  std::string::npos)
            << warning;
        EXPECT_NE(warning.find((dir.Path() / aside).string()), std::string::npos) << warning;

        ASSERT_EQ(store->Entries().size(), c.kept);
        if (c.kept > 0) {
            EXPECT_EQ(store->GetInt("Key7"), 70);
        }
        store->SetInt("MoneyCountKey", 9);
        store.reset();
        Engine::ScopedLogSink attach(log);
        EXPECT_EQ(SqliteKeyValueStore::Open(dir.Path())->GetInt("MoneyCountKey"), 9);
        EXPECT_EQ(log.Count(LogLevel::Warning), 1u) << "the fresh store is readable";
        EXPECT_EQ(FilesStartingWith(dir.Path(), "progress.db.corrupt-"), moved);
    }
}

std::string UtcStamp(std::time_t when) {
    std::tm utc{};
    gmtime_r(&when, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

TEST(UnreadableSave, ALaterUnreadableFileNeverOverwritesAnEarlierOne) {
    Testing::TempDir dir;
    // Every name the store could pick in the coming two minutes is already taken by an aside
    // file from before (and one of them by a companion only), so it must find other names.
    std::map<std::string, std::string> before;
    const std::time_t now = std::time(nullptr);
    for (std::time_t t = now - 2; t <= now + 120; ++t) {
        const std::string name = "progress.db.corrupt-" + UtcStamp(t) + (t == now ? "-wal" : "");
        before[name] = "kept from an earlier run at " + UtcStamp(t);
        WriteBytes(dir.Path() / name, before[name]);
    }

    Engine::MemorySink log;
    Engine::ScopedLogSink attach(log);
    const std::string first = Garbage();
    const std::string second = "a second damaged file, with other bytes";
    WriteBytes(dir.Path() / "progress.db", first);
    SqliteKeyValueStore::Open(dir.Path())->SetInt("MoneyCountKey", 1);
    WriteBytes(dir.Path() / "progress.db", second);
    SqliteKeyValueStore::Open(dir.Path());

    auto after = FilesStartingWith(dir.Path(), "progress.db.corrupt-");
    for (const auto& [name, bytes] : before) {
        ASSERT_TRUE(after.count(name)) << name;
        EXPECT_EQ(after[name], bytes) << name;
        after.erase(name);
    }
    ASSERT_EQ(after.size(), 2u) << "one new aside file per unreadable file";
    std::vector<std::string> moved;
    for (const auto& [name, bytes] : after)
        moved.push_back(bytes);
    EXPECT_TRUE((moved == std::vector{first, second}) || (moved == std::vector{second, first}));
    EXPECT_EQ(log.Count(LogLevel::Warning), 2u);
}

TEST(UnreadableSave, ASaveOfANewerVersionIsLeftUntouched) {
    Testing::TempDir dir;
    SqliteKeyValueStore::Open(dir.Path())->SetInt("MoneyCountKey", 5);
    {
        RawDb raw(dir.Path() / "progress.db");
        raw.Exec("PRAGMA user_version = 7");
        raw.Exec("PRAGMA journal_mode = DELETE");
    }
    const auto before = FilesStartingWith(dir.Path(), "progress.db");
    try {
        SqliteKeyValueStore::Open(dir.Path());
        ADD_FAILURE() << "no StoreError";
    } catch (const Engine::StoreError& error) {
        EXPECT_NE(std::string(error.what()).find("newer version of the game (save format 7"),
                  std::string::npos)
            << error.what();
    }
    EXPECT_EQ(FilesStartingWith(dir.Path(), "progress.db"), before);
}

TEST(UnreadableSave, ASaveOfTheFormerFormatIsMigratedAndKeepsItsValues) {
    Testing::TempDir dir;
    {
        RawDb raw(dir.Path() / "progress.db");
        raw.Exec(
            "CREATE TABLE kv(key TEXT PRIMARY KEY, value INTEGER NOT NULL);"
            "INSERT INTO kv VALUES('MoneyCountKey', 5)");
    }
    EXPECT_EQ(SqliteKeyValueStore::Open(dir.Path())->GetInt("MoneyCountKey"), 5);
    RawDb raw(dir.Path() / "progress.db");
    EXPECT_EQ(raw.Query("PRAGMA user_version"), "1");
}

TEST(UnreadableSave, AFileDamagedUnderTheRunningGameIsSetAsideAndTheProgressInMemoryKept) {
    Testing::TempDir dir;
    Engine::MemorySink log;
    Engine::ScopedLogSink attach(log);
    auto store = SqliteKeyValueStore::Open(dir.Path());
    store->SetInt("HighScoreLevelIndex", 3);
    store->SetInt("MoneyCountKey", 700);
    // Another program writes over the whole file, its log and its index while the game runs
    // (the index keeps its size: SQLite has it mapped).
    for (const char* name : {"progress.db", "progress.db-wal"})
        WriteBytes(dir.Path() / name, Garbage());
    const auto shm = dir.Path() / "progress.db-shm";
    WriteBytes(shm, std::string(std::filesystem::file_size(shm), '\0'));

    store->SetInt("MoneyCountKey", 800);
    EXPECT_TRUE(store->Failure().empty()) << store->Failure();
    EXPECT_TRUE(log.Contains("became unreadable while the game ran"));
    const auto moved = FilesStartingWith(dir.Path(), "progress.db.corrupt-");
    ASSERT_FALSE(moved.empty());
    EXPECT_EQ(moved.begin()->second, Garbage());
    store.reset();
    EXPECT_EQ(SqliteKeyValueStore::Open(dir.Path())->Entries(),
              (std::vector<std::pair<std::string, std::int32_t>>{{"HighScoreLevelIndex", 3},
                                                                 {"MoneyCountKey", 800}}));
}

}  // namespace
