// Float-to-integer conversions defined for every input: values read from data may be NaN, infinite or
// far outside the integer range, where a plain cast is undefined.
#pragma once

#include <cstdint>

// Truncates toward zero like a cast to int; values beyond the int range give its nearest end, NaN gives 0.
inline int TruncToInt(double value) {
    if (!(value == value))
        return 0;
    if (value >= 2147483647.0)
        return 2147483647;
    if (value <= -2147483648.0)
        return -2147483647 - 1;
    return static_cast<int>(value);
}

// Truncates toward zero through a 64-bit integer and keeps the low 32 bits, as a cast through int does
// for values in its range; values beyond the 64-bit range take its nearest end, NaN gives 0.
inline uint32_t TruncToLow32(double value) {
    if (!(value == value))
        return 0;
    if (value >= 9223372036854775807.0)
        return 0xFFFFFFFFu;
    if (value <= -9223372036854775808.0)
        return 0;
    return static_cast<uint32_t>(static_cast<uint64_t>(static_cast<int64_t>(value)));
}
