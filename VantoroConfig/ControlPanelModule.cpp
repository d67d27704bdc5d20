// VantoroConfig.cpl: the same applet as a module the control panel loads;
// its resources are found through the instance the loader hands over.
#include "Applet.h"

CE_API BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH)
        g_appletInstance = instance;
    return TRUE;
}
