// The drawing-data widgets: the filled image, the two-colour gradient and the widget animator's
// pulse over frames.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/ui/Gradient.h"
#include "engine/ui/Image.h"
#include "engine/ui/WidgetAnimator.h"
#include "tests/engine/ui/UiWorld.h"

using Engine::Gradient;
using Engine::Image;
using Engine::WidgetAnimator;
using Testing::UiWorld;

namespace {

// Each test builds its own UiWorld, puts a single object in it and adds the component under test
// to that object. The image and gradient tests read results straight after a setter, with no frame
// stepped. The animator tests step frames of 1/60 s and read the widget's scale, mostly through
// Pulse, whose settings make one period 60 frames. Positions and sizes given to Widget are in
// reference pixels, while ScreenRect and FilledRect answer in screen pixels.
TEST(Image, FillAmountCutsTheRectangleFromTheLeft) {
    UiWorld ui{Engine::ScriptedInputSource({1080, 1920})};
    // A 400x40 progress bar: 600x60 on this screen, from (240, 930).
    auto& rect = ui.Widget("bar", {360, 640}, {400, 40});
    // The scale here is 1.5: the centre (360, 640) lands on (540, 960), and taking off half of
    // 600x60 gives the corner (240, 930).
    Image& bar = rect.GetGameObject().AddComponent<Image>();
    struct Case {
        float set;
        float kept;
    };
    // Amounts outside 0 to 1 are clamped, and NaN becomes 0. A NaN that got through would fail the
    // check below, since it equals nothing, itself included.
    const Case cases[] = {{0.0f, 0.0f},
                          {0.5f, 0.5f},
                          {1.0f, 1.0f},
                          {1.5f, 1.0f},
                          {-0.2f, 0.0f},
                          {0.25f, 0.25f},
                          {std::numeric_limits<float>::quiet_NaN(), 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        bar.SetFillAmount(c.set);
        EXPECT_EQ(bar.FillAmount(), c.kept);
        const Engine::UiRect filled = bar.FilledRect();
        EXPECT_NEAR(filled.min.x, 240.0f, 1e-3f);
        EXPECT_NEAR(filled.min.y, 930.0f, 1e-3f);
        EXPECT_NEAR(filled.size.x, 600.0f * c.kept, 1e-3f);
        EXPECT_NEAR(filled.size.y, 60.0f, 1e-3f);
        // The texture is cut at the same fraction as the rectangle, so a bar at 0.25 shows the
        // left quarter of its picture, 150 pixels wide, instead of the whole picture squeezed.
        EXPECT_EQ(bar.FilledUvMaxU(), c.kept);
    }
    // The last case left the fill at 0, yet the widget keeps its full width: filling changes what
    // is drawn, not the layout.
    EXPECT_NEAR(bar.ScreenRect().size.x, 600.0f, 1e-3f);
}

TEST(Gradient, ColoursRunFromTheFirstEdgeToTheSecond) {
    UiWorld ui;
    Gradient& gradient =
        ui.Widget("buy", {360, 200}, {300, 120}).GetGameObject().AddComponent<Gradient>();
    const glm::vec4 gold{1.0f, 0.8f, 0.0f, 1.0f};
    const glm::vec4 red{0.8f, 0.1f, 0.0f, 1.0f};
    gradient.SetFirstColor(gold);
    gradient.SetSecondColor(red);

    EXPECT_EQ(gradient.ColorAt(0.0f), gold);
    EXPECT_EQ(gradient.ColorAt(1.0f), red);
    // Positions beyond the edges take the nearer edge's colour and are not extrapolated.
    EXPECT_EQ(gradient.ColorAt(-3.0f), gold);
    EXPECT_EQ(gradient.ColorAt(3.0f), red);
    const glm::vec4 middle = gradient.ColorAt(0.5f);
    // Green is halfway between 0.8 and 0.1.
    EXPECT_NEAR(middle.g, 0.45f, 1e-6f);

    // Corners: bottom left, bottom right, top right, top left.
    EXPECT_EQ(gradient.CornerColors(), (Gradient::Corners{red, red, gold, gold}));
    // The first colour moves from the top edge to the left one, so bottom left turns gold and top
    // right turns red while the other two corners stay.
    gradient.SetDirection(Engine::GradientDirection::Horizontal);
    EXPECT_EQ(gradient.CornerColors(), (Gradient::Corners{gold, red, red, gold}));
    // The graphic's own colour (a half-transparent disabled look) multiplies in.
    const Gradient::Corners faded = gradient.CornerColors({1.0f, 1.0f, 1.0f, 0.5f});
    EXPECT_EQ(faded[0], glm::vec4(1.0f, 0.8f, 0.0f, 0.5f));
    EXPECT_EQ(faded[1], glm::vec4(0.8f, 0.1f, 0.0f, 0.5f));
}

struct Pulse {
    explicit Pulse() {
        rect = &ui.Widget("play", {360, 200}, {200, 100});
        animator = &rect->GetGameObject().AddComponent<WidgetAnimator>();
        animator->SetAmplitude(0.1f);
        animator->SetPeriod(1.0f);
    }
    UiWorld ui;
    Engine::RectTransform* rect = nullptr;
    WidgetAnimator* animator = nullptr;
};

TEST(WidgetAnimator, PulsesTheWidgetScaleOverTime) {
    Pulse pulse;
    struct Step {
        int frames;  // at 1/60 s each
        float scale;
    };
    // 15 frames: a quarter period, halfway up; 30: the peak; 60: back at rest.
    const Step steps[] = {{15, 1.05f}, {15, 1.1f}, {15, 1.05f}, {15, 1.0f}, {30, 1.1f}};
    // The steps add up, so the checks fall at frames 15, 30, 45, 60 and 90, the last one a peak in
    // the second period.
    for (const Step& step : steps) {
        pulse.ui.world.StepFrames(step.frames);
        EXPECT_NEAR(pulse.rect->Scale(), step.scale, 1e-4f);
    }
    // The widget grows about its pivot.
    const Engine::UiRect rect = pulse.rect->ScreenRect();
    // At the peak the width is 200 * 1.1, and the centre has not moved.
    EXPECT_NEAR(rect.size.x, 220.0f, 1e-2f);
    EXPECT_NEAR(rect.Center().x, 360.0f, 1e-3f);
    EXPECT_NEAR(rect.Center().y, 200.0f, 1e-3f);
}

TEST(WidgetAnimator, RebindStopAndDisableAsTheButtonsUseThem) {
    Pulse pulse;
    Testing::TestWorld& world = pulse.ui.world;
    world.StepFrames(15);
    // Disabling alone freezes the pose.
    pulse.animator->SetEnabled(false);
    world.StepFrames(10);
    EXPECT_NEAR(pulse.rect->Scale(), 1.05f, 1e-4f);
    // Rebind then disable: the pulse stops in the default pose.
    pulse.animator->Rebind();
    // Rebind resets the scale at once, without a frame and even while disabled.
    EXPECT_EQ(pulse.rect->Scale(), 1.0f);
    world.StepFrames(10);
    EXPECT_EQ(pulse.rect->Scale(), 1.0f);
    // Enable then rebind: it pulses again from the start.
    pulse.animator->SetEnabled(true);
    pulse.animator->Rebind();
    // The 20 frames spent disabled do not count towards the phase, otherwise frame 30 would miss
    // the peak.
    world.StepFrames(30);
    EXPECT_NEAR(pulse.rect->Scale(), 1.1f, 1e-4f);
    pulse.animator->Stop();
    world.StepFrames(7);
    EXPECT_FALSE(pulse.animator->IsPlaying());
    EXPECT_EQ(pulse.rect->Scale(), 1.0f);
    pulse.animator->Play();
    world.StepFrames(15);
    EXPECT_NEAR(pulse.rect->Scale(), 1.05f, 1e-4f);
}

TEST(WidgetAnimator, PulsesWhileTheGameIsPaused) {
    Pulse pulse;
    // Scaled time stands still from here on, so only an animator on unscaled time reaches its
    // peak.
    pulse.ui.world.GetEngine().GetTime().SetTimeScale(0.0f);
    pulse.ui.world.StepFrames(30);
    EXPECT_NEAR(pulse.rect->Scale(), 1.1f, 1e-4f);
}

TEST(WidgetAnimator, WithoutARectangleItSwitchesItselfOffAndSaysSo) {
    UiWorld ui;
    auto& animator = ui.world.Create("loose").AddComponent<WidgetAnimator>();
    // No frame has run yet: the missing rectangle is noticed while the component is being added.
    EXPECT_FALSE(animator.Enabled());
    EXPECT_TRUE(ui.world.Log().Contains("no RectTransform"));
    EXPECT_THROW(animator.SetPeriod(0.0f), Engine::InvalidOperationError);
}

}  // namespace
