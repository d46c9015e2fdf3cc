// The screens' layout on phones of several sizes and on windows of other shapes: on every screen
// no two buttons overlap, no label overflows its box and nothing leaves the screen; on the menu
// the whole merge board (every plate) is on the screen and clear of the buttons. Cheats are on,
// so their buttons count too, and the values shown are long ones.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "game/core/events/Events.h"
#include "game/merge/board/PanelPlatesView.h"
#include "tests/game/screens/Screens.h"

using namespace Game;
using Testing::GameWorld;
using Testing::ReturningPlayer;

namespace {

// True only when the boxes cross on both axes. The comparisons are strict, so boxes that merely
// touch do not overlap: x ranges 0 to 10 and 10 to 20 give 10 < 10, which is false.
bool Overlap(const Engine::UiRect& a, const Engine::UiRect& b) {
    return a.min.x < b.Max().x && b.min.x < a.Max().x && a.min.y < b.Max().y && b.min.y < a.Max().y;
}

// Long values on every label that shows one.
void PushLongValues(GameWorld& game, Engine::GameObject& screen) {
    UIModel& model = Ui(game).Model();
    // Screens are told apart by address, so the argument must be the very object the screen
    // lookups return. Whatever matches none of the first three is handled as the lost screen.
    if (&screen == &MenuScreen(game)) {
        model.GetMenuUIController()->UpdateMoneyCount(999999);
        model.GetMenuUIController()->UpdateCostValue(99999);
        model.GetMenuUIController()->UodateLevelCountValue(999);
        model.GetMenuUIController()->Model().CallMergeTutorActivateEvent();
    } else if (&screen == &InGameScreen(game)) {
        model.GetInGameUIController()->SetLevelNumber(999);
        model.GetInGameUIController()->SetActivatedStickmanCount(9999);
        model.GetInGameUIController()->SetDeactivatedStickmanCount(9999);
        model.GetInGameUIController()->ThrowStickmanCounterUpdate(99);
        // 100 percent fills the bar completely, so its widest state is measured.
        model.GetInGameUIController()->SetDestructionProgress(100.0f);
    } else if (&screen == &WinScreen(game)) {
        model.GetWinUIController()->SetLevelCounterValue(999);
        model.GetWinUIController()->SetRewardValue(99999);
        model.GetWinUIController()->SetMoneyCountValue(999999);
    } else {
        model.GetLostUIController()->SetRewardValue(99999);
        model.GetLostUIController()->SetMoneyCounterValue(999999);
    }
}

// Every plate's box as it lands on the screen: the bounds of its eight corners, in pixels.
std::vector<Engine::UiRect> PlatesOnScreen(GameWorld& game) {
    const Engine::Camera& camera = Engine::Camera::RequireMain();
    std::vector<Engine::UiRect> plates;
    for (const auto& plate : game.GetEngine().FindObjectOfType<PanelPlatesView>()->PlateUnits()) {
        // Half the collider's size gives the corner offsets around the plate's local origin. They
        // are in local space, and TransformPoint below carries them into the world.
        const glm::vec3 half = plate->GetComponent<Engine::BoxCollider>()->Size() * 0.5f;
        // The bounds start inside out, low huge and high hugely negative, so the first corner
        // replaces both.
        glm::vec2 low(1e9f), high(-1e9f);
        for (int corner = 0; corner < 8; ++corner) {
            // Each of the three low bits of the counter picks the sign on one axis, which gives
            // all eight combinations. Corner 5 is binary 101: plus x, minus y, plus z.
            const glm::vec3 local((corner & 1) ? half.x : -half.x, (corner & 2) ? half.y : -half.y,
                                  (corner & 4) ? half.z : -half.z);
            const glm::vec3 point =
                camera.WorldToScreenPoint(plate->GetTransform().TransformPoint(local));
            low = glm::min(low, glm::vec2(point));
            high = glm::max(high, glm::vec2(point));
        }
        // A UiRect is built from its minimum and its size, not from two corners. Bounds of (100,
        // 200) and (160, 230) give a size of (60, 30).
        plates.push_back({low, high - low});
    }
    return plates;
}

TEST(ScreenLayout, NothingOverlapsOverflowsOrLeavesTheScreen) {
    // The first three sizes share the 9:16 shape at different resolutions. The others change the
    // shape: two are wider than tall, and 400x1280 is much narrower than a usual phone.
    for (const glm::ivec2 size :
         {glm::ivec2(720, 1280), glm::ivec2(1080, 1920), glm::ivec2(1440, 2560),
          glm::ivec2(1280, 720), glm::ivec2(1000, 700), glm::ivec2(400, 1280)}) {
        SCOPED_TRACE(fmt::format("{}x{}", size.x, size.y));
        // The canvas takes its size from the scripted input source, so each size needs a world of
        // its own.
        GameWorld game({.patches = {{"CheatConfig", {{"isCheatsActiveAndEnabled", true}}}},
                        .seed = ReturningPlayer(),
                        .input = Engine::ScriptedInputSource(size)});
        game.Start();
        std::vector<Engine::GameObject*> screens{&MenuScreen(game), &InGameScreen(game),
                                                 &WinScreen(game), &LostScreen(game)};
        for (Engine::GameObject* screen : screens) {
            SCOPED_TRACE(screen->Name());
            // Leaves exactly one screen active, so each is measured alone, as it appears in play.
            for (Engine::GameObject* other : screens)
                other->SetActive(other == screen);
            // The values go in after the screen is switched on, because showing a screen can reset
            // what it displays; the in-game bar, for one, starts empty at every show.
            PushLongValues(game, *screen);

            std::vector<const Engine::Button*> buttons;
            int widgets = 0;
            for (const Engine::RectTransform* rect :
                 screen->GetComponentsInChildren<Engine::RectTransform>()) {
                ++widgets;
                const Engine::GameObject& object = rect->GetGameObject();
                SCOPED_TRACE(object.Name());
                const Engine::UiRect area = rect->ScreenRect();
                // Half a pixel of slack on every side absorbs the rounding of scaled layouts. At
                // 720 wide, a right edge at 720.4 passes and one at 721 fails.
                EXPECT_GE(area.min.x, -0.5f);
                EXPECT_GE(area.min.y, -0.5f);
                EXPECT_LE(area.Max().x, size.x + 0.5f);
                EXPECT_LE(area.Max().y, size.y + 0.5f);
                // Objects without a text and labels that are empty have nothing to overflow, so
                // only their place on the screen is checked.
                if (const auto* text = object.GetComponent<Engine::Text>();
                    text != nullptr && !text->GetText().empty()) {
                    const glm::vec2 needed = text->PreferredSize();
                    // The label's box is its reference rectangle, not the screen rectangle used
                    // for the edges above, so the text is compared with the layout box rather than
                    // with the scaled pixel area.
                    const glm::vec2 box = rect->ReferenceRect().size;
                    EXPECT_LE(needed.x, box.x + 0.5f) << '"' << text->GetText() << '"';
                    EXPECT_LE(needed.y, box.y + 0.5f) << '"' << text->GetText() << '"';
                }
                if (const auto* button = object.GetComponent<Engine::Button>())
                    buttons.push_back(button);
            }
            // Guards against an empty pass: a screen with no widgets would satisfy every check in
            // the loop above without testing anything.
            EXPECT_GT(widgets, 5);
            // Starting the inner loop at i + 1 visits each pair once and never compares a button
            // with itself. Three buttons give the pairs 0-1, 0-2 and 1-2.
            for (std::size_t i = 0; i < buttons.size(); ++i)
                for (std::size_t j = i + 1; j < buttons.size(); ++j)
                    EXPECT_FALSE(Overlap(buttons[i]->ScreenRect(), buttons[j]->ScreenRect()))
                        << buttons[i]->GetGameObject().Name() << " and "
                        << buttons[j]->GetGameObject().Name();
            // The board matters only behind the menu, so the other screens end their round here.
            if (screen != &MenuScreen(game))
                continue;
            const std::vector<Engine::UiRect> plates = PlatesOnScreen(game);
            // A wrong count stops the test, since an empty list would pass the plate loop
            // unnoticed.
            ASSERT_EQ(plates.size(), 6u);
            for (std::size_t p = 0; p < plates.size(); ++p) {
                SCOPED_TRACE(fmt::format("plate {}", p));
                const Engine::UiRect& plate = plates[p];
                // Plates get no half-pixel slack, unlike the widgets: each projected box must lie
                // wholly within the screen.
                EXPECT_GE(plate.min.x, 0.0f);
                EXPECT_GE(plate.min.y, 0.0f);
                EXPECT_LE(plate.Max().x, static_cast<float>(size.x));
                EXPECT_LE(plate.Max().y, static_cast<float>(size.y));
                // The button list is rebuilt for each screen, so at this point it holds the menu's
                // buttons alone.
                for (const Engine::Button* button : buttons)
                    EXPECT_FALSE(Overlap(plate, button->ScreenRect()))
                        << button->GetGameObject().Name();
            }
        }
    }
}

}  // namespace
