// The overlays over the screens: Escape and a lost focus pause the game (the simulation stands
// still under the pause overlay and goes on from where it was after RESUME), the settings open
// from the menu's gear and from the pause overlay and store each tap, the blocker keeps presses
// off the game, QUIT ends the run, and the frame-rate counter follows its setting.

#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "game/core/events/Events.h"
#include "game/core/storage/SettingsStorage.h"
#include "game/screens/FrameRateLabel.h"
#include "game/screens/OverlayController.h"
#include "game/throwing/BaseThrowStickmanController.h"
#include "game/throwing/PlayerStatesController.h"
#include "tests/game/screens/Screens.h"

using namespace Game;
using Engine::Key;
using Engine::TypeOf;
using Testing::Finger;
using Testing::GameWorld;
using Testing::ReturningPlayer;
using Testing::TextOf;
using Testing::Widget;

namespace {

// The search result is dereferenced unchecked, so the controller must already exist; the tests
// here call this only after Start().
OverlayController& Overlays(GameWorld& game) {
    return *game.GetEngine().FindObjectOfType<OverlayController>();
}
Engine::GameObject& OverlayObject(GameWorld& game) {
    return Overlays(game).GetGameObject();
}
// Scripted input is addressed by absolute frame number, so a gesture added in mid-test has to be
// placed after the frames already run. With a count of 12 the press goes to frame 13, the one the
// next StepFrames(1) runs.
std::int64_t NextFrame(GameWorld& game) {
    return game.GetEngine().GetTime().FrameCount() + 1;
}
// Scripts the key and runs the frame that reads it, so the effect can be checked as soon as this
// returns. Calling it twice gives two separate presses, one frame apart.
void PressKey(GameWorld& game, Key key) {
    Finger().Press(NextFrame(game), key);
    game.World().StepFrames(1);
}

TEST(Overlays, PauseStopsTheSimulationAndResumeGoesOnFromWhereItStood) {
    // A first launch starts in the throw phase: pull down and let go, and the stickman flies.
    GameWorld game;
    game.Start();
    // The event is this test's only way to the thrown stickman: the handler keeps a reference to
    // the controller that the record carries.
    struct Catch : Engine::Trackable {
        Engine::Ref<BaseThrowStickmanController> thrown;
        void OnShooted(const Events::PlayerEvents::OnShooted& record) {
            thrown = record.GetController();
        }
    } shot;
    // Has to be connected before the gesture runs, or the throw would go by unseen and `thrown`
    // would stay empty.
    Engine::Connection listening = EventHolder<Events::PlayerEvents::OnShooted>::AddListener(
        {&shot, &Catch::OnShooted}, false);
    // The finger's y shrinks from 560 to 300 for a pull down, so screen y grows upwards. The
    // release at `at + 40` is the 41st of the 50 stepped frames, which leaves nine frames of
    // flight before the pause.
    const std::int64_t at = NextFrame(game);
    Finger().Down(at, {360, 560}).Move(at + 1, {360, 300}, 10).Up(at + 40);
    game.World().StepFrames(50);
    listening.Disconnect();
    // An ASSERT, since the next line dereferences the reference and the test cannot go on without
    // it.
    ASSERT_TRUE(shot.thrown) << "the stickman was thrown";
    // Held by reference, so each later Position() reads where the body is at that moment, while
    // `stopped` below is a copy.
    const Engine::Transform& body = *shot.thrown->GetBodyCenter();

    PressKey(game, Key::Escape);
    ASSERT_EQ(Overlays(game).Current(), OverlayController::Shown::Pause);
    EXPECT_TRUE(Testing::FindDeep(OverlayObject(game), "PauseOverlay")->ActiveSelf());
    // Both values are taken after the Escape frame has run, so whatever that frame still moved is
    // already in them and the comparisons can be exact.
    const glm::vec3 stopped = body.Position();
    const double time = game.GetEngine().GetTime().TimeSinceStart();
    // Frames go on being stepped under the overlay; it is the game clock and the bodies that must
    // not advance with them.
    game.World().StepFrames(60);
    EXPECT_EQ(body.Position(), stopped) << "the stickman hangs in the air while paused";
    EXPECT_EQ(game.GetEngine().GetTime().TimeSinceStart(), time);

    // The tap has to get through while the clock stands still, so the overlay's buttons may not
    // depend on game time.
    Testing::Tap(game, Widget<Engine::Button>(OverlayObject(game), "ResumeButton"));
    EXPECT_FALSE(Overlays(game).IsPaused());
    EXPECT_FALSE(game.GetEngine().GetTime().IsPaused());
    game.World().StepFrames(5);
    EXPECT_NE(body.Position(), stopped) << "and flies on after RESUME";
    EXPECT_GT(game.GetEngine().GetTime().TimeSinceStart(), time);
}

// One game walks through the whole table, and each row starts from the overlay the row before left
// open. A row that is moved or inserted changes what the rows after it are checked against.
TEST(Overlays, EscapeAndTheFocusFindTheirWayThroughPauseAndSettings) {
    GameWorld game({.seed = ReturningPlayer(1)});
    game.Start();
    using Shown = OverlayController::Shown;
    struct Step {
        const char* what;
        std::function<void()> act;
        Shown shown;
    };
    auto& overlays = Overlays(game);
    // Builds the action for a table row. The widget is looked up when the row runs, not when the
    // table is built. The inner lambda copies `name`, as the parameter is gone by then. The gear
    // is on the menu screen; the other buttons used here belong to the overlays.
    const auto tap = [&](const char* name) {
        return [&game, name] {
            Testing::Tap(game, Widget<Engine::Button>(name == std::string("GearButton")
                                                          ? MenuScreen(game)
                                                          : OverlayObject(game),
                                                      name));
        };
    };
    // The settings have two ways in and must return to the one used: opened from the pause they
    // close to Pause, opened from the gear they close to None. Escape toggles the pause, but a
    // second loss of focus must not.
    const Step steps[] = {
        {"the focus goes",
         [&] {
             Finger().LoseFocus(NextFrame(game));
             game.World().StepFrames(1);
         },
         Shown::Pause},
        {"the focus goes again: still paused",
         [&] {
             Finger().LoseFocus(NextFrame(game));
             game.World().StepFrames(1);
         },
         Shown::Pause},
        {"Escape resumes", [&] { PressKey(game, Key::Escape); }, Shown::None},
        {"Escape pauses", [&] { PressKey(game, Key::Escape); }, Shown::Pause},
        {"SETTINGS", tap("SettingsButton"), Shown::Settings},
        {"Escape in the settings goes back to the pause", [&] { PressKey(game, Key::Escape); },
         Shown::Pause},
        {"SETTINGS again", tap("SettingsButton"), Shown::Settings},
        {"DONE goes back to the pause too", tap("DoneButton"), Shown::Pause},
        {"RESUME", tap("ResumeButton"), Shown::None},
        {"the menu's gear", tap("GearButton"), Shown::Settings},
        {"DONE goes back to the game", tap("DoneButton"), Shown::None},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(overlays.Current(), step.shown);
        // Holds for the settings opened from the gear as well: any overlay stops the clock and
        // raises the blocker, and None undoes both.
        EXPECT_EQ(game.GetEngine().GetTime().IsPaused(), step.shown != Shown::None);
        EXPECT_EQ(Testing::FindDeep(OverlayObject(game), "Blocker")->ActiveSelf(),
                  step.shown != Shown::None);
    }
}

TEST(Overlays, SettingsTapsAreStoredAndShown) {
    GameWorld game({.seed = ReturningPlayer(1)});
    game.Start();
    Testing::Tap(game, Widget<Engine::Button>(MenuScreen(game), "GearButton"));
    Engine::GameObject& overlays = OverlayObject(game);
    // Reads the same store the game writes to, so the checks below see what a tap really stored
    // and not just what the label says.
    const SettingsStorage settings(game.GetEngine().GetStore());
    EXPECT_EQ(TextOf(overlays, "VolumeValue"), "80%");
    // From 80 the steps of ten go to 90 and 100, and the third tap must leave it at 100.
    for (int i = 0; i < 3; ++i)
        Testing::Tap(game, Widget<Engine::Button>(overlays, "VolumeUpButton"));
    EXPECT_EQ(settings.SoundVolume(), 100);
    EXPECT_EQ(TextOf(overlays, "VolumeValue"), "100%");
    EXPECT_FALSE(Widget<Engine::Button>(overlays, "VolumeUpButton").Interactable())
        << "full volume goes no higher";
    Testing::Tap(game, Widget<Engine::Button>(overlays, "VolumeDownButton"));
    EXPECT_EQ(settings.SoundVolume(), 90);

    // `stored` is a function rather than a value because the setting is read both before and after
    // the tap.
    struct Toggle {
        const char* button;
        std::function<bool()> stored;
    };
    const Toggle toggles[] = {
        {"MuteButton", [&] { return settings.IsSoundMuted(); }},
        {"ShakeButton", [&] { return settings.IsScreenShakeOn(); }},
        {"FrameRateButton", [&] { return settings.IsFrameRateShown(); }},
    };
    for (const Toggle& t : toggles) {
        SCOPED_TRACE(t.button);
        // Taken from the store, so the loop holds whatever the default of each setting is.
        const bool before = t.stored();
        // The label is searched for inside the button, since each of the three has a child of the
        // same name. For the mute button ON means that the sound is off.
        EXPECT_EQ(TextOf(*Testing::FindDeep(overlays, t.button), "Label"), before ? "ON" : "OFF");
        Testing::Tap(game, Widget<Engine::Button>(overlays, t.button));
        EXPECT_EQ(t.stored(), !before);
        EXPECT_EQ(TextOf(*Testing::FindDeep(overlays, t.button), "Label"), !before ? "ON" : "OFF");
    }
}

TEST(Overlays, WhilePausedAPressReachesNoStickmanAndQuitEndsTheRun) {
    GameWorld game({.seed = ReturningPlayer(1)});
    game.Start();
    PressKey(game, Key::Escape);
    // A stickman of the starting pair stands on the lower row: a press there would pick it up.
    const std::int64_t at = NextFrame(game);
    // The release at `at + 10` falls on the 11th of the 12 stepped frames, so the whole drag has
    // been played out before the state is checked.
    Finger().Down(at, {360, 550}).Move(at + 1, {400, 700}, 5).Up(at + 10);
    game.World().StepFrames(12);
    EXPECT_EQ(game.PlayerState(), TypeOf<AwaitPickUpPlayerState>());
    EXPECT_TRUE(Overlays(game).IsPaused());
    Testing::Tap(game, Widget<Engine::Button>(OverlayObject(game), "QuitButton"));
    // Quitting only sets a request that can be read afterwards, so the test outlives the tap.
    EXPECT_TRUE(game.GetEngine().QuitRequested());
}

TEST(Overlays, TheFrameRateShowsOnlyWhileItsSettingIsOn) {
    GameWorld game({.seed = ReturningPlayer(1)});
    game.Start();
    auto& counter = *game.GetEngine().FindObjectOfType<FrameRateLabel>();
    auto& text = *counter.GetComponent<Engine::Text>();
    EXPECT_FALSE(counter.IsShown());
    EXPECT_FALSE(text.Enabled());
    SettingsStorage(game.GetEngine().GetStore()).SetIsFrameRateShown(true);
    // Waits a little over one full window, so that the counter has had enough frames to work out a
    // rate.
    game.World().StepSeconds(FrameRateLabel::Window + 0.1f);
    EXPECT_TRUE(text.Enabled());
    EXPECT_EQ(text.GetText(), "60 fps") << "a headless run steps 1/60 s frames";
    // No frame is stepped before the check, so the text has to go as soon as the setting is
    // stored, even though it is written through a separate SettingsStorage object.
    SettingsStorage(game.GetEngine().GetStore()).SetIsFrameRateShown(false);
    EXPECT_FALSE(text.Enabled());
}

}  // namespace
