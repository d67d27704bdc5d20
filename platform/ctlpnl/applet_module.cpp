// The conversation with one control-panel module. A module is a stranger's
// code: every answer it gives is checked before it is believed, and a
// module that answers nonsense is never opened, only named.
#include "applet_module.h"

#include <algorithm>
#include <utility>

namespace ctlpnl {

namespace {

// The record's size as a 64-bit applet fills it, and as the 32-bit platform
// lays it out; an applet written for either says one of them.
bool KnownRecordSize(DWORD size)
{
    return size == sizeof(NEWCPLINFOW) || size == NEWCPLINFO_32BIT_SIZE;
}

// A fixed text field the applet may have filled to its end without a NUL.
template <size_t N>
std::u16string FieldText(const WCHAR (&field)[N])
{
    return std::u16string(field, std::find(field, field + N, u'\0'));
}

}  // namespace

AppletModule::AppletModule(std::u16string devicePath, HWND controlPanel)
    : path_(std::move(devicePath)), controlPanel_(controlPanel)
{
    Start();
}

AppletModule::~AppletModule()
{
    Stop();
    if (module_)
        FreeLibrary(module_);
}

std::u16string AppletModule::FileName() const
{
    const size_t slash = path_.find_last_of(u'\\');
    return slash == std::u16string::npos ? path_ : path_.substr(slash + 1);
}

LONG AppletModule::Call(UINT message, LPARAM lParam1, LPARAM lParam2)
{
    return entry_(controlPanel_, message, lParam1, lParam2);
}

// A module that refuses CPL_INIT is released at once, as the platform
// does, and hears nothing more; one that got past it and then answers
// nonsense hears CPL_EXIT and is released at once too. Only the applets
// that were listed hear CPL_STOP.
void AppletModule::Start()
{
    Load();
    if (Usable())
        return;
    Stop();
    if (module_)
        FreeLibrary(module_);
    module_ = nullptr;
}

void AppletModule::Load()
{
    module_ = LoadLibraryW(path_.c_str());
    if (!module_) {
        fault_ = ModuleFault::NotLoadable;
        return;
    }
    entry_ = reinterpret_cast<APPLET_PROC>(GetProcAddressW(module_, u"CPlApplet"));
    if (!entry_) {
        fault_ = ModuleFault::NoEntry;
        return;
    }
    if (Call(CPL_INIT) == 0) {
        fault_ = ModuleFault::InitRefused;
        return;
    }
    initialised_ = true;
    const LONG count = Call(CPL_GETCOUNT);
    if (count <= 0 || count > kMaxApplets) {
        fault_ = ModuleFault::BadCount;
        return;
    }
    if (!Inquire(count)) {
        fault_ = ModuleFault::BadRecord;
        applets_.clear();
    }
}

// CPL_NEWINQUIRE for each applet, each into a record of its own, zeroed so
// that a field the applet leaves alone reads as empty.
bool AppletModule::Inquire(LONG count)
{
    for (LONG index = 0; index < count; ++index) {
        NEWCPLINFOW record{};
        Call(CPL_NEWINQUIRE, index, reinterpret_cast<LPARAM>(&record));
        if (!KnownRecordSize(record.dwSize))
            return false;
        applets_.push_back(Applet{FieldText(record.szName), FieldText(record.szInfo), record.hIcon, record.lData});
    }
    return true;
}

// The pocket control panel hands the start page in lParam2, where the
// desktop hands back lData: an applet knows its own data by its index.
LONG AppletModule::Open(int index, int page)
{
    if (!Usable() || index < 0 || index >= static_cast<int>(applets_.size()))
        return 1;
    return Call(CPL_DBLCLK, index, page);
}

void AppletModule::Stop()
{
    if (!initialised_)
        return;
    for (size_t index = 0; index < applets_.size(); ++index)
        Call(CPL_STOP, static_cast<LPARAM>(index), applets_[index].data);
    Call(CPL_EXIT);
    initialised_ = false;
}

}  // namespace ctlpnl
