#include "engine/store/SqliteKeyValueStore.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <limits>
#include <map>
#include <optional>
#include <system_error>

#include "engine/core/Log.h"

namespace Engine {

namespace {

// The one table of the file, as a tester would type it into the sqlite3 tool.
constexpr const char* Schema = "CREATE TABLE kv(key TEXT PRIMARY KEY, value INTEGER NOT NULL)";
// Files SQLite keeps beside a database. They hold part of its contents (a write-ahead log
// replayed onto a fresh file would damage it), so they move with it.
constexpr const char* Companions[] = {"-wal", "-shm", "-journal"};

struct CloseDb {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using DbHandle = std::unique_ptr<sqlite3, CloseDb>;

struct FinalizeStatement {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

// A failed call of SQLite while the file is opened and inspected.
struct SqliteFailure {
    int code;
    std::string message;
};

// The codes that mean the file's contents are not a database SQLite can read, as opposed to
// the file being locked, unreadable or on a full disk, where it must be left alone.
bool IsDamage(int code) {
    const int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

using Rows = std::vector<std::vector<std::string>>;

// Runs SQL text written in this file (never outside input) and returns every row as text.
Rows Query(sqlite3* db, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    Statement statement(raw);
    if (rc != SQLITE_OK)
        throw SqliteFailure{rc, sqlite3_errmsg(db)};
    Rows rows;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        auto& row = rows.emplace_back();
        for (int column = 0; column < sqlite3_column_count(raw); ++column) {
            const unsigned char* text = sqlite3_column_text(raw, column);
            row.emplace_back(text != nullptr ? reinterpret_cast<const char*>(text) : "");
        }
    }
    if (rc != SQLITE_DONE)
        throw SqliteFailure{rc, sqlite3_errmsg(db)};
    return rows;
}

std::string Lower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

struct Inspection {
    std::string damage;  // why the file is not a readable store; empty when it is one
    bool hasTable = false;
};

// Reads the file without writing to it, so that a file found unreadable is moved aside exactly
// as it was.
Inspection Inspect(sqlite3* db) {
    // The full check: the quick one never compares an index with its table, and a save of a few
    // pages is checked whole in well under a millisecond.
    const Rows check = Query(db, "PRAGMA integrity_check(8)");
    const std::string verdict = check.empty() || check[0].empty() ? "" : check[0][0];
    if (verdict != "ok") {
        std::string problems;
        for (const auto& row : check)
            problems += (problems.empty() ? "" : "; ") + (row.empty() ? "?" : row[0]);
        return {"damaged: " + problems};
    }

    const Rows kv = Query(db, "SELECT type FROM sqlite_schema WHERE name = 'kv' COLLATE NOCASE");
    if (kv.empty()) {
        // A file without any table is an empty database (a zero-length file is one): nothing in
        // it to keep, the table is simply made.
        if (Query(db, "SELECT count(*) FROM sqlite_schema")[0][0] == "0")
            return {};
        return {"a database of another kind: it has no kv table"};
    }
    if (kv[0][0] != "table")
        return {"its kv is a " + kv[0][0] + ", not a table"};

    // The store needs a text key that is the whole primary key and an integer value; other
    // constraints a tester may have typed (or left out) do not matter to it.
    const Rows columns = Query(db, "SELECT name, type, pk FROM pragma_table_info('kv')");
    bool usable = columns.size() == 2;
    std::string found;
    for (const auto& column : columns) {
        const std::string name = Lower(column[0]);
        const std::string type = Lower(column[1]);
        if (name == "key")
            usable = usable && type == "text" && column[2] == "1";
        else if (name == "value")
            usable = usable && type == "integer" && column[2] == "0";
        else
            usable = false;
        found += (found.empty() ? "" : ", ") + column[0] + (column[1].empty() ? "" : " ") +
                 column[1] + (column[2] == "0" ? "" : " PRIMARY KEY");
    }
    if (!usable)
        return {"its kv table has the columns (" + found +
                "), not (key TEXT PRIMARY KEY, value INTEGER NOT NULL)"};
    return {.hasTable = true};
}

void PrepareFolder(const std::filesystem::path& saveDir) {
    if (saveDir.empty())
        throw StoreError({}, "no save folder given");
    std::error_code error;
    std::filesystem::create_directories(saveDir, error);
    if (error)
        throw StoreError(saveDir, "cannot create the save folder: " + error.message());
    if (!std::filesystem::is_directory(saveDir, error))
        throw StoreError(saveDir, "the save folder is not a folder");
    if (access(saveDir.c_str(), W_OK | X_OK) != 0)
        throw StoreError(saveDir,
                         std::string("cannot write in the save folder: ") + std::strerror(errno));
}

DbHandle OpenFile(const std::filesystem::path& file) {
    sqlite3* raw = nullptr;
    const int rc =
        sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    DbHandle db(raw);  // closed even when opening failed
    if (rc != SQLITE_OK)
        throw StoreError(file, std::string("cannot open the save file: ") +
                                   (raw != nullptr ? sqlite3_errmsg(raw) : sqlite3_errstr(rc)));
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, SqliteKeyValueStore::BusyTimeoutMs);
    return db;
}

bool Taken(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::symlink_status(path, error).type() !=
           std::filesystem::file_type::not_found;
}

std::string UtcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    return text;
}

// Moves (or copies) the file and its companions to the first free progress.db.corrupt-<UTC
// time>[-N] (a name is free only when none of its companions' names is taken either). Returns
// the new names, the file's first.
std::vector<std::string> SetAside(const std::filesystem::path& file, bool copy) {
    const std::string stamp = UtcStamp();
    std::string aside;
    for (int n = 1;; ++n) {
        aside = file.string() + ".corrupt-" + stamp + (n == 1 ? "" : "-" + std::to_string(n));
        bool free = !Taken(aside);
        for (const char* companion : Companions)
            free = free && !Taken(aside + companion);
        if (free)
            break;
    }

    std::vector<std::string> moved;
    auto move = [&](const std::string& from, const std::string& to) {
        std::error_code error;
        if (copy)
            std::filesystem::copy_file(from, to, error);
        else
            std::filesystem::rename(from, to, error);
        if (error)
            throw StoreError(from, std::string("the save is not readable and cannot be ") +
                                       (copy ? "copied" : "moved") + " aside to " + to + ": " +
                                       error.message() + "; it is left as it was");
        moved.push_back(to);
    };
    move(file.string(), aside);
    for (const char* companion : Companions)
        if (Taken(file.string() + companion))
            move(file.string() + companion, aside + companion);
    return moved;
}

// "X, with its -wal, -shm" for the names SetAside returned.
std::string DescribeAside(const std::vector<std::string>& moved) {
    std::string text = moved[0];
    for (std::size_t i = 1; i < moved.size(); ++i)
        text += (i == 1 ? ", with its " : ", ") + moved[i].substr(moved[0].size());
    return text;
}

Statement Prepare(sqlite3* db, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    Statement statement(raw);
    if (rc != SQLITE_OK)
        throw SqliteFailure{rc, sqlite3_errmsg(db)};
    return statement;
}

// One call's use of a prepared statement. Resetting it when the call ends means no read stays
// open between calls (an open read would pin an old snapshot and hold back checkpoints).
class Use {
public:
    explicit Use(sqlite3_stmt* statement) : _statement(statement) {}
    ~Use() {
        sqlite3_reset(_statement);
        sqlite3_clear_bindings(_statement);
    }
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;

    // The key is the statement's first parameter; it outlives the use, so SQLite need not copy
    // it. An empty view may have no data, which SQLite would bind as NULL instead of "".
    bool BindKey(std::string_view key) {
        return sqlite3_bind_text(_statement, 1, key.empty() ? "" : key.data(),
                                 static_cast<int>(key.size()), SQLITE_STATIC) == SQLITE_OK;
    }
    bool BindValue(std::int32_t value) {
        return sqlite3_bind_int64(_statement, 2, value) == SQLITE_OK;
    }
    int Step() { return sqlite3_step(_statement); }

private:
    sqlite3_stmt* _statement;
};

// The value in a column, when it is a 32-bit integer. Anything else can only have been typed in
// by hand; it is reported and not used.
std::optional<std::int32_t> ReadValue(sqlite3_stmt* statement, int column,
                                      const std::filesystem::path& file, std::string_view key) {
    std::string held;
    switch (sqlite3_column_type(statement, column)) {
        case SQLITE_INTEGER: {
            const sqlite3_int64 value = sqlite3_column_int64(statement, column);
            if (value >= std::numeric_limits<std::int32_t>::min() &&
                value <= std::numeric_limits<std::int32_t>::max())
                return static_cast<std::int32_t>(value);
            held = fmt::format("{}, outside the 32-bit range", value);
            break;
        }
        case SQLITE_FLOAT:
            held = fmt::format("the number {}", sqlite3_column_double(statement, column));
            break;
        case SQLITE_TEXT: {
            const auto* text =
                reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
            const auto size = static_cast<std::size_t>(sqlite3_column_bytes(statement, column));
            held = fmt::format("the text {:?}", std::string_view(text != nullptr ? text : "",
                                                                 text != nullptr ? size : 0));
            break;
        }
        case SQLITE_BLOB:
            held = fmt::format("{} bytes of binary data", sqlite3_column_bytes(statement, column));
            break;
        default:
            held = "no value (NULL)";
            break;
    }
    Log::Warning(
        "{}: key {:?} holds {}, not a 32-bit integer; it reads as 0 (or the caller's "
        "fallback) until it is written again",
        file.string(), key, held);
    return std::nullopt;
}

// The save format this game writes (SQLite's user_version). Format 0 is every save made before
// the format was numbered.
constexpr int SaveFormat = 1;

// Each step takes a save of format `from` to from + 1; they run in order, in one transaction
// with the new user_version, so a save is migrated whole or not at all.
struct Migration {
    int from;
    const char* sql;  // empty: the tables stay as they are
};
constexpr Migration Migrations[] = {
    {0, ""},  // the kv table of format 1 is the one saves always had; only the number is new
};

void Exec(sqlite3* db, const char* sql) {
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        SqliteFailure failure{rc, message != nullptr ? message : sqlite3_errstr(rc)};
        sqlite3_free(message);
        throw failure;
    }
}

using Values = std::map<std::string, std::int32_t, std::less<>>;

// What a readable file holds.
struct Contents {
    Inspection inspection;
    int format = 0;
    Values values;
    std::vector<std::string> unusable;  // keys whose value is not a 32-bit integer
};

// Reads every row; throws SqliteFailure when the file cannot be read. `scan` reads the table
// without its index, for a file whose index is damaged.
void ReadRows(sqlite3* db, const std::filesystem::path& file, bool scan, Contents& contents) {
    const Statement statement =
        Prepare(db, scan ? "SELECT key, value FROM kv NOT INDEXED" : "SELECT key, value FROM kv");
    Use use(statement.get());
    int rc;
    while ((rc = use.Step()) == SQLITE_ROW) {
        // The primary key of a table like kv admits NULL (an old SQLite rule); such a row can
        // only be typed in by hand and names nothing the game can read.
        if (sqlite3_column_type(statement.get(), 0) == SQLITE_NULL) {
            Log::Warning("{}: a row has no key (NULL); it is left out", file.string());
            continue;
        }
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0));
        const auto size = static_cast<std::size_t>(sqlite3_column_bytes(statement.get(), 0));
        std::string key(text != nullptr ? text : "", text != nullptr ? size : 0);
        if (const auto value = ReadValue(statement.get(), 1, file, key))
            contents.values.insert_or_assign(std::move(key), *value);
        else
            contents.unusable.push_back(std::move(key));
    }
    if (rc != SQLITE_DONE)
        throw SqliteFailure{rc, sqlite3_errmsg(db)};
}

Contents Load(sqlite3* db, const std::filesystem::path& file) {
    Contents contents;
    contents.inspection = Inspect(db);
    if (!contents.inspection.damage.empty())
        return contents;
    contents.format = std::stoi(Query(db, "PRAGMA user_version")[0][0]);
    if (contents.format <= SaveFormat && contents.inspection.hasTable)
        ReadRows(db, file, false, contents);
    return contents;
}

// The rows of a damaged file that can still be read whole, by a scan of the table itself (a
// damaged index is the usual case); nothing when the scan fails part way.
std::optional<Values> Salvage(sqlite3* db, const std::filesystem::path& file) {
    try {
        Contents contents;
        ReadRows(db, file, true, contents);
        return std::move(contents.values);
    } catch (const SqliteFailure&) {
        return std::nullopt;
    }
}

}  // namespace

struct SqliteKeyValueStore::Connection {
    DbHandle db;  // declared first: the statements are finalised before it closes
    Statement set;
    Statement remove;
    Statement removeAll;
};

namespace {

// Makes a readable file ready for writing: the journal, the table when missing, the format.
// Throws SqliteFailure.
void PrepareForWrites(sqlite3* db, const std::filesystem::path& file, bool hasTable, int format) {
    const Rows mode = Query(db, "PRAGMA journal_mode=WAL");
    if (mode.empty() || mode[0].empty() || mode[0][0] != "wal")
        Log::Warning(
            "{}: the file system gives no write-ahead log; saving with the {} journal instead, "
            "still synced on every write",
            file.string(), mode.empty() || mode[0].empty() ? "?" : mode[0][0]);
    Query(db, "PRAGMA synchronous=FULL");
    if (hasTable && format == SaveFormat)
        return;
    Exec(db, "BEGIN IMMEDIATE");
    try {
        if (!hasTable)
            Exec(db, Schema);
        else
            for (const Migration& step : Migrations)
                if (step.from >= format && *step.sql != '\0')
                    Exec(db, step.sql);
        Exec(db, fmt::format("PRAGMA user_version = {}", SaveFormat).c_str());
        Exec(db, "COMMIT");
    } catch (const SqliteFailure&) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

}  // namespace

std::unique_ptr<SqliteKeyValueStore> SqliteKeyValueStore::Open(
    const std::filesystem::path& saveDir) {
    PrepareFolder(saveDir);
    const std::filesystem::path file = saveDir / FileName;

    std::optional<Values> salvaged;
    for (int attempt = 0;; ++attempt) {
        DbHandle db = OpenFile(file);
        Contents found;
        try {
            found = Load(db.get(), file);
        } catch (const SqliteFailure& failure) {
            if (!IsDamage(failure.code))
                throw StoreError(file, "cannot read the save file: " + failure.message +
                                           "; it is left as it was");
            found.inspection.damage = failure.message;
        }

        if (found.inspection.damage.empty()) {
            if (found.format > SaveFormat)
                throw StoreError(file, fmt::format("the save was made by a newer version of the "
                                                   "game (save format {}; this one reads up to "
                                                   "{}); it is left as it was",
                                                   found.format, SaveFormat));
            if (!found.unusable.empty())
                Log::Warning(
                    "{}: {} value(s) are not 32-bit integers; a copy of the file as it was is "
                    "kept at {}",
                    file.string(), found.unusable.size(),
                    DescribeAside(SetAside(file, /*copy=*/true)));

            auto store = std::unique_ptr<SqliteKeyValueStore>(new SqliteKeyValueStore(file, {}));
            store->_values = std::move(found.values);
            try {
                PrepareForWrites(db.get(), file, found.inspection.hasTable, found.format);
                store->_connection = Connect(db.release());
            } catch (const SqliteFailure& failure) {
                store->SetFailure(failure.message);
            }
            if (salvaged) {
                for (const auto& [key, value] : *salvaged) {
                    store->_values.insert_or_assign(key, value);
                    store->_pending.insert_or_assign(key, value);
                }
                store->Flush();
            }
            return store;
        }

        if (attempt > 0)
            throw StoreError(file,
                             "a new save file is not readable either: " + found.inspection.damage);
        salvaged = Salvage(db.get(), file);
        // Closing would otherwise fold a write-ahead log into the damaged file: what is moved
        // aside must be exactly what was found.
        sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        db.reset();
        const std::string aside = DescribeAside(SetAside(file, /*copy=*/false));
        Log::Warning("{} is not a readable progress store ({}); moved it aside to {} and {}",
                     file.string(), found.inspection.damage, aside,
                     salvaged ? fmt::format("started a fresh store with the {} value(s) still "
                                            "readable in it",
                                            salvaged->size())
                              : std::string("started a fresh store"));
    }
}

std::unique_ptr<SqliteKeyValueStore::Connection> SqliteKeyValueStore::Connect(sqlite3* raw) {
    DbHandle db(raw);
    auto connection = std::make_unique<Connection>();
    connection->set = Prepare(db.get(),
                              "INSERT INTO kv(key, value) VALUES(?1, ?2) "
                              "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
    connection->remove = Prepare(db.get(), "DELETE FROM kv WHERE key = ?1");
    connection->removeAll = Prepare(db.get(), "DELETE FROM kv");
    connection->db = std::move(db);
    return connection;
}

SqliteKeyValueStore::SqliteKeyValueStore(std::filesystem::path file,
                                         std::unique_ptr<Connection> connection)
    : _file(std::move(file)), _connection(std::move(connection)) {}

SqliteKeyValueStore::~SqliteKeyValueStore() {
    if (!Flush())
        Log::Error("{}: {} value(s) changed in this run could not be saved ({})", _file.string(),
                   _pending.size() + (_pendingClear ? 1 : 0), _failure);
}

void SqliteKeyValueStore::SetFailure(const std::string& reason) {
    if (_failure.empty())
        Log::Error(
            "{}: cannot save the progress ({}); the game goes on with it in memory and tries "
            "again",
            _file.string(), reason);
    _failure = reason;
}

std::int32_t SqliteKeyValueStore::GetInt(std::string_view key, std::int32_t fallback) const {
    const auto it = _values.find(key);
    return it == _values.end() ? fallback : it->second;
}

bool SqliteKeyValueStore::HasKey(std::string_view key) const {
    return _values.find(key) != _values.end();
}

std::vector<std::pair<std::string, std::int32_t>> SqliteKeyValueStore::Entries() const {
    return {_values.begin(), _values.end()};
}

void SqliteKeyValueStore::SetInt(std::string_view key, std::int32_t value) {
    const auto it = _values.find(key);
    if (it != _values.end() && it->second == value)
        return;  // stored already, or waiting to be
    _values.insert_or_assign(std::string(key), value);
    _pending.insert_or_assign(std::string(key), value);
    if (!IsInBatch())
        Flush();
}

void SqliteKeyValueStore::DeleteKey(std::string_view key) {
    const auto it = _values.find(key);
    if (it == _values.end())
        return;
    _values.erase(it);
    _pending.insert_or_assign(std::string(key), std::nullopt);
    if (!IsInBatch())
        Flush();
}

void SqliteKeyValueStore::DeleteAll() {
    _values.clear();
    _pending.clear();
    _pendingClear = true;
    if (!IsInBatch())
        Flush();
}

void SqliteKeyValueStore::CommitBatch() {
    Flush();
}

bool SqliteKeyValueStore::RetryWrites() {
    return Flush();
}

bool SqliteKeyValueStore::Flush() {
    if (_pending.empty() && !_pendingClear)
        return true;
    for (int attempt = 0;; ++attempt) {
        try {
            if (_connection == nullptr) {
                DbHandle db = OpenFile(_file);
                const Contents found = Load(db.get(), _file);
                if (!found.inspection.damage.empty())
                    throw SqliteFailure{SQLITE_CORRUPT, found.inspection.damage};
                PrepareForWrites(db.get(), _file, found.inspection.hasTable, found.format);
                _connection = Connect(db.release());
            }
            WritePending();
            ++_commits;
            if (_watch.afterCommit)
                _watch.afterCommit(_commits);
            if (!_failure.empty())
                Log::Info("{}: saving works again; every change so far is stored", _file.string());
            _failure.clear();
            return true;
        } catch (const StoreError& error) {
            SetFailure(error.what());
            return false;
        } catch (const SqliteFailure& failure) {
            if (!IsDamage(failure.code) || attempt > 0) {
                SetFailure(failure.message);
                return false;
            }
            // The file was damaged under the running game: what it held is in memory, so it is
            // set aside and a fresh file gets every value.
            try {
                if (_connection != nullptr)
                    sqlite3_db_config(_connection->db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1,
                                      nullptr);
                _connection.reset();
                const std::string aside = DescribeAside(SetAside(_file, /*copy=*/false));
                Log::Warning(
                    "{} became unreadable while the game ran ({}); moved it aside to {} and "
                    "saved the progress kept in memory to a fresh file",
                    _file.string(), failure.message, aside);
            } catch (const StoreError& error) {
                SetFailure(error.what());
                return false;
            }
            _pending.clear();
            _pendingClear = true;
            for (const auto& [key, value] : _values)
                _pending.insert_or_assign(key, value);
        }
    }
}

void SqliteKeyValueStore::WritePending() {
    sqlite3* db = _connection->db.get();
    Exec(db, "BEGIN IMMEDIATE");
    try {
        if (_pendingClear) {
            Use use(_connection->removeAll.get());
            if (use.Step() != SQLITE_DONE)
                throw SqliteFailure{sqlite3_extended_errcode(db), sqlite3_errmsg(db)};
        }
        for (const auto& [key, value] : _pending) {
            Use use(value ? _connection->set.get() : _connection->remove.get());
            const bool bound = use.BindKey(key) && (!value || use.BindValue(*value));
            if (!bound || use.Step() != SQLITE_DONE)
                throw SqliteFailure{sqlite3_extended_errcode(db), sqlite3_errmsg(db)};
        }
        if (_watch.beforeCommit)
            _watch.beforeCommit(_commits + 1);
        Exec(db, "COMMIT");
    } catch (const SqliteFailure&) {
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    _pending.clear();
    _pendingClear = false;
}

}  // namespace Engine
