// A second process for the registry's multi-process tests. Writes the values
// "V0", "V1", ... (REG_DWORD i) into HKEY_CURRENT_USER\<key>, and "<key>-<i>"
// into the shared key "Shared", one call each, and reports each value that
// its call committed as a line "i" on stdout. A count of 0 writes until killed.
#include <ce/ce.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::u16string Widen(const std::string& text)
{
    return std::u16string(text.begin(), text.end());
}

bool Write(HKEY key, const std::u16string& name, DWORD value)
{
    LONG rc = RegSetValueExW(key, name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
    if (rc != ERROR_SUCCESS)
        std::fprintf(stderr, "registry_writer: RegSetValueExW answered %d\n", static_cast<int>(rc));
    return rc == ERROR_SUCCESS;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: registry_writer KEY COUNT\n");
        return 2;
    }
    const std::string name = argv[1];
    const long count = std::atol(argv[2]);
    HKEY own = nullptr, shared = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, Widen(name).c_str(), 0, nullptr, 0, 0, nullptr, &own, nullptr) ||
        RegCreateKeyExW(HKEY_CURRENT_USER, u"Shared", 0, nullptr, 0, 0, nullptr, &shared, nullptr))
        return 1;
    for (long i = 0; count == 0 || i < count; ++i) {
        const std::string index = std::to_string(i);
        if (!Write(own, u"V" + Widen(index), static_cast<DWORD>(i)) ||
            !Write(shared, Widen(name + "-" + index), static_cast<DWORD>(i)))
            return 1;
        const std::string line = index + "\n";
        if (write(STDOUT_FILENO, line.data(), line.size()) != static_cast<ssize_t>(line.size()))
            return 1;
    }
    RegCloseKey(own);
    RegCloseKey(shared);
    return 0;
}
