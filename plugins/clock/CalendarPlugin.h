// The calendar page: the days of one month, with two nodes in front that
// turn to the next and the previous month without closing the panel.
#pragma once

#include "NodeLists.h"

#include <VantoroPlugin.h>

#include <atomic>

// PageNode::value of the two month nodes; a day's is its date as yyyymmdd.
inline constexpr INT kNextMonthNode = 1;
inline constexpr INT kPreviousMonthNode = -1;

class CalendarPlugin {
public:
    CalendarPlugin(CVantoro* host, HKEY dataKey);

    CVantoroPlugin* NewRecord();

    CVantoroNode* Build(const BuildNodeCancel* cancel, INT* count);
    void Release(const CVantoroNode* first) { lists_.Release(first); }
    // accent is the item's Color: it marks the first day of every week.
    INT Draw(const PageNode& node, HDC dc, const RECT& cell, bool selected, COLORREF accent) const;
    static bool TurnsMonth(const PageNode& node);
    void Activate(const PageNode& node, BYTE* keepOpen);
    void GetSoftKeys(SoftKey* first, SoftKey* second) const;
    void SoftKeyCommand(CVantoroPlugin* record, INT isFirst);

private:
    CVantoro* host_;
    std::atomic<INT> month_;     // MonthNumber of the month shown
    std::atomic<INT> firstDay_;  // 0 = Sunday, 1 = Monday
    NodeLists lists_;
};
