#include "registry/key_name.h"

namespace ce {

char16_t FoldNameUnit(char16_t unit)
{
    if (unit >= u'a' && unit <= u'z')
        return static_cast<char16_t>(unit - 0x20);
    // Latin-1 small letters à..þ, except the division sign ÷.
    if (unit >= 0xE0 && unit <= 0xFE && unit != 0xF7)
        return static_cast<char16_t>(unit - 0x20);
    return unit;
}

std::string NameSortKey(std::u16string_view name)
{
    std::string key;
    key.reserve(name.size() * 2);
    for (char16_t unit : name) {
        char16_t folded = FoldNameUnit(unit);
        key.push_back(static_cast<char>(folded >> 8));
        key.push_back(static_cast<char>(folded & 0xFF));
    }
    return key;
}

std::u16string TextFromUnits(std::span<const uint8_t> bytes)
{
    std::u16string text;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        text.push_back(static_cast<char16_t>(bytes[i] | bytes[i + 1] << 8));
    return text;
}

bool SplitKeyPath(std::u16string_view path, std::vector<std::u16string_view>& names)
{
    names.clear();
    if (!path.empty() && path.back() == u'\\')
        path.remove_suffix(1);
    if (path.empty())
        return true;
    size_t start = 0;
    while (true) {
        size_t end = path.find(u'\\', start);
        std::u16string_view name = path.substr(start, end == std::u16string_view::npos ? end : end - start);
        if (name.empty() || name.size() > kMaxKeyNameLength)
            return false;
        names.push_back(name);
        if (end == std::u16string_view::npos)
            return true;
        start = end + 1;
    }
}

}  // namespace ce
