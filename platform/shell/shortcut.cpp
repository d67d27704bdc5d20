// Shortcut files of the pocket shell: one line of text, "<length>#<target>",
// where the target is the program's device path (quoted when it holds
// spaces) and, after it, the program's parameters.
#include "kernel/device_paths.h"

#include <ce/errors.h>
#include <ce/kernel.h>
#include <ce/shell.h>

#include <string>

namespace {

// Shortcut files are short; anything longer is not one.
constexpr size_t kShortcutMaxBytes = 1024;

std::optional<std::string> ReadShortcutLine(LPCWSTR shortcut)
{
    auto file = ce::ResolveDevicePath(shortcut, true);
    auto text = file ? ce::ReadDeviceFile(*file, kShortcutMaxBytes) : std::nullopt;
    if (!text)
        return std::nullopt;
    return text->substr(0, text->find_first_of("\r\n"));
}

// The target after "<digits>#"; nothing when the line is not of that form.
std::optional<std::string> TargetOf(const std::string& line)
{
    const size_t hash = line.find('#');
    if (hash == 0 || hash == std::string::npos || line.find_first_not_of("0123456789 ") < hash)
        return std::nullopt;
    std::string target = line.substr(hash + 1);
    while (!target.empty() && target.back() == ' ')
        target.pop_back();
    if (target.empty())
        return std::nullopt;
    return target;
}

// Shortcut text is 8-bit; names beyond ASCII are taken as Latin-1.
std::u16string Widen(const std::string& text)
{
    std::u16string wide;
    for (unsigned char c : text)
        wide.push_back(c);
    return wide;
}

}  // namespace

CE_API BOOL SHGetShortcutTarget(LPCWSTR shortcut, LPWSTR target, int targetMax)
{
    if (!shortcut || !target || targetMax <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const auto line = ReadShortcutLine(shortcut);
    if (!line)
        return FALSE;  // the resolver set the reason
    const auto text = TargetOf(*line);
    if (!text) {
        SetLastError(ERROR_BAD_FORMAT);
        return FALSE;
    }
    const std::u16string wide = Widen(*text);
    if (wide.size() >= static_cast<size_t>(targetMax)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    wide.copy(target, wide.size());
    target[wide.size()] = 0;
    return TRUE;
}
