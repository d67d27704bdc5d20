// A module the module tests load. Built in variants: TESTMOD_VALUE sets what
// TestModValue answers, TESTMOD_REFUSE makes DllMain fail the load and
// TESTMOD_UNRESOLVED leaves an import that nothing provides.
#include <ce/ce.h>

namespace {

int attachCount = 0;
HINSTANCE ownInstance = nullptr;
int* detachFlag = nullptr;

}  // namespace

#ifdef TESTMOD_UNRESOLVED
extern "C" int TestModNoSuchImport();
extern "C" __attribute__((visibility("default"))) int TestModUseImport()
{
    return TestModNoSuchImport();
}
#endif

extern "C" __attribute__((visibility("default"))) int TestModValue()
{
    return TESTMOD_VALUE;
}

extern "C" __attribute__((visibility("default"))) int TestModAttachCount()
{
    return attachCount;
}

extern "C" __attribute__((visibility("default"))) HINSTANCE TestModInstance()
{
    return ownInstance;
}

// The test hands over a flag that detaching sets, so it sees the call after
// the module is gone.
extern "C" __attribute__((visibility("default"))) void TestModSetDetachFlag(int* flag)
{
    detachFlag = flag;
}

extern "C" __attribute__((visibility("default"))) BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH) {
        ++attachCount;
        ownInstance = instance;
#ifdef TESTMOD_REFUSE
        return FALSE;
#endif
    } else if (reason == DLL_PROCESS_DETACH && detachFlag) {
        *detachFlag = TESTMOD_VALUE;
    }
    return TRUE;
}
