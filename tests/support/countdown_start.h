// The reminder's count label as it opens, as a window holds it (UTF-16).
#pragma once

#include "layouts/countdown.h"

#include <string>

namespace tavmoor::testing_countdown {

// The count's digits are ASCII, the same characters in GBK and in UTF-16.
inline std::wstring countdownStartWide() {
    return {layouts::kCountdownStartText.begin(), layouts::kCountdownStartText.end()};
}

} // namespace tavmoor::testing_countdown
