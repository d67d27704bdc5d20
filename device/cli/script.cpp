// `script`: commands one a line over the one connection of this process,
// stopping at the first that fails.
#include "cli/commands.h"

#include <cstdio>
#include <fstream>
#include <iostream>

namespace cedev::cli {

namespace {

// Words split at blanks; double quotes keep blanks inside a word, and a line
// whose first word starts with # is a comment.
bool SplitLine(const std::string& line, Args& words)
{
    words.clear();
    std::string word;
    bool quoted = false, inWord = false;
    for (char c : line) {
        if (c == '"') {
            quoted = !quoted;
            inWord = true;
        } else if (!quoted && (c == ' ' || c == '\t' || c == '\r')) {
            if (inWord)
                words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord)
        words.push_back(word);
    if (!words.empty() && words[0][0] == '#')
        words.clear();
    return !quoted;
}

int RunLine(Context& context, const Args& words, int number)
{
    const Command* command = FindCommand(words[0]);
    if (!command || !command->inScripts) {
        std::fprintf(stderr, "cedev script: line %d: '%s' is not a command of scripts\n", number, words[0].c_str());
        return kUsage;
    }
    const int status = RunCommand(context, *command, Args(words.begin() + 1, words.end()));
    if (status != kSuccess)
        std::fprintf(stderr, "cedev script: line %d failed: %s\n", number, words[0].c_str());
    return status;
}

}  // namespace

int Script(Context& context, const Args& args)
{
    if (args.size() != 1)
        return UsageError("script");
    if (!DeviceRuns(context))
        return kFailure;
    std::ifstream file;
    if (args[0] != "-") {
        file.open(args[0]);
        if (!file) {
            std::fprintf(stderr, "cedev: cannot read %s\n", args[0].c_str());
            return kFailure;
        }
    }
    std::istream& in = args[0] == "-" ? std::cin : file;
    context.inScript = true;
    Args words;
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        if (!SplitLine(line, words)) {
            std::fprintf(stderr, "cedev script: line %d: a quote is not closed\n", number);
            return kUsage;
        }
        if (words.empty())
            continue;
        if (const int status = RunLine(context, words, number); status != kSuccess)
            return status;
    }
    return kSuccess;
}

}  // namespace cedev::cli
