// The in-game, win and lost screens drawn off screen over the whole composed game, with the
// level flow driven through the bus (the throw itself is not needed to end a level): the
// destruction bar's fill, and the end screens' buttons and values.

#include <gtest/gtest.h>

#include <glm/gtx/string_cast.hpp>

#include "engine/render/EglOffscreenContext.h"
#include "engine/render/OpenGLRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/events/Events.h"
#include "game/screens/InGameUIController.h"
#include "game/screens/LostUIController.h"
#include "game/screens/UIController.h"
#include "game/screens/WinUIController.h"
#include "tests/e2e/ScreenPixels.h"
#include "tests/support/GameWorld.h"

using namespace Game;
using namespace Game::Events;
using Testing::GameWorld;
using Testing::Near;
using Testing::PixelAt;
using Testing::ShippedColor;

namespace {

// Every frame is drawn, so the waits before the end screens are kept short.
const std::map<std::string, nlohmann::json> kQuick = {
    {"UIConfig", {{"winUIStateSwitchDelay", 0.1}, {"failUIStateSwitchDelay", 0.1}}},
    {"GenerallGameConfig", {{"finalProgressCheckDelay", 0.1}}}};

class ScreensPixelTest : public testing::Test {
protected:
    void SetUp() override {
        try {
            _context = Engine::EglOffscreenContext::Create();
        } catch (const Engine::GraphicsContextError& error) {
            GTEST_SKIP() << "no off-screen OpenGL here: " << error.what();
        }
    }
    // The game with its renderer, past its first frames, in the throw phase of level 2.
    void StartThrow(GameWorld& game) {
        _renderer = &game.GetEngine().AddModule<Engine::OpenGLRenderer>(game.GetEngine(),
                                                                        std::move(_context));
        game.Start();
        game.Raise(UIEvents::OnStartEvent());
        game.World().StepFrames(2);
    }
    Engine::Screenshot Draw(GameWorld& game) {
        game.World().StepFrames(1);
        return _renderer->ReadFrame();
    }
    static UIController& Ui(GameWorld& game) {
        return *game.GetEngine().FindObjectOfType<UIController>();
    }
    template <class T>
    static T& Part(Engine::Component& screen, const char* name) {
        for (T* part : screen.GetGameObject().GetComponentsInChildren<T>())
            if (part->GetGameObject().Name() == name)
                return *part;
        throw std::runtime_error(std::string("no ") + name);
    }

    std::unique_ptr<Engine::EglOffscreenContext> _context;
    Engine::OpenGLRenderer* _renderer = nullptr;
};

TEST_F(ScreensPixelTest, TheBarFillsAsFarAsTheDestruction) {
    GameWorld game({.seed = Testing::ReturningPlayer(1, 0)});
    StartThrow(game);
    game.Raise(LevelEvents::OnDestuctionProgressUpdate(50.0f));
    const Engine::Screenshot image = Draw(game);
    auto& fill = Part<Engine::Image>(*Ui(game).Model().GetInGameUIController(), "ProgressFill");
    const Engine::UiRect bar = fill.ScreenRect();
    const glm::ivec3 color = ShippedColor("ui/InGameScreen.json", "/progressFill/color");
    struct Case {
        float at;
        bool filled;
    };
    for (const Case c :
         {Case{0.05f, true}, Case{0.45f, true}, Case{0.55f, false}, Case{0.95f, false}}) {
        const glm::ivec3 pixel = PixelAt(image, {bar.min.x + bar.size.x * c.at, bar.Center().y});
        EXPECT_EQ(Near(pixel, color, 6), c.filled) << c.at << " " << glm::to_string(pixel);
    }
}

// The bar reads against the sky behind it, on the darkest sky (Night, level 31) as on bright ones
// (Meadow, level 1; Snow, level 11): its frame stands out from the empty track inside it, and the
// frame or the track from the sky.
TEST_F(ScreensPixelTest, TheBarStandsOutFromTheSkyOnEveryTheme) {
    const auto luma = [](glm::ivec3 c) { return (299 * c.r + 587 * c.g + 114 * c.b) / 1000; };
    for (const int levelIndex : {30, 0, 10}) {
        SCOPED_TRACE(levelIndex);
        if (!_context)
            _context = Engine::EglOffscreenContext::Create();
        // Long frames: every frame is drawn, and only where the camera ends up matters.
        GameWorld game({.seed = Testing::ReturningPlayer(levelIndex, 0), .frameTime = 0.25f});
        StartThrow(game);
        // Until the camera has blended from the board to the aim, with the sky at the top.
        game.World().StepSeconds(1.5f);
        const Engine::Screenshot image = Draw(game);
        auto& back = Part<Engine::Image>(*Ui(game).Model().GetInGameUIController(), "ProgressBar");
        const Engine::UiRect bar = back.ScreenRect();
        const float x = bar.min.x + bar.size.x * 0.25f;
        const int sky = luma(PixelAt(image, {x, bar.min.y - 8.0f}));
        const int frame = luma(PixelAt(image, {x, bar.min.y + 1.5f}));
        const int track = luma(PixelAt(image, {x, bar.Center().y}));
        EXPECT_GE(std::abs(frame - track), 60) << frame << " around " << track;
        EXPECT_GE(std::max(std::abs(frame - sky), std::abs(track - sky)), 60)
            << frame << " and " << track << " on " << sky;
    }
}

TEST_F(ScreensPixelTest, TheWinScreenShowsTheRewardAndItsContinueButton) {
    GameWorld game({.patches = kQuick, .seed = Testing::ReturningPlayer(1, 75)});
    StartThrow(game);
    game.Raise(OtherEvents::OnDeactivatedRagdollsCount(10));
    game.Raise(OtherEvents::OnActivatedRagdollCount(1000000));
    game.World().StepSeconds(0.15f);
    const Engine::Screenshot image = Draw(game);
    WinUIController& win = *Ui(game).Model().GetWinUIController();
    EXPECT_EQ(Part<Engine::Text>(win, "LevelCounter").GetText(), "LEVEL 2");
    EXPECT_EQ(Part<Engine::Text>(win, "RewardCounter").GetText(), "+320");
    EXPECT_EQ(Part<Engine::Text>(win, "MoneyCounter").GetText(), "75");
    const Engine::UiRect face = Part<Engine::Button>(win, "ContinueButton").ScreenRect();
    const glm::ivec3 top = ShippedColor("ui/WinScreen.json", "/continueButton/gradient/0");
    const glm::ivec3 bottom = ShippedColor("ui/WinScreen.json", "/continueButton/gradient/1");
    const float inset = 10.0f, t = inset / face.size.y;
    EXPECT_TRUE(Near(PixelAt(image, {face.min.x + inset, face.Max().y - inset}),
                     Testing::Lerp(top, bottom, t)));
    EXPECT_TRUE(Near(PixelAt(image, {face.min.x + inset, face.min.y + inset}),
                     Testing::Lerp(top, bottom, 1.0f - t)));
    // The reward's label is drawn in coin colour somewhere inside its box.
    const Engine::UiRect reward = Part<Engine::Text>(win, "RewardCounter")
                                      .GetComponent<Engine::RectTransform>()
                                      ->ScreenRect();
    const glm::ivec3 coin = ShippedColor("ui/WinScreen.json", "/reward/counter/color");
    int coinPixels = 0;
    for (float y = reward.min.y; y < reward.Max().y; y += 2.0f)
        for (float x = reward.min.x; x < reward.Max().x; x += 2.0f)
            coinPixels += Near(PixelAt(image, {x, y}), coin, 10) ? 1 : 0;
    EXPECT_GT(coinPixels, 100);
}

TEST_F(ScreensPixelTest, TheLostScreenShowsItsRestartButton) {
    GameWorld game({.patches = kQuick, .seed = Testing::ReturningPlayer(1, 75)});
    StartThrow(game);
    game.Raise(PlayerEvents::OnEmptyStickmanContainer());
    game.World().StepSeconds(0.3f);
    const Engine::Screenshot image = Draw(game);
    LostUIController& lost = *Ui(game).Model().GetLostUIController();
    ASSERT_TRUE(lost.GetGameObject().ActiveInHierarchy());
    EXPECT_EQ(Part<Engine::Text>(lost, "RewardCounter").GetText(), "+110");
    const Engine::UiRect face = Part<Engine::Button>(lost, "RestartButton").ScreenRect();
    const glm::ivec3 top = ShippedColor("ui/LostScreen.json", "/restartButton/gradient/0");
    const glm::ivec3 bottom = ShippedColor("ui/LostScreen.json", "/restartButton/gradient/1");
    const float inset = 10.0f, t = inset / face.size.y;
    EXPECT_TRUE(Near(PixelAt(image, {face.min.x + inset, face.Max().y - inset}),
                     Testing::Lerp(top, bottom, t)));
    EXPECT_TRUE(Near(PixelAt(image, {face.min.x + inset, face.min.y + inset}),
                     Testing::Lerp(top, bottom, 1.0f - t)));
}

}  // namespace
