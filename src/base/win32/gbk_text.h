// GBK (code page 936) texts at the Windows boundary: the program keeps every
// text in GBK and talks to the wide-character API.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace tavmoor::base {

constexpr UINT kGbk = 936;

std::wstring toWide(std::string_view gbk);
std::string toGbk(std::wstring_view wide);

} // namespace tavmoor::base
