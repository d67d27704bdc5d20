// A dialog's controls by id: their text, numbers and check states.
#include "user/dialog_manager.h"

#include <ce/controls.h>
#include <ce/crt.h>
#include <ce/errors.h>
#include <ce/kernel.h>

#include <string>

namespace {

// Digits of a number as GetDlgItemInt reads them: optional blanks, a minus
// sign when signed, then digits to the end; false for anything else or a
// value out of range.
bool ParseNumber(const std::u16string& text, bool isSigned, UINT& value)
{
    // Leading blanks are skipped; empty text or text of blanks alone is not a number.
    size_t i = text.find_first_not_of(u' ');
    if (i == std::u16string::npos)
        return false;
    const bool negative = isSigned && text[i] == u'-';
    if (negative)
        ++i;
    // A lone minus sign, with no digits after it, is rejected.
    if (i == text.size())
        return false;
    uint64_t magnitude = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < u'0' || text[i] > u'9')
            return false;
        magnitude = magnitude * 10 + static_cast<uint64_t>(text[i] - u'0');
        // The bound is checked after each digit, so the 64-bit magnitude never overflows. A
        // negative number may reach 2147483648, a signed positive one 2147483647, and an unsigned
        // one 4294967295.
        if (magnitude > (isSigned ? (negative ? 0x80000000ull : 0x7FFFFFFFull) : 0xFFFFFFFFull))
            return false;
    }
    // A negative value comes back as its two's-complement bits. For example, "-5" gives
    // 0xFFFFFFFB, and "-2147483648" gives 0x80000000.
    value = negative ? static_cast<UINT>(-static_cast<int64_t>(magnitude)) : static_cast<UINT>(magnitude);
    return true;
}

std::u16string TextOf(HWND window)
{
    // One extra unit leaves room for the terminator. The string is then cut to the count
    // GetWindowTextW actually copied.
    std::u16string text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, u'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

}  // namespace

// The first of the dialog's own children (in z-order) with the id.
CE_API HWND GetDlgItem(HWND dialog, int id)
{
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (GetDlgCtrlID(child) == id)
            return child;
    }
    // The error tells a bad dialog handle apart from a valid dialog that has no child with that
    // id.
    SetLastError(IsWindow(dialog) ? ERROR_CONTROL_ID_NOT_FOUND : ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
}

CE_API int GetDlgCtrlID(HWND control)
{
    return static_cast<int>(GetWindowLongPtrW(control, GWL_ID));
}

CE_API BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text)
{
    HWND control = GetDlgItem(dialog, id);
    return control ? SetWindowTextW(control, text) : FALSE;
}

CE_API UINT GetDlgItemTextW(HWND dialog, int id, LPWSTR text, int maxCount)
{
    HWND control = GetDlgItem(dialog, id);
    if (!control) {
        // The caller's buffer is still cleared, so it reads as an empty string.
        if (text && maxCount > 0)
            text[0] = 0;
        return 0;
    }
    return static_cast<UINT>(GetWindowTextW(control, text, maxCount));
}

CE_API BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned)
{
    std::u16string text;
    // When signed, the bits are read as an int, so 0xFFFFFFFB is written as "-5".
    const bool negative = isSigned && static_cast<int>(value) < 0;
    // Negating through int64_t keeps INT_MIN from overflowing: 0x80000000 becomes the magnitude
    // 2147483648.
    uint64_t magnitude = negative ? static_cast<uint64_t>(-static_cast<int64_t>(static_cast<int>(value))) : value;
    // The do-while writes at least one digit, so zero becomes "0".
    do {
        text.insert(text.begin(), static_cast<char16_t>(u'0' + magnitude % 10));
        magnitude /= 10;
    } while (magnitude);
    if (negative)
        text.insert(text.begin(), u'-');
    return SetDlgItemTextW(dialog, id, text.c_str());
}

CE_API UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned)
{
    UINT value = 0;
    HWND control = GetDlgItem(dialog, id);
    // If the control is missing, its text is never read and the result is 0 with *translated
    // FALSE.
    const bool ok = control && ParseNumber(TextOf(control), isSigned != FALSE, value);
    if (translated)
        *translated = ok ? TRUE : FALSE;
    return ok ? value : 0;
}

CE_API LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND control = GetDlgItem(dialog, id);
    return control ? SendMessageW(control, message, wParam, lParam) : 0;
}

CE_API BOOL CheckDlgButton(HWND dialog, int id, UINT check)
{
    HWND control = GetDlgItem(dialog, id);
    if (!control)
        return FALSE;
    // TRUE means only that the control exists; the button's answer is ignored.
    SendMessageW(control, BM_SETCHECK, check, 0);
    return TRUE;
}

CE_API UINT IsDlgButtonChecked(HWND dialog, int id)
{
    // A missing control yields 0, which reads as unchecked.
    return static_cast<UINT>(SendDlgItemMessageW(dialog, id, BM_GETCHECK, 0, 0));
}

// Checks one button of the range and clears the others: every child whose
// id lies in the range, whatever its group.
CE_API BOOL CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId)
{
    if (!IsWindow(dialog)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // If checkId lies outside the range, every button in the range is cleared.
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const int id = GetDlgCtrlID(child);
        if (id >= firstId && id <= lastId)
            SendMessageW(child, BM_SETCHECK, id == checkId ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    return TRUE;
}
