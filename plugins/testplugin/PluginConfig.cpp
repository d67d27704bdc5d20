#include "PluginConfig.h"

#include <ce/crt.h>
#include <ce/errors.h>
#include <ce/registry.h>

#include <cstring>

namespace {

constexpr INT kDefaultNodes = 5;
// Pure magenta survives the display's 565 packing unchanged.
constexpr COLORREF kDefaultDrawColor = RGB(255, 0, 255);

template <typename Field>
void ReadNumber(HKEY key, const WCHAR* name, Field& field)
{
    static_assert(sizeof(Field) == sizeof(DWORD));
    DWORD type = 0;
    DWORD value = 0;
    DWORD size = sizeof(value);
    if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) == ERROR_SUCCESS &&
        type == REG_DWORD && size == sizeof(value))
        std::memcpy(&field, &value, sizeof(field));
}

// A label longer than the field is cut to fit, as the host would show it.
template <size_t N>
void ReadText(HKEY key, const WCHAR* name, WCHAR (&field)[N])
{
    WCHAR text[MAX_PATH] = {};
    DWORD type = 0;
    DWORD size = sizeof(text) - sizeof(WCHAR);
    if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(text), &size) == ERROR_SUCCESS &&
        type == REG_SZ)
        wcsncpy_s(field, N, text, _TRUNCATE);
}

}  // namespace

TestPluginConfig DefaultConfig()
{
    TestPluginConfig config{};
    config.Nodes = kDefaultNodes;
    config.QueryActivate = 1;
    config.DrawColor = kDefaultDrawColor;
    config.CellWidth = kTestPluginCellUnchanged;
    config.CellHeight = kTestPluginCellUnchanged;
    return config;
}

void ReadConfig(HKEY key, TestPluginConfig& config)
{
    ReadNumber(key, kTestPluginValueNodes, config.Nodes);
    ReadNumber(key, kTestPluginValueCountDelta, config.CountDelta);
    ReadNumber(key, kTestPluginValueNullBuild, config.NullBuild);
    ReadNumber(key, kTestPluginValueOmit, config.Omit);
    ReadNumber(key, kTestPluginValueBuildMs, config.BuildMs);
    ReadNumber(key, kTestPluginValueIgnoreCancel, config.IgnoreCancel);
    ReadNumber(key, kTestPluginValueGate, config.Gate);
    ReadNumber(key, kTestPluginValueQueryActivate, config.QueryActivate);
    ReadNumber(key, kTestPluginValueKeepOpen, config.KeepOpen);
    ReadNumber(key, kTestPluginValueDrawMode, config.DrawMode);
    ReadNumber(key, kTestPluginValueDrawColor, config.DrawColor);
    ReadNumber(key, kTestPluginValueCopyBackground, config.CopyBackground);
    ReadNumber(key, kTestPluginValueSoftKeyAction1, config.SoftKeyAction1);
    ReadNumber(key, kTestPluginValueSoftKeyAction2, config.SoftKeyAction2);
    ReadNumber(key, kTestPluginValueCellWidth, config.CellWidth);
    ReadNumber(key, kTestPluginValueCellHeight, config.CellHeight);
    ReadNumber(key, kTestPluginValueReloadOnBuild, config.ReloadOnBuild);
    ReadText(key, kTestPluginValueSoftKey1, config.SoftKey1);
    ReadText(key, kTestPluginValueSoftKey2, config.SoftKey2);
}
