/*
 * Hands each log line to the attached sinks in the order they were attached. Log::Write copies the
 * shared list under a lock, then calls the sinks from the copy; ConsoleSink passes the line to
 * spdlog, MemorySink stores it. The list holds plain pointers, so a sink must be detached before
 * it is destroyed.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>

namespace Engine {

std::string_view ToString(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

struct ConsoleSink::Impl {
    std::shared_ptr<spdlog::logger> logger;
};

ConsoleSink::ConsoleSink() : _impl(std::make_unique<Impl>()) {
    _impl->logger = std::make_shared<spdlog::logger>(
        "stickfling", std::make_shared<spdlog::sinks::stderr_color_sink_st>());
    _impl->logger->set_pattern("[%^%l%$] %v");
    _impl->logger->set_level(spdlog::level::info);
}

// Defaulted here, where Impl is complete, because unique_ptr needs the whole type to delete it.
ConsoleSink::~ConsoleSink() = default;

void ConsoleSink::Write(LogLevel level, std::string_view line) {
    switch (level) {
        case LogLevel::Info:
            _impl->logger->info(line);
            break;
        case LogLevel::Warning:
            _impl->logger->warn(line);
            break;
        case LogLevel::Error:
            _impl->logger->error(line);
            break;
    }
}

void MemorySink::Write(LogLevel level, std::string_view line) {
    // The view may point into a temporary made by fmt::format, so the text is copied.
    _entries.push_back({level, std::string(line)});
}

std::vector<std::string> MemorySink::Lines(LogLevel level) const {
    std::vector<std::string> lines;
    for (const Entry& e : _entries)
        if (e.level == level)
            lines.push_back(e.line);
    return lines;
}

bool MemorySink::Contains(std::string_view text) const {
    return std::any_of(_entries.begin(), _entries.end(),
                       [&](const Entry& e) { return e.line.find(text) != std::string::npos; });
}

std::size_t MemorySink::Count(LogLevel level) const {
    return static_cast<std::size_t>(std::count_if(
        _entries.begin(), _entries.end(), [&](const Entry& e) { return e.level == level; }));
}

namespace {
// The game runs on one thread; the lock only keeps a stray worker from corrupting the list.
std::mutex& SinksLock() {
    // Built on first use, so logging from another static's constructor finds it ready.
    static std::mutex lock;
    return lock;
}
std::vector<LogSink*>& Sinks() {
    static std::vector<LogSink*> sinks;
    return sinks;
}
}  // namespace

void Log::Attach(LogSink& sink) {
    std::lock_guard guard(SinksLock());
    Sinks().push_back(&sink);
}

void Log::Detach(LogSink& sink) {
    std::lock_guard guard(SinksLock());
    auto& sinks = Sinks();
    // Drops every occurrence: one Detach ends a sink attached twice, and an unknown sink changes
    // nothing.
    sinks.erase(std::remove(sinks.begin(), sinks.end(), &sink), sinks.end());
}

void Log::Write(LogLevel level, std::string_view line) {
    // Sinks run after the lock is released: the mutex is not recursive, so a sink that logs from
    // its own Write would otherwise lock it twice.
    std::vector<LogSink*> snapshot;
    {
        std::lock_guard guard(SinksLock());
        snapshot = Sinks();
    }
    for (LogSink* sink : snapshot)
        sink->Write(level, line);
}

}  // namespace Engine
