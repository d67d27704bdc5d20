// One control-panel module and the conversation with it, in the order the
// platform keeps: CPL_INIT and CPL_GETCOUNT when it is loaded, CPL_NEWINQUIRE
// for each of its applets, CPL_DBLCLK whenever one is opened, and CPL_STOP
// for each applet and CPL_EXIT before the module is freed.
#pragma once

#include <ce/ce.h>

#include <string>
#include <vector>

namespace ctlpnl {

// What an applet told about itself in its NEWCPLINFOW record.
struct Applet {
    std::u16string name;
    std::u16string info;
    HICON icon = nullptr;  // the module's own; null when it gave none
    LONG_PTR data = 0;     // lData, handed back with CPL_DBLCLK and CPL_STOP
};

// Why a module cannot be used; it is then never opened.
enum class ModuleFault {
    None,
    NotLoadable,    // LoadLibraryW refused the file
    NoEntry,        // no CPlApplet export
    InitRefused,    // CPL_INIT answered 0
    BadCount,       // CPL_GETCOUNT answered no applets, or more than anyone lists
    BadRecord,      // a CPL_NEWINQUIRE record of neither known size
};

class AppletModule {
public:
    // The most applets one module may report.
    static constexpr LONG kMaxApplets = 64;

    // Loads the module at `devicePath` and asks it about its applets;
    // `controlPanel` is the window the module is told about (may be null).
    AppletModule(std::u16string devicePath, HWND controlPanel);
    ~AppletModule();
    AppletModule(const AppletModule&) = delete;
    AppletModule& operator=(const AppletModule&) = delete;

    bool Usable() const { return fault_ == ModuleFault::None; }
    ModuleFault Fault() const { return fault_; }
    // The file's name, such as "VantoroConfig.cpl".
    std::u16string FileName() const;
    const std::vector<Applet>& Applets() const { return applets_; }
    // CPL_DBLCLK: applet `index` opens at `page`. The module's answer (0 when
    // it ran), or 1 when the module or the index cannot be opened.
    LONG Open(int index, int page);

private:
    LONG Call(UINT message, LPARAM lParam1 = 0, LPARAM lParam2 = 0);
    void Start();
    void Load();
    bool Inquire(LONG count);
    void Stop();

    std::u16string path_;
    HWND controlPanel_;
    HMODULE module_ = nullptr;
    APPLET_PROC entry_ = nullptr;
    bool initialised_ = false;  // CPL_INIT accepted: CPL_EXIT is owed
    ModuleFault fault_ = ModuleFault::None;
    std::vector<Applet> applets_;
};

}  // namespace ctlpnl
