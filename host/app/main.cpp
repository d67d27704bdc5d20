// vantoro.exe: the start-up code of the host program.
#include "HostEntry.h"

#include <ce/kernel.h>
#include <ce/user.h>

int main()
{
    return WinMain(GetModuleHandleW(nullptr), nullptr, const_cast<LPWSTR>(u""), SW_SHOW);
}
