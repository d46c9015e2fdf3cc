#include "game/sdk/AnalyticsFileSink.h"

#include <fmt/format.h>

#include <ctime>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/core/Log.h"

namespace Game {

namespace {
// True when the file exists, is not empty and its last byte is not a line break: the last line
// of an earlier run was cut short (a crash, a full disk).
bool EndsInsideALine(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in || in.tellg() <= 0)
        return false;
    in.seekg(-1, std::ios::end);
    char last = '\n';
    in.get(last);
    return in && last != '\n';
}
}  // namespace

AnalyticsFileSink::AnalyticsFileSink(const std::filesystem::path& saveDir, Clock clock,
                                     std::uintmax_t rotateBytes)
    : _path(saveDir / kFileName), _clock(std::move(clock)), _rotateBytes(rotateBytes) {
    if (!_clock)
        _clock = [] { return std::chrono::system_clock::now(); };
    std::error_code error;
    std::filesystem::create_directories(saveDir, error);
    if (error) {
        GiveUp("its folder cannot be made (" + error.message() + ")");
        return;
    }
    if (!Open())
        return;
    // Ends the broken line, so the first line of this run stays readable on its own.
    if (EndsInsideALine(_path)) {
        _out << '\n' << std::flush;
        ++_bytes;
    }
}

bool AnalyticsFileSink::Open() {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(_path, error);
    _bytes = error ? 0 : size;
    if (_bytes >= _rotateBytes) {
        std::filesystem::rename(_path, _path.parent_path() / kOlderFileName, error);
        if (error) {
            GiveUp("it is full and cannot be renamed to " + std::string(kOlderFileName) + " (" +
                   error.message() + ")");
            return false;
        }
        _bytes = 0;
    }
    _out.open(_path, std::ios::binary | std::ios::app);
    if (!_out) {
        GiveUp("it cannot be opened for appending");
        return false;
    }
    return true;
}

void AnalyticsFileSink::Record(const AnalyticsEvent& event) {
    if (!_out.is_open())
        return;
    const std::string line = FormatLine(event, _clock()) + '\n';
    _out << line << std::flush;
    if (!_out) {
        GiveUp("a write failed");
        return;
    }
    _bytes += line.size();
    if (_bytes >= _rotateBytes) {
        _out.close();
        Open();
    }
}

void AnalyticsFileSink::GiveUp(const std::string& why) {
    Engine::Log::Warning("Analytics: {}: {}; analytics calls are not recorded from now on",
                         _path.string(), why);
    _out.close();
}

std::string AnalyticsFileSink::FormatTime(std::chrono::system_clock::time_point time) {
    using namespace std::chrono;
    const auto millis = floor<milliseconds>(time);
    const auto secs = floor<seconds>(millis);
    const std::time_t whole = system_clock::to_time_t(secs);
    std::tm utc{};
    gmtime_r(&whole, &utc);
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", utc.tm_year + 1900,
                       utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                       (millis - secs).count());
}

std::string AnalyticsFileSink::FormatLine(const AnalyticsEvent& event,
                                          std::chrono::system_clock::time_point time) {
    nlohmann::ordered_json line;
    line["time"] = FormatTime(time);
    line["call"] = std::string(ToString(event.call));
    if (event.call == AnalyticsCall::CustomEvent)
        line["name"] = event.name;
    else
        line["level"] = event.level;
    // A name that is not valid UTF-8 is written with replacement characters instead of
    // throwing in the middle of a game event.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace Game
