// Bounded copy and append. Every failure after the destination was found
// usable empties it, so a caller that ignores the answer still holds a string.
#include <ce/crt.h>

namespace {

errno_t Fail(errno_t error)
{
    errno = error;
    return error;
}

errno_t Empty(WCHAR* dst, errno_t error)
{
    dst[0] = 0;
    return Fail(error);
}

// Copies src to dst, which has room for room characters including the NUL.
errno_t CopyInto(WCHAR* dst, size_t room, const WCHAR* src, WCHAR* whole)
{
    size_t n = wcsnlen(src, room);
    if (n == room)
        return Empty(whole, ERANGE);
    for (size_t i = 0; i < n; ++i)
        dst[i] = src[i];
    dst[n] = 0;
    return 0;
}

}  // namespace

errno_t wcscpy_s(WCHAR* dst, size_t size, const WCHAR* src)
{
    if (!dst || size == 0)
        return Fail(EINVAL);
    if (!src)
        return Empty(dst, EINVAL);
    return CopyInto(dst, size, src, dst);
}

errno_t wcscat_s(WCHAR* dst, size_t size, const WCHAR* src)
{
    if (!dst || size == 0)
        return Fail(EINVAL);
    if (!src)
        return Empty(dst, EINVAL);
    size_t used = wcsnlen(dst, size);
    if (used == size)
        return Empty(dst, EINVAL);
    return CopyInto(dst + used, size - used, src, dst);
}

errno_t wcsncpy_s(WCHAR* dst, size_t size, const WCHAR* src, size_t count)
{
    if (!dst || size == 0)
        return Fail(EINVAL);
    if (!src) {
        if (count == 0) {
            dst[0] = 0;
            return 0;
        }
        return Empty(dst, EINVAL);
    }
    size_t n = wcsnlen(src, count == _TRUNCATE ? size : count);
    bool truncated = false;
    if (n >= size) {
        if (count != _TRUNCATE)
            return Empty(dst, ERANGE);
        n = size - 1;
        truncated = true;
    }
    for (size_t i = 0; i < n; ++i)
        dst[i] = src[i];
    dst[n] = 0;
    return truncated ? STRUNCATE : 0;
}
