#pragma once
// The log: information, warning and error lines, written to every attached sink.
//
// It is the one process-wide service of the engine (like the standard error stream it usually
// ends in): configuration loading writes to it before any Engine exists. Sinks are attached and
// detached by their owners; a ScopedLogSink does both for a test.

#include <fmt/format.h>

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class LogLevel { Info, Warning, Error };

std::string_view ToString(LogLevel level);

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(LogLevel level, std::string_view line) = 0;
};

// Writes each line to standard error through spdlog, with its level.
class ConsoleSink final : public LogSink {
public:
    ConsoleSink();
    ~ConsoleSink() override;
    void Write(LogLevel level, std::string_view line) override;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

// Keeps every line in memory, in order; tests read it.
class MemorySink final : public LogSink {
public:
    struct Entry {
        LogLevel level;
        std::string line;
    };

    void Write(LogLevel level, std::string_view line) override;

    const std::vector<Entry>& Entries() const { return _entries; }
    // Lines of one level, in order.
    std::vector<std::string> Lines(LogLevel level) const;
    bool Contains(std::string_view text) const;
    std::size_t Count(LogLevel level) const;
    void Clear() { _entries.clear(); }

private:
    std::vector<Entry> _entries;
};

class Log {
public:
    static void Attach(LogSink& sink);
    static void Detach(LogSink& sink);

    static void Write(LogLevel level, std::string_view line);
    static void Info(std::string_view line) { Write(LogLevel::Info, line); }
    static void Warning(std::string_view line) { Write(LogLevel::Warning, line); }
    static void Error(std::string_view line) { Write(LogLevel::Error, line); }

    template <class... A>
    static void Info(fmt::format_string<A...> f, A&&... a) {
        Write(LogLevel::Info, fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    static void Warning(fmt::format_string<A...> f, A&&... a) {
        Write(LogLevel::Warning, fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    static void Error(fmt::format_string<A...> f, A&&... a) {
        Write(LogLevel::Error, fmt::format(f, std::forward<A>(a)...));
    }
};

// Attaches a sink for the lifetime of the guard.
class ScopedLogSink {
public:
    explicit ScopedLogSink(LogSink& sink) : _sink(sink) { Log::Attach(_sink); }
    ~ScopedLogSink() { Log::Detach(_sink); }
    ScopedLogSink(const ScopedLogSink&) = delete;
    ScopedLogSink& operator=(const ScopedLogSink&) = delete;

private:
    LogSink& _sink;
};

}  // namespace Engine
