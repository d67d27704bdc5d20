#include "user/dialog_template.h"

#include <cstdint>
#include <cstring>

namespace ce {

namespace {

constexpr WORD kOrdinalMark = 0xFFFF;
constexpr WORD kExtendedSignature = 0xFFFF;
constexpr WORD kExtendedVersion = 1;

// Reads little-endian fields from the template's bytes; the first read past
// the end marks the reader failed and every later read yields zeros.
class TemplateReader {
public:
    TemplateReader(const BYTE* base, size_t size) : base_(base), size_(size) {}

    bool Ok() const { return ok_; }
    const BYTE* Here() const { return base_ + pos_; }

    template <typename T>
    T Read()
    {
        T value{};
        if (!Take(sizeof(T)))
            return value;
        std::memcpy(&value, base_ + pos_ - sizeof(T), sizeof(T));
        return value;
    }

    // The alignment rules of templates are about addresses, not offsets: a
    // record "on a DWORD boundary" lies at an address that is a multiple of 4.
    void AlignTo(size_t boundary)
    {
        const auto address = reinterpret_cast<uintptr_t>(base_ + pos_);
        const size_t pad = (boundary - address % boundary) % boundary;
        Take(pad);
    }

    bool Take(size_t bytes)
    {
        if (!ok_ || bytes > size_ - pos_) {
            ok_ = false;
            return false;
        }
        pos_ += bytes;
        return true;
    }

    std::u16string String()
    {
        std::u16string text;
        while (ok_) {
            const auto c = Read<WORD>();
            if (!ok_ || c == 0)
                break;
            text.push_back(static_cast<char16_t>(c));
        }
        return text;
    }

    // 0x0000 alone: nothing; 0xFFFF and a word: an ordinal; else a string.
    NameOrOrdinal NameOrOrd()
    {
        NameOrOrdinal result;
        const size_t start = pos_;
        const auto first = Read<WORD>();
        if (first == kOrdinalMark) {
            result.ordinal = Read<WORD>();
        } else if (first != 0) {
            pos_ = start;
            result.name = String();
        }
        return result;
    }

private:
    const BYTE* base_;
    size_t size_;
    size_t pos_ = 0;
    bool ok_ = true;
};

void ReadGeometry(TemplateReader& in, short& x, short& y, short& cx, short& cy)
{
    x = in.Read<short>();
    y = in.Read<short>();
    cx = in.Read<short>();
    cy = in.Read<short>();
}

// The header's fixed part; answers the number of controls.
WORD ReadHeader(TemplateReader& in, DialogTemplate& t)
{
    WORD count = 0;
    if (t.extended) {
        in.Read<WORD>();  // version and signature, checked by the caller
        in.Read<WORD>();
        t.helpId = in.Read<DWORD>();
        t.exStyle = in.Read<DWORD>();
        t.style = in.Read<DWORD>();
    } else {
        t.style = in.Read<DWORD>();
        t.exStyle = in.Read<DWORD>();
    }
    count = in.Read<WORD>();
    ReadGeometry(in, t.x, t.y, t.cx, t.cy);
    return count;
}

// The menu, class and title arrays, then the font when the style asks for one.
void ReadHeaderArrays(TemplateReader& in, DialogTemplate& t)
{
    t.menu = in.NameOrOrd();
    t.windowClass = in.NameOrOrd();
    t.title = in.String();
    if (!(t.style & DS_SETFONT))
        return;
    DialogTemplateFont font;
    font.pointSize = in.Read<WORD>();
    if (t.extended) {
        font.weight = in.Read<WORD>();
        font.italic = in.Read<BYTE>() != 0;
        font.charset = in.Read<BYTE>();
    }
    font.face = in.String();
    t.font = font;
}

// The creation data starts on a WORD boundary after the title. A standard
// template's first word counts the data's bytes with itself; an extended
// one's counts the bytes that follow it.
const WORD* ReadCreationData(TemplateReader& in, bool extended)
{
    in.AlignTo(sizeof(WORD));
    const auto* start = reinterpret_cast<const WORD*>(in.Here());
    const WORD size = in.Read<WORD>();
    if (size == 0)
        return nullptr;
    in.Take(extended ? size : size - sizeof(WORD));
    return start;
}

DialogTemplateItem ReadItem(TemplateReader& in, bool extended)
{
    in.AlignTo(sizeof(DWORD));
    DialogTemplateItem item;
    if (extended) {
        item.helpId = in.Read<DWORD>();
        item.exStyle = in.Read<DWORD>();
        item.style = in.Read<DWORD>();
    } else {
        item.style = in.Read<DWORD>();
        item.exStyle = in.Read<DWORD>();
    }
    ReadGeometry(in, item.x, item.y, item.cx, item.cy);
    item.id = extended ? in.Read<DWORD>() : in.Read<WORD>();
    item.windowClass = in.NameOrOrd();
    item.title = in.NameOrOrd();
    item.creationData = ReadCreationData(in, extended);
    return item;
}

bool IsExtended(const BYTE* bytes, size_t size)
{
    if (size < 2 * sizeof(WORD))
        return false;
    WORD signature;
    std::memcpy(&signature, bytes + sizeof(WORD), sizeof signature);
    return signature == kExtendedSignature;
}

}  // namespace

std::optional<DialogTemplate> ParseDialogTemplate(const void* data, size_t size)
{
    const auto* bytes = static_cast<const BYTE*>(data);
    if (!bytes)
        return std::nullopt;
    TemplateReader in(bytes, size);
    DialogTemplate t;
    t.extended = IsExtended(bytes, size);
    if (t.extended) {
        WORD version;
        std::memcpy(&version, bytes, sizeof version);
        if (version != kExtendedVersion)
            return std::nullopt;
    }
    const WORD count = ReadHeader(in, t);
    ReadHeaderArrays(in, t);
    for (WORD i = 0; i < count && in.Ok(); ++i)
        t.items.push_back(ReadItem(in, t.extended));
    if (!in.Ok())
        return std::nullopt;
    return t;
}

LPCWSTR PredefinedControlClass(WORD ordinal)
{
    static const LPCWSTR kClasses[] = {u"Button", u"Edit", u"Static", u"ListBox", u"ScrollBar", u"ComboBox"};
    constexpr WORD kFirst = 0x0080;
    if (ordinal < kFirst || ordinal >= kFirst + std::size(kClasses))
        return nullptr;
    return kClasses[ordinal - kFirst];
}

}  // namespace ce
