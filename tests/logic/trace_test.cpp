// The line a failed system call leaves for whoever debugs the program.
#include "base/trace_line.h"

#include <gtest/gtest.h>

namespace tavmoor::base {
namespace {

TEST(TraceLine, NamesTheCallItsErrorAndWhere) {
    EXPECT_EQ(traceLine("ExitWindowsEx", 1314, "power request"),
              L"ExitWindowsEx failed with error 1314 (power request)\n");
    EXPECT_EQ(traceLine("RegSetValueExW", 5, "registry"), L"RegSetValueExW failed with error 5 (registry)\n");
    EXPECT_EQ(traceLine("Shell_NotifyIconW", 4294967295ul, "tray icon"),
              L"Shell_NotifyIconW failed with error 4294967295 (tray icon)\n");
}

} // namespace
} // namespace tavmoor::base
