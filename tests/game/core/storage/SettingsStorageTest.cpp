// The player's settings: defaults, ranges, change notices, and that they outlive a restart and
// the clearing of progress.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "engine/store/SqliteKeyValueStore.h"
#include "game/core/events/UIEvents.h"
#include "game/core/storage/SettingsStorage.h"
#include "tests/game/core/storage/StoreRun.h"
#include "tests/support/BusLog.h"
#include "tests/support/GameWorld.h"

namespace {

using Game::SettingsKeys;
using Game::SettingsStorage;
using Testing::StoreRun;

TEST(SettingsStorage, ReadsDefaultsStoredValuesAndClampsWhatIsOutOfRange) {
    struct Case {
        const char* name;
        // Empty means the key is never written, which differs from a stored 0: the first must read
        // as 80, the second as 0.
        std::optional<std::int32_t> stored;
        std::int32_t volume;
        bool warns;
    };
    const Case cases[] = {
        {"a save without the key reads the default", std::nullopt, 80, false},
        {"a stored value in range", 35, 35, false},
        {"silence is a volume", 0, 0, false},
        {"above the range", 250, 100, true},
        {"below the range", -4, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoreRun run;
        if (c.stored)
            run.Store().SetInt(SettingsKeys::SOUND_VOLUME.key, *c.stored);
        const SettingsStorage settings(run.Store());
        EXPECT_EQ(settings.SoundVolume(), c.volume);
        EXPECT_FALSE(settings.IsSoundMuted());
        // One read of a bad value gives exactly one warning: 250 is used as 100 and -4 as 0. The
        // missing key is normal and must stay quiet.
        EXPECT_EQ(run.World().Log().Count(Engine::LogLevel::Warning), c.warns ? 1u : 0u);
        if (c.warns) {
            EXPECT_TRUE(run.World().Log().Contains("SoundVolume"));
        }
    }
}

TEST(SettingsStorage, AChangeIsStoredClampedAndAnnouncedOnce) {
    StoreRun run;
    Testing::BusLog bus;
    // Watching starts before the first change, so no notice can slip past the count at the end.
    bus.Watch<Game::Events::UIEvents::OnSettingsChanged>();
    SettingsStorage settings(run.Store());
    settings.SetSoundVolume(140);
    // The store receives the clamped 100, not the 140 that was asked for. That makes the next
    // call, with 100, a write of the value already there.
    EXPECT_EQ(run.Get(SettingsKeys::SOUND_VOLUME.key), 100);
    settings.SetSoundVolume(100);
    settings.SetIsSoundMuted(true);
    EXPECT_EQ(run.Get(SettingsKeys::SOUND_MUTED.key), 1);
    // Of the three calls, the first volume change and the mute each raise a notice, and the
    // repeated 100 raises none, which gives 2.
    EXPECT_EQ(bus.raised.size(), 2u) << "writing the value already stored announces nothing";
}

TEST(SettingsStorage, TheSwitchesDefaultToShakeOnAndNoFrameRateAndTheWindowIsAnnouncedToNoOne) {
    StoreRun run;
    Testing::BusLog bus;
    bus.Watch<Game::Events::UIEvents::OnSettingsChanged>();
    SettingsStorage settings(run.Store());
    EXPECT_TRUE(settings.IsScreenShakeOn());
    EXPECT_FALSE(settings.IsFrameRateShown());
    settings.SetWindow({.x = 10, .y = 20, .width = 720, .height = 1280});
    // The bus has been watched since before SetWindow, so an empty list shows that storing a
    // placement raises no settings notice.
    EXPECT_TRUE(bus.raised.empty());
    // A hand-seeded side too small to be a window is no placement.
    run.Store().SetInt(SettingsKeys::WINDOW_HEIGHT.key, 3);
    // Position and width are still the valid ones from SetWindow, so a single bad side is enough
    // to void the whole placement. The value was seeded after the storage was built, so the check
    // also shows that Window follows the store.
    EXPECT_EQ(settings.Window(), std::nullopt);
}

TEST(SettingsStorage, SettingsSurviveARestartAndAFirstLaunchQuitThatWipesProgress) {
    Testing::TempDir save;
    // The negative x is deliberate: a window may sit partly left of the origin, and that position
    // has to come back unchanged rather than be clamped like the volume.
    const Game::WindowPlacement window{.x = -40, .y = 120, .width = 540, .height = 960};
    {
        // The run lives in its own block so that its engine is gone before the whole game, and
        // later the last run, open the same save.
        StoreRun run(Engine::SqliteKeyValueStore::Open(save.Path()));
        SettingsStorage settings(run.Store());
        EXPECT_EQ(settings.Window(), std::nullopt) << "a first run knows no window placement";
        // Each value set here differs from its default (80, not muted, shake on, frame rate
        // hidden), so falling back to defaults after the restart could not pass.
        settings.SetSoundVolume(35);
        settings.SetIsSoundMuted(true);
        settings.SetIsScreenShakeOn(false);
        settings.SetIsFrameRateShown(true);
        settings.SetWindow(window);
    }
    {
        // A whole game on the save, quit during its first launch: the progress is cleared.
        Testing::GameWorld game(
            {.makeStore = [&] { return Engine::SqliteKeyValueStore::Open(save.Path()); }});
        game.Start();
        game.GetEngine().Quit();
    }
    StoreRun next(Engine::SqliteKeyValueStore::Open(save.Path()));
    const SettingsStorage settings(next.Store());
    EXPECT_EQ(settings.SoundVolume(), 35);
    EXPECT_TRUE(settings.IsSoundMuted());
    EXPECT_FALSE(settings.IsScreenShakeOn());
    EXPECT_TRUE(settings.IsFrameRateShown());
    EXPECT_EQ(settings.Window(), window);
    EXPECT_EQ(next.Get("IsItFirstInition"), 0) << "the quit did clear the progress";
}

}  // namespace
