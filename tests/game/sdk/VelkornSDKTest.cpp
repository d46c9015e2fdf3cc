/*
 * Checks that analytics calls made through the process-wide SDK reach the sink that is set, and
 * that the file sink keeps them as JSON lines. The fixture resets the SDK around each test and
 * supplies a temporary folder and a captured log. A fixture test picks a sink first, because calls
 * made without one are dropped, then makes its calls and reads back the recorder or the file. The
 * tests that build the file sink directly give it a fixed clock, so that whole lines and the size
 * limit can be compared exactly.
 */
#include "game/sdk/VelkornSDK.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/sdk/AnalyticsFileSink.h"
#include "tests/support/TestWorld.h"

using Game::AnalyticsCall;
using Game::AnalyticsEvent;
using Game::AnalyticsFileSink;
using Game::VelkornSDK;
using nlohmann::json;
using namespace std::chrono_literals;

namespace {

// Splits at "\n" alone; binary mode keeps a stray "\r" visible on every platform. The newline that
// ends the file adds no empty line, an unfinished last line is still returned, and a file that
// cannot be opened gives an empty list.
std::vector<std::string> ReadLines(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The cast is needed because the tick of system_clock differs between platforms and may be coarser
// than a microsecond. At(1709251199, 999900us) is a tenth of a millisecond before midnight.
std::chrono::system_clock::time_point At(std::int64_t unixSeconds,
                                         std::chrono::microseconds extra = {}) {
    return std::chrono::system_clock::time_point(std::chrono::seconds(unixSeconds)) +
           std::chrono::duration_cast<std::chrono::system_clock::duration>(extra);
}

// The SDK is process-wide: every test starts and ends without a sink.
class VelkornSDKTest : public ::testing::Test {
protected:
    void SetUp() override { VelkornSDK::Reset(); }
    // TearDown runs before the fixture's members are destroyed, so the SDK has let go of its sink
    // by the time the temporary folder goes.
    void TearDown() override { VelkornSDK::Reset(); }

    std::filesystem::path AnalyticsFile() const { return dir.Path() / "analytics.jsonl"; }

    // Declared before `attach`, which refers to it: members are destroyed in reverse order, so the
    // log is detached while it still exists.
    Engine::MemorySink log;
    Engine::ScopedLogSink attach{log};
    Testing::TempDir dir;
};

TEST_F(VelkornSDKTest, TheRecorderKeepsEveryCallInOrderWithItsArgumentAsGiven) {
    // This reference is taken before the recorder is set and used after, so it has to stay valid
    // when the sink changes.
    auto& analytics = VelkornSDK::Analytics();
    analytics.CustomEvent("before any sink");  // dropped

    Game::AnalyticsRecorder& calls = VelkornSDK::UseRecorder();
    analytics.GetLevel(4).ProgressionStart();
    analytics.GetLevel(4).ProgressionFailed();
    analytics.CustomEvent("Stickman buy event");
    Game::LevelProgress level = analytics.GetLevel(0);  // not the SDK's to check
    level.ProgressionComplete();

    EXPECT_EQ(calls.Events(),
              (std::vector<AnalyticsEvent>{
                  {.call = AnalyticsCall::ProgressionStart, .level = 4},
                  {.call = AnalyticsCall::ProgressionFailed, .level = 4},
                  {.call = AnalyticsCall::CustomEvent, .name = "Stickman buy event"},
                  {.call = AnalyticsCall::ProgressionComplete, .level = 0},
              }));
}

TEST_F(VelkornSDKTest, TheFileSinkWritesOneJsonLinePerCallReadableAtOnce) {
    // None of these three folders exists, so the sink has to create the whole chain before it can
    // open its file.
    const std::filesystem::path saveDir = dir.Path() / "not" / "made" / "yet";
    VelkornSDK::UseFileSink(saveDir);
    auto& analytics = VelkornSDK::Analytics();
    analytics.GetLevel(3).ProgressionStart();
    analytics.GetLevel(3).ProgressionComplete();
    analytics.GetLevel(3).ProgressionFailed();
    analytics.CustomEvent("Stickman merge event");

    // Read while the sink still holds the file: each line was flushed with its call.
    const auto lines = ReadLines(saveDir / "analytics.jsonl");
    // Each inner list of pairs that start with a string becomes a JSON object. The time is left
    // out because it comes from the real clock here.
    const json expected[] = {
        {{"call", "ProgressionStart"}, {"level", 3}},
        {{"call", "ProgressionComplete"}, {"level", 3}},
        {{"call", "ProgressionFailed"}, {"level", 3}},
        {{"call", "CustomEvent"}, {"name", "Stickman merge event"}},
    };
    // Fatal on a mismatch, because the loop below indexes `expected` by line number.
    ASSERT_EQ(lines.size(), std::size(expected));
    const std::regex utcMillis(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)");
    for (std::size_t i = 0; i < lines.size(); ++i) {
        json line = json::parse(lines[i]);
        ASSERT_TRUE(line.contains("time")) << lines[i];
        EXPECT_TRUE(std::regex_match(line["time"].get<std::string>(), utcMillis)) << lines[i];
        // Once its form is checked, the time is removed so that the rest can be compared whole; an
        // extra field in the line would fail here too.
        line.erase("time");
        EXPECT_EQ(line, expected[i]) << lines[i];
    }
    EXPECT_TRUE(log.Entries().empty());
}

// Compares text rather than parsed JSON, which also fixes the order of the fields and the zero
// padding: 7 ms is written as ".007".
TEST(AnalyticsFileSink, EachLineIsTheTimeInUtcWithMillisecondsThenTheCallAndItsArgument) {
    struct Case {
        std::chrono::system_clock::time_point time;
        AnalyticsEvent event;
        const char* line;
    };
    const Case cases[] = {
        {At(1798020900, 123ms),
         {.call = AnalyticsCall::ProgressionStart, .level = 3},
         R"({"time":"2026-12-23T10:15:00.123Z","call":"ProgressionStart","level":3})"},
        {At(0, 7ms),
         {.call = AnalyticsCall::CustomEvent, .name = "Stickman buy event"},
         R"({"time":"1970-01-01T00:00:00.007Z","call":"CustomEvent","name":"Stickman buy event"})"},
        // Milliseconds are cut, not rounded: rounding would carry into the next day here.
        {At(1709251199, 999900us),
         {.call = AnalyticsCall::ProgressionFailed, .level = -1},
         R"({"time":"2024-02-29T23:59:59.999Z","call":"ProgressionFailed","level":-1})"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AnalyticsFileSink::FormatLine(c.event, c.time), c.line);

    // And that is exactly what reaches the file, stamped by the sink's clock.
    Testing::TempDir dir;
    // The clock lambda refers to `cases`, which is declared earlier and so outlives the sink.
    AnalyticsFileSink sink(dir.Path(), [&] { return cases[0].time; });
    sink.Record(cases[0].event);
    EXPECT_EQ(ReadLines(sink.FilePath()), (std::vector<std::string>{cases[0].line}));
}

TEST_F(VelkornSDKTest, EventNamesAreEscapedSoEveryCallStaysOneReadableLine) {
    struct Case {
        std::string name;
        std::string readBack;
    };
    // In the last case E2 98 are the first two bytes of a three-byte character; the pair comes
    // back as one U+FFFD, which is EF BF BD in UTF-8.
    const Case cases[] = {
        {R"(say "hi")", R"(say "hi")"},
        {"two\nlines\r\n", "two\nlines\r\n"},
        {R"(back\slash)", R"(back\slash)"},
        {"tab\tand \x01 control", "tab\tand \x01 control"},
        {"Stickman ☺ ünïcode", "Stickman ☺ ünïcode"},
        {"", ""},
        // Not UTF-8: kept readable with a replacement character rather than lost or fatal.
        {"cut \xE2\x98", "cut \xEF\xBF\xBD"},
    };
    VelkornSDK::UseFileSink(dir.Path());
    for (const Case& c : cases)
        VelkornSDK::Analytics().CustomEvent(c.name);

    const auto lines = ReadLines(AnalyticsFile());
    // An unescaped newline in a name would split its record and make this count too high.
    ASSERT_EQ(lines.size(), std::size(cases));
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(json::parse(lines[i]).at("name").get<std::string>(), cases[i].readBack)
            << lines[i];
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(VelkornSDKTest, EveryRunAppendsAfterWhatEarlierRunsRecorded) {
    VelkornSDK::UseFileSink(dir.Path());
    VelkornSDK::Analytics().GetLevel(1).ProgressionStart();
    // Stands for the end of a run: the next UseFileSink opens the same file and must not truncate
    // it.
    VelkornSDK::Reset();
    VelkornSDK::UseFileSink(dir.Path());
    VelkornSDK::Analytics().GetLevel(1).ProgressionComplete();
    // Two sinks open on the folder at once still interleave whole lines.
    AnalyticsFileSink other(dir.Path());
    other.Record({.call = AnalyticsCall::CustomEvent, .name = "other"});
    VelkornSDK::Analytics().GetLevel(2).ProgressionStart();

    std::vector<std::string> calls;
    for (const std::string& line : ReadLines(AnalyticsFile()))
        calls.push_back(json::parse(line).at("call").get<std::string>());
    // The last call lands behind the line of the other sink, so a write has to go to the current
    // end of the file and not to a position remembered from the sink's own last write.
    EXPECT_EQ(calls, (std::vector<std::string>{"ProgressionStart", "ProgressionComplete",
                                               "CustomEvent", "ProgressionStart"}));
}

TEST_F(VelkornSDKTest, ALineCutShortByAnEarlierCrashDoesNotSwallowTheNextOne) {
    const std::string whole =
        R"({"time":"2026-12-23T10:15:00.123Z","call":"ProgressionStart","level":1})";
    const std::string cut = R"({"time":"2026-12-23T10:15:04)";
    // There is no newline after the cut part. The sink has to end that line before it writes, or
    // the new event would be glued to it and neither could be parsed.
    dir.Write("analytics.jsonl", whole + "\n" + cut);

    VelkornSDK::UseFileSink(dir.Path());
    VelkornSDK::Analytics().CustomEvent("after the crash");

    const auto lines = ReadLines(AnalyticsFile());
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], whole);
    EXPECT_EQ(lines[1], cut) << "what was there is kept as it was";
    EXPECT_EQ(json::parse(lines[2]).at("name"), "after the crash");
}

TEST_F(VelkornSDKTest, AnUnusableSaveFolderWarnsOnceAndTheGameGoesOn) {
    dir.Write("taken", "a file where the folder should be");
    // Here the save folder itself is usable, but a folder has the file's name, so opening the file
    // is what fails.
    std::filesystem::create_directories(dir.Path() / "blocked" / "analytics.jsonl");
    struct Case {
        const char* what;
        std::filesystem::path saveDir;
    };
    const Case cases[] = {
        {"the save folder is a file", dir.Path() / "taken"},
        {"the save folder is below a file", dir.Path() / "taken" / "stickfling"},
        {"the analytics file is a folder", dir.Path() / "blocked"},
    };
    for (const Case& c : cases) {
        // Cleared for each case so that the counts below belong to one sink.
        log.Clear();
        EXPECT_NO_THROW({
            VelkornSDK::UseFileSink(c.saveDir);
            VelkornSDK::Analytics().GetLevel(1).ProgressionStart();
            VelkornSDK::Analytics().CustomEvent("Stickman buy event");
        }) << c.what;
        const auto warnings = log.Lines(Engine::LogLevel::Warning);
        // Opening fails once and two calls follow; one warning in total shows that the calls add
        // none of their own.
        ASSERT_EQ(warnings.size(), 1u) << c.what;
        EXPECT_NE(warnings[0].find((c.saveDir / "analytics.jsonl").string()), std::string::npos)
            << c.what << ": " << warnings[0];
        EXPECT_EQ(log.Entries().size(), 1u) << c.what;
    }
}

}  // namespace

namespace {

TEST(AnalyticsFileSink, AFullFileBecomesTheOlderOneAndANewFileStarts) {
    Testing::TempDir dir;
    const auto at = At(1766484900);
    auto call = [](int i) {
        return AnalyticsEvent{.call = AnalyticsCall::CustomEvent, .name = std::to_string(i)};
    };
    // The extra byte is the newline. The names 0 to 6 are one digit each and the time is fixed, so
    // every line has this length.
    const std::size_t line = AnalyticsFileSink::FormatLine(call(0), at).size() + 1;
    auto names = [](const std::filesystem::path& file) {
        std::string joined;
        for (const std::string& text : ReadLines(file))
            joined += json::parse(text).at("name").get<std::string>();
        return joined;
    };
    const auto current = dir.Path() / AnalyticsFileSink::kFileName;
    const auto older = dir.Path() / AnalyticsFileSink::kOlderFileName;
    {
        // The limit holds exactly three lines. The block ends this sink before the files are read
        // and before the next sink opens the same folder.
        AnalyticsFileSink sink(
            dir.Path(), [&] { return at; }, 3 * line);
        // Calls 0, 1, 2 fill the first file, which becomes the older one; 3, 4, 5 fill the second,
        // which replaces it; 6 is alone in the current file.
        for (int i = 0; i < 7; ++i)
            sink.Record(call(i));
    }
    EXPECT_EQ(names(older), "345") << "the older file replaced by the next full one";
    EXPECT_EQ(names(current), "6");

    // A run that finds the file full moves it aside as it opens.
    AnalyticsFileSink again(
        dir.Path(), [&] { return at; }, line);
    EXPECT_TRUE(again.IsRecording());
    EXPECT_EQ(names(older), "6");
    // ReadLines gives the same empty result for an empty file and for none, so this holds whether
    // or not the new file has been created yet.
    EXPECT_EQ(names(current), "");
}

}  // namespace
