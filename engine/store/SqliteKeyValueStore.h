#pragma once
// SqliteKeyValueStore: the player's progress on disk, in one SQLite file, progress.db, in the
// save folder (SaveDir.h gives the default one; docs/save-format.md describes the file).
//
// The file holds one table, kv(key TEXT PRIMARY KEY, value INTEGER NOT NULL), one row per key, so
// that a player or a tester can read or seed a save with the sqlite3 tool. Keys are stored byte
// for byte as given; they only ever reach SQLite as bound parameters.
//
// Durability: WAL journal, synchronous=FULL. Every write is its own transaction, committed and
// synced to the disk before the call returns, so neither a killed process nor a power cut loses
// a write that returned. The game writes a handful of values per level, so a sync per write
// costs nothing a player notices.
//
// Opening (Open):
// - the save folder and its parents are created when missing;
// - a file that is not a readable store (not a database, damaged, truncated, or a database
//   without a usable kv table) is renamed aside to progress.db.corrupt-<UTC time>, e.g.
//   progress.db.corrupt-20261223T101500Z (a -2, -3, ... suffix when that name is taken), with its
//   -wal, -shm and -journal companions; a warning names both files and a fresh store starts;
// - a folder that cannot be created or written, or a file that cannot be opened, throws
//   StoreError naming the path; nothing is changed then.
//
// At run time, a read or write that SQLite fails (disk full, an I/O error, the file locked by
// another program for longer than the busy timeout) does not throw: it logs an error line naming
// the file and the key, and the file keeps its previous value (a failed write is rolled back).
// The game treats its store as always working and calls it from inside its level flow; a throw
// there would abandon the flow half done, while the game's working copy of its progress stays
// right and the next write that succeeds stores the current value again.
//
// A value seeded by hand that is not a 32-bit integer (text, a fraction, a number out of range)
// is never used: each read of it logs a warning naming the file and the key and reads as the
// fallback (0 unless the caller gives one), as if the key had never been written.
//
// Owned by the app (installed with GameEngine::SetStore); used on the main thread only.

#include <filesystem>
#include <memory>

#include "engine/store/KeyValueStore.h"
#include "engine/store/StoreError.h"

namespace Engine {

class SqliteKeyValueStore final : public KeyValueStore {
public:
    static constexpr const char* FileName = "progress.db";
    // Milliseconds a statement waits for another program's lock on the file (the sqlite3 tool
    // in the middle of a write) before it fails.
    static constexpr int BusyTimeoutMs = 2000;

    // Opens or creates saveDir/progress.db. Throws StoreError (see above).
    static std::unique_ptr<SqliteKeyValueStore> Open(const std::filesystem::path& saveDir);

    ~SqliteKeyValueStore() override;
    SqliteKeyValueStore(const SqliteKeyValueStore&) = delete;
    SqliteKeyValueStore& operator=(const SqliteKeyValueStore&) = delete;

    // The save file, saveDir/progress.db.
    const std::filesystem::path& File() const { return _file; }

    std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0) const override;
    void SetInt(std::string_view key, std::int32_t value) override;
    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    std::vector<std::pair<std::string, std::int32_t>> Entries() const override;

private:
    struct Connection;

    SqliteKeyValueStore(std::filesystem::path file, std::unique_ptr<Connection> connection);

    // Logs the error line of a failed read or write: what was tried, SQLite's reason, and what
    // the caller gets instead.
    void ReportFailure(std::string_view attempt, std::string_view outcome) const;

    std::filesystem::path _file;
    std::unique_ptr<Connection> _connection;
};

}  // namespace Engine
