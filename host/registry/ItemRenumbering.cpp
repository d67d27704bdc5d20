#include "ItemRenumbering.h"

#include "KeyTree.h"
#include "RegistryLayout.h"

#include <ce/crt.h>
#include <ce/errors.h>
#include <ce/registry.h>

#include <cstring>

namespace {

// The record: the pass begun, the count, then each placement in order
// (REG_BINARY, little-endian 32-bit words).
static_assert(sizeof(ItemPlacement) == 8, "a placement is two 32-bit words in the record");

enum class Pass : DWORD { ToTemporary = 1, ToFinal = 2 };

struct RecordHeader {
    DWORD pass;
    DWORD count;
};

// Room for "_" and any INT in decimal.
constexpr size_t kNameCapacity = 13;

void NumberName(INT number, WCHAR* name)
{
    _itow_s(number, name, kNameCapacity, 10);
}

void TemporaryName(size_t position, WCHAR* name)
{
    name[0] = u'_';
    NumberName(static_cast<INT>(position), name + 1);
}

// One registry call, so a record is either the old one or the new one.
bool WriteRecord(HKEY items, Pass pass, const std::vector<ItemPlacement>& order)
{
    std::vector<BYTE> record(sizeof(RecordHeader) + order.size() * sizeof(ItemPlacement));
    const RecordHeader header{static_cast<DWORD>(pass), static_cast<DWORD>(order.size())};
    std::memcpy(record.data(), &header, sizeof header);
    if (!order.empty())
        std::memcpy(record.data() + sizeof header, order.data(), order.size() * sizeof(ItemPlacement));
    return RegSetValueExW(items, kItemsRenumberingValue, 0, REG_BINARY, record.data(),
                          static_cast<DWORD>(record.size())) == ERROR_SUCCESS;
}

// The old tree goes only once its copy is complete, so an item always has
// one whole key. Run again after an interruption, the copy merges into the
// partial one left behind (values are the same, nothing is removed) and the
// deletion of a partly deleted key finishes it.
void MoveItemKey(HKEY items, const WCHAR* from, const WCHAR* to, const COLORREF* color)
{
    HKEY key = nullptr;
    if (RegOpenKeyExW(items, from, 0, KEY_ALL_ACCESS, &key) != ERROR_SUCCESS)
        return;
    if (color)
        RegistrySetDWORD(key, nullptr, kItemColorValue, *color);
    const bool copied = CopyKeyTree(key, items, to);
    RegCloseKey(key);
    if (copied)
        DeleteKeyTree(items, from);
}

// The passes from `pass` on. In the first, every key still under its old
// number moves to its temporary name; in the second, every temporary name
// that is left moves to its position.
void RunPasses(HKEY items, Pass pass, const std::vector<ItemPlacement>& order)
{
    WCHAR from[kNameCapacity] = {};
    WCHAR to[kNameCapacity] = {};
    if (pass == Pass::ToTemporary) {
        for (size_t i = 0; i < order.size(); ++i) {
            NumberName(order[i].number, from);
            TemporaryName(i, to);
            MoveItemKey(items, from, to, &order[i].color);
        }
        // Without the second pass recorded, a rerun would take the new
        // numbers for old ones; the next reader finishes from here.
        if (!WriteRecord(items, Pass::ToFinal, order))
            return;
    }
    for (size_t i = 0; i < order.size(); ++i) {
        TemporaryName(i, from);
        NumberName(static_cast<INT>(i), to);
        MoveItemKey(items, from, to, nullptr);
    }
    RegDeleteValueW(items, kItemsRenumberingValue);
}

// The record under items, or false when there is none. A damaged record
// (wrong type, size or pass) is dropped: it cannot say where items go.
bool ReadRecord(HKEY items, Pass& pass, std::vector<ItemPlacement>& order)
{
    DWORD type = REG_NONE;
    DWORD size = 0;
    if (RegQueryValueExW(items, kItemsRenumberingValue, nullptr, &type, nullptr, &size) != ERROR_SUCCESS)
        return false;
    std::vector<BYTE> record(size);
    RecordHeader header{};
    const bool read = type == REG_BINARY && size >= sizeof header &&
                      RegQueryValueExW(items, kItemsRenumberingValue, nullptr, &type, record.data(), &size) ==
                          ERROR_SUCCESS;
    if (read)
        std::memcpy(&header, record.data(), sizeof header);
    if (!read || size != sizeof header + size_t{header.count} * sizeof(ItemPlacement) ||
        (header.pass != DWORD(Pass::ToTemporary) && header.pass != DWORD(Pass::ToFinal))) {
        RegDeleteValueW(items, kItemsRenumberingValue);
        return false;
    }
    pass = static_cast<Pass>(header.pass);
    order.resize(header.count);
    if (header.count > 0)
        std::memcpy(order.data(), record.data() + sizeof header, header.count * sizeof(ItemPlacement));
    return true;
}

}  // namespace

void RenumberItems(HKEY items, const std::vector<ItemPlacement>& order)
{
    if (WriteRecord(items, Pass::ToTemporary, order))
        RunPasses(items, Pass::ToTemporary, order);
}

void FinishInterruptedRenumbering(HKEY settings)
{
    HKEY items = nullptr;
    if (RegOpenKeyExW(settings, kItemsKeyName, 0, KEY_READ | KEY_WRITE, &items) != ERROR_SUCCESS)
        return;
    Pass pass = Pass::ToTemporary;
    std::vector<ItemPlacement> order;
    if (ReadRecord(items, pass, order))
        RunPasses(items, pass, order);
    RegCloseKey(items);
}
