// Alpha masks eight pixels at a time: which of eight 32-bit ARGB pixels have an alpha other than 0, as the
// bits of one byte. Masks of whole pictures are built from these when a picture is loaded.
#pragma once

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Bit k (the least significant first) is set when pixels[k] has an alpha other than 0.
inline uint8_t OpaqueBitsLsbFirst(const uint32_t* pixels) {
#if defined(__SSE2__)
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i zero = _mm_setzero_si128();
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels + 4));
    const int clearLow = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(_mm_and_si128(low, alpha), zero)));
    const int clearHigh =
        _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(_mm_and_si128(high, alpha), zero)));
    return static_cast<uint8_t>(~(clearLow | clearHigh << 4));
#else
    uint8_t bits = 0;
    for (int k = 0; k < 8; ++k)
        bits |= static_cast<uint8_t>(((pixels[k] >> 24) != 0 ? 1u : 0u) << k);
    return bits;
#endif
}

// The byte with its bits in the other order: bit k becomes bit 7 - k.
inline uint8_t ReversedBits(uint8_t bits) {
    // The bits of each half reversed: 0001 -> 1000 and so on.
    static constexpr uint8_t kReversed[16] = {0x0, 0x8, 0x4, 0xC, 0x2, 0xA, 0x6, 0xE,
                                              0x1, 0x9, 0x5, 0xD, 0x3, 0xB, 0x7, 0xF};
    return static_cast<uint8_t>(kReversed[bits & 0xF] << 4 | kReversed[bits >> 4]);
}

// Bit 7 - k (the most significant first) is set when pixels[k] has an alpha other than 0.
inline uint8_t OpaqueBitsMsbFirst(const uint32_t* pixels) {
    return ReversedBits(OpaqueBitsLsbFirst(pixels));
}

#if defined(__SSE2__)
namespace opaque_bits_detail {
// All ones in each of the four lanes whose pixel has alpha 0.
inline __m128i ClearLanes(const uint32_t* pixels) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels));
    return _mm_cmpeq_epi32(_mm_srli_epi32(v, 24), _mm_setzero_si128());
}
// The lanes of four pixels in the other order.
inline __m128i Reversed(__m128i lanes) {
    return _mm_shuffle_epi32(lanes, _MM_SHUFFLE(0, 1, 2, 3));
}
// The sixteen lanes' top bits, lane j as bit j, inverted: a set bit is an opaque pixel.
inline uint32_t OpaqueOf(__m128i first8, __m128i second8) {
    return ~static_cast<uint32_t>(_mm_movemask_epi8(_mm_packs_epi16(first8, second8))) & 0xFFFFu;
}
} // namespace opaque_bits_detail
#endif

// Sixteen pixels as two mask bytes: out[0] for pixels 0-7, out[1] for 8-15, each byte least significant
// bit first (pixel 0 in bit 0) or most significant bit first (pixel 0 in bit 7). The whole rows of a mask
// are made this way: one pass per sixteen pixels instead of per eight.
template <bool kMostSignificantFirst> inline void OpaqueBytes(const uint32_t* pixels, uint8_t* out) {
#if defined(__SSE2__)
    using namespace opaque_bits_detail;
    // The eight lanes of one byte in the order of its bits: most significant first, each group of four
    // pixels is reversed and the two groups swapped, so the packed lanes run from pixel 7 down to 0.
    auto byteLanes = [pixels](int first) {
        const __m128i low = ClearLanes(pixels + first), high = ClearLanes(pixels + first + 4);
        if constexpr (kMostSignificantFirst)
            return _mm_packs_epi32(Reversed(high), Reversed(low));
        else
            return _mm_packs_epi32(low, high);
    };
    const uint32_t bits = OpaqueOf(byteLanes(0), byteLanes(8));
    out[0] = static_cast<uint8_t>(bits);
    out[1] = static_cast<uint8_t>(bits >> 8);
#else
    for (int half = 0; half < 2; ++half)
        out[half] = kMostSignificantFirst ? OpaqueBitsMsbFirst(pixels + 8 * half)
                                          : OpaqueBitsLsbFirst(pixels + 8 * half);
#endif
}

inline void OpaqueBytesLsbFirst(const uint32_t* pixels, uint8_t* out) {
    OpaqueBytes<false>(pixels, out);
}

inline void OpaqueBytesMsbFirst(const uint32_t* pixels, uint8_t* out) {
    OpaqueBytes<true>(pixels, out);
}
