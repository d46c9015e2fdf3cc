// The line that tells the player the progress is not being saved, over the real SQLite store on
// a disk that takes no more bytes for a while (the process may not grow a file).

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include "engine/core/GameObject.h"
#include "engine/store/SqliteKeyValueStore.h"
#include "game/screens/SaveStatusLine.h"
#include "tests/support/TestWorld.h"

namespace {

// No file may grow while it lives; the limit is put back when it goes.
class FullDisk {
public:
    FullDisk() {
        signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &_before);
        const rlimit none{0, _before.rlim_max};
        setrlimit(RLIMIT_FSIZE, &none);
    }
    ~FullDisk() { setrlimit(RLIMIT_FSIZE, &_before); }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    rlimit _before{};
};

TEST(SaveStatusLine, ShowsWhileTheStoreFailsAndRetriesUntilTheProgressIsSaved) {
    Testing::TempDir save;
    Testing::TestWorld world;
    world.GetEngine().SetStore(Engine::SqliteKeyValueStore::Open(save.Path()));
    Engine::KeyValueStore& store = world.GetEngine().GetStore();
    Engine::GameObject& line = world.Create("SaveStatus");
    auto& status = world.Create("Canvas").AddComponent<Game::SaveStatusLine>();
    status.SetLine(line);

    world.StepFrames(2);
    EXPECT_FALSE(status.IsShown());
    {
        FullDisk full;
        store.SetInt("MoneyCountKey", 250);
        world.StepFrames(1);
        EXPECT_TRUE(status.IsShown());
        EXPECT_TRUE(world.Log().Contains("cannot save the progress"));
        world.StepSeconds(Game::SaveStatusLine::RetrySeconds * 2);
        EXPECT_TRUE(status.IsShown()) << "the retries fail while the disk is full";
    }
    EXPECT_EQ(store.GetInt("MoneyCountKey"), 250) << "play goes on from memory";
    world.StepSeconds(Game::SaveStatusLine::RetrySeconds + 0.5f);
    EXPECT_FALSE(status.IsShown());
    EXPECT_TRUE(store.Failure().empty());
    world.GetEngine().SetStore(std::make_unique<Engine::MemoryKeyValueStore>());
    EXPECT_EQ(Engine::SqliteKeyValueStore::Open(save.Path())->GetInt("MoneyCountKey"), 250);
}

}  // namespace
