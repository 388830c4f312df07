/*
 * Reads a window's text into a wide string sized by its reported length.
 */
#include "toolkit/win32/window_text.h"

namespace tavmoor::toolkit::win32 {

std::wstring windowText(HWND window) {
    const int length = GetWindowTextLengthW(window);
    // The extra slot holds the terminator GetWindowTextW writes.
    std::wstring text(static_cast<std::size_t>(length > 0 ? length : 0) + 1, L'\0');
    const int copied = GetWindowTextW(window, text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
    return text;
}

} // namespace tavmoor::toolkit::win32
