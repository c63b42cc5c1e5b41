// Conversion of 4:2:0 pictures to 32-bit pixels: libyuv's arithmetic, step for step, on 512-bit registers.
#include "modules/video/yuv_convert.h"

#include <libyuv/convert_argb.h>
#include <libyuv/row.h>

#include <cstddef>
#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define QEL_WIDE_YUV 1
#endif

namespace {

#ifdef QEL_WIDE_YUV

// The coefficients libyuv converts with (its BT.601 constants), each repeated across a register: per
// pixel, the bytes that weigh its (U - 128, V - 128) pair for blue, green and red, the luma scale and bias.
struct WideCoefficients {
    uint8_t uvToB[2], uvToG[2], uvToR[2];
    int16_t yToRgb, yBias;
};

// libyuv's tables hold one value pair for every pixel; the wide path needs them the same for all.
bool ReadCoefficients(WideCoefficients* out) {
    const libyuv::YuvConstants& c = libyuv::kYuvI601Constants;
    for (int i = 0; i < 32; ++i)
        if (c.kUVToB[i] != c.kUVToB[i % 2] || c.kUVToG[i] != c.kUVToG[i % 2] ||
            c.kUVToR[i] != c.kUVToR[i % 2])
            return false;
    for (int i = 0; i < 16; ++i)
        if (c.kYToRgb[i] != c.kYToRgb[0] || c.kYBiasToRgb[i] != c.kYBiasToRgb[0])
            return false;
    std::memcpy(out->uvToB, c.kUVToB, 2);
    std::memcpy(out->uvToG, c.kUVToG, 2);
    std::memcpy(out->uvToR, c.kUVToR, 2);
    out->yToRgb = c.kYToRgb[0];
    out->yBias = c.kYBiasToRgb[0];
    return true;
}

struct WidePath {
    bool usable = false;
    WideCoefficients coefficients{};
    WidePath() {
        __builtin_cpu_init();
        usable = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                 __builtin_cpu_supports("avx512vl") && ReadCoefficients(&coefficients);
    }
};

const WidePath& Wide() {
    static const WidePath path;
    return path;
}

#define QEL_WIDE_TARGET __attribute__((target("avx512f,avx512bw,avx512vl")))

QEL_WIDE_TARGET inline __m512i PairBytes(const uint8_t pair[2]) {
    return _mm512_set1_epi16(static_cast<int16_t>(pair[0] | pair[1] << 8));
}

// The chroma terms of 32 pixels (16 chroma samples, each for two pixels), as libyuv's row forms them.
struct ChromaTerms {
    __m512i b, g, r;
};

QEL_WIDE_TARGET inline ChromaTerms Chroma(__m128i u, __m128i v, const __m512i coefficients[3]) {
    __m256i pairs = _mm256_or_si256(_mm256_cvtepu8_epi16(u), _mm256_slli_epi16(_mm256_cvtepu8_epi16(v), 8));
    __m512i widened = _mm512_maskz_cvtepu16_epi32(0xFFFF, pairs);
    __m512i uv = _mm512_or_si512(widened, _mm512_maskz_slli_epi32(0xFFFF, widened, 16));
    uv = _mm512_xor_si512(uv, _mm512_set1_epi8(static_cast<char>(0x80)));
    return {_mm512_maddubs_epi16(coefficients[0], uv), _mm512_maddubs_epi16(coefficients[1], uv),
            _mm512_maddubs_epi16(coefficients[2], uv)};
}

// A channel's sum scaled down to a byte value: as libyuv's shift and saturating pack.
QEL_WIDE_TARGET inline __m512i Channel(__m512i sum) {
    return _mm512_min_epi16(_mm512_max_epi16(_mm512_srai_epi16(sum, 6), _mm512_setzero_si512()),
                            _mm512_set1_epi16(255));
}

// 32 pixels of one row from their luma bytes and chroma terms, as four-byte words B, G, R, 255.
QEL_WIDE_TARGET inline void Pixels(__m256i luma, const ChromaTerms& chroma, __m512i yScale, __m512i yBias,
                                   __m512i* first, __m512i* second) {
    __m512i y = _mm512_cvtepu8_epi16(luma);
    y = _mm512_or_si512(y, _mm512_slli_epi16(y, 8));
    y = _mm512_add_epi16(_mm512_mulhi_epu16(y, yScale), yBias);
    __m512i b = Channel(_mm512_adds_epi16(chroma.b, y));
    __m512i g = Channel(_mm512_subs_epi16(y, chroma.g));
    __m512i r = Channel(_mm512_adds_epi16(chroma.r, y));
    __m512i bg = _mm512_or_si512(b, _mm512_slli_epi16(g, 8));
    __m512i ra = _mm512_or_si512(r, _mm512_set1_epi16(static_cast<int16_t>(0xFF00)));
    const __m512i low = _mm512_set_epi16(47, 15, 46, 14, 45, 13, 44, 12, 43, 11, 42, 10, 41, 9, 40, 8, 39, 7,
                                         38, 6, 37, 5, 36, 4, 35, 3, 34, 2, 33, 1, 32, 0);
    const __m512i high = _mm512_add_epi16(low, _mm512_set1_epi16(16));
    *first = _mm512_permutex2var_epi16(bg, low, ra);
    *second = _mm512_permutex2var_epi16(bg, high, ra);
}

QEL_WIDE_TARGET void ConvertWide(const uint8_t* y, int yStride, const uint8_t* u, int uStride,
                                 const uint8_t* v, int vStride, uint32_t* pixels, int pitch, int width,
                                 int rows, const WideCoefficients& c) {
    const __m512i coefficients[3] = {PairBytes(c.uvToB), PairBytes(c.uvToG), PairBytes(c.uvToR)};
    const __m512i yScale = _mm512_set1_epi16(c.yToRgb), yBias = _mm512_set1_epi16(c.yBias);
    for (int row = 0; row < rows; row += 2) {
        // Both rows of a chroma row take its terms from one computation (the last row may stand alone).
        int pair = rows - row >= 2 ? 2 : 1;
        const uint8_t* lumaRows[2] = {y + static_cast<ptrdiff_t>(row) * yStride,
                                      y + static_cast<ptrdiff_t>(row + 1) * yStride};
        uint32_t* outRows[2] = {pixels + static_cast<ptrdiff_t>(row) * pitch,
                                pixels + static_cast<ptrdiff_t>(row + 1) * pitch};
        const uint8_t* uRow = u + static_cast<ptrdiff_t>(row / 2) * uStride;
        const uint8_t* vRow = v + static_cast<ptrdiff_t>(row / 2) * vStride;
        int x = 0;
        for (; x + 32 <= width; x += 32) {
            ChromaTerms chroma =
                Chroma(_mm_loadu_si128(reinterpret_cast<const __m128i*>(uRow + x / 2)),
                       _mm_loadu_si128(reinterpret_cast<const __m128i*>(vRow + x / 2)), coefficients);
            for (int i = 0; i < pair; ++i) {
                __m512i first, second;
                Pixels(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(lumaRows[i] + x)), chroma, yScale,
                       yBias, &first, &second);
                _mm512_storeu_si512(outRows[i] + x, first);
                _mm512_storeu_si512(outRows[i] + x + 16, second);
            }
        }
        if (x < width) {
            // The last pixels of the row: only they are read and written.
            int left = width - x, chromaLeft = (left + 1) / 2;
            __mmask16 chromaMask = static_cast<__mmask16>((1u << chromaLeft) - 1);
            __mmask32 lumaMask = (1u << left) - 1;
            ChromaTerms chroma = Chroma(_mm_maskz_loadu_epi8(chromaMask, uRow + x / 2),
                                        _mm_maskz_loadu_epi8(chromaMask, vRow + x / 2), coefficients);
            __mmask16 firstMask = left >= 16 ? 0xFFFF : static_cast<__mmask16>((1u << left) - 1);
            __mmask16 secondMask = left > 16 ? static_cast<__mmask16>((1u << (left - 16)) - 1) : 0;
            for (int i = 0; i < pair; ++i) {
                __m512i first, second;
                Pixels(_mm256_maskz_loadu_epi8(lumaMask, lumaRows[i] + x), chroma, yScale, yBias, &first,
                       &second);
                _mm512_mask_storeu_epi32(outRows[i] + x, firstMask, first);
                _mm512_mask_storeu_epi32(outRows[i] + x + 16, secondMask, second);
            }
        }
    }
}

#endif

} // namespace

bool ConvertI420ToArgb(const uint8_t* y, int yStride, const uint8_t* u, int uStride, const uint8_t* v,
                       int vStride, uint32_t* pixels, int pitch, int width, int rows) {
#ifdef QEL_WIDE_YUV
    if (Wide().usable && y && u && v && pixels && width > 0 && rows > 0) {
        ConvertWide(y, yStride, u, uStride, v, vStride, pixels, pitch, width, rows, Wide().coefficients);
        return true;
    }
#endif
    return libyuv::I420ToARGB(y, yStride, u, uStride, v, vStride, reinterpret_cast<uint8_t*>(pixels),
                              pitch * 4, width, rows) == 0;
}
