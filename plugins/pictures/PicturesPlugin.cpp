/*
 * Lists the PNG files of the pictures folder, sorts them by the plugin's current order and turns
 * each into a page node carrying its decoded bitmap and a clear icon. The order lives in an
 * atomic: Build loads it once, so one build sorts by one order throughout, and NextOrder stores
 * the next order, writes it to the "Data" key and asks the host for a new build. Each finished
 * list is handed to lists_, and Release passes the first node of a list back to lists_.
 */
#include "PicturesPlugin.h"

#include "ShapeIcon.h"
#include "DataValues.h"
#include "PluginRecord.h"

#include <ce/ce.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

struct PictureFile {
    std::u16string name;
    ULONGLONG written;  // file time
    DWORD size;         // bytes
};

ULONGLONG TimeOf(const FILETIME& time)
{
    // Joins the two 32-bit halves into one 64-bit count, so two write times compare with a single
    // >.
    return (static_cast<ULONGLONG>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

std::vector<PictureFile> PictureFiles()
{
    std::vector<PictureFile> files;
    WIN32_FIND_DATAW data{};
    // Only names ending in .png match, so files such as notes.txt never reach the list; a missing
    // folder or no match gives INVALID_HANDLE_VALUE and an empty vector.
    const HANDLE find = FindFirstFileW((std::u16string(kPicturesFolder) + u"*.png").c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return files;
    do {
        // A directory whose name ends in .png is passed over.
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            files.push_back({data.cFileName, TimeOf(data.ftLastWriteTime), data.nFileSizeLow});
    } while (FindNextFileW(find, &data));
    FindClose(find);
    return files;
}

// Names ascending; the newest and the largest first. Ties go by name, so
// every order is the same on every build.
void Sort(std::vector<PictureFile>& files, PictureOrder order)
{
    std::sort(files.begin(), files.end(), [order](const PictureFile& a, const PictureFile& b) {
        if (order == kByDate && a.written != b.written)
            return a.written > b.written;
        if (order == kBySize && a.size != b.size)
            return a.size > b.size;
        // kByName and every tie end here, case-insensitively: "a-tiles" < "b-night" <
        // "C-mountains" despite the capital C.
        return _wcsicmp(a.name.c_str(), b.name.c_str()) < 0;
    });
}

void AddPicture(NodeList& list, const PictureFile& file)
{
    const std::u16string path = kPicturesFolder + file.name;
    // When decoding fails the bitmap is null, size stays all zero and the subtitle reads "0 x 0".
    HBITMAP picture = SHLoadImageFile(path.c_str());
    BITMAP size{};
    if (picture)
        GetObjectW(picture, sizeof(size), &size);
    WCHAR subtitle[40];
    swprintf_s(subtitle, u"%d x %d, %u KB", static_cast<int>(size.bmWidth), static_cast<int>(size.bmHeight),
               static_cast<unsigned>((file.size + 1023) / 1024));
    // The title drops everything from the last dot, so "b-night.PNG" shows as "b-night"; a name
    // without a dot is kept whole.
    PageNode& node = list.Add(file.name.substr(0, file.name.rfind(u'.')).c_str(), subtitle);
    node.path = path;
    node.Picture = picture;
    node.KeepAspect = 1;
    node.Icon = CreateClearIcon();  // the picture alone, without the host's icon over it
}

PictureOrder OrderFrom(DWORD value)
{
    // Any stored value at or above kOrderCount, such as 7, falls back to kByName.
    return value < kOrderCount ? static_cast<PictureOrder>(value) : kByName;
}

}  // namespace

const WCHAR* OrderLabel(PictureOrder order)
{
    // Indexed by the current order, it gives the label of the one after it: kByName yields "By
    // date". The order must be below kOrderCount, which OrderFrom ensures for order_.
    constexpr const WCHAR* kNext[kOrderCount] = {u"By date", u"By size", u"By name"};
    return kNext[order];
}

PicturesPlugin::PicturesPlugin(CVantoro* host, HKEY dataKey)
    : host_(host), order_(OrderFrom(ReadDataNumber(dataKey, kSortOrderValue, kByName)))
{
}

// Pictures are decoded one by one, so a cancelled build stops between two
// of them and its pictures go with its list.
CVantoroNode* PicturesPlugin::Build(const BuildNodeCancel* cancel, INT* count)
{
    std::vector<PictureFile> files = PictureFiles();
    Sort(files, order_.load());
    auto list = std::make_unique<NodeList>();
    for (const PictureFile& file : files) {
        // Checked before each decode; returning here destroys the unique_ptr and with it the nodes
        // already added.
        if (IsBuildNodeCancelled(cancel)) {
            *count = 0;
            return nullptr;
        }
        AddPicture(*list, file);
    }
    return lists_.Hand(std::move(list), count);
}

void PicturesPlugin::GetSoftKeys(SoftKey* first, SoftKey* second) const
{
    ShowSoftKeys(first, OrderLabel(Order()), second, u"Close");
}

void PicturesPlugin::SoftKeyCommand(CVantoroPlugin* record, INT isFirst)
{
    if (isFirst)
        NextOrder(record);
    else
        host_->ClosePanel(record);
}

void PicturesPlugin::NextOrder(CVantoroPlugin* record)
{
    // Turns name, date, size, name: (2 + 1) % 3 gives 0.
    const PictureOrder next = OrderFrom((order_.load() + 1) % kOrderCount);
    order_.store(next);
    HKEY key = nullptr;
    // When the host gives no key the new order still holds in memory for this instance, and the
    // rebuild is still requested.
    host_->OpenPluginDataKey(record, &key);
    if (key) {
        WriteDataNumber(key, kSortOrderValue, next);
        RegCloseKey(key);
    }
    // Requested after the store, so the new build loads the new order.
    host_->RequestBuildNodes(record);
}
