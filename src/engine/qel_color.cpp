// qelColor packing.
#include "engine/qel_color.h"

namespace {

uint32_t Channel(float value) { return static_cast<uint32_t>(static_cast<int32_t>(value * 255.0f)); }

} // namespace

uint32_t qelColor::GetArgb() const {
    return (Channel(a) << 24) + (Channel(r) << 16) + (Channel(g) << 8) + Channel(b);
}
