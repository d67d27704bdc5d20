// The programs page: one item per program and shortcut in the device's
// programs folder; choosing one starts it.
#pragma once

#include "NodeLists.h"

#include <VantoroPlugin.h>

#include <string>

inline constexpr const WCHAR* kProgramsFolder = u"\\windows\\start menu\\programs\\";

// A shortcut's or program's target split into the program and its parameters.
struct ProgramTarget {
    std::u16string program;
    std::u16string parameters;
};

// "\"\\a b\\c.exe\" -x" and "\\a\\c.exe -x" both give the program and "-x".
ProgramTarget SplitTarget(const std::u16string& target);

class ProgramsPlugin {
public:
    explicit ProgramsPlugin(CVantoro* host) : host_(host) {}

    CVantoroPlugin* NewRecord();

    CVantoroNode* Build(const BuildNodeCancel* cancel, INT* count);
    // Starts the node's program; false when it could not be found or started.
    static bool Start(const PageNode& node);
    void Release(const CVantoroNode* first) { lists_.Release(first); }
    void GetSoftKeys(SoftKey* first, SoftKey* second) const;
    void SoftKeyCommand(CVantoroPlugin* record, INT isFirst);

private:
    CVantoro* host_;
    NodeLists lists_;
};
