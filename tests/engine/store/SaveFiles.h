#pragma once
// Helpers for the store tests: a direct SQLite connection to a save file (what a tester gets
// with the sqlite3 tool), and whole-file reads and writes.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace StoreTesting {

class RawDb {
public:
    explicit RawDb(const std::filesystem::path& file,
                   int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) {
        if (sqlite3_open_v2(file.c_str(), &_db, flags, nullptr) != SQLITE_OK)
            ADD_FAILURE() << "cannot open " << file << ": " << sqlite3_errmsg(_db);
    }
    ~RawDb() { sqlite3_close_v2(_db); }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    void Exec(const std::string& sql) {
        char* message = nullptr;
        if (sqlite3_exec(_db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK)
            ADD_FAILURE() << sql << ": " << (message != nullptr ? message : "?");
        sqlite3_free(message);
    }

    // Every row, its columns joined by '|' (the sqlite3 tool's list mode), rows by '\n'.
    std::string Query(const std::string& sql) {
        std::string out;
        char* message = nullptr;
        auto row = [](void* target, int count, char** values, char**) {
            auto& text = *static_cast<std::string*>(target);
            if (!text.empty())
                text += '\n';
            for (int i = 0; i < count; ++i)
                text += (i ? "|" : "") + std::string(values[i] ? values[i] : "NULL");
            return 0;
        };
        if (sqlite3_exec(_db, sql.c_str(), row, &out, &message) != SQLITE_OK)
            ADD_FAILURE() << sql << ": " << (message != nullptr ? message : "?");
        sqlite3_free(message);
        return out;
    }

private:
    sqlite3* _db = nullptr;
};

inline std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

}  // namespace StoreTesting
