// Canvas scaling and RectTransform layout: where widgets land on screens of several shapes.

#include <gtest/gtest.h>

#include "tests/engine/ui/UiWorld.h"

using Engine::CanvasScaleMode;
using Engine::UiRect;
using Testing::UiWorld;

namespace {

void ExpectRect(const UiRect& actual, const UiRect& expected) {
    EXPECT_NEAR(actual.min.x, expected.min.x, 1e-3f);
    EXPECT_NEAR(actual.min.y, expected.min.y, 1e-3f);
    EXPECT_NEAR(actual.size.x, expected.size.x, 1e-3f);
    EXPECT_NEAR(actual.size.y, expected.size.y, 1e-3f);
}

struct Placement {
    glm::vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
};
// A 200x100 box in the middle.
constexpr Placement Centered{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}};
// A bar across the top, 20 in from the sides and the top edge, 80 high.
constexpr Placement TopBar{{0, 1}, {1, 1}, {0.5f, 1}, {0, -20}, {-40, 80}};
// A 120 square button 24 in from the bottom-left corner.
constexpr Placement CornerButton{{0, 0}, {0, 0}, {0, 0}, {24, 24}, {120, 120}};

TEST(Layout, WidgetsLandWhereTheirAnchorsSayOnEveryScreen) {
    struct Case {
        const char* what;
        glm::ivec2 screen;
        CanvasScaleMode mode;
        Engine::SafeMargins margins;
        Placement placement;
        float scale;
        UiRect expected;  // screen pixels
    };
    // Landscape 1920x1080 fits the 1280 reference height: scale 1080/1280 = 0.84375, and the
    // canvas is 2275.56 reference pixels wide.
    // 1080x1920 with 60 top and 30 bottom margins: safe 1080x1830, scale 1830/1280 = 1.4296875,
    // canvas 755.41 wide. With 10 left and 30 bottom: safe 1070x1890, the height decides again
    // (1890/1280 = 1.4765625).
    const Case cases[] = {
        {"reference screen, centre",
         {720, 1280},
         CanvasScaleMode::Fit,
         {},
         Centered,
         1.0f,
         {{260, 590}, {200, 100}}},
        {"reference screen, top bar",
         {720, 1280},
         CanvasScaleMode::Fit,
         {},
         TopBar,
         1.0f,
         {{20, 1180}, {680, 80}}},
        {"reference screen, corner",
         {720, 1280},
         CanvasScaleMode::Fit,
         {},
         CornerButton,
         1.0f,
         {{24, 24}, {120, 120}}},
        {"1080x1920, centre",
         {1080, 1920},
         CanvasScaleMode::Fit,
         {},
         Centered,
         1.5f,
         {{390, 885}, {300, 150}}},
        {"1080x1920, top bar",
         {1080, 1920},
         CanvasScaleMode::Fit,
         {},
         TopBar,
         1.5f,
         {{30, 1770}, {1020, 120}}},
        {"1080x1920, corner",
         {1080, 1920},
         CanvasScaleMode::Fit,
         {},
         CornerButton,
         1.5f,
         {{36, 36}, {180, 180}}},
        {"landscape, centre",
         {1920, 1080},
         CanvasScaleMode::Fit,
         {},
         Centered,
         0.84375f,
         {{875.625f, 497.8125f}, {168.75f, 84.375f}}},
        {"landscape, top bar stretches across",
         {1920, 1080},
         CanvasScaleMode::Fit,
         {},
         TopBar,
         0.84375f,
         {{16.875f, 995.625f}, {1886.25f, 67.5f}}},
        {"landscape, corner",
         {1920, 1080},
         CanvasScaleMode::Fit,
         {},
         CornerButton,
         0.84375f,
         {{20.25f, 20.25f}, {101.25f, 101.25f}}},
        {"landscape matching width",
         {1920, 1080},
         CanvasScaleMode::MatchWidth,
         {},
         Centered,
         1920.0f / 720.0f,
         {{693.3333f, 406.6667f}, {533.3333f, 266.6667f}}},
        {"1080x1920 matching height",
         {1080, 1920},
         CanvasScaleMode::MatchHeight,
         {},
         CornerButton,
         1.5f,
         {{36, 36}, {180, 180}}},
        {"safe margins, top bar below the notch",
         {1080, 1920},
         CanvasScaleMode::Fit,
         {.bottom = 30, .top = 60},
         TopBar,
         1.4296875f,
         {{28.59375f, 1717.03125f}, {1022.8125f, 114.375f}}},
        {"safe margins, corner above the home bar",
         {1080, 1920},
         CanvasScaleMode::Fit,
         {.left = 10, .bottom = 30},
         CornerButton,
         1.4765625f,
         {{10 + 24 * 1.4765625f, 30 + 24 * 1.4765625f}, {120 * 1.4765625f, 120 * 1.4765625f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UiWorld ui(Engine::ScriptedInputSource(c.screen));
        ui.canvas.SetScaleMode(c.mode);
        ui.canvas.SetMargins(c.margins);
        auto& rect = ui.world.Create("widget", &ui.canvas.GetTransform())
                         .AddComponent<Engine::RectTransform>();
        rect.SetAnchors(c.placement.anchorMin, c.placement.anchorMax);
        rect.SetPivot(c.placement.pivot);
        rect.SetAnchoredPosition(c.placement.position);
        rect.SetSizeDelta(c.placement.sizeDelta);

        EXPECT_NEAR(ui.canvas.ScaleFactor(), c.scale, 1e-5f);
        EXPECT_EQ(rect.GetCanvas(), &ui.canvas);
        ExpectRect(rect.ScreenRect(), c.expected);
        EXPECT_NEAR(rect.ScreenScale(), c.scale, 1e-5f);
    }
}

TEST(Layout, ChildrenFollowTheirParentsRectangleAndScale) {
    UiWorld ui;
    // A 200x100 panel in the middle of the reference screen, pulsed up by 20 %.
    auto& panel =
        ui.world.Create("panel", &ui.canvas.GetTransform()).AddComponent<Engine::RectTransform>();
    panel.SetSizeDelta({200, 100});
    panel.SetScale(1.2f);
    // A 20 square badge in the panel's top-right corner, and a strip stretched along its bottom
    // with a 10 margin, 10 up from it.
    auto& badge =
        ui.world.Create("badge", &panel.GetTransform()).AddComponent<Engine::RectTransform>();
    badge.SetAnchors({1, 1}, {1, 1});
    badge.SetPivot({1, 1});
    badge.SetSizeDelta({20, 20});
    auto& strip =
        ui.world.Create("strip", &panel.GetTransform()).AddComponent<Engine::RectTransform>();
    strip.SetAnchors({0, 0}, {1, 0});
    strip.SetPivot({0.5f, 0});
    strip.SetAnchoredPosition({0, 10});
    strip.SetSizeDelta({-20, 10});

    ExpectRect(panel.ScreenRect(), {{240, 580}, {240, 120}});
    ExpectRect(badge.ScreenRect(), {{456, 676}, {24, 24}});
    // Offsets and sizes of children are in the scaled panel's units: 12 in, 12 up, 12 high.
    ExpectRect(strip.ScreenRect(), {{252, 592}, {216, 12}});
    EXPECT_NEAR(badge.ScreenScale(), 1.2f, 1e-6f);

    // A plain object between a widget and the canvas does not count as a parent rectangle.
    auto& group = ui.world.Create("group", &ui.canvas.GetTransform());
    auto& loose =
        ui.world.Create("loose", &group.GetTransform()).AddComponent<Engine::RectTransform>();
    loose.SetSizeDelta({100, 100});
    ExpectRect(loose.ScreenRect(), {{310, 590}, {100, 100}});
}

TEST(Layout, WithoutACanvasAWidgetIsPlacedOnTheBareScreen) {
    UiWorld ui(Engine::ScriptedInputSource({1080, 1920}));
    auto& rect = ui.world.Create("orphan").AddComponent<Engine::RectTransform>();
    rect.SetSizeDelta({100, 50});
    EXPECT_EQ(rect.GetCanvas(), nullptr);
    ExpectRect(rect.ScreenRect(), {{490, 935}, {100, 50}});
}

TEST(Layout, CanvasRejectsAnEmptyReferenceSize) {
    UiWorld ui;
    EXPECT_THROW(ui.canvas.SetReferenceSize({0, 1280}), Engine::InvalidOperationError);
    EXPECT_THROW(ui.canvas.SetReferenceSize({720, -1}), Engine::InvalidOperationError);
    EXPECT_EQ(ui.canvas.ReferenceSize(), Engine::Canvas::DefaultReferenceSize);
}

}  // namespace
