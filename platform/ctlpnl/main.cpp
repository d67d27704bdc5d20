// ctlpnl.exe's start-up code: the device hands a program its command line
// as one argument.
#include "control_panel.h"

int main(int argc, char** argv)
{
    const std::u16string commandLine = argc > 1 ? ce::FromUtf8(argv[1]) : std::u16string();
    return ctlpnl::ControlPanelMain(GetModuleHandleW(nullptr), commandLine);
}
