// The floating label: where it appears, how it rises and fades on unscaled time, and that it
// stays on the screen near an edge.

#include <gtest/gtest.h>

#include "engine/core/Errors.h"
#include "engine/ui/FloatingText.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiWorld.h"

using Engine::FloatingText;
using Testing::UiWorld;

namespace {

// The members are initialised in declaration order, so rect comes first: the other two are added
// to its object. All three refer into the UiWorld, which must outlive the label.
struct Label {
    explicit Label(UiWorld& ui)
        : rect(ui.Widget("label", {0, 0}, {400, 60})),
          text(rect.GetGameObject().AddComponent<Engine::Text>()),
          floating(rect.GetGameObject().AddComponent<FloatingText>()) {}

    // Measured in screen pixels, so it includes the canvas scale and the rise so far.
    glm::vec2 Centre() const { return rect.ScreenRect().Center(); }

    Engine::RectTransform& rect;
    Engine::Text& text;
    FloatingText& floating;
};

TEST(FloatingText, PopsUpAtThePointRisesFadesAndGoesOnUnscaledTime) {
    // A 1080x1920 screen: one reference pixel is 1.5 screen pixels.
    UiWorld ui{Engine::ScriptedInputSource({1080, 1920})};
    Label label(ui);
    EXPECT_FALSE(label.floating.IsShowing());
    ui.world.GetEngine().GetTime().SetTimeScale(0.0f);  // paused: it floats on all the same
    label.floating.SetDuration(1.0f);
    // In reference pixels: 100 * 1.5 = 150 on this screen, so the centre may climb from 900 to
    // 1050 at most.
    label.floating.SetRise(100.0f);
    label.floating.Show("Muscular", {540, 900}, {1.0f, 0.3f, 0.3f, 1.0f});
    EXPECT_EQ(label.floating.ShownText(), "Muscular");
    EXPECT_NEAR(label.Centre().x, 540.0f, 0.5f);
    EXPECT_NEAR(label.Centre().y, 900.0f, 0.5f);
    // Checked before any frame is stepped, so Show itself must set the enlarged scale.
    EXPECT_GT(label.rect.Scale(), 1.1f) << "it pops in";

    ui.world.StepFrames(18);  // 0.3 s
    EXPECT_FLOAT_EQ(label.rect.Scale(), 1.0f);
    EXPECT_GT(label.Centre().y, 900.0f + 50.0f) << "risen";
    EXPECT_FLOAT_EQ(label.text.Color().a, 1.0f) << "full colour in the first half";
    // 18 + 27 = 45 frames at 60 per second, halfway through the fading half.
    ui.world.StepFrames(27);  // 0.75 s
    EXPECT_LT(label.text.Color().a, 0.6f) << "fading in the second half";
    EXPECT_GT(label.text.Color().a, 0.0f);
    EXPECT_LE(label.Centre().y, 900.0f + 150.0f + 0.5f);
    // 63 frames are 1.05 s, just over the duration.
    ui.world.StepFrames(18);  // past 1 s
    EXPECT_FALSE(label.floating.IsShowing());
    EXPECT_EQ(label.text.GetText(), "") << "nothing left to draw";
}

// The point is 5 pixels from the left and top edges, much less than half the line, so an unmoved
// label would be cut off.
TEST(FloatingText, ALabelShownAtAnEdgeMovesInSoTheWholeLineIsOnTheScreen) {
    UiWorld ui{Engine::ScriptedInputSource({720, 1280})};
    Label label(ui);
    label.text.SetFontSize(44.0f);
    label.floating.Show("Hold to aim", {5, 1275}, glm::vec4(1.0f));
    // Uses the width of the text, not of the 400 wide box. One reference pixel is one screen pixel
    // here, so it compares directly with the centre.
    const float halfWidth = 0.5f * label.text.PreferredSize().x;
    EXPECT_GE(label.Centre().x - halfWidth, 0.0f);
    // Nearly at the end, when the rise has pushed the label closest to the top edge.
    ui.world.StepSeconds(label.floating.Duration() * 0.9f);
    EXPECT_LE(label.Centre().y + 0.5f * label.text.PreferredSize().y, 1280.0f)
        << "still on the screen at the top of its rise";
    EXPECT_THROW(label.floating.SetDuration(0.0f), Engine::InvalidOperationError);
}

}  // namespace
