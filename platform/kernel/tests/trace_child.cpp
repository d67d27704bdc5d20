// Run by trace_tests with CEDEV_TRACE set or not: one traced call, whose line
// shows whether the library read the variable when it loaded.
#include <ce/ce.h>

int main()
{
    RegCloseKey(reinterpret_cast<HKEY>(0x5a5a0));
    return 0;
}
