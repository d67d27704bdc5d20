// A device program or server started by a multi-process test: its standard
// output and error go to one pipe that the test reads line by line.
#pragma once

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace cedev::test {

// The next line a child wrote to `output`, or "<end>" once the pipe is closed.
inline std::string ReadOutputLine(FILE* output)
{
    char line[256] = {};
    if (!fgets(line, sizeof(line), output))
        return "<end>";
    std::string text = line;
    if (!text.empty() && text.back() == '\n')
        text.pop_back();
    return text;
}

class ChildProcess {
public:
    // `prepare` runs in the child before the program starts (to change its
    // environment, say).
    explicit ChildProcess(std::vector<std::string> args, void (*prepare)() = nullptr)
    {
        int out[2];
        EXPECT_EQ(pipe(out), 0);
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], STDOUT_FILENO);
            dup2(out[1], STDERR_FILENO);
            close(out[0]);
            if (prepare)
                prepare();
            std::vector<char*> argv;
            for (auto& arg : args)
                argv.push_back(arg.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        close(out[1]);
        output_ = fdopen(out[0], "r");
    }
    ~ChildProcess()
    {
        Kill();
        fclose(output_);
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    std::string Line() { return ReadOutputLine(output_); }
    // Kills the process and waits until it is gone: its socket is closed then.
    void Kill()
    {
        if (pid_ <= 0)
            return;
        kill(pid_, SIGKILL);
        Reap(0);
    }
    pid_t Pid() const { return pid_; }
    // The exit code as the program returned it (Linux keeps 8 bits of it);
    // kKilled when a signal ended it.
    int Wait()
    {
        if (pid_ > 0)
            Reap(0);
        return exitCode_;
    }
    bool Running()
    {
        if (pid_ > 0)
            Reap(WNOHANG);
        return pid_ > 0;
    }

    static constexpr int kKilled = 1000;

private:
    void Reap(int options)
    {
        int status = 0;
        if (waitpid(pid_, &status, options) != pid_)
            return;
        pid_ = -1;
        exitCode_ = WIFEXITED(status) ? static_cast<signed char>(WEXITSTATUS(status)) : kKilled;
    }

    pid_t pid_ = -1;
    int exitCode_ = kKilled;
    FILE* output_ = nullptr;
};

}  // namespace cedev::test
