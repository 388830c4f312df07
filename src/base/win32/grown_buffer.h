// One loop for the APIs that fill a caller's buffer and, when it is too
// small, say so: call, enlarge, call again.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <string>

namespace tavmoor::base {

// The longest path Windows has.
constexpr std::size_t kLongestPath = 32768;

// `fill(buffer, capacity)` answers 0 on failure, the length written when it
// fitted (less than capacity), or else capacity or more: the size it needs
// (GetFinalPathNameByHandleW, GetLongPathNameW, GetFullPathNameW) or the
// capacity itself when it cut the text short (GetModuleFileNameW). Empty
// on failure, or when the text does not fit the longest path: the last try
// is made at exactly that size, so every text up to it is returned.
template <typename Fill>
std::wstring grownString(Fill fill, std::size_t capacity = MAX_PATH) {
    std::wstring text;
    for (;;) {
        text.resize(capacity);
        const std::size_t length = fill(text.data(), static_cast<DWORD>(capacity));
        if (length == 0) {
            return {};
        }
        if (length < capacity) {
            text.resize(length);
            return text;
        }
        if (capacity >= kLongestPath) {
            return {};
        }
        capacity = std::min(std::max(length, capacity * 2), kLongestPath);
    }
}

} // namespace tavmoor::base
