#include "base/trace_line.h"

#include "base/wide_decimal.h"

namespace tavmoor::base {
namespace {

// Call names and places are ASCII, written in the code.
std::wstring widened(std::string_view ascii) { return std::wstring(ascii.begin(), ascii.end()); }

} // namespace

std::wstring traceLine(std::string_view call, unsigned long error, std::string_view where) {
    return widened(call) + L" failed with error " + wideDecimal(error) + L" (" + widened(where) + L")\n";
}

} // namespace tavmoor::base
