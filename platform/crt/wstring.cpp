// Wide-string length, copy, compare and search.
#include <ce/crt.h>

namespace {

// Characters that are equal as they stand need no folding, which keeps the
// folded compare of sorted lists and names about as quick as the plain one.
template <bool Fold>
int Compare(const WCHAR* a, const WCHAR* b, size_t n)
{
    for (size_t i = 0; i < n; ++i) {
        if (a[i] == b[i]) {
            if (a[i] == 0)
                return 0;
            continue;
        }
        const char16_t x = Fold ? ce::FoldCase(a[i]) : a[i];
        const char16_t y = Fold ? ce::FoldCase(b[i]) : b[i];
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

}  // namespace

size_t wcslen(const WCHAR* s)
{
    const WCHAR* end = s;
    while (*end)
        ++end;
    return static_cast<size_t>(end - s);
}

size_t wcsnlen(const WCHAR* s, size_t max)
{
    size_t n = 0;
    while (n < max && s[n])
        ++n;
    return n;
}

WCHAR* wcscpy(WCHAR* dst, const WCHAR* src)
{
    WCHAR* out = dst;
    while ((*out++ = *src++) != 0) {
    }
    return dst;
}

WCHAR* wcscat(WCHAR* dst, const WCHAR* src)
{
    wcscpy(dst + wcslen(dst), src);
    return dst;
}

int wcscmp(const WCHAR* a, const WCHAR* b)
{
    return Compare<false>(a, b, SIZE_MAX);
}

int wcsncmp(const WCHAR* a, const WCHAR* b, size_t n)
{
    return Compare<false>(a, b, n);
}

int _wcsicmp(const WCHAR* a, const WCHAR* b)
{
    return Compare<true>(a, b, SIZE_MAX);
}

int _wcsnicmp(const WCHAR* a, const WCHAR* b, size_t n)
{
    return Compare<true>(a, b, n);
}

const WCHAR* wcschr(const WCHAR* s, WCHAR c)
{
    for (;; ++s) {
        if (*s == c)
            return s;
        if (*s == 0)
            return nullptr;
    }
}

const WCHAR* wcsrchr(const WCHAR* s, WCHAR c)
{
    const WCHAR* found = nullptr;
    for (;; ++s) {
        if (*s == c)
            found = s;
        if (*s == 0)
            return found;
    }
}

const WCHAR* wcsstr(const WCHAR* s, const WCHAR* sub)
{
    size_t n = wcslen(sub);
    for (; *s; ++s) {
        if (wcsncmp(s, sub, n) == 0)
            return s;
    }
    return n == 0 ? s : nullptr;
}

namespace ce {

bool EqualsIgnoreCase(std::u16string_view a, std::u16string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (FoldCase(a[i]) != FoldCase(b[i]))
            return false;
    }
    return true;
}

}  // namespace ce
