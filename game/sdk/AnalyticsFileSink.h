#pragma once
// AnalyticsFileSink: appends one JSON line per analytics call to analytics.jsonl in the save
// folder, and flushes it, so a crash loses at most the call being written:
//     {"time":"2026-12-23T10:15:00.123Z","call":"ProgressionStart","level":3}
//     {"time":"2026-12-23T10:15:04.020Z","call":"CustomEvent","name":"Stickman buy event"}
// The time is UTC with milliseconds. Earlier runs' lines are kept: the file is only appended to,
// until it reaches the size limit (kRotateBytes); then it becomes analytics.jsonl.1 (replacing
// an older one) and a new analytics.jsonl starts, so the folder never holds more than two files
// of about the limit each.
//
// Failures never reach the game: a folder or file that cannot be opened, or a write that
// fails, is logged as one warning naming the file, and from then on calls are not recorded.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "game/sdk/AnalyticsEvent.h"

namespace Game {

class AnalyticsFileSink final : public AnalyticsSink {
public:
    using Clock = std::function<std::chrono::system_clock::time_point()>;

    static constexpr const char* kFileName = "analytics.jsonl";
    static constexpr const char* kOlderFileName = "analytics.jsonl.1";
    static constexpr std::uintmax_t kRotateBytes = 4 << 20;

    // Creates `saveDir` if it is missing. The clock stamps each line (the system clock unless a
    // test gives another); `rotateBytes` is the size limit (tests give a small one).
    explicit AnalyticsFileSink(const std::filesystem::path& saveDir, Clock clock = {},
                               std::uintmax_t rotateBytes = kRotateBytes);

    void Record(const AnalyticsEvent& event) override;

    const std::filesystem::path& FilePath() const { return _path; }
    // False once opening or writing has failed.
    bool IsRecording() const { return _out.is_open(); }

    // "2026-12-23T10:15:00.123Z".
    static std::string FormatTime(std::chrono::system_clock::time_point time);
    // The line for one call, without its line break.
    static std::string FormatLine(const AnalyticsEvent& event,
                                  std::chrono::system_clock::time_point time);

private:
    void GiveUp(const std::string& why);
    // Opens the file for appending, after moving it to the older name when it is full.
    bool Open();

    std::filesystem::path _path;
    Clock _clock;
    std::uintmax_t _rotateBytes;
    std::uintmax_t _bytes = 0;  // in the file now
    std::ofstream _out;
};

}  // namespace Game
