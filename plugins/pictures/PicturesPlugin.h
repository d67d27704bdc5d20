// The pictures page: the PNG pictures of the device's pictures folder, each
// shown in its cell, in one of three orders that the first soft key turns
// through. The order is the plugin's setting in its "Data" key.
#pragma once

#include "NodeLists.h"

#include <VantoroPlugin.h>

#include <atomic>

inline constexpr const WCHAR* kPicturesFolder = u"\\my documents\\my pictures\\";
inline constexpr const WCHAR* kSortOrderValue = u"SortOrder";

enum PictureOrder : DWORD { kByName = 0, kByDate = 1, kBySize = 2, kOrderCount = 3 };

class PicturesPlugin {
public:
    PicturesPlugin(CVantoro* host, HKEY dataKey);

    CVantoroPlugin* NewRecord();

    CVantoroNode* Build(const BuildNodeCancel* cancel, INT* count);
    void Release(const CVantoroNode* first) { lists_.Release(first); }
    PictureOrder Order() const { return order_.load(); }
    void GetSoftKeys(SoftKey* first, SoftKey* second) const;
    void SoftKeyCommand(CVantoroPlugin* record, INT isFirst);

private:
    // The first soft key: the next order, kept in the "Data" key, and a new build.
    void NextOrder(CVantoroPlugin* record);

    CVantoro* host_;
    std::atomic<PictureOrder> order_;
    NodeLists lists_;
};

// The soft key's label for an order: what a press sorts by next.
const WCHAR* OrderLabel(PictureOrder order);
