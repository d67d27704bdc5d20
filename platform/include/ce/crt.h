// The small C runtime of the platform: wide-string functions the programs use,
// and UTF-8 conversion for the Linux side.
#pragma once

#include <ce/types.h>

#ifndef __cplusplus
#error "The wide-string runtime is C++ only."
#endif

typedef int errno_t;
#ifndef EINVAL
#define EINVAL 22
#endif
#ifndef ERANGE
#define ERANGE 34
#endif
#define STRUNCATE 80

// These are C++ overloads on char16_t, not C functions: the C library of the
// Linux side exports wcslen, wcscpy and the rest for its 32-bit wchar_t, and a
// C symbol of the same name here would take them over for the whole process.
#define CE_CRT __attribute__((visibility("default")))

CE_CRT size_t wcslen(const WCHAR* s);
CE_CRT size_t wcsnlen(const WCHAR* s, size_t max);
CE_CRT WCHAR* wcscpy(WCHAR* dst, const WCHAR* src);
CE_CRT int wcscmp(const WCHAR* a, const WCHAR* b);
CE_CRT int wcsncmp(const WCHAR* a, const WCHAR* b, size_t n);
// Case-insensitive compare: ASCII and Latin-1 letters fold, as the platform's
// file system and registry names do.
CE_CRT int _wcsicmp(const WCHAR* a, const WCHAR* b);
CE_CRT int _wcsnicmp(const WCHAR* a, const WCHAR* b, size_t n);
CE_CRT const WCHAR* wcschr(const WCHAR* s, WCHAR c);
CE_CRT const WCHAR* wcsrchr(const WCHAR* s, WCHAR c);
CE_CRT const WCHAR* wcsstr(const WCHAR* s, const WCHAR* sub);

// Bounded copy and append (size in characters, including the NUL). On a
// null pointer or zero size they answer EINVAL; when the result does not fit
// they empty dst (dst[0] = 0) and answer ERANGE, as the platform defines.
CE_CRT errno_t wcscpy_s(WCHAR* dst, size_t size, const WCHAR* src);
CE_CRT errno_t wcscat_s(WCHAR* dst, size_t size, const WCHAR* src);
CE_CRT errno_t wcsncpy_s(WCHAR* dst, size_t size, const WCHAR* src, size_t count);

CE_CRT int _wtoi(const WCHAR* s);
CE_CRT long _wtol(const WCHAR* s);
CE_CRT WCHAR* _itow(int value, WCHAR* buffer, int radix);
CE_CRT errno_t _itow_s(int value, WCHAR* buffer, size_t size, int radix);

// Formats with %s (wide string), %d/%i, %u, %x, %c and %%; width and '-' flags.
// Returns the number of characters written, or -1 (and an empty buffer) when
// the result does not fit or the format is bad.
CE_CRT int swprintf_s(WCHAR* buffer, size_t size, const WCHAR* format, ...);

#include <string>
#include <string_view>
namespace ce {
// UTF-16 <-> UTF-8 for the Linux side (paths, messages, logs). Unpaired
// surrogates become U+FFFD; invalid UTF-8 bytes become U+FFFD.
std::string ToUtf8(std::u16string_view text);
std::u16string FromUtf8(std::string_view text);
}  // namespace ce
