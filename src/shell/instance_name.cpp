/*
 * Turns an executable's path into a session-local guard name: comparablePath drops a long-path
 * prefix and turns slashes into backslashes, a 64-bit FNV-1a hash of the UTF-16 units becomes 16
 * lowercase hex digits, and instanceGuardName puts them after "Local\Tavmoor-".
 */
#include "shell/instance_name.h"

#include <cstdint>

namespace tavmoor::shell {
namespace {

constexpr std::wstring_view kLongPrefix = L"\\\\?\\";
constexpr std::wstring_view kLongUncPrefix = L"\\\\?\\UNC\\";

// FNV-1a over the UTF-16 code units: a path of any length in 16 hex digits.
std::uint64_t fingerprint(std::wstring_view text) {
    std::uint64_t hash = 0xcbf29ce484222325u;
    for (const wchar_t unit : text) {
        const auto value = static_cast<unsigned>(static_cast<std::uint16_t>(unit));
        // Each unit goes in as two bytes, low byte first.
        for (const unsigned byte : {value & 0xFFu, value >> 8u}) {
            hash ^= byte;
            hash *= 0x100000001b3u;
        }
    }
    return hash;
}

std::wstring hex(std::uint64_t value) {
    constexpr std::wstring_view kDigits = L"0123456789abcdef";
    std::wstring text(16, L'0');
    // Filled from the right, four bits at a time: 0x1f gives "000000000000001f".
    for (auto digit = text.rbegin(); digit != text.rend(); ++digit, value >>= 4) {
        *digit = kDigits[value & 0xF];
    }
    return text;
}

} // namespace

std::wstring comparablePath(std::wstring_view path) {
    std::wstring result;
    if (path.starts_with(kLongUncPrefix)) {
        // "\\?\UNC\server\share" becomes "\\server\share".
        result = L"\\\\" + std::wstring{path.substr(kLongUncPrefix.size())};
    } else if (path.starts_with(kLongPrefix)) {
        result = path.substr(kLongPrefix.size());
    } else {
        result = path;
    }
    for (wchar_t& unit : result) {
        unit = unit == L'/' ? L'\\' : unit;
    }
    return result;
}

// "Local\": each session of a machine has its own copy running.
std::wstring instanceGuardName(std::wstring_view path) {
    return L"Local\\Tavmoor-" + hex(fingerprint(comparablePath(path)));
}

} // namespace tavmoor::shell
