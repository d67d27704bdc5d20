#include "user/message_marshalling.h"

#include "protocol/protocol.h"
#include "user/message_transfer.h"
#include "user/user_internal.h"

#include <ce/controls.h>
#include <ce/errors.h>

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace ce {

namespace {

// What a message's lParam reaches.
enum class Carries : uint8_t {
    String,      // a terminated string, read by the receiver
    Text,        // a buffer of wParam characters, filled by the receiver
    ItemString,  // a string when the control keeps strings, else item data: a number
    ItemText,    // a buffer of the item's length + 1 characters, filled by the receiver
    Indexes,     // a buffer of wParam INTs, filled by the receiver
    CopyData,    // a COPYDATASTRUCT and the bytes it points at, read by the receiver
    In,          // a structure of `bytes`, read by the receiver
    InOut,       // a structure of `bytes`, read and changed by the receiver
    LineText,    // a buffer whose first WORD holds its size in characters, filled by the receiver
    Selection,   // wParam and lParam: each a DWORD or null, filled by the receiver
};

struct Marshalling {
    UINT message;
    Carries carries;
    size_t bytes;        // In, InOut: the structure's size
    UINT lengthMessage;  // ItemText: the message that measures the item
    DWORD ownerDrawn;    // item messages: a control with this style bit and
    DWORD hasStrings;    // without this one keeps numbers, not strings
};

constexpr Marshalling Plain(UINT message, Carries carries)
{
    return {message, carries, 0, 0, 0, 0};
}
constexpr Marshalling Structure(UINT message, Carries carries, size_t bytes)
{
    return {message, carries, bytes, 0, 0, 0};
}
constexpr Marshalling ListBoxItem(UINT message, Carries carries, UINT lengthMessage = 0)
{
    return {message, carries, 0, lengthMessage, LBS_OWNERDRAWFIXED, LBS_HASSTRINGS};
}
constexpr Marshalling ComboBoxItem(UINT message, Carries carries, UINT lengthMessage = 0)
{
    return {message, carries, 0, lengthMessage, CBS_OWNERDRAWFIXED, CBS_HASSTRINGS};
}

constexpr Marshalling kMarshalling[] = {
    Plain(WM_SETTEXT, Carries::String),
    Plain(WM_GETTEXT, Carries::Text),
    Plain(WM_COPYDATA, Carries::CopyData),
    Structure(WM_WINDOWPOSCHANGING, Carries::InOut, sizeof(WINDOWPOS)),
    Structure(WM_WINDOWPOSCHANGED, Carries::In, sizeof(WINDOWPOS)),
    Structure(WM_STYLECHANGING, Carries::InOut, sizeof(STYLESTRUCT)),
    Structure(WM_STYLECHANGED, Carries::In, sizeof(STYLESTRUCT)),
    Structure(WM_DRAWITEM, Carries::In, sizeof(DRAWITEMSTRUCT)),
    Structure(WM_MEASUREITEM, Carries::InOut, sizeof(MEASUREITEMSTRUCT)),
    Structure(WM_DELETEITEM, Carries::In, sizeof(DELETEITEMSTRUCT)),
    Structure(WM_COMPAREITEM, Carries::In, sizeof(COMPAREITEMSTRUCT)),
    ListBoxItem(LB_ADDSTRING, Carries::ItemString),
    ListBoxItem(LB_INSERTSTRING, Carries::ItemString),
    ListBoxItem(LB_FINDSTRING, Carries::ItemString),
    ListBoxItem(LB_FINDSTRINGEXACT, Carries::ItemString),
    ListBoxItem(LB_SELECTSTRING, Carries::ItemString),
    ListBoxItem(LB_GETTEXT, Carries::ItemText, LB_GETTEXTLEN),
    Structure(LB_GETITEMRECT, Carries::InOut, sizeof(RECT)),
    Plain(LB_GETSELITEMS, Carries::Indexes),
    ComboBoxItem(CB_ADDSTRING, Carries::ItemString),
    ComboBoxItem(CB_INSERTSTRING, Carries::ItemString),
    ComboBoxItem(CB_FINDSTRING, Carries::ItemString),
    ComboBoxItem(CB_FINDSTRINGEXACT, Carries::ItemString),
    ComboBoxItem(CB_SELECTSTRING, Carries::ItemString),
    ComboBoxItem(CB_GETLBTEXT, Carries::ItemText, CB_GETLBTEXTLEN),
    Structure(CB_GETDROPPEDCONTROLRECT, Carries::InOut, sizeof(RECT)),
    Plain(EM_GETLINE, Carries::LineText),
    Plain(EM_GETSEL, Carries::Selection),
};

// LB_ERR and CB_ERR: what an item message answers when it cannot be served.
constexpr LRESULT kItemError = -1;

const Marshalling* Find(UINT message)
{
    const auto* row = std::find_if(std::begin(kMarshalling), std::end(kMarshalling),
                                   [message](const Marshalling& m) { return m.message == message; });
    return row == std::end(kMarshalling) ? nullptr : row;
}

// Elements of `size` bytes a transfer can hold, at most `count`.
size_t Capacity(WPARAM count, size_t size)
{
    return std::min<size_t>(count, cedev::kMaxTransferBytes / size);
}

// Whether the message's parameters point at anything: EM_GETSEL may give
// either of its two pointers alone.
bool Points(const Marshalling& how, WPARAM wParam, LPARAM lParam)
{
    return lParam != 0 || (how.carries == Carries::Selection && wParam != 0);
}

bool KeepsStrings(HWND window, const Marshalling& how)
{
    const DWORD style = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
    return !(style & how.ownerDrawn) || (style & how.hasStrings);
}

// ---- The sender ---------------------------------------------------------------

// Copies the terminated string at `text` and its terminator. Each page the
// string enters is tried through the kernel before it is read, so a string
// that runs into memory that cannot be read fails the copy; nothing past the
// terminator is read.
bool PutString(MessageTransfer& transfer, LPARAM text)
{
    const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto* start = reinterpret_cast<const char*>(text);
    for (size_t offset = 0; offset + sizeof(WCHAR) <= cedev::kMaxTransferBytes; offset += sizeof(WCHAR)) {
        const uintptr_t at = static_cast<uintptr_t>(text) + offset;
        const bool entersPage = offset == 0 || at % page == 0 || at % page == page - 1;
        if (entersPage && !transfer.Put(offset, start + offset, sizeof(WCHAR)))
            return false;
        WCHAR c;
        std::memcpy(&c, start + offset, sizeof c);
        if (c == u'\0')
            return transfer.Put(0, start, offset + sizeof(WCHAR));
    }
    return false;
}

DWORD PutCopyData(MessageTransfer& transfer, LPARAM lParam)
{
    COPYDATASTRUCT copy{};
    if (!transfer.Put(0, reinterpret_cast<const void*>(lParam), sizeof(copy)) ||
        !transfer.Get(0, &copy, sizeof(copy)))
        return ERROR_NOACCESS;
    if (copy.cbData != 0 && !copy.lpData)
        return ERROR_INVALID_PARAMETER;
    if (copy.cbData > cedev::kMaxTransferBytes - sizeof(copy))
        return ERROR_NOT_ENOUGH_MEMORY;
    return transfer.Put(sizeof(copy), copy.lpData, copy.cbData) ? 0 : ERROR_NOACCESS;
}

// EM_GETLINE's buffer: its size word travels, and room for what it holds.
DWORD PutLineBuffer(MessageTransfer& transfer, LPARAM buffer)
{
    WORD size = 0;
    if (!transfer.Put(0, reinterpret_cast<const void*>(buffer), sizeof(size)) || !transfer.Get(0, &size, sizeof(size)))
        return ERROR_NOACCESS;
    return transfer.Resize(Capacity(std::max<WPARAM>(size, 1), sizeof(WCHAR)) * sizeof(WCHAR)) ? 0
                                                                                              : ERROR_NOT_ENOUGH_MEMORY;
}

DWORD Pack(const Marshalling& how, MessageTransfer& transfer, WPARAM wParam, LPARAM lParam, LRESULT itemLength)
{
    switch (how.carries) {
    case Carries::String:
    case Carries::ItemString:
        return PutString(transfer, lParam) ? 0 : ERROR_NOACCESS;
    case Carries::Text:
        return transfer.Resize(Capacity(wParam, sizeof(WCHAR)) * sizeof(WCHAR)) ? 0 : ERROR_NOT_ENOUGH_MEMORY;
    case Carries::ItemText:
        return transfer.Resize(Capacity(static_cast<WPARAM>(itemLength) + 1, sizeof(WCHAR)) * sizeof(WCHAR))
                   ? 0
                   : ERROR_NOT_ENOUGH_MEMORY;
    case Carries::Indexes:
        return transfer.Resize(Capacity(wParam, sizeof(INT)) * sizeof(INT)) ? 0 : ERROR_NOT_ENOUGH_MEMORY;
    case Carries::CopyData:
        return PutCopyData(transfer, lParam);
    case Carries::In:
    case Carries::InOut:
        return transfer.Put(0, reinterpret_cast<const void*>(lParam), how.bytes) ? 0 : ERROR_NOACCESS;
    case Carries::LineText:
        return PutLineBuffer(transfer, lParam);
    case Carries::Selection:
        return transfer.Resize(2 * sizeof(DWORD)) ? 0 : ERROR_NOT_ENOUGH_MEMORY;
    }
    return ERROR_INVALID_PARAMETER;
}

// Copies a text answer of `result` characters and its terminator, cut to
// what the transfer holds.
bool CopyTextOut(MessageTransfer& transfer, LPARAM buffer, LRESULT result)
{
    const size_t chars = transfer.Size() / sizeof(WCHAR);
    if (chars == 0 || result < 0)
        return true;
    const size_t count = std::min(static_cast<size_t>(result), chars - 1);
    const WCHAR terminator = u'\0';
    return transfer.Put(count * sizeof(WCHAR), &terminator, sizeof(WCHAR)) &&
           transfer.Get(0, reinterpret_cast<void*>(buffer), (count + 1) * sizeof(WCHAR));
}

// ---- The receiver -------------------------------------------------------------

// The transfer's string, or an empty vector when it holds no terminated one.
std::vector<WCHAR> TakeString(const MessageTransfer& transfer)
{
    std::vector<WCHAR> text(transfer.Size() / sizeof(WCHAR));
    if (text.empty() || !transfer.Get(0, text.data(), text.size() * sizeof(WCHAR)) ||
        std::find(text.begin(), text.end(), u'\0') == text.end())
        return {};
    return text;
}

// Calls the procedure with a buffer of `count` elements of T and writes
// back the first `count`; the buffer may be made larger than the transfer
// for a control that needs more room than the sender gave.
template <class T>
LRESULT FillBuffer(HWND window, UINT message, WPARAM wParam, size_t count, size_t room, MessageTransfer& transfer)
{
    std::vector<T> buffer(std::max<size_t>({count, room, 1}));
    const LRESULT result = CallWindowProcedure(window, message, wParam, reinterpret_cast<LPARAM>(buffer.data()));
    transfer.Put(0, buffer.data(), count * sizeof(T));
    return result;
}

LRESULT DeliverCopyData(HWND window, WPARAM wParam, const MessageTransfer& transfer)
{
    COPYDATASTRUCT copy{};
    if (!transfer.Get(0, &copy, sizeof(copy)) || copy.cbData > transfer.Size() - sizeof(copy))
        return 0;
    std::vector<char> data(copy.cbData);
    if (!transfer.Get(sizeof(copy), data.data(), data.size()))
        return 0;
    copy.lpData = data.empty() ? nullptr : data.data();
    return CallWindowProcedure(window, WM_COPYDATA, wParam, reinterpret_cast<LPARAM>(&copy));
}

LRESULT DeliverStructure(HWND window, const Marshalling& how, WPARAM wParam, MessageTransfer& transfer)
{
    std::vector<char> data(how.bytes);
    if (!transfer.Get(0, data.data(), data.size()))
        return 0;
    const LRESULT result = CallWindowProcedure(window, how.message, wParam, reinterpret_cast<LPARAM>(data.data()));
    if (how.carries == Carries::InOut)
        transfer.Put(0, data.data(), data.size());
    return result;
}

LRESULT DeliverString(HWND window, const Marshalling& how, WPARAM wParam, const MessageTransfer& transfer)
{
    std::vector<WCHAR> text = TakeString(transfer);
    if (text.empty())
        return how.carries == Carries::ItemString ? kItemError : 0;
    return CallWindowProcedure(window, how.message, wParam, reinterpret_cast<LPARAM>(text.data()));
}

LRESULT DeliverItemText(HWND window, const Marshalling& how, WPARAM wParam, MessageTransfer& transfer)
{
    const LRESULT length = CallWindowProcedure(window, how.lengthMessage, wParam, 0);
    if (length < 0)
        return length;
    const size_t room = Capacity(static_cast<WPARAM>(length) + 1, sizeof(WCHAR));
    return FillBuffer<WCHAR>(window, how.message, wParam, transfer.Size() / sizeof(WCHAR), room, transfer);
}

// The size word the sender's buffer held, no larger than the room it sent.
LRESULT DeliverLine(HWND window, WPARAM wParam, MessageTransfer& transfer)
{
    const size_t count = transfer.Size() / sizeof(WCHAR);
    std::vector<WCHAR> buffer(std::max<size_t>(count, 1));
    WORD size = 0;
    transfer.Get(0, &size, sizeof(size));
    buffer[0] = static_cast<WCHAR>(std::min<size_t>(size, count));
    const LRESULT result = CallWindowProcedure(window, EM_GETLINE, wParam, reinterpret_cast<LPARAM>(buffer.data()));
    transfer.Put(0, buffer.data(), count * sizeof(WCHAR));
    return result;
}

LRESULT DeliverSelection(HWND window, MessageTransfer& transfer)
{
    DWORD ends[2] = {};
    const LRESULT result = CallWindowProcedure(window, EM_GETSEL, reinterpret_cast<WPARAM>(&ends[0]),
                                               reinterpret_cast<LPARAM>(&ends[1]));
    transfer.Put(0, ends, sizeof(ends));
    return result;
}

LRESULT Deliver(HWND window, const Marshalling& how, WPARAM wParam, MessageTransfer& transfer)
{
    switch (how.carries) {
    case Carries::String:
    case Carries::ItemString:
        return DeliverString(window, how, wParam, transfer);
    case Carries::Text: {
        const size_t count = std::min(Capacity(wParam, sizeof(WCHAR)), transfer.Size() / sizeof(WCHAR));
        return FillBuffer<WCHAR>(window, how.message, count, count, 0, transfer);
    }
    case Carries::ItemText:
        return DeliverItemText(window, how, wParam, transfer);
    case Carries::Indexes: {
        const size_t count = std::min(Capacity(wParam, sizeof(INT)), transfer.Size() / sizeof(INT));
        return FillBuffer<INT>(window, how.message, count, count, 0, transfer);
    }
    case Carries::CopyData:
        return DeliverCopyData(window, wParam, transfer);
    case Carries::In:
    case Carries::InOut:
        return DeliverStructure(window, how, wParam, transfer);
    case Carries::LineText:
        return DeliverLine(window, wParam, transfer);
    case Carries::Selection:
        return DeliverSelection(window, transfer);
    }
    return 0;
}

}  // namespace

bool CarriesPointers(UINT message)
{
    return Find(message) != nullptr;
}

MarshalledSend MarshalSend(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    MarshalledSend send;
    const Marshalling* how = Find(message);
    if (!how || !Points(*how, wParam, lParam))
        return send;
    LRESULT itemLength = 0;
    if (how->carries == Carries::ItemText) {
        itemLength = SendMessageW(window, how->lengthMessage, wParam, 0);
        if (itemLength < 0) {
            send.answered = true;
            send.result = itemLength;
            return send;
        }
    }
    send.transfer = MessageTransfer::Create();
    if (!send.transfer) {
        send.error = ERROR_NOT_ENOUGH_MEMORY;
        return send;
    }
    send.error = Pack(*how, *send.transfer, wParam, lParam, itemLength);
    // Item data that is no readable string travels as the number it is; the
    // receiving control decides what it is.
    if (send.error != 0 && how->carries == Carries::ItemString) {
        send.error = 0;
        send.transfer.reset();
    }
    return send;
}

// EM_GETSEL's two ends, to whichever pointers the caller gave.
bool CopySelectionOut(const MessageTransfer& transfer, WPARAM start, LPARAM end)
{
    return (!start || transfer.Get(0, reinterpret_cast<void*>(start), sizeof(DWORD))) &&
           (!end || transfer.Get(sizeof(DWORD), reinterpret_cast<void*>(end), sizeof(DWORD)));
}

bool UnmarshalAnswer(const MarshalledSend& send, UINT message, WPARAM wParam, LPARAM lParam, LRESULT result)
{
    const Marshalling* how = Find(message);
    if (!how || !send.transfer)
        return true;
    MessageTransfer& transfer = *send.transfer;
    switch (how->carries) {
    case Carries::Text:
    case Carries::ItemText:
        return CopyTextOut(transfer, lParam, result);
    case Carries::Indexes: {
        const size_t count = result < 0 ? 0 : std::min(static_cast<size_t>(result), transfer.Size() / sizeof(INT));
        return transfer.Get(0, reinterpret_cast<void*>(lParam), count * sizeof(INT));
    }
    case Carries::InOut:
        return transfer.Get(0, reinterpret_cast<void*>(lParam), how->bytes);
    case Carries::LineText: {
        // The line is copied without a terminator, as the receiver wrote it.
        const size_t count = result <= 0 ? 0 : std::min(static_cast<size_t>(result), transfer.Size() / sizeof(WCHAR));
        return transfer.Get(0, reinterpret_cast<void*>(lParam), count * sizeof(WCHAR));
    }
    case Carries::Selection:
        return CopySelectionOut(transfer, wParam, lParam);
    default:
        return true;
    }
}

LRESULT DeliverMarshalled(HWND window, UINT message, WPARAM wParam, LPARAM lParam, MessageTransfer* transfer)
{
    const Marshalling* how = Find(message);
    if (!how)
        return CallWindowProcedure(window, message, wParam, lParam);
    const bool item = how->ownerDrawn != 0;
    if (item && how->carries == Carries::ItemString && !KeepsStrings(window, *how))
        return CallWindowProcedure(window, message, wParam, lParam);
    if (transfer)
        return Deliver(window, *how, wParam, *transfer);
    // What lParam (and EM_GETSEL's wParam) points at lies in the sender, out
    // of this process's reach.
    if (lParam && item)
        return kItemError;
    if (how->carries == Carries::Selection)
        return CallWindowProcedure(window, message, 0, 0);
    if (lParam && how->carries == Carries::LineText)
        return 0;
    return CallWindowProcedure(window, message, wParam, 0);
}

}  // namespace ce
