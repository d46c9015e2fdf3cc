/*
 * Turns UTF-8 text into textured quads and bakes glyphs as they are first needed. Measure and
 * Layout go through Lines, which decodes the text and fetches each character with GetGlyph; a new
 * glyph is drawn at one fixed bake size into a shared bitmap, where Reserve finds it room. Stored
 * metrics are in bake pixels, and callers scale them by pixelSize / BakePixelHeight. Fetching
 * glyphs can make the bitmap taller, so texture coordinates are worked out only after all the
 * lines are built.
 */
#include "engine/ui/FontAtlas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// The implementation stays private to this file so no other library's copy can clash with it.
#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb/stb_truetype.h>

#include "engine/core/Log.h"

namespace Engine {

namespace {

constexpr char32_t Replacement = 0xFFFD;
constexpr int MaxAtlasHeight = 4096;
constexpr int Padding = 1;

}  // namespace

// Never fails: malformed input yields U+FFFD, and each pass consumes at least one byte, so the
// loop ends on any input.
std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int length = 0;
        char32_t cp = 0;
        // The smallest value that needs this many bytes. It exposes overlong forms: C0 AF decodes
        // to 0x2F, below the 0x80 that two bytes start at.
        char32_t minimum = 0;
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2, cp = lead & 0x1F, minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, cp = lead & 0x0F, minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4, cp = lead & 0x07, minimum = 0x10000;
        } else {
            // A stray continuation byte, or a lead of F8 and above, costs one replacement for that
            // byte alone.
            out.push_back(Replacement);
            ++i;
            continue;
        }
        int taken = 1;
        while (taken < length && i + taken < text.size() &&
               (static_cast<unsigned char>(text[i + taken]) & 0xC0) == 0x80) {
            // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + taken]) & 0x3F);
            ++taken;
        }
        // Overlong forms, surrogates and values past U+10FFFF are not characters.
        if (taken < length || cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            out.push_back(Replacement);
        else
            out.push_back(cp);
        // Skips only the bytes accepted, so a cut-off sequence does not swallow what follows: E2
        // 82 41 gives U+FFFD and then 'A'.
        i += static_cast<std::size_t>(taken);
    }
    return out;
}

struct FontAtlas::Impl {
    // stb_truetype keeps a pointer into these bytes instead of copying them, so they must live,
    // unmoved, as long as info is used.
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
};

FontAtlas::FontAtlas(std::filesystem::path file, std::vector<unsigned char> bytes)
    : _file(std::move(file)) {
    _pixels.assign(static_cast<std::size_t>(_atlasWidth) * _atlasHeight, 0);
    auto impl = std::make_unique<Impl>();
    impl->data = std::move(bytes);
    if (impl->data.empty())
        return;
    // stb_truetype trusts its input; a file too short for the font header is refused here.
    const int offset =
        impl->data.size() < 12 ? -1 : stbtt_GetFontOffsetForIndex(impl->data.data(), 0);
    if (offset < 0 || stbtt_InitFont(&impl->info, impl->data.data(), offset) == 0) {
        Log::Error("{}: not a TrueType font; text in this font is not shown", _file.string());
        return;
    }
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&impl->info, &ascent, &descent, &lineGap);
    _bakeScale = stbtt_ScaleForMappingEmToPixels(&impl->info, BakePixelHeight);
    _ascent = static_cast<float>(ascent) * _bakeScale;
    // descent is negative below the baseline, so subtracting it adds: 800, -200 and a gap of 50
    // make 1050 font units.
    _lineHeight = static_cast<float>(ascent - descent + lineGap) * _bakeScale;
    // Kept only after the font has loaded, so the early returns above leave _impl unset.
    _impl = std::move(impl);
}

// Defined here, where Impl is a complete type, as the owning pointer needs it to delete one.
FontAtlas::~FontAtlas() = default;

float FontAtlas::LineHeight(float pixelSize) const {
    return _lineHeight * pixelSize / BakePixelHeight;
}

// Packs glyphs left to right on shelves as tall as their tallest glyph; a closed shelf is not
// reopened. x and y are written only on success.
bool FontAtlas::Reserve(int width, int height, int& x, int& y) {
    // Too wide even for an empty shelf, so neither a new shelf nor a taller bitmap would help.
    if (width + 2 * Padding > _atlasWidth)
        return false;
    if (_shelfX + width + Padding > _atlasWidth) {
        _shelfX = Padding;
        // A shelf at y 1 that is 20 high is followed by one at 22.
        _shelfY += _shelfHeight + Padding;
        _shelfHeight = 0;
    }
    while (_shelfY + height + Padding > _atlasHeight) {
        if (_atlasHeight * 2 > MaxAtlasHeight)
            return false;
        // Rows keep their place when the bitmap grows downwards, so earlier UVs in pixels stay
        // valid; only their normalised v changes, which the next layout recomputes.
        _atlasHeight *= 2;
        _pixels.resize(static_cast<std::size_t>(_atlasWidth) * _atlasHeight, 0);
    }
    x = _shelfX;
    y = _shelfY;
    _shelfX += width + Padding;
    _shelfHeight = std::max(_shelfHeight, height);
    return true;
}

// Needs a loaded font, as _impl is used unchecked. Lines holds pointers to the returned entries
// while it adds more, so _glyphs must be a container whose elements stay put on insertion.
const FontAtlas::Glyph& FontAtlas::GetGlyph(char32_t codepoint) {
    if (auto it = _glyphs.find(codepoint); it != _glyphs.end())
        return it->second;
    Glyph glyph;
    const auto cp = static_cast<int>(codepoint);
    glyph.glyphIndex = stbtt_FindGlyphIndex(&_impl->info, cp);
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&_impl->info, glyph.glyphIndex, &advance, &bearing);
    glyph.advance = static_cast<float>(advance) * _bakeScale;
    int x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&_impl->info, glyph.glyphIndex, _bakeScale, _bakeScale, &glyph.x0,
                            &glyph.y0, &x1, &y1);
    glyph.width = x1 - glyph.x0;
    glyph.height = y1 - glyph.y0;
    if (glyph.width > 0 && glyph.height > 0) {
        if (Reserve(glyph.width, glyph.height, glyph.atlasX, glyph.atlasY)) {
            // The atlas width is the row stride, so the glyph is drawn straight into its place.
            // The address must be taken after Reserve, which may reallocate _pixels.
            stbtt_MakeGlyphBitmap(
                &_impl->info,
                _pixels.data() + static_cast<std::size_t>(glyph.atlasY) * _atlasWidth +
                    glyph.atlasX,
                glyph.width, glyph.height, _atlasWidth, _bakeScale, _bakeScale, glyph.glyphIndex);
            // Counts changes to the pixels, so a glyph with nothing to draw, such as a space,
            // leaves it alone.
            ++_version;
        } else {
            Log::Warning("{}: the glyph atlas is full; U+{:04X} is not shown", _file.string(),
                         static_cast<std::uint32_t>(codepoint));
            // The advance is kept, so the text around the gap stays in place. The empty glyph is
            // cached like any other, and the warning comes once per character.
            glyph.width = glyph.height = 0;
        }
    }
    return _glyphs.emplace(codepoint, glyph).first->second;
}

std::vector<FontAtlas::Line> FontAtlas::Lines(std::string_view utf8) {
    // Starting with one line makes empty text one line high, and a trailing newline adds an empty
    // line.
    std::vector<Line> lines(1);
    if (!IsLoaded())
        return lines;
    const Glyph* previous = nullptr;
    for (char32_t cp : DecodeUtf8(utf8)) {
        if (cp == U'\n') {
            lines.emplace_back();
            // Stops kerning from pairing characters across a line break.
            previous = nullptr;
            continue;
        }
        const Glyph& glyph = GetGlyph(cp);
        Line& line = lines.back();
        if (previous != nullptr)
            line.width += static_cast<float>(stbtt_GetGlyphKernAdvance(
                              &_impl->info, previous->glyphIndex, glyph.glyphIndex)) *
                          _bakeScale;
        line.glyphs.push_back(&glyph);
        line.codepoints.push_back(cp);
        line.width += glyph.advance;
        previous = &glyph;
    }
    return lines;
}

glm::vec2 FontAtlas::Measure(std::string_view utf8, float pixelSize) {
    const std::vector<Line> lines = Lines(utf8);
    float widest = 0.0f;
    for (const Line& line : lines)
        widest = std::max(widest, line.width);
    const float k = pixelSize / BakePixelHeight;
    return {widest * k, static_cast<float>(lines.size()) * LineHeight(pixelSize)};
}

std::vector<GlyphQuad> FontAtlas::Layout(std::string_view utf8, float pixelSize, const UiRect& rect,
                                         TextAlignment alignment) {
    std::vector<GlyphQuad> quads;
    if (!IsLoaded())
        return quads;
    const std::vector<Line> lines = Lines(utf8);
    const float k = pixelSize / BakePixelHeight;
    const float lineHeight = LineHeight(pixelSize);
    // Centres the block vertically with y pointing up: three lines of 20 around y 100 start from a
    // top of 130.
    const float blockTop = rect.Center().y + 0.5f * lineHeight * static_cast<float>(lines.size());
    // Read after Lines, which may have grown the bitmap; an earlier height would give wrong v
    // coordinates.
    const glm::vec2 atlasSize(static_cast<float>(_atlasWidth), static_cast<float>(_atlasHeight));
    for (std::size_t row = 0; row < lines.size(); ++row) {
        const Line& line = lines[row];
        const float width = line.width * k;
        float pen = rect.min.x;
        if (alignment == TextAlignment::Center)
            pen = rect.Center().x - 0.5f * width;
        else if (alignment == TextAlignment::Right)
            pen = rect.Max().x - width;
        const float baseline = blockTop - static_cast<float>(row) * lineHeight - _ascent * k;
        const Glyph* previous = nullptr;
        for (std::size_t i = 0; i < line.glyphs.size(); ++i) {
            const Glyph& glyph = *line.glyphs[i];
            // Must match the kerning in Lines, or the pen would drift from the width used to align
            // the row.
            if (previous != nullptr)
                pen += static_cast<float>(stbtt_GetGlyphKernAdvance(
                           &_impl->info, previous->glyphIndex, glyph.glyphIndex)) *
                       _bakeScale * k;
            if (glyph.width > 0 && glyph.height > 0) {
                GlyphQuad quad;
                quad.codepoint = line.codepoints[i];
                // Glyph boxes count y downwards from the baseline, so the sign flips: with k 1,
                // baseline 50, y0 -10 and height 12, the quad spans 48 to 60.
                quad.min = {pen + static_cast<float>(glyph.x0) * k,
                            baseline - static_cast<float>(glyph.y0 + glyph.height) * k};
                quad.max = {pen + static_cast<float>(glyph.x0 + glyph.width) * k,
                            baseline - static_cast<float>(glyph.y0) * k};
                // uvMin is the glyph's top row in the bitmap while quad.min is its bottom edge on
                // screen, so v runs against y.
                quad.uvMin = glm::vec2(glyph.atlasX, glyph.atlasY) / atlasSize;
                quad.uvMax =
                    glm::vec2(glyph.atlasX + glyph.width, glyph.atlasY + glyph.height) / atlasSize;
                quads.push_back(quad);
            }
            // Applied to glyphs without a quad too, so spaces still move the pen.
            pen += glyph.advance * k;
            previous = &glyph;
        }
    }
    return quads;
}

}  // namespace Engine
