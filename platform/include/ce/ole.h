// COM's start and end on a thread. The device has no COM objects of its own;
// programs still pair these calls around their run, so they keep the
// platform's answers (S_OK the first time on a thread, S_FALSE after).
#pragma once

// Nothing here belongs in a resource script.
#ifndef RC_INVOKED

#include <ce/types.h>

#define COINIT_MULTITHREADED 0x0
#define COINIT_APARTMENTTHREADED 0x2

CE_BEGIN_DECLS

CE_API HRESULT CoInitializeEx(LPVOID reserved, DWORD coInit);
CE_API void CoUninitialize(void);

CE_END_DECLS

#endif  // RC_INVOKED
