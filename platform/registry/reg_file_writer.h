// Writes keys of the hive as a registry file. The layout is fixed (keys in
// name order, values in creation order, hex lists wrapped at the same
// column), so two exports of the same registry are byte for byte the same.
#pragma once

#include "registry/key_store.h"
#include "registry/reg_file_format.h"

#include <string>
#include <string_view>

namespace ce {

class RegFileWriter {
public:
    RegFileWriter(KeyStore& store, RegFileForm form) : store_(store), form_(form) {}

    // Writes the key's tree; fullPath is its name with the root's, as it
    // appears in the file. A root is written only when it holds values.
    LONG WriteTree(int64_t id, const std::u16string& fullPath, bool isRoot);

    // The file's bytes: header, keys, and the encoding of the form. Fails
    // (with error set, naming the key or value) when text does not fit the
    // 8-bit form.
    LONG Finish(std::string& bytes, std::string& error);

private:
    struct Value {
        std::u16string name;
        DWORD type;
        std::vector<uint8_t> data;
    };

    LONG ReadKey(int64_t id, std::vector<Value>& values, std::vector<std::u16string>& children);
    void WriteValue(const std::u16string& key, const Value& value);
    void WriteHex(const std::u16string& key, const Value& value, std::u16string line);
    static bool AsString(const Value& value, std::u16string& text);
    // The 8-bit form holds Latin-1 only: the first key or value that holds
    // more is the one the refusal names.
    void CheckLatin1(std::u16string_view text, const std::u16string& key, const Value* value);

    KeyStore& store_;
    RegFileForm form_;
    std::u16string text_;
    std::string error_;
};

}  // namespace ce
