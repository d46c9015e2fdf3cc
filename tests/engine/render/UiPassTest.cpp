// The screen widgets drawn by the OpenGL back end over the scene, off screen: an image's filled
// part, a label's glyphs and outline from the font atlas, tints and gradients, the hit-test
// order, repeatable frames.

#include <gtest/gtest.h>

#include <memory>

#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/render/Camera.h"
#include "engine/render/EglOffscreenContext.h"
#include "engine/render/OpenGLRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Gradient.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "tests/engine/render/RenderFixture.h"
#include "tests/support/TestWorld.h"

using Engine::Screenshot;

namespace {

// Draws canvases with images, labels and buttons over the sky and checks the result in screen
// coordinates, which start at the bottom left. The fixture adds input, the widget system and the
// renderer to a world, then a camera and one canvas; tests hang widgets on it by anchors, step a
// frame and read it back. Points and rectangles share the frame's pixel size, so a place on the
// screen leads straight to its pixel once the row is flipped. The last test compares the widget
// system's hit test with the colour drawn at the same points.
constexpr int Width = Testing::RenderWidth;
constexpr int Height = Testing::RenderHeight;

class UiPassTest : public testing::Test {
protected:
    void SetUp() override {
        std::string reason;
        std::unique_ptr<Engine::EglOffscreenContext> context = Testing::TryOffscreenContext(reason);
        if (!context)
            GTEST_SKIP() << reason;
        // Input comes before the widget system, which takes it as an argument. The scripted source
        // has the same size as the rendered frame, so that pointer and pixel coordinates agree.
        auto& input = engine().AddModule<Engine::Input>(
            std::make_unique<Engine::ScriptedInputSource>(glm::ivec2(Width, Height)));
        engine().AddModule<Engine::UiSystem>(input);
        _renderer = &engine().AddModule<Engine::OpenGLRenderer>(engine(), std::move(context));
        Testing::AddMainCamera(_world);
        _canvas = &_world.Create("Canvas").AddComponent<Engine::Canvas>();
    }
    Engine::GameEngine& engine() { return _world.GetEngine(); }

    // A widget stretched over the part of its parent between the anchors.
    Engine::RectTransform& Widget(const char* name, glm::vec2 anchorMin, glm::vec2 anchorMax,
                                  Engine::Transform* parent = nullptr) {
        // Without a parent the widget goes on the fixture's canvas.
        auto& object = _world.Create(name, parent != nullptr ? parent : &_canvas->GetTransform());
        auto& rect = object.AddComponent<Engine::RectTransform>();
        rect.SetAnchors(anchorMin, anchorMax);
        // With no extra size the rectangle is exactly the part between the anchors: {0, 0.3} to
        // {0.5, 0.7} of a 160 by 284 screen is x 0 to 80 and y 85.2 to 198.8.
        rect.SetSizeDelta(glm::vec2(0.0f));
        return rect;
    }
    Screenshot Draw() {
        _world.StepFrames(1);
        return _renderer->ReadFrame();
    }
    // Image pixel (top row first) at a screen point (bottom left origin).
    static glm::ivec3 At(const Screenshot& image, glm::vec2 screen) {
        // Flips the row, so y = 10 reads row 273, and widens the channels to int before dropping
        // alpha.
        return glm::ivec3(glm::ivec4(
            image.At(static_cast<int>(screen.x), Height - 1 - static_cast<int>(screen.y))));
    }

    Testing::TestWorld _world{
        {.contentDir = std::filesystem::path(STICKFLING_SOURCE_DIR) / "content"}};
    Engine::OpenGLRenderer* _renderer = nullptr;
    Engine::Canvas* _canvas = nullptr;
};

// Tallies of nearly white and nearly black pixels. White is also counted outside the rectangle, to
// catch glyphs that spill over.
struct Count {
    int white = 0;
    int black = 0;
    int whiteOutside = 0;
};

// Goes through the image in screen coordinates and tests the middle of each pixel: for a lower
// edge at 85.2, pixel 85 has its middle at 85.5 and is inside. Blended glyph edges between the two
// thresholds count as neither colour.
Count CountIn(const Screenshot& image, const Engine::UiRect& rect) {
    Count count;
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            const glm::ivec3 pixel(glm::ivec4(image.At(x, Height - 1 - y)));
            const bool inside = rect.Contains({x + 0.5f, y + 0.5f});
            if (pixel.r >= 230 && pixel.g >= 230 && pixel.b >= 230)
                ++(inside ? count.white : count.whiteOutside);
            else if (inside && pixel.r < 25 && pixel.g < 25 && pixel.b < 25)
                ++count.black;
        }
    return count;
}

bool IsRed(const glm::ivec3& pixel) {
    return pixel.r > 200 && pixel.g < 40 && pixel.b < 40;
}

TEST_F(UiPassTest, FilledImageAndWhiteLabelOverTheSkyTheSameEveryTime) {
    auto& bar = Widget("Bar", {0, 0}, {1, 1}).GetGameObject().AddComponent<Engine::Image>();
    bar.SetColor({1, 0, 0, 1});
    // Half of a screen-wide bar fills x 0 to 80, so the samples at x = 4 and x = 155 fall on
    // either side of the edge.
    bar.SetFillAmount(0.5f);
    auto& labelRect = Widget("Label", {0.0f, 0.3f}, {0.5f, 0.7f});
    auto& label = labelRect.GetGameObject().AddComponent<Engine::Text>();
    label.SetText("88");
    label.SetFontSize(200.0f);
    label.SetColor({1, 1, 1, 1});

    const Screenshot first = Draw();
    ASSERT_EQ(first.width, Width);
    ASSERT_EQ(first.height, Height);
    // The sky, one run of plain quads, one of glyphs.
    EXPECT_EQ(_renderer->DrawCalls(), 3);

    EXPECT_TRUE(IsRed(At(first, {4, 10}))) << "the filled half";
    const glm::ivec3 right = At(first, {Width - 5, 10});
    EXPECT_FALSE(IsRed(right)) << "the unfilled half";
    EXPECT_GT(right.b, 200) << "the sky shows through the unfilled half";

    const Engine::UiRect rect = labelRect.ScreenRect();
    const Count glyphs = CountIn(first, rect);
    EXPECT_GT(glyphs.white, 30) << "the label's glyphs";
    EXPECT_EQ(glyphs.whiteOutside, 0) << "glyph pixels outside the label's rectangle";
    // None yet, so the black pixels found further down can only come from the outline.
    EXPECT_EQ(glyphs.black, 0);

    const Screenshot second = Draw();
    EXPECT_TRUE(first.pixels == second.pixels) << "two frames of one screen differ";

    // New characters grow the atlas: their glyphs must show too. The outline goes under them.
    label.SetText("47");
    label.SetEffect(Engine::TextEffect::Outline);
    label.SetEffectColor({0, 0, 0, 1});
    label.SetEffectDistance(6.0f);
    // The rectangle from before still holds: it follows from the anchors and not from the label's
    // text.
    const Count outlined = CountIn(Draw(), rect);
    EXPECT_GT(outlined.white, 30) << "glyphs of characters first drawn this frame";
    EXPECT_GT(outlined.black, 30) << "the outline";
    EXPECT_EQ(_renderer->DrawCalls(), 3) << "the outline shares the glyphs' run";
}

TEST_F(UiPassTest, ButtonTintAndGradientColourTheRectangle) {
    auto& object = Widget("Buy", {0, 0}, {0.5f, 1}).GetGameObject();
    object.AddComponent<Engine::Image>().SetColor({1, 1, 1, 1});
    object.AddComponent<Engine::Button>().SetNormalTint({0.5f, 0.5f, 0.5f, 1});
    auto& gradient = object.AddComponent<Engine::Gradient>();
    // The first colour belongs to the top edge and the second to the bottom one.
    gradient.SetFirstColor({0, 1, 0, 1});
    gradient.SetSecondColor({0, 0, 1, 1});
    // A button without an image shows its tint.
    auto& bare = Widget("Bare", {0.5f, 0}, {1, 1}).GetGameObject();
    bare.AddComponent<Engine::Button>().SetNormalTint({1, 1, 0, 1});

    const Screenshot image = Draw();
    const glm::ivec3 top = At(image, {40, Height - 1});
    const glm::ivec3 bottom = At(image, {40, 0});
    // Image, tint and gradient multiply: 1 x 0.5 x 1 is 0.5, or about 128 of 255. Green and blue
    // swap roles at the bottom edge.
    EXPECT_NEAR(top.g, 128, 3);
    EXPECT_LT(top.b, 5);
    EXPECT_NEAR(bottom.b, 128, 3);
    EXPECT_LT(bottom.g, 5);
    // x = 120 is in the right half, which belongs to the button without an image.
    const glm::ivec3 tint = At(image, {120, 140});
    EXPECT_EQ(tint, glm::ivec3(255, 255, 0));
}

// The button the toolkit's hit test finds at a point is the one drawn there, across canvases
// and within one; an inactive widget is neither hit nor drawn.
TEST_F(UiPassTest, WhatIsHitIsWhatIsDrawnOnTop) {
    auto& back = Widget("Back", {0, 0}, {1, 1});
    back.GetGameObject().AddComponent<Engine::Image>().SetColor({0, 0, 1, 1});
    auto& backButton = back.GetGameObject().AddComponent<Engine::Button>();
    // Made after Back on the same canvas, so it lies above it, but only in the lower half of the
    // screen.
    auto& front = Widget("Front", {0, 0}, {1, 0.5f});
    front.GetGameObject().AddComponent<Engine::Image>().SetColor({1, 0, 0, 1});
    auto& frontButton = front.GetGameObject().AddComponent<Engine::Button>();

    auto& overlay = _world.Create("Overlay").AddComponent<Engine::Canvas>();
    overlay.SetSortOrder(5);
    // Made after the first canvas but sorted above it; a lower order under both.
    auto& under = _world.Create("Under").AddComponent<Engine::Canvas>();
    under.SetSortOrder(-1);
    auto& topObject = _world.Create("Top", &overlay.GetTransform());
    auto& top = topObject.AddComponent<Engine::RectTransform>();
    // The right half at full height, so it overlaps both Front and Back.
    top.SetAnchors({0.5f, 0}, {1, 1});
    top.SetSizeDelta(glm::vec2(0.0f));
    topObject.AddComponent<Engine::Image>().SetColor({0, 1, 0, 1});
    auto& topButton = topObject.AddComponent<Engine::Button>();
    // Covers the whole screen in yellow but has no button: if the canvas order were ignored, its
    // colour would show up in the samples.
    auto& hidden = _world.Create("Hidden", &under.GetTransform());
    hidden.AddComponent<Engine::RectTransform>().SetAnchors({0, 0}, {1, 1});
    hidden.AddComponent<Engine::Image>().SetColor({1, 1, 0, 1});

    const Screenshot image = Draw();
    const Engine::UiSystem& ui = Engine::UiSystem::Current();
    // One point for each quarter of the screen. On the left Front wins below and Back above; on
    // the right the overlay wins both times, whatever lies under it on the first canvas.
    const struct {
        glm::vec2 point;
        const Engine::Button* hit;
        glm::ivec3 colour;
    } cases[] = {
        {{20, 40}, &frontButton, {255, 0, 0}},
        {{20, 240}, &backButton, {0, 0, 255}},
        {{140, 40}, &topButton, {0, 255, 0}},
        {{140, 240}, &topButton, {0, 255, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << ", " << c.point.y);
        // Compares addresses, so it must be that very button and not one that looks like it.
        EXPECT_EQ(ui.HitTest(c.point), c.hit);
        const glm::ivec3 pixel = At(image, c.point);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(pixel[i], c.colour[i], 2);
    }

    // With Top gone the same point must fall through to Front, both in the hit test and in the
    // newly drawn frame.
    topObject.SetActive(false);
    const Screenshot without = Draw();
    EXPECT_EQ(ui.HitTest({140, 40}), &frontButton);
    EXPECT_TRUE(IsRed(At(without, {140, 40})));
}

}  // namespace
