// The clock page: the time here and in universal time, each in a cell of
// its own drawing. Choosing a clock reads the time again without closing.
#pragma once

#include "NodeLists.h"

#include <VantoroPlugin.h>

#include <atomic>

// PageNode::value of the two clocks.
inline constexpr INT kLocalClock = 0;
inline constexpr INT kUniversalClock = 1;

class ClockPlugin {
public:
    ClockPlugin(CVantoro* host, HKEY dataKey);

    CVantoroPlugin* NewRecord();

    CVantoroNode* Build(const BuildNodeCancel* cancel, INT* count);
    void Release(const CVantoroNode* first) { lists_.Release(first); }
    // accent is the item's Color: the frame of the clock face.
    INT Draw(const PageNode& node, HDC dc, const RECT& cell, bool selected, COLORREF accent) const;
    void GetSoftKeys(SoftKey* first, SoftKey* second) const;
    void SoftKeyCommand(CVantoroPlugin* record, INT isFirst);

private:
    CVantoro* host_;
    std::atomic<bool> use24Hour_;
    NodeLists lists_;
};
