#include "cli/installer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <system_error>

namespace cedev::cli {

namespace {

constexpr const char* kManifestName = "cedev-install.txt";

// Whether `folder` (created or not) stays inside `root` (canonical) when
// the links on the way to it are followed: the part that exists is resolved,
// and what is still to be created is created inside it.
bool StaysInside(const std::filesystem::path& root, const std::filesystem::path& folder)
{
    std::error_code code;
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(folder, code);
    if (code)
        return false;
    auto [r, p] = std::mismatch(root.begin(), root.end(), resolved.begin(), resolved.end());
    return r == root.end();
}

// A copy under a temporary name, then renamed over the old file: a program
// that runs from the old file keeps running, and the next start runs the new.
// A folder of the device that a link has taken elsewhere is not written
// through: whatever put the link there, the device's files stay in fs/.
bool Replace(const std::filesystem::path& root, const std::filesystem::path& from, const std::filesystem::path& to,
             std::string& error)
{
    if (!StaysInside(root, to.parent_path())) {
        error = "not installing " + to.string() + ": a link leads its folder out of " + root.string();
        return false;
    }
    std::error_code code;
    std::filesystem::create_directories(to.parent_path(), code);
    const auto temporary = to.parent_path() / (".cedev-" + to.filename().string());
    std::filesystem::copy_file(from, temporary, std::filesystem::copy_options::overwrite_existing, code);
    if (!code)
        std::filesystem::rename(temporary, to, code);
    if (code)
        error = "cannot install " + from.string() + " as " + to.string() + ": " + code.message();
    return !code;
}

// The list of device files: beside cedev in a build tree, where each line
// names a built file by its absolute path; in the device image's folder of
// an install, where each line names a file relative to the list.
std::filesystem::path FindManifest()
{
    const std::filesystem::path beside = OwnDirectory() / kManifestName;
    if (std::filesystem::exists(beside))
        return beside;
    return (OwnDirectory() / CEDEV_INSTALLED_IMAGE / kManifestName).lexically_normal();
}

}  // namespace

std::filesystem::path OwnDirectory()
{
    std::error_code error;
    return std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
}

std::filesystem::path FsPathOf(const std::filesystem::path& device, const std::string& devicePath)
{
    std::filesystem::path path = device / "fs";
    std::string part;
    for (char c : devicePath + "\\") {
        if (c != '\\' && c != '/') {
            part += c;
        } else if (!part.empty()) {
            path /= part;
            part.clear();
        }
    }
    return path;
}

bool InstallDevice(const std::filesystem::path& device, std::string& error, int* count)
{
    std::error_code code;
    std::filesystem::create_directories(device / "fs" / "windows", code);
    if (code || chmod(device.c_str(), 0700) != 0) {
        error = "cannot create the device directory " + device.string();
        return false;
    }
    const std::filesystem::path root = std::filesystem::canonical(device / "fs", code);
    if (code) {
        error = "cannot use the device's files in " + (device / "fs").string();
        return false;
    }
    const std::filesystem::path manifestPath = FindManifest();
    std::ifstream manifest(manifestPath);
    if (!manifest) {
        error = "no list of device programs (" + manifestPath.string() + ")";
        return false;
    }
    int installed = 0;
    for (std::string line; std::getline(manifest, line);) {
        const size_t tab = line.find('\t');
        if (tab == std::string::npos)
            continue;
        // Relative entries are relative to the list; absolute ones stay as they are.
        const std::filesystem::path file = manifestPath.parent_path() / line.substr(tab + 1);
        if (!Replace(root, file, FsPathOf(device, line.substr(0, tab)), error))
            return false;
        ++installed;
    }
    if (count)
        *count = installed;
    return true;
}

}  // namespace cedev::cli
