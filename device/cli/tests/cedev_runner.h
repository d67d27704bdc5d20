// Runs the cedev tool (CEDEV_PATH) from a test and gives back its exit
// status and output.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace cedev::test {

struct Result {
    int status = -1;
    std::string out, err;
};

inline std::string ReadAll(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// Runs cedev with its output in files, so that nothing blocks on a full pipe.
inline Result Cedev(const std::vector<std::string>& args, const std::string& input = {})
{
    const std::filesystem::path dir = std::filesystem::temp_directory_path();
    const auto out = dir / ("cedev-out-" + std::to_string(getpid()));
    const auto err = dir / ("cedev-err-" + std::to_string(getpid()));
    const auto in = dir / ("cedev-in-" + std::to_string(getpid()));
    std::ofstream(in) << input;
    pid_t pid = fork();
    if (pid == 0) {
        int inFd = open(in.c_str(), O_RDONLY);
        int outFd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int errFd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(inFd, 0);
        dup2(outFd, 1);
        dup2(errFd, 2);
        std::vector<char*> argv{const_cast<char*>(CEDEV_PATH)};
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    Result result{WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadAll(out), ReadAll(err)};
    std::filesystem::remove(out);
    std::filesystem::remove(err);
    std::filesystem::remove(in);
    return result;
}

}  // namespace cedev::test
