// The small C runtime of the platform: wide-string functions the programs use,
// and UTF-8 conversion for the Linux side.
#pragma once

// Nothing here belongs in a resource script.
#ifndef RC_INVOKED

#include <ce/types.h>

#ifndef __cplusplus
#error "The wide-string runtime is C++ only."
#endif

#include <cerrno>
#include <cstdarg>

typedef int errno_t;
// The platform's value; the Linux errno of the same number is unrelated.
#define STRUNCATE 80
// Count for wcsncpy_s: copy what fits and truncate instead of failing.
#define _TRUNCATE ((size_t)-1)

// These are C++ overloads on char16_t, not C functions: the C library of the
// Linux side exports wcslen, wcscpy and the rest for its 32-bit wchar_t, and a
// C symbol of the same name here would take them over for the whole process.
#define CE_CRT __attribute__((visibility("default")))

CE_CRT size_t wcslen(const WCHAR* s);
CE_CRT size_t wcsnlen(const WCHAR* s, size_t max);
CE_CRT WCHAR* wcscpy(WCHAR* dst, const WCHAR* src);
CE_CRT WCHAR* wcscat(WCHAR* dst, const WCHAR* src);
CE_CRT int wcscmp(const WCHAR* a, const WCHAR* b);
CE_CRT int wcsncmp(const WCHAR* a, const WCHAR* b, size_t n);
// Case-insensitive compare: both sides fold to lower case first (so '_' sorts
// before letters), ASCII and Latin-1 letters fold, as the platform's file
// system and registry names do.
CE_CRT int _wcsicmp(const WCHAR* a, const WCHAR* b);
CE_CRT int _wcsnicmp(const WCHAR* a, const WCHAR* b, size_t n);
CE_CRT const WCHAR* wcschr(const WCHAR* s, WCHAR c);
CE_CRT const WCHAR* wcsrchr(const WCHAR* s, WCHAR c);
CE_CRT const WCHAR* wcsstr(const WCHAR* s, const WCHAR* sub);
// The non-const forms of the searches, as C++ gives them for char.
inline WCHAR* wcschr(WCHAR* s, WCHAR c)
{
    return const_cast<WCHAR*>(wcschr(static_cast<const WCHAR*>(s), c));
}
inline WCHAR* wcsrchr(WCHAR* s, WCHAR c)
{
    return const_cast<WCHAR*>(wcsrchr(static_cast<const WCHAR*>(s), c));
}
inline WCHAR* wcsstr(WCHAR* s, const WCHAR* sub)
{
    return const_cast<WCHAR*>(wcsstr(static_cast<const WCHAR*>(s), sub));
}

// Bounded copy and append; size counts characters including the NUL. They
// never write at or past dst[size]. A null dst or a zero size answers EINVAL
// and writes nothing; a null src (or, for append, a dst without a NUL within
// size) empties dst and answers EINVAL; a result that does not fit empties
// dst and answers ERANGE. errno is set to the answer on failure.
CE_CRT errno_t wcscpy_s(WCHAR* dst, size_t size, const WCHAR* src);
CE_CRT errno_t wcscat_s(WCHAR* dst, size_t size, const WCHAR* src);
// Copies at most count characters; with count _TRUNCATE it copies what fits
// and answers STRUNCATE when that is less than the whole of src.
CE_CRT errno_t wcsncpy_s(WCHAR* dst, size_t size, const WCHAR* src, size_t count);

// Decimal conversions. _wtoi and _wtol skip leading white space, take one
// optional sign and then digits, and stop at the first other character; a
// value out of range gives INT_MAX or INT_MIN and sets errno to ERANGE.
CE_CRT int _wtoi(const WCHAR* s);
CE_CRT LONG _wtol(const WCHAR* s);
// Radix 2 to 36; only radix 10 writes a minus sign, the others show the bits
// of a negative value unsigned. The unbounded form needs 33 characters.
CE_CRT WCHAR* _itow(int value, WCHAR* buffer, int radix);
CE_CRT errno_t _itow_s(int value, WCHAR* buffer, size_t size, int radix);

// Formats with %s (a wide string; a null one prints "(null)"), %d/%i, %u,
// %x/%X, %c and %%; the flags '-' and '0', a width (or '*'), and the length
// prefixes 'l' and 'h', which change nothing because int and LONG are both
// 32 bits. Returns the number of characters written without the NUL, or -1
// with an empty buffer and errno set when the result does not fit (ERANGE) or
// the format is bad (EINVAL). Unlike the platform it never ends the process.
CE_CRT int vswprintf_s(WCHAR* buffer, size_t size, const WCHAR* format, va_list args);
CE_CRT int swprintf_s(WCHAR* buffer, size_t size, const WCHAR* format, ...);

// The forms that take the size from an array, as the platform's C++ headers
// give them.
template <size_t N>
errno_t wcscpy_s(WCHAR (&dst)[N], const WCHAR* src)
{
    return wcscpy_s(dst, N, src);
}
template <size_t N>
errno_t wcscat_s(WCHAR (&dst)[N], const WCHAR* src)
{
    return wcscat_s(dst, N, src);
}
template <size_t N>
int swprintf_s(WCHAR (&buffer)[N], const WCHAR* format, ...)
{
    va_list args;
    va_start(args, format);
    int written = vswprintf_s(buffer, N, format, args);
    va_end(args);
    return written;
}

#include <string>
#include <string_view>
namespace ce {
// The one case fold of the platform's names (file names, registry names,
// class names): ASCII and Latin-1 capitals to lower case.
constexpr char16_t FoldCase(char16_t c)
{
    if ((c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return static_cast<char16_t>(c + 0x20);
    return c;
}
// The other way: the small letters FoldCase gives back to their capitals.
constexpr char16_t RaiseCase(char16_t c)
{
    if ((c >= u'a' && c <= u'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7))
        return static_cast<char16_t>(c - 0x20);
    return c;
}
bool EqualsIgnoreCase(std::u16string_view a, std::u16string_view b);

// UTF-16 <-> UTF-8 for the Linux side (paths, messages, logs). Unpaired
// surrogates become U+FFFD; each invalid UTF-8 sequence (a stray byte, a
// truncated or overlong sequence, an encoded surrogate, a value above
// U+10FFFF) becomes one U+FFFD.
std::string ToUtf8(std::u16string_view text);
std::u16string FromUtf8(std::string_view text);
}  // namespace ce

#endif  // RC_INVOKED
