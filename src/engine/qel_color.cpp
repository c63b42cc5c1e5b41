// qelColor packing.
#include "engine/qel_color.h"

#include "engine/float_convert.h"

namespace {

// The channel times 255, truncated; beyond the int range the low bits of the wider integer are kept, so
// the carry into neighbouring channels continues as it does for small overflows.
uint32_t ChannelByte(float value) {
    return TruncToLow32(value * 255.0f);
}

} // namespace

uint32_t qelColor::GetArgb() const {
    return (ChannelByte(a) << 24) + (ChannelByte(r) << 16) + (ChannelByte(g) << 8) + ChannelByte(b);
}
