#pragma once
// SqliteKeyValueStore: the player's progress on disk, in one SQLite file, progress.db, in the
// save folder (SaveDir.h gives the default one; docs/save-format.md describes the file).
//
// The file holds one table, kv(key TEXT PRIMARY KEY, value INTEGER NOT NULL), one row per key, so
// that a player or a tester can read or seed a save with the sqlite3 tool. Keys are stored byte
// for byte as given; they only ever reach SQLite as bound parameters.
//
// The whole file is read when it opens (a save is a few dozen rows); from then on reads come
// from memory and never fail, and each write goes to memory first and then to the file.
//
// Durability: WAL journal, synchronous=FULL. A write outside a batch is its own transaction, a
// batch (KeyValueStore::Batch) is one transaction for all its writes; either is committed and
// synced to the disk before the call (or the batch) returns, so neither a killed process nor a
// power cut loses a change that returned, nor keeps part of one.
//
// Opening (Open):
// - the save folder and its parents are created when missing;
// - the file is checked whole (SQLite's integrity check, which also compares every index with
//   its table);
// - a file that is not a readable store (not a database, damaged, truncated, or a database
//   without a usable kv table) is renamed aside to progress.db.corrupt-<UTC time>, e.g.
//   progress.db.corrupt-20261223T101500Z (a -2, -3, ... suffix when that name is taken), with its
//   -wal, -shm and -journal companions; a warning names both files and a fresh store starts,
//   holding the values that a scan of the damaged table could still read whole;
// - a value that is not a 32-bit integer (typed in by hand: text, a fraction, a number out of
//   range) is never used: a warning names the key, the key reads as the fallback until written
//   again, and a copy of the file as it was is kept under the same kind of name;
// - the save format is SQLite's user_version: an older save is migrated in one transaction, a
//   save of a newer version of the game throws StoreError and is left untouched;
// - a folder that cannot be created or written, a file that cannot be opened, or one that cannot
//   be read for another reason than damage (an I/O error) throws StoreError naming the path;
//   nothing is changed then.
//
// At run time, a write that SQLite fails (disk full, an I/O error, the file locked by another
// program for longer than the busy timeout) does not throw and loses nothing: the value stays in
// memory, the transaction is rolled back, an error line names the file and the reason the first
// time, Failure() tells it, and every write still unstored is retried with the next write or
// RetryWrites(). A file found damaged by a write is set aside as at open and a fresh file gets
// every value in memory. The game calls its store from inside its level flow, where a throw
// would abandon the flow half done.
//
// Owned by the app (installed with GameEngine::SetStore); used on the main thread only.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "engine/store/KeyValueStore.h"
#include "engine/store/StoreError.h"

struct sqlite3;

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

    std::string Failure() const override { return _failure; }
    bool RetryWrites() override;

    // Transactions committed since Open (a batch counts once).
    int Commits() const { return _commits; }

    // For the kill drill's tools: called with a transaction's number (Commits() + 1) after its
    // writes and just before its commit, and after it is committed. Empty functions are fine.
    struct CommitWatch {
        std::function<void(int transaction)> beforeCommit;
        std::function<void(int transaction)> afterCommit;
    };
    void SetCommitWatch(CommitWatch watch) { _watch = std::move(watch); }

protected:
    void CommitBatch() override;

private:
    struct Connection;
    using Values = std::map<std::string, std::int32_t, std::less<>>;

    SqliteKeyValueStore(std::filesystem::path file, std::unique_ptr<Connection> connection);

    // Prepares the statements of a file ready for writes; takes `db` over (closed on a throw).
    static std::unique_ptr<Connection> Connect(sqlite3* db);

    // Stores every pending write in one transaction; false (with Failure() set) when it failed.
    bool Flush();
    void WritePending();
    // Logs the first failure of a row of them.
    void SetFailure(const std::string& reason);

    std::filesystem::path _file;
    std::unique_ptr<Connection> _connection;  // none while the file cannot be opened for writes
    Values _values;
    // Writes not yet stored: a value, or none for a deleted key; after a clear of every key.
    std::map<std::string, std::optional<std::int32_t>, std::less<>> _pending;
    bool _pendingClear = false;
    std::string _failure;
    int _commits = 0;
    CommitWatch _watch;
};

}  // namespace Engine
