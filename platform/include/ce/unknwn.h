// The base of the platform's component interfaces: GUIDs and IUnknown.
#pragma once

// Nothing here belongs in a resource script.
#ifndef RC_INVOKED

#include <ce/types.h>

#ifndef CE_GUID_DEFINED
#define CE_GUID_DEFINED
typedef struct _GUID {
    DWORD Data1;
    WORD Data2;
    WORD Data3;
    BYTE Data4[8];
} GUID, IID, *LPGUID;
typedef const GUID& REFGUID;
typedef const IID& REFIID;
#endif

#define E_NOINTERFACE ((HRESULT)0x80004002L)
#define E_NOTIMPL ((HRESULT)0x80004001L)

struct IUnknown {
    virtual HRESULT QueryInterface(REFIID iid, void** object) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

protected:
    ~IUnknown() = default;
};
typedef IUnknown* LPUNKNOWN;

#endif  // RC_INVOKED
