// A key tree read into memory: every key's class and every value's type and
// bytes, by path below the dumped key, so that two trees compare whole.
#pragma once

#include <ce/ce.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace vantoro::test {

struct DumpedValue {
    DWORD type;
    std::vector<BYTE> data;
    bool operator==(const DumpedValue&) const = default;
};

struct DumpedKey {
    std::u16string keyClass;
    std::map<std::u16string, DumpedValue> values;
    bool operator==(const DumpedKey&) const = default;
};

std::string Describe(const struct DumpedTree& tree);

// Paths are "" for the key itself and "A\B" below it.
struct DumpedTree : std::map<std::u16string, DumpedKey> {
    using map::map;
    friend void PrintTo(const DumpedTree& tree, std::ostream* out) { *out << "\n" << Describe(tree); }
};

inline void DumpInto(HKEY key, const std::u16string& path, DumpedTree& tree)
{
    WCHAR keyClass[MAX_PATH] = {};
    DWORD classLength = MAX_PATH;
    RegQueryInfoKeyW(key, keyClass, &classLength, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                     nullptr, nullptr);
    DumpedKey& dumped = tree[path];
    dumped.keyClass = keyClass;
    std::vector<BYTE> data(1 << 16);
    for (DWORD index = 0;; ++index) {
        WCHAR name[MAX_PATH] = {};
        DWORD nameLength = MAX_PATH, type = 0, size = static_cast<DWORD>(data.size());
        if (RegEnumValueW(key, index, name, &nameLength, nullptr, &type, data.data(), &size) != ERROR_SUCCESS)
            break;
        dumped.values[name] = {type, std::vector<BYTE>(data.begin(), data.begin() + size)};
    }
    for (DWORD index = 0;; ++index) {
        WCHAR name[MAX_PATH] = {};
        DWORD nameLength = MAX_PATH;
        if (RegEnumKeyExW(key, index, name, &nameLength, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        HKEY child = nullptr;
        if (RegOpenKeyExW(key, name, 0, KEY_READ, &child) != ERROR_SUCCESS)
            continue;
        DumpInto(child, path.empty() ? std::u16string(name) : path + u"\\" + name, tree);
        RegCloseKey(child);
    }
}

// The tree below HKEY_CURRENT_USER\path; empty when the key is missing.
inline DumpedTree Dump(const std::u16string& path)
{
    DumpedTree tree;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return tree;
    DumpInto(key, u"", tree);
    RegCloseKey(key);
    return tree;
}

inline std::string Describe(const DumpedTree& tree)
{
    std::string text;
    for (const auto& [path, key] : tree) {
        text += "[" + ce::ToUtf8(path) + "] class \"" + ce::ToUtf8(key.keyClass) + "\"\n";
        for (const auto& [name, value] : key.values)
            text += "  " + ce::ToUtf8(name) + " type " + std::to_string(value.type) + ", " +
                    std::to_string(value.data.size()) + " bytes\n";
    }
    return text;
}

}  // namespace vantoro::test
