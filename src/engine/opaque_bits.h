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
    const int clearHigh = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(_mm_and_si128(high, alpha), zero)));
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
