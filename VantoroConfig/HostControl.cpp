#include "HostControl.h"

#include "HostMessages.h"
#include "RegistryLayout.h"

#include <ce/ce.h>

#include <algorithm>

DWORD FindProcessByName(LPCWSTR exeName)
{
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS | TH32CS_SNAPNOHEAPS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return 0;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    DWORD found = 0;
    for (BOOL more = Process32FirstW(snapshot, &entry); more && !found; more = Process32NextW(snapshot, &entry))
        if (_wcsicmp(entry.szExeFile, exeName) == 0)
            found = entry.th32ProcessID;
    CloseToolhelp32Snapshot(snapshot);
    return found;
}

void LaunchProgram(LPCWSTR path, LPCWSTR parameters)
{
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = 0;
    info.lpFile = path;
    info.lpParameters = parameters;
    info.nShow = SW_SHOW;
    ShellExecuteExW(&info);
}

LONG ReadSettingDword(LPCWSTR name, DWORD* value)
{
    *value = 0;
    HKEY key = nullptr;
    LONG result = RegOpenKeyExW(HKEY_CURRENT_USER, kSettingsKeyPath, 0, KEY_READ, &key);
    if (result != ERROR_SUCCESS)
        return result;
    DWORD read = 0, size = sizeof read;
    result = RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&read), &size);
    if (result == ERROR_SUCCESS && size == sizeof read)
        *value = read;
    RegCloseKey(key);
    return result;
}

namespace {

HostAction TerminateHost()
{
    const DWORD id = FindProcessByName(kHostExeName);
    if (!id)
        return HostAction::None;
    if (HANDLE process = OpenProcess(PROCESS_ALL_ACCESS, FALSE, id)) {
        TerminateProcess(process, 0);
        CloseHandle(process);
    }
    return HostAction::Terminated;
}

}  // namespace

HostAction BringHostInLine()
{
    DWORD disabled = 0;
    ReadSettingDword(kDisabledValue, &disabled);
    if (disabled)
        return TerminateHost();
    if (HWND strip = FindWindowW(kTabsWindowClass, nullptr)) {
        PostMessageW(strip, UM_RELOAD, 0, 0);
        return HostAction::Reloaded;
    }
    LaunchProgram(kHostProgramPath, nullptr);
    return HostAction::Started;
}
