// Writes dialog templates in their binary form for tests, following the
// alignment rules as a resource compiler does: records on DWORD boundaries,
// arrays on WORD boundaries. Offsets are from the start of a buffer that is
// itself DWORD-aligned, so an offset rule is the address rule.
#pragma once

#include <ce/ce.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace ce::test {

class TemplateWriter {
public:
    TemplateWriter& Word(WORD value) { return Bytes(&value, sizeof value); }
    TemplateWriter& Dword(DWORD value) { return Bytes(&value, sizeof value); }
    TemplateWriter& Short(short value) { return Bytes(&value, sizeof value); }
    TemplateWriter& Byte(BYTE value) { return Bytes(&value, sizeof value); }
    TemplateWriter& Geometry(short x, short y, short cx, short cy) { return Short(x).Short(y).Short(cx).Short(cy); }
    TemplateWriter& String(const std::u16string& text)
    {
        for (char16_t c : text)
            Word(c);
        return Word(0);
    }
    TemplateWriter& Ordinal(WORD ordinal) { return Word(0xFFFF).Word(ordinal); }
    TemplateWriter& AlignDword()
    {
        while (bytes_.size() % 4)
            bytes_.push_back(0);
        return *this;
    }
    TemplateWriter& Bytes(const void* data, size_t size)
    {
        const auto* p = static_cast<const uint8_t*>(data);
        bytes_.insert(bytes_.end(), p, p + size);
        return *this;
    }

    // A standard header: no menu, the dialog class, a title and, with
    // DS_SETFONT in the style, the font.
    TemplateWriter& Header(DWORD style, WORD count, short x, short y, short cx, short cy, const std::u16string& title,
                           WORD points = 8, const std::u16string& face = u"MS Shell Dlg")
    {
        Dword(style).Dword(0).Word(count).Geometry(x, y, cx, cy).Word(0).Word(0).String(title);
        if (style & DS_SETFONT)
            Word(points).String(face);
        return *this;
    }
    // A standard item of a predefined class, visible as a resource compiler
    // makes controls unless told otherwise, (0x0080 Button ... 0x0085 ComboBox) or a named one.
    TemplateWriter& Item(DWORD style, short x, short y, short cx, short cy, WORD id, WORD classOrdinal,
                         const std::u16string& text)
    {
        AlignDword().Dword(style | WS_CHILD | WS_VISIBLE).Dword(0).Geometry(x, y, cx, cy).Word(id).Ordinal(classOrdinal);
        return String(text).Word(0);
    }
    TemplateWriter& Item(DWORD style, short x, short y, short cx, short cy, WORD id, const std::u16string& className,
                         const std::u16string& text)
    {
        AlignDword().Dword(style | WS_CHILD | WS_VISIBLE).Dword(0).Geometry(x, y, cx, cy).Word(id).String(className);
        return String(text).Word(0);
    }

    const std::vector<uint8_t>& Data() const { return bytes_; }
    const DLGTEMPLATE* Template() const { return reinterpret_cast<const DLGTEMPLATE*>(Aligned().data()); }

private:
    // A copy in DWORD-aligned storage.
    const std::vector<uint32_t>& Aligned() const
    {
        aligned_.assign((bytes_.size() + 3) / 4, 0);
        std::memcpy(aligned_.data(), bytes_.data(), bytes_.size());
        return aligned_;
    }

    std::vector<uint8_t> bytes_;
    mutable std::vector<uint32_t> aligned_;
};

}  // namespace ce::test
