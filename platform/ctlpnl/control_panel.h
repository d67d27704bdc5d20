// The device's Settings program, \windows\ctlpnl.exe: the control-panel
// modules of "\windows" in a list of their applets' icons and names, one
// opened by a tap or Enter; or, given "NAME.cpl,INDEX[,PAGE]", that applet
// opened at once without the list.
#pragma once

#include "applet_module.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ctlpnl {

// The device paths of the "*.cpl" files in "\windows", in name order
// without case.
std::vector<std::u16string> FindAppletModules();

// An applet named on the command line.
struct AppletChoice {
    std::u16string path;  // a device path; a bare name is in "\windows"
    int index = 0;
    int page = 0;
};

// "NAME.cpl,INDEX[,PAGE]", with or without quotes round it; nothing for
// text that is not of that form.
std::optional<AppletChoice> ParseAppletArgument(std::u16string_view text);

// The whole conversation with the chosen module, CPL_DBLCLK in its middle:
// 0 when the applet ran, 1 when the module or the applet could not.
int RunAppletAtOnce(const AppletChoice& choice);

// The list window. Its rows' lParam index entries_.
class ControlPanel {
public:
    static constexpr const WCHAR* kClassName = u"ctlpnl";
    static constexpr int kListId = 1;

    explicit ControlPanel(HINSTANCE instance);
    ~ControlPanel();
    ControlPanel(const ControlPanel&) = delete;
    ControlPanel& operator=(const ControlPanel&) = delete;

    // The window over the visible desktop, shown and in front, its list
    // filled; null when it cannot be made. A panel that owns its thread
    // ends the thread's message loop when its window goes.
    HWND Create(bool ownsThread = false);
    HWND Window() const { return window_; }
    HWND List() const { return list_; }
    // Opens the applet of list row `row`; false for a row that names an
    // unusable module or none.
    bool OpenRow(int row);

private:
    struct Entry {
        AppletModule* module;
        int applet;  // -1: the module cannot be used
    };

    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT OnNotify(const NMHDR& header);
    void CreateList();
    void LoadModules();
    void AddRow(const std::u16string& text, int image, size_t entry);
    int AddIcon(HICON icon);
    void PlaceOnDesktop();

    HINSTANCE instance_;
    HWND window_ = nullptr;
    HWND list_ = nullptr;
    bool ownsThread_ = false;
    HIMAGELIST images_ = nullptr;  // the list view's, destroyed with it
    int defaultImage_ = -1, unusableImage_ = -1;
    std::vector<std::unique_ptr<AppletModule>> modules_;
    std::vector<Entry> entries_;
};

// The program: the list with its message loop, or the applet the command
// line names. Answers the process's exit code.
int ControlPanelMain(HINSTANCE instance, std::u16string_view commandLine);

}  // namespace ctlpnl
