// A program built outside the tree against libce through pkg-config only:
// proves the installed flags find the headers, the library and its run path.
#include <ce/ce.h>

#include <cstdio>

int main()
{
    WCHAR text[32];
    if (swprintf_s(text, u"probe %d", 7) != 7 || wcslen(text) != 7)
        return 1;
    HANDLE event = CreateEventW(nullptr, TRUE, TRUE, nullptr);
    if (!event || WaitForSingleObject(event, 0) != WAIT_OBJECT_0)
        return 2;
    CloseHandle(event);
    std::puts(ce::ToUtf8(text).c_str());
    return 0;
}
