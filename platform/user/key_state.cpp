// The keyboard's state as a thread has seen it: each key is down from the
// WM_KEYDOWN that a thread retrieves until its WM_KEYUP, as the platform
// keeps it with the queue, so that Shift+Tab means what the user pressed
// before the Tab, not what the keys are doing now.
#include "user/user_internal.h"

#include <array>

namespace ce {

namespace {

constexpr size_t kKeys = 256;
constexpr SHORT kDown = static_cast<SHORT>(0x8000);
constexpr SHORT kToggled = 0x0001;

std::array<SHORT, kKeys>& ThreadKeys()
{
    thread_local std::array<SHORT, kKeys> keys{};
    return keys;
}

}  // namespace

void NoteKeyMessage(const MSG& msg)
{
    if ((msg.message != WM_KEYDOWN && msg.message != WM_KEYUP) || msg.wParam >= kKeys)
        return;
    SHORT& key = ThreadKeys()[msg.wParam];
    if (msg.message == WM_KEYDOWN) {
        if (!(key & kDown))
            key ^= kToggled;
        key |= kDown;
    } else {
        key &= static_cast<SHORT>(~kDown);
    }
}

}  // namespace ce

// Negative while the key is down; the low bit toggles with each press.
CE_API SHORT GetKeyState(int virtualKey)
{
    if (virtualKey < 0 || static_cast<size_t>(virtualKey) >= ce::kKeys)
        return 0;
    return ce::ThreadKeys()[static_cast<size_t>(virtualKey)];
}
