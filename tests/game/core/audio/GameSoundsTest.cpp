// The game's sounds, heard through the WAV back end in whole game runs: a throw and its hit
// make sound where they happen; a tower's collapse stays a rumble under the loudness ceiling;
// the player's sound settings reach the mix at the start and when they change.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/audio/Audio.h"
#include "engine/audio/WavAudioBackend.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "game/core/audio/GameAudio.h"
#include "game/core/audio/GameSounds.h"
#include "game/core/events/LevelEvents.h"
#include "game/core/events/PlayerEvents.h"
#include "game/core/storage/SettingsStorage.h"
#include "game/merge/board/PanelPlatesView.h"
#include "game/merge/board/PlateController.h"
#include "tests/support/LevelRun.h"
#include "tests/support/SoundMeasure.h"

namespace {

using namespace Game;
using Testing::Between;
using Testing::GameWorld;
using Testing::Rms;

constexpr double FrameSeconds = 1.0 / 60.0;

// A whole run recorded: the samples (read once the engine is gone and the file is finished),
// and what the mixer counted before that.
struct Recording {
    Engine::WavData wav;
    std::map<std::string_view, std::uint64_t> starts;
    Engine::MixerStats stats;
};

// Records frame numbers of raises of T while it lives.
template <class T>
class FrameOf : public Engine::Trackable {
public:
    explicit FrameOf(Engine::GameEngine& engine) : _engine(engine) {
        _listener = Engine::Delegate<void(const T&)>::FromLambda(
            [this](const T&) { frames.push_back(_engine.GetTime().FrameCount()); });
        _listener.TiedTo(*this);
        _listening = EventHolder<T>::AddListener(_listener, false);
    }
    // Where a sound played in that frame starts: frame n (counted from 1) mixes the n-th
    // frame's worth of sound.
    double Seconds(std::size_t i = 0) const {
        return static_cast<double>(frames.at(i) - 1) * FrameSeconds;
    }

    std::vector<std::int64_t> frames;

private:
    Engine::GameEngine& _engine;
    Engine::Delegate<void(const T&)> _listener;
    Engine::Connection _listening;
};

Testing::GameWorldOptions Recorded(Testing::GameWorldOptions options,
                                   const std::filesystem::path& file) {
    options.audio = [file] { return std::make_unique<Engine::WavAudioBackend>(file); };
    return options;
}

void Finish(std::unique_ptr<GameWorld>& game, const std::filesystem::path& file, Recording& out) {
    const Engine::Audio& audio = *game->GetEngine().GetModule<Engine::Audio>();
    for (std::string_view sound :
         {GameSounds::RubberStretch, GameSounds::ThrowWhoosh, GameSounds::HitThud,
          GameSounds::Crumble, GameSounds::WinStinger, GameSounds::ButtonTap, GameSounds::BuyClick,
          GameSounds::MergeChime})
        out.starts[sound] = audio.Starts(sound);
    out.stats = audio.GetMixer().Stats();
    game.reset();
    out.wav = Engine::ReadWav(file);
}

TEST(GameSounds, AThrowAndItsHitAreHeardWhereTheyHappen) {
    Testing::TempDir dir;
    const auto file = dir.Path() / "throw.wav";
    auto game = std::make_unique<GameWorld>(
        Recorded(Testing::ThrowPhaseOptions(0, {}, Testing::ThrowScript(1)), file));
    FrameOf<Events::PlayerEvents::OnShooted> shot(game->GetEngine());
    FrameOf<Events::PlayerEvents::OnPlayerHit> hit(game->GetEngine());
    Testing::EnterThrowPhase(*game);
    game->World().StepSeconds(4.0f);
    ASSERT_EQ(shot.frames.size(), 1u);
    ASSERT_EQ(hit.frames.size(), 1u) << "the throw hits the tower";
    Recording run;
    Finish(game, file, run);
    EXPECT_EQ(run.starts[GameSounds::RubberStretch], 1u);
    EXPECT_EQ(run.starts[GameSounds::ThrowWhoosh], 1u);
    EXPECT_EQ(run.starts[GameSounds::HitThud], 1u);

    const auto& samples = run.wav.samples;
    // Before the first press there is only the quiet ambience.
    const float ambience = Rms(Between(samples, 0.0, 0.15));
    EXPECT_GT(ambience, 0.0005f);
    EXPECT_LT(ambience, 0.03f) << "the ambience is quiet";
    const float whoosh = Rms(Between(samples, shot.Seconds(), shot.Seconds() + 0.3));
    const float thud = Rms(Between(samples, hit.Seconds(), hit.Seconds() + 0.2));
    EXPECT_GT(whoosh, 4.0f * ambience);
    EXPECT_GT(thud, 4.0f * ambience);
    // The thud is the hit's low body, which the flight before it does not have.
    const std::vector<float> low = Testing::LowBand(samples);
    EXPECT_GT(Rms(Between(low, hit.Seconds(), hit.Seconds() + 0.2)),
              4.0f * Rms(Between(low, hit.Seconds() - 0.3, hit.Seconds())));
    EXPECT_EQ(Testing::ClippedSamples(samples), 0u);
}

TEST(GameSounds, ATowersCollapseIsARumbleUnderTheCeiling) {
    Testing::TempDir dir;
    const auto file = dir.Path() / "collapse.wav";
    // At full volume, the loudest a player can hear it: two Fats into the first tower, the win,
    // every figure left falling at once, and the win's stinger over the rubble.
    Testing::GameWorldOptions options = Testing::ThrowPhaseOptions(
        0, {{"BabyStickmanKey", 0}, {"FatStickmanKey", 2}}, Testing::ThrowScript(2));
    options.seed.emplace_back(std::string(SettingsKeys::SOUND_VOLUME.key), 100);
    auto game = std::make_unique<GameWorld>(Recorded(std::move(options), file));
    Testing::EnterThrowPhase(*game);
    game->World().StepSeconds(12.0f);
    Recording run;
    Finish(game, file, run);
    ASSERT_EQ(run.starts[GameSounds::WinStinger], 1u) << "the level is won";

    const auto& samples = run.wav.samples;
    EXPECT_EQ(Testing::ClippedSamples(samples), 0u);
    EXPECT_LE(Testing::Peak(samples), Engine::Mixer::LimiterThreshold + 1e-3f);
    // The mix itself stays under the ceiling: the limiter is a safety net, barely touched.
    EXPECT_LT(static_cast<double>(run.stats.framesLimited),
              0.01 * static_cast<double>(run.stats.framesMixed));
    EXPECT_LT(Testing::LoudestWindow(samples, 0.05), 0.4f) << "-8 dB of full scale, at full volume";
    // A hundred figures falling are a few crumbles a second, not a hundred.
    EXPECT_GT(run.stats.requestsMerged, 50u);
    EXPECT_LT(run.starts[GameSounds::Crumble], 60u);
}

// The finger's script, to add actions to after the game has started; a press and release at
// `at` from the next frame on, then `frames` frames stepped.
void Tap(GameWorld& game, glm::vec2 at, int frames = 30) {
    auto& finger = dynamic_cast<Engine::ScriptedInputSource&>(Engine::Input::Current().Source());
    const std::int64_t start = game.GetEngine().GetTime().FrameCount() + 1;
    finger.Down(start, at).Up(start + 2);
    game.World().StepFrames(frames);
}

void Drag(GameWorld& game, glm::vec2 from, glm::vec2 to) {
    auto& finger = dynamic_cast<Engine::ScriptedInputSource&>(Engine::Input::Current().Source());
    const std::int64_t start = game.GetEngine().GetTime().FrameCount() + 1;
    finger.Down(start, from).Move(start + 2, to, 30).Up(start + 40);
    game.World().StepFrames(120);
}

// Where a finger presses to take what stands on plate `index`.
glm::vec2 Plate(GameWorld& game, int index) {
    const auto& plates = game.GetEngine().FindObjectOfType<PanelPlatesView>()->PlateUnits();
    const glm::vec3 body = plates.at(static_cast<std::size_t>(index))->GetTransform().Position() +
                           glm::vec3(0.0f, 0.3f, 0.0f);
    return glm::vec2(Engine::Camera::Main()->WorldToScreenPoint(body));
}

glm::vec2 ButtonNamed(GameWorld& game, const std::string& name) {
    for (Engine::Button* button : game.GetEngine().FindObjectsOfType<Engine::Button>())
        if (button->GetGameObject().Name() == name)
            return button->ScreenRect().Center();
    throw std::runtime_error("no button " + name);
}

TEST(GameSounds, TheBoardClicksForAPurchaseAndChimesHigherUpTheMergeChain) {
    Testing::TempDir dir;
    const auto file = dir.Path() / "board.wav";
    // Past the tutorial with money, two Teenagers and two Babies: [Teen, Teen, Baby, Baby, -, -].
    Testing::GameWorldOptions options{.seed = Testing::ReturningPlayer(0, 1000)};
    options.seed.emplace_back("TeenagerStickmanKey", 2);
    options.input.emplace();
    auto game = std::make_unique<GameWorld>(Recorded(std::move(options), file));
    FrameOf<Events::LevelEvents::OnMergeStickmanAddedMerge> merged(game->GetEngine());
    game->Start();
    Tap(*game, ButtonNamed(*game, "BuyButton"));
    Drag(*game, Plate(*game, 2), Plate(*game, 3));  // two Babies make a Teenager
    Drag(*game, Plate(*game, 0), Plate(*game, 1));  // two Teenagers make a Girl
    ASSERT_EQ(merged.frames.size(), 2u);
    Recording run;
    Finish(game, file, run);
    EXPECT_EQ(run.starts[GameSounds::ButtonTap], 1u);
    EXPECT_EQ(run.starts[GameSounds::BuyClick], 1u);
    EXPECT_EQ(run.starts[GameSounds::MergeChime], 2u);
    // The Girl is a step further up the chain than the Teenager: her chime rings higher.
    const auto brightness = [&](std::size_t merge) {
        return Testing::ZeroCrossingRate(
            Between(run.wav.samples, merged.Seconds(merge) + 0.01, merged.Seconds(merge) + 0.25));
    };
    EXPECT_GT(brightness(1), 1.05f * brightness(0));
}

TEST(GameSounds, TheSoundSettingsReachTheMixAtTheStartAndWhenTheyChange) {
    Testing::TempDir dir;
    const auto file = dir.Path() / "settings.wav";
    Testing::GameWorldOptions options = Testing::ThrowPhaseOptions(0);
    options.seed.emplace_back(std::string(SettingsKeys::SOUND_VOLUME.key), 50);
    auto game = std::make_unique<GameWorld>(Recorded(std::move(options), file));
    game->Start();
    Engine::Audio& audio = *game->GetEngine().GetModule<Engine::Audio>();
    EXPECT_FLOAT_EQ(audio.MasterVolume(), GameAudio::MasterGain(50));
    EXPECT_FALSE(audio.IsMuted());
    game->World().StepFrames(58);  // one second with the two of Start
    SettingsStorage(game->Store()).SetIsSoundMuted(true);
    EXPECT_TRUE(audio.IsMuted());
    game->World().StepFrames(60);
    SettingsStorage(game->Store()).SetIsSoundMuted(false);
    SettingsStorage(game->Store()).SetSoundVolume(100);
    EXPECT_FLOAT_EQ(audio.MasterVolume(), 1.0f);
    game->World().StepFrames(60);
    Recording run;
    Finish(game, file, run);

    const auto& samples = run.wav.samples;
    const float half = Rms(Between(samples, 0.5, 1.0));
    EXPECT_GT(half, 0.0f);
    EXPECT_EQ(Testing::Peak(Between(samples, 1.2, 2.0)), 0.0f) << "muted";
    EXPECT_GT(Rms(Between(samples, 2.5, 3.0)), 0.0f) << "heard again";
}

}  // namespace
