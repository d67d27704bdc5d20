#include "registry_call_cut.h"

#include <ce/registry.h>

#include <csignal>

namespace vantoro::test {
namespace {

struct Cut {
    bool armed = false;
    int calls = 0;
    int cutAt = 0;
};

Cut& TheCut()
{
    static Cut cut;
    return cut;
}

void CountCall()
{
    Cut& cut = TheCut();
    if (!cut.armed)
        return;
    if (++cut.calls == cut.cutAt)
        std::raise(SIGKILL);
}

}  // namespace

void ArmRegistryCut(int cutAt)
{
    TheCut() = {true, 0, cutAt};
}

int DisarmRegistryCut()
{
    TheCut().armed = false;
    return TheCut().calls;
}

}  // namespace vantoro::test

using vantoro::test::CountCall;

// Each wrapper counts, then makes the real call.
#define CE_WRAP(result, name, params, args)        \
    extern "C" result __real_##name params;        \
    extern "C" result __wrap_##name params         \
    {                                              \
        CountCall();                               \
        return __real_##name args;                 \
    }

CE_WRAP(LONG, RegOpenKeyExW, (HKEY k, LPCWSTR s, DWORD o, REGSAM d, PHKEY r), (k, s, o, d, r))
CE_WRAP(LONG, RegCreateKeyExW,
        (HKEY k, LPCWSTR s, DWORD r, LPWSTR c, DWORD o, REGSAM d, LPSECURITY_ATTRIBUTES a, PHKEY p, LPDWORD x),
        (k, s, r, c, o, d, a, p, x))
CE_WRAP(LONG, RegCloseKey, (HKEY k), (k))
CE_WRAP(LONG, RegDeleteKeyW, (HKEY k, LPCWSTR s), (k, s))
CE_WRAP(LONG, RegEnumKeyExW,
        (HKEY k, DWORD i, LPWSTR n, LPDWORD ns, LPDWORD r, LPWSTR c, LPDWORD cs, PFILETIME t),
        (k, i, n, ns, r, c, cs, t))
CE_WRAP(LONG, RegQueryInfoKeyW,
        (HKEY k, LPWSTR c, LPDWORD cs, LPDWORD r, LPDWORD sk, LPDWORD msk, LPDWORD mc, LPDWORD v, LPDWORD mvn,
         LPDWORD mv, LPDWORD sd, LPFILETIME t),
        (k, c, cs, r, sk, msk, mc, v, mvn, mv, sd, t))
CE_WRAP(LONG, RegQueryValueExW, (HKEY k, LPCWSTR n, LPDWORD r, LPDWORD t, LPBYTE d, LPDWORD s),
        (k, n, r, t, d, s))
CE_WRAP(LONG, RegSetValueExW, (HKEY k, LPCWSTR n, DWORD r, DWORD t, const BYTE* d, DWORD s), (k, n, r, t, d, s))
CE_WRAP(LONG, RegDeleteValueW, (HKEY k, LPCWSTR n), (k, n))
CE_WRAP(LONG, RegEnumValueW,
        (HKEY k, DWORD i, LPWSTR n, LPDWORD ns, LPDWORD r, LPDWORD t, LPBYTE d, LPDWORD s),
        (k, i, n, ns, r, t, d, s))
CE_WRAP(HRESULT, RegistrySetDWORD, (HKEY k, LPCWSTR s, LPCWSTR n, DWORD d), (k, s, n, d))
