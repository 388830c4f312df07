/*
 * Converts between GBK bytes and UTF-16 with the two-call pattern: first ask for the length, then
 * convert into a string of exactly that size.
 */
#include "base/win32/gbk_text.h"

#include <climits>

namespace tavmoor::base {

std::wstring toWide(std::string_view gbk) {
    // Empty input returns empty without calling the API; longer input cannot be passed as an int
    // length.
    if (gbk.empty() || gbk.size() > INT_MAX) {
        return {};
    }
    const int length = static_cast<int>(gbk.size());
    const int needed = MultiByteToWideChar(kGbk, 0, gbk.data(), length, nullptr, 0);
    // A failed size query answers 0, which leaves the result empty.
    std::wstring wide(static_cast<std::size_t>(needed > 0 ? needed : 0), L'\0');
    if (needed > 0) {
        MultiByteToWideChar(kGbk, 0, gbk.data(), length, wide.data(), needed);
    }
    return wide;
}

std::string toGbk(std::wstring_view wide) {
    if (wide.empty() || wide.size() > INT_MAX) {
        return {};
    }
    const int length = static_cast<int>(wide.size());
    const int needed = WideCharToMultiByte(kGbk, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
    std::string gbk(static_cast<std::size_t>(needed > 0 ? needed : 0), '\0');
    if (needed > 0) {
        WideCharToMultiByte(kGbk, 0, wide.data(), length, gbk.data(), needed, nullptr, nullptr);
    }
    return gbk;
}

} // namespace tavmoor::base
