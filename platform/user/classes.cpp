// Window classes of the process.
#include "user/control_state.h"
#include "user/system_classes.h"
#include "user/user_internal.h"

#include <ce/controls.h>
#include <ce/crt.h>
#include <ce/dialogs.h>
#include <ce/errors.h>
#include <ce/kernel.h>

#include <algorithm>
#include <map>
#include <mutex>

namespace ce {

namespace {

// Class atoms start where the platform's string atoms do.
constexpr ATOM kFirstAtom = 0xC000;

struct Classes {
    std::mutex lock;
    std::vector<std::shared_ptr<const WindowClass>> list;
    ATOM nextAtom = kFirstAtom;
};

struct SystemClass {
    const char16_t* name;
    WNDPROC procedure;
    int windowExtra;  // bytes
    UINT style;
};

// Button and Static keep two pointer-sized slots in their extra bytes.
constexpr int kButtonStaticExtraBytes = 2 * sizeof(LONG_PTR);

// Controls draw their own background, so none has a class brush.
constexpr SystemClass kSystemClasses[] = {
    {WC_DIALOG, DefDlgProcW, DLGWINDOWEXTRA, 0},
    {WC_BUTTON, ButtonProcedure, kButtonStaticExtraBytes, CS_DBLCLKS},
    {WC_STATIC, StaticProcedure, kButtonStaticExtraBytes, 0},
    {u"ListBox", ListBoxProcedure, kControlExtraBytes, 0},
    {u"ComboLBox", ComboListProcedure, kControlExtraBytes, 0},
    {u"ComboBox", ComboBoxProcedure, kControlExtraBytes, 0},
    {WC_EDIT, EditProcedure, kControlExtraBytes, 0},
    {WC_SCROLLBAR, ScrollBarProcedure, 0, 0},
};

void AddSystemClasses(Classes& classes)
{
    for (const SystemClass& system : kSystemClasses) {
        auto entry = std::make_shared<WindowClass>();
        entry->info.style = system.style;
        entry->info.lpfnWndProc = system.procedure;
        entry->info.cbWndExtra = system.windowExtra;
        entry->name = system.name;
        entry->atom = classes.nextAtom++;
        classes.list.push_back(entry);
    }
}

Classes& TheClasses()
{
    static auto* classes = [] {
        auto* made = new Classes;
        AddSystemClasses(*made);
        return made;
    }();
    return *classes;
}

bool IsAtom(LPCWSTR name)
{
    return reinterpret_cast<uintptr_t>(name) < 0x10000;
}

bool Matches(const WindowClass& c, LPCWSTR name)
{
    if (IsAtom(name))
        return c.atom == static_cast<ATOM>(reinterpret_cast<uintptr_t>(name));
    return _wcsicmp(c.name.c_str(), name) == 0;
}

}  // namespace

std::shared_ptr<const WindowClass> FindWindowClass(LPCWSTR name)
{
    if (!name)
        return nullptr;
    auto& classes = TheClasses();
    std::lock_guard guard(classes.lock);
    for (auto& c : classes.list) {
        if (Matches(*c, name))
            return c;
    }
    return nullptr;
}

ATOM AddWindowClass(const WNDCLASSW& windowClass)
{
    auto entry = std::make_shared<WindowClass>();
    entry->info = windowClass;
    entry->name = windowClass.lpszClassName;
    entry->info.lpszClassName = nullptr;  // the copy above is the name
    entry->info.lpszMenuName = nullptr;
    entry->extra.assign(static_cast<size_t>(std::max(0, windowClass.cbClsExtra)), 0);
    auto& classes = TheClasses();
    std::lock_guard guard(classes.lock);
    entry->atom = classes.nextAtom++;
    classes.list.push_back(entry);
    return entry->atom;
}

}  // namespace ce

using namespace ce;

CE_API ATOM RegisterClassW(const WNDCLASSW* windowClass)
{
    if (!windowClass || !windowClass->lpfnWndProc || !windowClass->lpszClassName ||
        IsAtom(windowClass->lpszClassName) || wcslen(windowClass->lpszClassName) >= cedev::kClassNameChars) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (FindWindowClass(windowClass->lpszClassName)) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    return AddWindowClass(*windowClass);
}

CE_API BOOL UnregisterClassW(LPCWSTR className, HINSTANCE)
{
    auto& classes = TheClasses();
    std::lock_guard guard(classes.lock);
    for (auto it = classes.list.begin(); it != classes.list.end(); ++it) {
        if (className && Matches(**it, className)) {
            classes.list.erase(it);
            return TRUE;
        }
    }
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
}
