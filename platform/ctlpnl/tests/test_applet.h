// What the test applet modules share with the tests: each module logs every
// CPlApplet call it hears, and the test reads the log through the module's
// export TestAppletLog.
#pragma once

#include <ce/ce.h>

#include <vector>

namespace ctlpnl::test {

struct AppletCall {
    UINT message;
    LPARAM lParam1;
    LPARAM lParam2;
    bool operator==(const AppletCall&) const = default;
};

using AppletLog = std::vector<AppletCall>;
// The export's type: the module's own log, which lives as long as the module.
using TestAppletLogProc = AppletLog* (*)();

// The logging module's two applets: the first brings its own icon of this
// colour and fills the record to the 64-bit size, the second brings none
// and says the 32-bit platform's size.
inline constexpr WORD kAlphaIconPixel = 0xF800;  // RGB 565 red
inline constexpr LONG_PTR kAlphaData = 100;
inline constexpr LONG_PTR kBetaData = 200;

}  // namespace ctlpnl::test
