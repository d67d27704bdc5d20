// swprintf_s: the subset of the platform's wide printf that the programs use.
#include <ce/crt.h>

#include <string>

namespace {

struct Spec {
    bool leftAlign = false;
    bool zeroPad = false;
    int width = 0;
    WCHAR conversion = 0;
};

// Reads flags, width and length prefixes after a '%'; leaves p on the
// conversion character.
Spec ParseSpec(const WCHAR*& p, va_list& args)
{
    Spec spec;
    for (;; ++p) {
        if (*p == u'-')
            spec.leftAlign = true;
        else if (*p == u'0')
            spec.zeroPad = true;
        else
            break;
    }
    if (*p == u'*') {
        spec.width = va_arg(args, int);
        if (spec.width < 0) {
            spec.leftAlign = true;
            spec.width = -spec.width;
        }
        ++p;
    }
    for (; *p >= u'0' && *p <= u'9'; ++p)
        spec.width = spec.width * 10 + (*p - u'0');
    while (*p == u'l' || *p == u'h')
        ++p;
    spec.conversion = *p;
    return spec;
}

std::u16string Unsigned(uint32_t value, uint32_t radix, bool upper)
{
    std::u16string digits;
    do {
        uint32_t digit = value % radix;
        digits.insert(digits.begin(), static_cast<char16_t>(digit < 10 ? u'0' + digit
                                                           : (upper ? u'A' : u'a') + digit - 10));
        value /= radix;
    } while (value != 0);
    return digits;
}

// The converted text of one specification, before padding; false for a
// conversion the subset does not have.
bool Convert(const Spec& spec, va_list& args, std::u16string& text, bool& numeric)
{
    numeric = true;
    switch (spec.conversion) {
    case u'd':
    case u'i': {
        int value = va_arg(args, int);
        text = Unsigned(value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value), 10, false);
        if (value < 0)
            text.insert(text.begin(), u'-');
        return true;
    }
    case u'u':
        text = Unsigned(va_arg(args, unsigned), 10, false);
        return true;
    case u'x':
    case u'X':
        text = Unsigned(va_arg(args, unsigned), 16, spec.conversion == u'X');
        return true;
    }
    numeric = false;
    if (spec.conversion == u'c') {
        text.assign(1, static_cast<char16_t>(va_arg(args, int)));
    } else if (spec.conversion == u's') {
        const WCHAR* s = va_arg(args, const WCHAR*);
        text = s ? std::u16string(s) : std::u16string(u"(null)");
    } else if (spec.conversion == u'%') {
        text = u"%";
    } else {
        return false;
    }
    return true;
}

void Pad(const Spec& spec, bool numeric, std::u16string& text)
{
    if (text.size() >= static_cast<size_t>(spec.width))
        return;
    size_t fill = static_cast<size_t>(spec.width) - text.size();
    if (spec.leftAlign)
        text.append(fill, u' ');
    else if (spec.zeroPad && numeric)
        text.insert(text[0] == u'-' ? 1 : 0, fill, u'0');
    else
        text.insert(0, fill, u' ');
}

bool Format(const WCHAR* p, va_list& args, std::u16string& out)
{
    for (; *p; ++p) {
        if (*p != u'%') {
            out += *p;
            continue;
        }
        ++p;
        Spec spec = ParseSpec(p, args);
        std::u16string text;
        bool numeric;
        if (!Convert(spec, args, text, numeric))
            return false;
        Pad(spec, numeric, text);
        out += text;
    }
    return true;
}

int Fail(WCHAR* buffer, errno_t error)
{
    buffer[0] = 0;
    errno = error;
    return -1;
}

}  // namespace

int vswprintf_s(WCHAR* buffer, size_t size, const WCHAR* format, va_list args)
{
    if (!buffer || size == 0) {
        errno = EINVAL;
        return -1;
    }
    if (!format)
        return Fail(buffer, EINVAL);
    std::u16string out;
    va_list copy;
    va_copy(copy, args);
    bool ok = Format(format, copy, out);
    va_end(copy);
    if (!ok)
        return Fail(buffer, EINVAL);
    if (out.size() >= size)
        return Fail(buffer, ERANGE);
    out.copy(buffer, out.size());
    buffer[out.size()] = 0;
    return static_cast<int>(out.size());
}

int swprintf_s(WCHAR* buffer, size_t size, const WCHAR* format, ...)
{
    va_list args;
    va_start(args, format);
    int written = vswprintf_s(buffer, size, format, args);
    va_end(args);
    return written;
}
