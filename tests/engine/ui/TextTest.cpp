// Text layout over DejaVu Sans: measuring, UTF-8, alignment, scaling with the screen, the glyph
// atlas, effects, and a missing font file.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/ui/Text.h"
#include "tests/engine/ui/UiWorld.h"

using Engine::GlyphQuad;
using Engine::Text;
using Engine::TextAlignment;
using Testing::UiWorld;

namespace {

// A label in a 600x100 box in the middle of the canvas.
Text& Label(UiWorld& ui, const std::string& text, float size = 36.0f) {
    // At scale 1 the box covers 60..660 x 590..690, the numbers the alignment and centring checks
    // rely on.
    auto& rect = ui.Widget("label", {360, 640}, {600, 100});
    auto& label = rect.GetGameObject().AddComponent<Text>();
    label.SetText(text);
    label.SetFontSize(size);
    return label;
}

// Leftmost ink edge of the laid-out text; at(0) throws on an empty layout instead of reading past
// the end.
float Left(const std::vector<GlyphQuad>& quads) {
    float x = quads.at(0).min.x;
    for (const GlyphQuad& q : quads)
        x = std::min(x, q.min.x);
    return x;
}

// Valid sequences give one code point, for example C3 A9 is (3 << 6) + 0x29 = 0xE9. A malformed
// one gives a single U+FFFD, even when it spans several bytes as the surrogate does.
TEST(TextLayout, DecodesUtf8AndReplacesWhatIsNotUtf8) {
    struct Case {
        const char* what;
        std::string bytes;
        std::u32string expected;
    };
    // Some literals are split because a hex escape takes every hex digit that follows: "\x80b"
    // would be read as one escape. After a lead byte without continuation, decoding resumes at the
    // very next byte, so the "(" survives.
    const Case cases[] = {
        {"ascii", "level 5", U"level 5"},
        {"two bytes", "caf\xC3\xA9", U"caf\u00E9"},
        {"three bytes", "\xE2\x82\xAC", U"\u20AC"},
        {"four bytes", "\xF0\x9F\x98\x80", U"\U0001F600"},
        {"truncated at the end", "a\xC3", U"a\uFFFD"},
        {"a lead byte without continuation", "\xE2(b", U"\uFFFD(b"},
        {"a stray continuation byte",
         "a\x80"
         "b",
         U"a\uFFFDb"},
        {"an invalid byte",
         "a\xFF"
         "b",
         U"a\uFFFDb"},
        {"an overlong slash", "\xC0\xAF", U"\uFFFD"},
        {"a surrogate", "\xED\xA0\x80", U"\uFFFD"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", U"\uFFFD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the result of the comparison reaches the test framework, so the trace above is what
        // identifies a failing case.
        EXPECT_TRUE(Engine::DecodeUtf8(c.bytes) == c.expected);
    }
}

TEST(TextLayout, MeasuresTextThatGrowsWithItsLengthAndSize) {
    UiWorld ui;
    Text& label = Label(ui, "level 5");
    const glm::vec2 size = label.PreferredSize();
    EXPECT_GT(size.x, 36.0f);
    EXPECT_NEAR(size.y, label.Atlas().LineHeight(36.0f), 1e-4f);
    EXPECT_GT(size.y, 36.0f);  // a line is taller than the em: ascenders, descenders, gap

    label.SetText("level 50");
    EXPECT_GT(label.PreferredSize().x, size.x);
    // Back to the first text, so that the font size is the only difference from the width measured
    // at 36.
    label.SetText("level 5");
    label.SetFontSize(72.0f);
    EXPECT_NEAR(label.PreferredSize().x, 2.0f * size.x, 1e-3f);
    // The height depends on the number of lines: two of them at size 72 take twice the line height
    // at 72.
    label.SetText("level 5\nlevel 50");
    EXPECT_NEAR(label.PreferredSize().y, 2.0f * label.Atlas().LineHeight(72.0f), 1e-3f);
    label.SetText("");
    EXPECT_EQ(label.PreferredSize().x, 0.0f);
}

// Quads come in text order, and characters without ink are left out, so indices into the quads do
// not match indices into the string.
TEST(TextLayout, OneQuadPerVisibleCharacter) {
    UiWorld ui;
    Text& label = Label(ui, "\xC3\xA9");  // é as one precomposed character
    std::vector<GlyphQuad> quads = label.Glyphs();
    ASSERT_EQ(quads.size(), 1u);
    // Two bytes in the string but one code point, hence one quad.
    EXPECT_EQ(quads[0].codepoint, U'\u00E9');

    label.SetText("DEACTIVATED ON START: 12");
    quads = label.Glyphs();
    // 24 characters less 3 spaces.
    EXPECT_EQ(quads.size(), 21u);  // spaces have no ink
    for (std::size_t i = 1; i < quads.size(); ++i)
        EXPECT_GT(quads[i].min.x, quads[i - 1].min.x) << "glyph " << i;

    // A second line lies below the first.
    label.SetText("A\nA");
    quads = label.Glyphs();
    ASSERT_EQ(quads.size(), 2u);
    // Both lines hold the same letter, so the distance between the two bottoms is exactly the line
    // advance.
    EXPECT_NEAR(quads[0].min.y - quads[1].min.y, label.Atlas().LineHeight(36.0f), 1e-3f);
    // The block is centred vertically in the box.
    EXPECT_NEAR((quads[0].max.y + quads[1].min.y) / 2.0f, 640.0f, 20.0f);
}

// Left, centre and right differ only in where the free space, 600 less the text width, is put.
TEST(TextLayout, AlignmentShiftsTheLineWithinItsBox) {
    UiWorld ui;
    Text& label = Label(ui, "+150");
    const float width = label.PreferredSize().x;
    float left[3];
    const TextAlignment alignments[] = {TextAlignment::Left, TextAlignment::Center,
                                        TextAlignment::Right};
    for (int i = 0; i < 3; ++i) {
        label.SetAlignment(alignments[i]);
        left[i] = Left(label.Glyphs());
    }
    // The box runs from 60 to 660; the first glyph's ink starts a little after the pen.
    EXPECT_NEAR(left[0], 60.0f, 4.0f);
    // The gap between the pen and the first glyph's ink is the same in both layouts and cancels
    // out, which allows a much tighter tolerance than the absolute check above.
    EXPECT_NEAR(left[2] - left[0], 600.0f - width, 1e-3f);
    EXPECT_NEAR(left[1] - left[0], (600.0f - width) / 2.0f, 1e-3f);
}

TEST(TextLayout, GlyphsScaleWithTheScreenAndTheWidget) {
    // Builds a new world for each layout and returns the quads by value, so they outlive the world
    // that made them.
    const auto layout = [](glm::ivec2 screen, float widgetScale) {
        UiWorld ui{Engine::ScriptedInputSource(screen)};
        Text& label = Label(ui, "LEVEL 3");
        label.GetComponent<Engine::RectTransform>()->SetScale(widgetScale);
        return label.Glyphs();
    };
    const auto reference = layout({720, 1280}, 1.0f);
    // 1080 / 720 and 1920 / 1280 are both 1.5, so the canvas scale is 1.5.
    const auto phone = layout({1080, 1920}, 1.0f);
    const auto pulsed = layout({720, 1280}, 1.25f);
    // The loop below indexes all three lists with one counter, so their sizes must agree before it
    // starts.
    ASSERT_EQ(phone.size(), reference.size());
    ASSERT_EQ(pulsed.size(), reference.size());
    for (std::size_t i = 0; i < reference.size(); ++i) {
        SCOPED_TRACE(i);
        const glm::vec2 size = reference[i].max - reference[i].min;
        EXPECT_NEAR(phone[i].max.x - phone[i].min.x, 1.5f * size.x, 1e-3f);
        EXPECT_NEAR(phone[i].max.y - phone[i].min.y, 1.5f * size.y, 1e-3f);
        EXPECT_NEAR(pulsed[i].max.x - pulsed[i].min.x, 1.25f * size.x, 1e-3f);
        // Same atlas cells whatever the size.
        EXPECT_EQ(phone[i].uvMin, reference[i].uvMin);
    }
}

// Glyphs are rasterised when they are first laid out, so the atlas version rises with the first
// call and stays put when the same characters come again.
TEST(TextLayout, QuadsPointAtInkInTheAtlas) {
    UiWorld ui;
    Text& label = Label(ui, "Ag");
    // Must be read before the first layout, or there would be no change left to see.
    const std::uint64_t before = label.Atlas().AtlasVersion();
    const std::vector<GlyphQuad> quads = label.Glyphs();
    const Engine::FontAtlas& atlas = label.Atlas();
    EXPECT_GT(atlas.AtlasVersion(), before);
    // One value per pixel, stored row by row, which the index y * width + x below depends on.
    ASSERT_EQ(atlas.AtlasPixels().size(),
              static_cast<std::size_t>(atlas.AtlasWidth()) * atlas.AtlasHeight());
    for (const GlyphQuad& quad : quads) {
        SCOPED_TRACE(static_cast<std::uint32_t>(quad.codepoint));
        ASSERT_GE(quad.uvMin.x, 0.0f);
        ASSERT_LE(quad.uvMax.x, 1.0f);
        ASSERT_LT(quad.uvMin.y, quad.uvMax.y);  // rows run top to bottom
        // Sums the pixel values over the glyph's cell; a cell pointing at an empty part of the
        // atlas would add up to 0.
        int ink = 0;
        // Texture coordinates run from 0 to 1, so multiplying by the atlas size gives pixel
        // positions. The upper bounds are exclusive.
        const int x0 = static_cast<int>(quad.uvMin.x * atlas.AtlasWidth());
        const int x1 = static_cast<int>(quad.uvMax.x * atlas.AtlasWidth());
        const int y0 = static_cast<int>(quad.uvMin.y * atlas.AtlasHeight());
        const int y1 = static_cast<int>(quad.uvMax.y * atlas.AtlasHeight());
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                ink += atlas.AtlasPixels()[static_cast<std::size_t>(y) * atlas.AtlasWidth() + x];
        EXPECT_GT(ink, 0);
    }
    // Laying out the same characters again rasterises nothing new.
    const std::uint64_t after = atlas.AtlasVersion();
    label.Glyphs();
    EXPECT_EQ(label.Atlas().AtlasVersion(), after);
    // 'g' reaches below the baseline that 'A' stands on.
    ASSERT_EQ(quads.size(), 2u);
    // Screen y grows upwards, so the lower glyph has the smaller min.y.
    EXPECT_LT(quads[1].min.y, quads[0].min.y);
}

// The canvas scale is 1.5 here, so a distance of 2 becomes exactly 3 screen pixels.
TEST(TextLayout, OutlineAndShadowOffsetsScaleWithTheCanvas) {
    UiWorld ui{Engine::ScriptedInputSource({1080, 1920})};
    Text& label = Label(ui, "3");
    label.SetEffectDistance(2.0f);
    EXPECT_TRUE(label.EffectOffsets().empty());
    label.SetEffect(Engine::TextEffect::Shadow);
    // One copy, to the right and below, since y grows upwards.
    EXPECT_EQ(label.EffectOffsets(), (std::vector<glm::vec2>{{3.0f, -3.0f}}));
    label.SetEffect(Engine::TextEffect::Outline);
    const auto outline = label.EffectOffsets();
    // Eight copies around the glyph. The larger component of each offset is 3, so they lie on the
    // edge of a square rather than on a circle.
    ASSERT_EQ(outline.size(), 8u);
    for (const glm::vec2& offset : outline)
        EXPECT_EQ(std::max(std::abs(offset.x), std::abs(offset.y)), 3.0f);
}

TEST(TextLayout, BoldUsesItsOwnFace) {
    UiWorld ui;
    Text& label = Label(ui, "PLAY");
    // Kept as a reference so that the address can be compared after switching to bold.
    Engine::FontAtlas& regular = label.Atlas();
    const float regularWidth = label.PreferredSize().x;
    label.SetBold(true);
    // Also rules out the fallback, in which bold would return the regular atlas.
    EXPECT_NE(&label.Atlas(), &regular);
    EXPECT_TRUE(label.Atlas().IsLoaded());
    EXPECT_GT(label.PreferredSize().x, regularWidth);
}

// A missing font must not stop the program: layout gives no quads and zero width, and the log
// names the file.
TEST(TextLayout, AMissingFontFileIsReportedAndShowsNothing) {
    Engine::UiOptions options;
    options.regularFont = "fonts/Missing.ttf";
    options.boldFont = "fonts/Missing-Bold.ttf";
    UiWorld ui(Engine::ScriptedInputSource(), options);
    Text& label = Label(ui, "level 1");
    EXPECT_TRUE(label.Glyphs().empty());
    EXPECT_EQ(label.PreferredSize().x, 0.0f);
    EXPECT_TRUE(ui.world.Log().Contains("fonts/Missing.ttf"));
    // Bold falls back to the regular face, with a warning naming the missing file.
    label.SetBold(true);
    EXPECT_EQ(&label.Atlas(), &ui.ui.Font(false));
    EXPECT_TRUE(ui.world.Log().Contains("Missing-Bold.ttf"));
    // Just one error, for the regular file, although the label was laid out and measured several
    // times; the missing bold face does not add a second.
    EXPECT_EQ(ui.world.Log().Count(Engine::LogLevel::Error), 1u);
}

TEST(TextLayout, AFileThatIsNotAFontIsReportedAndShowsNothing) {
    Testing::TempDir dir;
    // The first text is shorter than a font file's 12-byte header, the second is long enough to be
    // read as one; both must end in the same message.
    for (const char* bytes : {"oops", "this is a text file and not a TrueType font at all"}) {
        SCOPED_TRACE(bytes);
        Engine::UiOptions options;
        options.regularFont = "fonts/Broken.ttf";
        // The file has to be in place before the world is built with this directory as its last
        // argument.
        dir.Write("fonts/Broken.ttf", bytes);
        UiWorld ui(Engine::ScriptedInputSource(), options, dir.Path());
        EXPECT_TRUE(Label(ui, "level 1").Glyphs().empty());
        // Stops here on a mismatch, because the next line takes the first entry.
        ASSERT_EQ(ui.world.Log().Count(Engine::LogLevel::Error), 1u);
        const std::string line = ui.world.Log().Lines(Engine::LogLevel::Error)[0];
        EXPECT_NE(line.find("Broken.ttf"), std::string::npos) << line;
        EXPECT_NE(line.find("not a TrueType font"), std::string::npos) << line;
    }
}

TEST(TextLayout, ALabelWithoutItsRectangleOrFontsSaysWhatIsMissing) {
    {
        // The inner scope ends this world before the one without a UI module is created.
        UiWorld ui;
        // Created by hand because Widget would add the rectangle whose absence is being tested.
        auto& bare = ui.world.Create("bare", &ui.canvas.GetTransform()).AddComponent<Text>();
        EXPECT_THROW(bare.Glyphs(), Engine::InvalidOperationError);
    }
    Testing::TestWorld noUi;
    auto& object = noUi.Create("label");
    // The rectangle is present this time, so the missing UI module, and with it the fonts, is the
    // only possible reason for the exception.
    object.AddComponent<Engine::RectTransform>();
    auto& label = object.AddComponent<Text>();
    EXPECT_THROW(label.PreferredSize(), Engine::InvalidOperationError);
}

}  // namespace
