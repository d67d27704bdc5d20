// Exported value functions, and the shell's DWORD helpers built on them.
#include "kernel/trace.h"
#include "registry/hive_transaction.h"
#include "registry/key_name.h"
#include "registry/key_store.h"
#include "registry/registry_handles.h"

#include <ce/crt.h>
#include <ce/errors.h>
#include <ce/registry.h>

using namespace ce;

CE_API LONG RegQueryValueExW(HKEY key, LPCWSTR valueName, LPDWORD reserved, LPDWORD type, LPBYTE data,
                             LPDWORD dataSize)
{
    CE_TRACE(Registry, "RegQueryValueExW %p \"%s\"", key, ToUtf8(ViewOf(valueName)).c_str());
    if (reserved || (data && !dataSize))
        return ERROR_INVALID_PARAMETER;
    HiveSession session;
    int64_t id = 0;
    if (LONG error = ResolveKey(session, key, id))
        return error;
    HiveAnswerPtr value;
    if (LONG error = KeyStore(session.Get()).FindValue(id, ViewOf(valueName), value))
        return error;
    if (type)
        *type = value->type;
    return CopyData(value->data, data, dataSize);
}

CE_API LONG RegSetValueExW(HKEY key, LPCWSTR valueName, DWORD, DWORD type, const BYTE* data, DWORD dataSize)
{
    CE_TRACE(Registry, "RegSetValueExW %p \"%s\" type %u, %u bytes", key, ToUtf8(ViewOf(valueName)).c_str(),
             static_cast<unsigned>(type), static_cast<unsigned>(dataSize));
    if ((!data && dataSize != 0) || ViewOf(valueName).size() > kMaxValueNameLength)
        return ERROR_INVALID_PARAMETER;
    HiveSession session;
    int64_t id = 0;
    if (LONG error = ResolveKey(session, key, id))
        return error;
    HiveTransaction transaction(session.Get());
    std::span<const uint8_t> bytes(data, data ? dataSize : 0);
    return transaction.Finish(KeyStore(session.Get()).SetValue(id, ViewOf(valueName), type, bytes));
}

CE_API LONG RegDeleteValueW(HKEY key, LPCWSTR valueName)
{
    CE_TRACE(Registry, "RegDeleteValueW %p \"%s\"", key, ToUtf8(ViewOf(valueName)).c_str());
    HiveSession session;
    int64_t id = 0;
    if (LONG error = ResolveKey(session, key, id))
        return error;
    HiveTransaction transaction(session.Get());
    return transaction.Finish(KeyStore(session.Get()).DeleteValue(id, ViewOf(valueName)));
}

CE_API LONG RegEnumValueW(HKEY key, DWORD index, LPWSTR valueName, LPDWORD valueNameSize, LPDWORD reserved,
                          LPDWORD type, LPBYTE data, LPDWORD dataSize)
{
    CE_TRACE(Registry, "RegEnumValueW %p %u", key, static_cast<unsigned>(index));
    if (!valueName || !valueNameSize || reserved || (data && !dataSize))
        return ERROR_INVALID_PARAMETER;
    HiveSession session;
    int64_t id = 0;
    if (LONG error = ResolveKey(session, key, id))
        return error;
    HiveQuery row;
    if (LONG error = KeyStore(session.Get()).ValueAt(id, index, row))
        return error;
    if (LONG error = CopyName(row.Text(0), valueName, valueNameSize))
        return error;
    if (type)
        *type = static_cast<DWORD>(row.Int(1));
    return CopyData(row.Blob(2), data, dataSize);
}

namespace {

// The key the DWORD helpers work in: key itself, or its subkey opened for
// the call.
class HelperKey {
public:
    HelperKey(HKEY key, LPCWSTR subKey) : key_(key)
    {
        if (subKey) {
            error_ = RegOpenKeyExW(key, subKey, 0, KEY_ALL_ACCESS, &opened_);
            key_ = opened_;
        }
    }
    ~HelperKey()
    {
        if (opened_)
            RegCloseKey(opened_);
    }
    HelperKey(const HelperKey&) = delete;
    HelperKey& operator=(const HelperKey&) = delete;

    HKEY Get() const { return key_; }
    LONG Error() const { return error_; }

private:
    HKEY key_;
    HKEY opened_ = nullptr;
    LONG error_ = ERROR_SUCCESS;
};

HRESULT HelperResult(LONG error)
{
    return error == ERROR_INVALID_HANDLE ? E_INVALIDARG : HRESULT_FROM_WIN32(error);
}

// S_OK when the value is missing or a 4-byte REG_DWORD.
HRESULT CheckDwordValue(HKEY key, LPCWSTR valueName, bool mustExist)
{
    DWORD type = REG_NONE;
    DWORD size = 0;
    LONG error = RegQueryValueExW(key, valueName, nullptr, &type, nullptr, &size);
    if (error == ERROR_FILE_NOT_FOUND && !mustExist)
        return S_OK;
    if (error != ERROR_SUCCESS)
        return HelperResult(error);
    return type == REG_DWORD && size == sizeof(DWORD) ? S_OK : E_DATATYPE_MISMATCH;
}

}  // namespace

CE_API HRESULT RegistryGetDWORD(HKEY key, LPCWSTR subKey, LPCWSTR valueName, DWORD* data)
{
    if (!data)
        return E_INVALIDARG;
    HelperKey helper(key, subKey);
    if (helper.Error())
        return HelperResult(helper.Error());
    if (HRESULT result = CheckDwordValue(helper.Get(), valueName, true); FAILED(result))
        return result;
    DWORD value = 0;
    DWORD size = sizeof(value);
    if (LONG error = RegQueryValueExW(helper.Get(), valueName, nullptr, nullptr, reinterpret_cast<BYTE*>(&value),
                                      &size))
        return HelperResult(error);
    *data = value;
    return S_OK;
}

CE_API HRESULT RegistrySetDWORD(HKEY key, LPCWSTR subKey, LPCWSTR valueName, DWORD data)
{
    HelperKey helper(key, subKey);
    if (helper.Error())
        return HelperResult(helper.Error());
    if (HRESULT result = CheckDwordValue(helper.Get(), valueName, false); FAILED(result))
        return result;
    LONG error = RegSetValueExW(helper.Get(), valueName, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&data),
                                sizeof(data));
    return HelperResult(error);
}
