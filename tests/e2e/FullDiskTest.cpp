// The game on a full disk: a small file system made for the test (tmpfs with a size limit),
// filled up to a few KiB. The player's writes fail; the game says so on the screen and in its
// log, plays on from memory, and the save it leaves opens with its last whole change.
// Skipped with a message where the machine does not let the test mount a file system.

#include <gtest/gtest.h>
#include <sys/mount.h>

#include <fstream>

#include "engine/core/Json.h"
#include "engine/store/SqliteKeyValueStore.h"
#include "tests/e2e/RunGame.h"
#include "tests/support/TestWorld.h"

using Testing::RunGame;
using Testing::TempDir;

namespace {

class SmallDisk {
public:
    explicit SmallDisk(const std::filesystem::path& at, const char* size) : _at(at) {
        std::filesystem::create_directories(at);
        _mounted =
            mount("tmpfs", at.c_str(), "tmpfs", 0, (std::string("size=") + size).c_str()) == 0;
    }
    ~SmallDisk() {
        if (_mounted)
            umount(_at.c_str());
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    bool IsMounted() const { return _mounted; }

private:
    std::filesystem::path _at;
    bool _mounted = false;
};

TEST(FullDisk, TheGameSaysSoPlaysOnAndLeavesAWholeSave) {
    TempDir dir;
    SmallDisk disk(dir.Path() / "disk", "96k");
    if (!disk.IsMounted())
        GTEST_SKIP() << "this machine does not let the test mount a small file system (tmpfs)";
    const auto save = dir.Path() / "disk" / "save";
    std::filesystem::create_directories(save);
    // 36 KiB used: room for SQLite's 32 KiB index of the log and a few pages, no more.
    std::ofstream(dir.Path() / "disk" / "filler", std::ios::binary) << std::string(36 * 1024, '\0');

    const auto report = dir.Path() / "report.json";
    const auto run = RunGame({"--headless", "--autoplay", "--levels", "1", "--save-dir",
                              save.string(), "--report", report.string()});
    ASSERT_EQ(run.exitStatus, 0) << run.err;
    EXPECT_NE(run.err.find("cannot save the progress"), std::string::npos) << run.err;
    bool shown = false;
    const nlohmann::json widgets = Engine::ParseJsonFile(report)["screens"]["widgets"];
    for (const auto& widget : widgets)
        shown = shown || widget["text"] == "Progress not saved - retrying";
    EXPECT_TRUE(shown) << "the line over the screens: " << widgets.dump();

    std::filesystem::remove(dir.Path() / "disk" / "filler");
    const auto entries = Engine::SqliteKeyValueStore::Open(save)->Entries();
    for (const auto& file : std::filesystem::directory_iterator(save))
        EXPECT_EQ(file.path().filename().string().find(".corrupt-"), std::string::npos)
            << file.path();
    // The first of the bot's changes that fit is the start-up's; the win did not.
    for (const auto& [key, value] : entries)
        EXPECT_NE(key, "HighScoreLevelIndex") << "a win that could not be stored";
}

}  // namespace
