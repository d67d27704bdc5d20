#include "registry/reg_file.h"

#include "registry/hive_session.h"
#include "registry/hive_transaction.h"
#include "registry/key_name.h"
#include "registry/key_store.h"
#include "registry/reg_file_reader.h"
#include "registry/reg_file_writer.h"

#include <ce/cedev.h>
#include <ce/errors.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace ce {

namespace {

std::vector<std::u16string_view> Views(const std::vector<std::u16string>& names)
{
    return std::vector<std::u16string_view>(names.begin(), names.end());
}

LONG ApplyOp(KeyStore& store, const RegFileOp& op, int64_t& current)
{
    int64_t id = 0;
    bool created = false;
    LONG error = ERROR_SUCCESS;
    switch (op.kind) {
    case RegFileOp::Kind::CreateKey:
        return store.CreatePath(op.root, Views(op.path), {}, current, created);
    case RegFileOp::Kind::DeleteKey:
        error = store.OpenPath(op.root, Views(op.path), id);
        if (error == ERROR_SUCCESS)
            error = store.DeleteKey(id);
        return error == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : error;
    case RegFileOp::Kind::SetValue:
        return store.SetValue(current, op.name, op.type, op.data);
    case RegFileOp::Kind::DeleteValue:
        error = store.DeleteValue(current, op.name);
        return error == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : error;
    }
    return ERROR_INVALID_PARAMETER;
}

LONG ApplyOps(const std::vector<RegFileOp>& ops, std::string& error)
{
    HiveSession session;
    if (LONG code = session.Error()) {
        error = "the registry hive cannot be used";
        return code;
    }
    KeyStore store(session.Get());
    HiveTransaction transaction(session.Get());
    int64_t current = 0;
    LONG code = transaction.Error();
    for (const RegFileOp& op : ops) {
        if (code != ERROR_SUCCESS)
            break;
        if ((code = ApplyOp(store, op, current)))
            error = "line " + std::to_string(op.line) + ": cannot apply (error " + std::to_string(code) + ")";
    }
    return transaction.Finish(code);
}

// "HKEY_CURRENT_USER\a\b" to a key id, with the names as stored.
LONG FindKey(KeyStore& store, std::u16string_view key, int64_t& id, std::u16string& fullPath)
{
    size_t slash = key.find(u'\\');
    int64_t root = RootIdFromName(key.substr(0, slash));
    std::vector<std::u16string_view> names;
    if (root == 0 ||
        !SplitKeyPath(slash == std::u16string_view::npos ? std::u16string_view() : key.substr(slash + 1), names))
        return ERROR_INVALID_PARAMETER;
    fullPath = std::u16string(KeyStore::Roots()[static_cast<size_t>(root - 1)].second);
    id = root;
    for (std::u16string_view name : names) {
        std::u16string stored;
        if (LONG error = store.OpenPath(id, {name}, id))
            return error;
        if (LONG error = store.Name(id, stored))
            return error;
        fullPath += u"\\" + stored;
    }
    return ERROR_SUCCESS;
}

void CopyError(const std::string& error, char* out, size_t size)
{
    if (out && size > 0) {
        size_t count = std::min(error.size(), size - 1);
        std::memcpy(out, error.data(), count);
        out[count] = '\0';
    }
}

}  // namespace

LONG ImportRegText(std::string_view bytes, std::string& error)
{
    std::vector<RegFileOp> ops;
    if (!RegFileReader().Read(bytes, ops, error))
        return ERROR_INVALID_DATA;
    return ApplyOps(ops, error);
}

LONG ImportRegFile(const std::filesystem::path& path, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path.string();
        return ERROR_FILE_NOT_FOUND;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LONG code = ImportRegText(bytes, error);
    if (code != ERROR_SUCCESS)
        error = path.string() + ": " + error;
    return code;
}

LONG ExportRegText(std::u16string_view key, RegFileForm form, std::string& bytes, std::string& error)
{
    HiveSession session;
    if (LONG code = session.Error()) {
        error = "the registry hive cannot be used";
        return code;
    }
    KeyStore store(session.Get());
    RegFileWriter writer(store, form);
    LONG code = ERROR_SUCCESS;
    if (key.empty()) {
        for (const auto& [id, name] : KeyStore::Roots()) {
            if (code == ERROR_SUCCESS)
                code = writer.WriteTree(id, std::u16string(name), true);
        }
    } else {
        int64_t id = 0;
        std::u16string fullPath;
        code = FindKey(store, key, id, fullPath);
        if (code == ERROR_SUCCESS)
            code = writer.WriteTree(id, fullPath, fullPath.find(u'\\') == std::u16string::npos);
        if (code != ERROR_SUCCESS)
            error = "no such key: " + std::string(key.begin(), key.end());
    }
    return code == ERROR_SUCCESS ? writer.Finish(bytes, error) : code;
}

LONG ExportRegFile(const std::filesystem::path& path, std::u16string_view key, RegFileForm form,
                   std::string& error)
{
    std::string bytes;
    if (LONG code = ExportRegText(key, form, bytes, error))
        return code;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) {
        error = "cannot write " + path.string();
        return ERROR_CANTWRITE;
    }
    return ERROR_SUCCESS;
}

}  // namespace ce

CE_API LONG CeRegImportFile(const char* path, char* error, size_t errorSize)
{
    std::string message;
    LONG code = path ? ce::ImportRegFile(path, message) : ERROR_INVALID_PARAMETER;
    ce::CopyError(message, error, errorSize);
    return code;
}

CE_API LONG CeRegExportFile(const char* path, LPCWSTR key, BOOL regedit4, char* error, size_t errorSize)
{
    std::string message;
    LONG code = ERROR_INVALID_PARAMETER;
    if (path) {
        code = ce::ExportRegFile(path, key ? std::u16string_view(key) : std::u16string_view(),
                                 regedit4 ? ce::RegFileForm::Regedit4 : ce::RegFileForm::Version5, message);
    }
    ce::CopyError(message, error, errorSize);
    return code;
}
