#include "gdi/font_face.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <map>

namespace ce {

namespace {

struct Library {
    FT_Library library = nullptr;
    std::mutex lock;  // FreeType faces are opened and closed one at a time
    Library() { FT_Init_FreeType(&library); }
};

Library& FreeType()
{
    static Library* library = new Library();  // lives to the end of the process
    return *library;
}

}  // namespace

std::shared_ptr<FontFace> FontFace::Get(const std::string& path, int emPixels)
{
    static std::mutex cacheLock;
    static std::map<std::pair<std::string, int>, std::shared_ptr<FontFace>> cache;
    std::lock_guard guard(cacheLock);
    auto key = std::make_pair(path, emPixels);
    if (auto it = cache.find(key); it != cache.end())
        return it->second;
    Library& ft = FreeType();
    std::lock_guard ftGuard(ft.lock);
    FT_Face face = nullptr;
    if (!ft.library || FT_New_Face(ft.library, path.c_str(), 0, &face) != 0)
        return nullptr;
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(emPixels));
    std::shared_ptr<FontFace> result(new FontFace());
    result->face_ = face;
    result->em_ = emPixels;
    result->ascent_ = static_cast<int>((face->size->metrics.ascender + 63) >> 6);
    result->descent_ = static_cast<int>((-face->size->metrics.descender + 63) >> 6);
    cache.emplace(key, result);
    return result;
}

int FontFace::EmForCellHeight(const std::string& path, int cellPixels)
{
    Library& ft = FreeType();
    std::lock_guard ftGuard(ft.lock);
    FT_Face face = nullptr;
    if (!ft.library || FT_New_Face(ft.library, path.c_str(), 0, &face) != 0)
        return cellPixels;
    int em = cellPixels;
    auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    int cellUnits = os2 ? os2->usWinAscent + os2->usWinDescent : face->ascender - face->descender;
    if (cellUnits > 0)
        em = (cellPixels * face->units_per_EM + cellUnits / 2) / cellUnits;
    FT_Done_Face(face);
    return em < 1 ? 1 : em;
}

FontFace::~FontFace()
{
    Library& ft = FreeType();
    std::lock_guard ftGuard(ft.lock);
    FT_Done_Face(static_cast<FT_Face>(face_));
}

const Glyph& FontFace::GlyphOf(char32_t character)
{
    std::lock_guard guard(lock_);
    if (character < 128) {
        if (!asciiReady_[character]) {
            ascii_[character] = Render(character);
            asciiReady_[character] = true;
        }
        return ascii_[character];
    }
    auto it = others_.find(character);
    if (it == others_.end())
        it = others_.emplace(character, Render(character)).first;
    return it->second;
}

Glyph FontFace::Render(char32_t character)
{
    auto face = static_cast<FT_Face>(face_);
    Glyph glyph;
    FT_UInt index = FT_Get_Char_Index(face, character);
    if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0)
        return glyph;
    FT_GlyphSlot slot = face->glyph;
    glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    glyph.width = static_cast<int>(slot->bitmap.width);
    glyph.rows = static_cast<int>(slot->bitmap.rows);
    glyph.coverage.resize(static_cast<size_t>(glyph.width) * glyph.rows);
    for (int y = 0; y < glyph.rows; ++y) {
        const unsigned char* row = slot->bitmap.buffer + static_cast<ptrdiff_t>(y) * slot->bitmap.pitch;
        std::copy(row, row + glyph.width, glyph.coverage.begin() + static_cast<ptrdiff_t>(y) * glyph.width);
    }
    return glyph;
}

}  // namespace ce
