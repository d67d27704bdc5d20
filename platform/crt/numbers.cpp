// Decimal (and other radix) conversions between integers and wide text.
#include <ce/crt.h>

#include <climits>

namespace {

bool IsSpace(WCHAR c)
{
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

// Reads [space][sign]digits into a 32-bit value, saturating on overflow.
int32_t ParseDecimal(const WCHAR* s)
{
    if (!s) {
        errno = EINVAL;
        return 0;
    }
    while (IsSpace(*s))
        ++s;
    bool negative = *s == u'-';
    if (*s == u'-' || *s == u'+')
        ++s;
    // Accumulated as a magnitude; INT_MIN's magnitude is one more than INT_MAX.
    const int64_t limit = negative ? -static_cast<int64_t>(INT32_MIN) : INT32_MAX;
    int64_t magnitude = 0;
    for (; *s >= u'0' && *s <= u'9'; ++s) {
        magnitude = magnitude * 10 + (*s - u'0');
        if (magnitude > limit) {
            errno = ERANGE;
            return negative ? INT32_MIN : INT32_MAX;
        }
    }
    return static_cast<int32_t>(negative ? -magnitude : magnitude);
}

// Writes value in radix into text (backwards from its end); returns the
// first character. Needs 33 characters for radix 2 with a NUL.
WCHAR* FormatInteger(int value, int radix, WCHAR (&text)[34])
{
    bool negative = radix == 10 && value < 0;
    uint32_t rest = negative ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    WCHAR* p = text + 33;
    *p = 0;
    do {
        uint32_t digit = rest % static_cast<uint32_t>(radix);
        *--p = static_cast<WCHAR>(digit < 10 ? u'0' + digit : u'a' + digit - 10);
        rest /= static_cast<uint32_t>(radix);
    } while (rest != 0);
    if (negative)
        *--p = u'-';
    return p;
}

}  // namespace

int _wtoi(const WCHAR* s)
{
    return ParseDecimal(s);
}

LONG _wtol(const WCHAR* s)
{
    return ParseDecimal(s);
}

errno_t _itow_s(int value, WCHAR* buffer, size_t size, int radix)
{
    if (!buffer || size == 0) {
        errno = EINVAL;
        return EINVAL;
    }
    if (radix < 2 || radix > 36) {
        buffer[0] = 0;
        errno = EINVAL;
        return EINVAL;
    }
    WCHAR text[34];
    return wcscpy_s(buffer, size, FormatInteger(value, radix, text));
}

WCHAR* _itow(int value, WCHAR* buffer, int radix)
{
    _itow_s(value, buffer, 34, radix);
    return buffer;
}
