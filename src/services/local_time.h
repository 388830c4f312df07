// The local wall-clock date and time, in whole seconds.
#pragma once

namespace tavmoor::services {

struct LocalTime {
    int year = 0;
    int month = 1;  // 1 to 12
    int day = 1;    // 1 to 31
    int hour = 0;   // 0 to 23
    int minute = 0; // 0 to 59
    int second = 0; // 0 to 59

    friend bool operator==(const LocalTime&, const LocalTime&) = default;
};

} // namespace tavmoor::services
