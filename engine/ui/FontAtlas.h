#pragma once
// FontAtlas: one TrueType font (stb_truetype) with its glyphs rasterised on demand into a single
// 8-bit coverage bitmap, and the text layout that turns UTF-8 strings into glyph quads on it.
//
// Glyphs are rasterised once, at BakePixelHeight, and quads of any text size are scaled from them;
// the renderer samples the atlas with linear filtering. The atlas grows (more rows) as new
// characters appear; AtlasVersion() changes whenever its pixels do, so the renderer re-uploads the
// texture only then. Atlas rows run top to bottom (row 0 is the top of the bitmap) and a quad's
// uvMin is the atlas point of its top-left corner, uvMax that of its bottom-right corner.
//
// A font file that cannot be read is logged once as an error naming the file; the atlas then lays
// out nothing (labels are empty rather than the game stopping).
//
// Layout rules: '\n' starts a new line; lines are aligned left, centred or right within the
// rectangle and the block of lines is centred vertically in it; kerning pairs of the font apply;
// bytes that are not valid UTF-8 show as U+FFFD; characters the font lacks show as its missing
// glyph box.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/UiRect.h"

namespace Engine {

enum class TextAlignment { Left, Center, Right };

// One glyph to draw: a screen rectangle (pixels, origin bottom left) and where it is in the atlas.
struct GlyphQuad {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    glm::vec2 uvMin{0.0f};  // atlas point of the top-left corner
    glm::vec2 uvMax{0.0f};  // atlas point of the bottom-right corner
    char32_t codepoint = 0;
};

// Decodes UTF-8; each malformed or truncated sequence becomes one U+FFFD.
std::u32string DecodeUtf8(std::string_view text);

class FontAtlas {
public:
    static constexpr float BakePixelHeight = 64.0f;

    // A font from the bytes of its TrueType file; `file` names it in messages. Bytes that are
    // not a font make an atlas that shows nothing, after one error line; no bytes at all (a file
    // that could not be read, which its reader reports) make one silently.
    FontAtlas(std::filesystem::path file, std::vector<unsigned char> bytes);
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    const std::filesystem::path& File() const { return _file; }
    bool IsLoaded() const { return _impl != nullptr; }

    // Distance between baselines for text of `pixelSize` (the font's em height in pixels).
    float LineHeight(float pixelSize) const;
    // Width of the widest line and height of all lines.
    glm::vec2 Measure(std::string_view utf8, float pixelSize);
    // The quads of `utf8` at `pixelSize`, placed in `rect`. Characters without ink (spaces) give
    // no quad.
    std::vector<GlyphQuad> Layout(std::string_view utf8, float pixelSize, const UiRect& rect,
                                  TextAlignment alignment);

    int AtlasWidth() const { return _atlasWidth; }
    int AtlasHeight() const { return _atlasHeight; }
    // AtlasWidth() * AtlasHeight() bytes of coverage, row 0 at the top.
    const std::vector<std::uint8_t>& AtlasPixels() const { return _pixels; }
    std::uint64_t AtlasVersion() const { return _version; }

private:
    struct Impl;
    struct Glyph {
        int glyphIndex = 0;
        float advance = 0.0f;  // bake pixels
        int x0 = 0, y0 = 0;    // bitmap box from the pen on the baseline, y down, bake pixels
        int width = 0, height = 0;
        int atlasX = 0, atlasY = 0;
    };
    struct Line {
        std::vector<const Glyph*> glyphs;
        std::u32string codepoints;
        float width = 0.0f;  // bake pixels
    };

    const Glyph& GetGlyph(char32_t codepoint);
    bool Reserve(int width, int height, int& x, int& y);
    std::vector<Line> Lines(std::string_view utf8);

    std::filesystem::path _file;
    std::unique_ptr<Impl> _impl;
    std::unordered_map<char32_t, Glyph> _glyphs;
    float _bakeScale = 0.0f;   // font units to bake pixels
    float _ascent = 0.0f;      // bake pixels
    float _lineHeight = 0.0f;  // bake pixels

    int _atlasWidth = 1024;
    int _atlasHeight = 256;
    std::vector<std::uint8_t> _pixels;
    std::uint64_t _version = 0;
    // Shelf packing: glyphs fill rows left to right; a new row starts below the tallest glyph.
    int _shelfX = 1, _shelfY = 1, _shelfHeight = 0;
};

}  // namespace Engine
