/*
 * Lists the .lnk and .exe files of the programs folder by name ignoring case, and adds for each a
 * node whose subtitle is the file name of the program it runs and whose icon is that program's
 * first large icon. Starting a node resolves its path again through TargetOf and SplitTarget, so
 * it runs the target the shortcut names at that moment. Build checks the cancel flag before each
 * entry and hands a finished list to lists_, which Release frees; the first soft key asks the host
 * for a new build, the second closes the panel.
 */
#include "ProgramsPlugin.h"

#include "PluginRecord.h"

#include <ce/ce.h>

#include <algorithm>
#include <vector>

namespace {

enum class EntryKind { Shortcut, Program, Other };

EntryKind KindOf(const WCHAR* name)
{
    // Only the text from the last dot counts: "a.b.exe" is a program, a name without a dot is
    // Other.
    const WCHAR* dot = wcsrchr(name, u'.');
    // Case is ignored, so "Notes.EXE" counts as a program.
    if (dot && _wcsicmp(dot, u".lnk") == 0)
        return EntryKind::Shortcut;
    if (dot && _wcsicmp(dot, u".exe") == 0)
        return EntryKind::Program;
    return EntryKind::Other;
}

// The folder's programs and shortcuts, by name without regard to case.
std::vector<std::u16string> ProgramFiles()
{
    std::vector<std::u16string> names;
    WIN32_FIND_DATAW data{};
    const HANDLE find = FindFirstFileW((std::u16string(kProgramsFolder) + u"*").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return names;
    do {
        // Directories and every file that is neither a shortcut nor a program are left out.
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && KindOf(data.cFileName) != EntryKind::Other)
            names.emplace_back(data.cFileName);
    } while (FindNextFileW(find, &data));
    FindClose(find);
    std::sort(names.begin(), names.end(),
              [](const std::u16string& a, const std::u16string& b) { return _wcsicmp(a.c_str(), b.c_str()) < 0; });
    return names;
}

// What starting the file runs: a shortcut's target, or the program itself.
std::u16string TargetOf(const std::u16string& path)
{
    if (KindOf(path.c_str()) != EntryKind::Shortcut)
        return u"\"" + path + u"\"";  // the programs folder's name holds spaces
    WCHAR target[MAX_PATH] = {};
    // A shortcut whose target cannot be read gives an empty target, which ends as "(no target)"
    // with no icon.
    return SHGetShortcutTarget(path.c_str(), target, MAX_PATH) ? target : u"";
}

// The program's own first icon at the large size, which the list frees
// with its nodes; none for a program without icons, so that the host draws
// its default icon.
HICON ProgramIcon(const std::u16string& program)
{
    HICON large = nullptr;
    // ExtractIconExW returns how many icons it took; none, or an empty program, yields nullptr.
    if (program.empty() || !ExtractIconExW(program.c_str(), 0, &large, nullptr, 1))
        return nullptr;
    return large;
}

void AddProgram(NodeList& list, const std::u16string& name)
{
    const std::u16string path = kProgramsFolder + name;
    const std::u16string title = name.substr(0, name.rfind(u'.'));
    const std::u16string program = SplitTarget(TargetOf(path)).program;
    const WCHAR* shown = program.empty() ? u"(no target)" : program.c_str();
    // Shows only the part after the last backslash: "\\windows\\notes.exe" becomes "notes.exe".
    if (const WCHAR* slash = wcsrchr(shown, u'\\'))
        shown = slash + 1;
    PageNode& node = list.Add(title.c_str(), shown);
    node.path = path;
    node.Icon = ProgramIcon(program);
}

}  // namespace

ProgramTarget SplitTarget(const std::u16string& target)
{
    ProgramTarget split;
    size_t rest = 0;
    // Quoted: "\"\\a b\\c.exe\" -x" closes at index 11, so the program is "\\a b\\c.exe" and the
    // rest starts at 12; an unclosed quote takes everything after it as the program.
    if (!target.empty() && target[0] == u'"') {
        const size_t close = target.find(u'"', 1);
        split.program = target.substr(1, close == std::u16string::npos ? std::u16string::npos : close - 1);
        rest = close == std::u16string::npos ? target.size() : close + 1;
    } else {
        // Unquoted, the program ends at the first space; with no space find gives npos, min turns
        // it into the size and the program is the whole target.
        rest = std::min(target.find(u' '), target.size());
        split.program = target.substr(0, rest);
    }
    // Spaces before the parameters are skipped; when nothing follows, parameters stay empty.
    const size_t start = target.find_first_not_of(u' ', rest);
    if (start != std::u16string::npos)
        split.parameters = target.substr(start);
    return split;
}

CVantoroNode* ProgramsPlugin::Build(const BuildNodeCancel* cancel, INT* count)
{
    auto list = std::make_unique<NodeList>();
    for (const std::u16string& name : ProgramFiles()) {
        // Checked before each entry; returning here destroys the nodes already added with the
        // list.
        if (IsBuildNodeCancelled(cancel)) {
            *count = 0;
            return nullptr;
        }
        AddProgram(*list, name);
    }
    return lists_.Hand(std::move(list), count);
}

bool ProgramsPlugin::Start(const PageNode& node)
{
    // Resolved again at start rather than taken from the node's subtitle.
    const ProgramTarget target = SplitTarget(TargetOf(node.path));
    // Nothing to run, so no shell call is made.
    if (target.program.empty())
        return false;
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof(info);
    info.lpFile = target.program.c_str();
    // No parameters are passed as null rather than an empty string.
    info.lpParameters = target.parameters.empty() ? nullptr : target.parameters.c_str();
    info.nShow = SW_SHOWNORMAL;
    return ShellExecuteExW(&info) != FALSE;
}

void ProgramsPlugin::GetSoftKeys(SoftKey* first, SoftKey* second) const
{
    ShowSoftKeys(first, u"Refresh", second, u"Close");
}

void ProgramsPlugin::SoftKeyCommand(CVantoroPlugin* record, INT isFirst)
{
    // The first key rebuilds the list in place; the second closes the panel.
    if (isFirst)
        host_->RequestBuildNodes(record);
    else
        host_->ClosePanel(record);
}
