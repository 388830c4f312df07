// The running date and time as the clock label 标签_当前时间 shows it.
#pragma once

#include "services/local_time.h"
#include "toolkit/toolkit.h"

namespace tavmoor::schedule {

// "%d年%d月%d日" followed directly by the time: "%d时%d分%d秒" when the second
// is not 0, else "%d时%d分" when the minute is not 0, else "%d时" when the
// hour is not 0, else nothing (midnight shows the date alone). GBK bytes,
// numbers without leading zeros.
toolkit::Text clockLabel(const services::LocalTime& time);

} // namespace tavmoor::schedule
