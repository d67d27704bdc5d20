// One typeface at one pixel size, on FreeType, with its rendered glyphs kept
// for reuse: a caption draws from the cache, not through the rasteriser.
// Faces are shared by every font of the same file and size.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace ce {

struct Glyph {
    std::vector<uint8_t> coverage;  // rows x width, 0..255
    int width = 0;
    int rows = 0;
    int left = 0;     // pixels from the pen position to the first column
    int top = 0;      // pixels from the baseline up to the first row
    int advance = 0;  // pixels
};

class FontFace {
public:
    // The shared face of a font file at an em size in pixels; null when the
    // file cannot be loaded.
    static std::shared_ptr<FontFace> Get(const std::string& path, int emPixels);
    // The em size in pixels for a cell height (ascent + descent) in pixels.
    static int EmForCellHeight(const std::string& path, int cellPixels);
    ~FontFace();

    int Ascent() const { return ascent_; }
    int Descent() const { return descent_; }
    int Height() const { return ascent_ + descent_; }
    int EmPixels() const { return em_; }

    // The glyph of a character; the reference stays valid for the face's life.
    const Glyph& GlyphOf(char32_t character);
    int Advance(char32_t character) { return GlyphOf(character).advance; }

private:
    FontFace() = default;
    Glyph Render(char32_t character);

    void* face_ = nullptr;  // FT_Face
    int em_ = 0;
    int ascent_ = 0;
    int descent_ = 0;
    std::mutex lock_;
    Glyph ascii_[128];
    bool asciiReady_[128] = {};
    std::unordered_map<char32_t, Glyph> others_;
};

}  // namespace ce
