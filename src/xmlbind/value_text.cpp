// Parsing and formatting of primitive element texts with the classic stream conventions, without the
// cost of a stream per value.
#include "xmlbind/value_text.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Reads an optional sign and decimal digits after leading white space. False when no digit starts the
// number; the magnitude saturates above 2^32 so that any out-of-range value stays out of range.
bool ScanInteger(const char* text, bool* negative, uint64_t* magnitude) {
    const char* p = text;
    while (IsBlank(*p)) {
        ++p;
    }
    *negative = false;
    if (*p == '+' || *p == '-') {
        *negative = *p == '-';
        ++p;
    }
    if (!IsDigit(*p)) {
        return false;
    }
    uint64_t value = 0;
    const uint64_t limit = uint64_t{1} << 33;
    for (; IsDigit(*p); ++p) {
        value = value * 10 + static_cast<uint64_t>(*p - '0');
        if (value > limit) {
            value = limit;
        }
    }
    *magnitude = value;
    return true;
}

// The decimal order of magnitude of a number already checked to have the form
// [-]digits[.digits][(e|E)[+-]digits]: 0 for values in [1, 10), negative below 1.
long DecimalOrder(const char* p, const char* end) {
    if (*p == '-') {
        ++p;
    }
    long integerDigits = 0;
    long index = 0;
    long firstNonZero = -1;
    bool fraction = false;
    for (; p < end && (IsDigit(*p) || *p == '.'); ++p) {
        if (*p == '.') {
            fraction = true;
            continue;
        }
        if (!fraction) {
            ++integerDigits;
        }
        if (firstNonZero < 0 && *p != '0') {
            firstNonZero = index;
        }
        ++index;
    }
    if (firstNonZero < 0) {
        return 0;
    }
    long exponent = 0;
    if (p < end && (*p == 'e' || *p == 'E')) {
        ++p;
        bool negative = *p == '-';
        if (*p == '+' || *p == '-') {
            ++p;
        }
        for (; p < end && IsDigit(*p); ++p) {
            if (exponent < 1000000) {
                exponent = exponent * 10 + (*p - '0');
            }
        }
        if (negative) {
            exponent = -exponent;
        }
    }
    return integerDigits - 1 - firstNonZero + exponent;
}

} // namespace

template <> void ParseValue<int>(const char* text, int* out) {
    bool negative = false;
    uint64_t magnitude = 0;
    if (text == nullptr || !ScanInteger(text, &negative, &magnitude)) {
        return;
    }
    if (negative) {
        if (magnitude <= uint64_t{2147483648}) {
            *out = static_cast<int>(-static_cast<int64_t>(magnitude));
        }
    } else if (magnitude <= uint64_t{2147483647}) {
        *out = static_cast<int>(magnitude);
    }
}

template <> void ParseValue<unsigned int>(const char* text, unsigned int* out) {
    bool negative = false;
    uint64_t magnitude = 0;
    if (text == nullptr || !ScanInteger(text, &negative, &magnitude) || magnitude > uint64_t{4294967295}) {
        return;
    }
    // A minus sign wraps around as unsigned arithmetic does: "-1" is the largest value.
    unsigned int value = static_cast<unsigned int>(magnitude);
    *out = negative ? 0u - value : value;
}

template <> void ParseValue<bool>(const char* text, bool* out) {
    bool negative = false;
    uint64_t magnitude = 0;
    if (text == nullptr || !ScanInteger(text, &negative, &magnitude)) {
        return;
    }
    if (magnitude == 0) {
        *out = false;
    } else if (magnitude == 1 && !negative) {
        *out = true;
    }
}

template <> void ParseValue<float>(const char* text, float* out) {
    if (text == nullptr) {
        return;
    }
    const char* p = text;
    while (IsBlank(*p)) {
        ++p;
    }
    // from_chars takes no leading plus sign, and the stream form takes no hexadecimal or named values,
    // so the number is delimited here and only its own characters are converted.
    const char* start = p;
    if (*p == '+') {
        start = ++p;
    } else if (*p == '-') {
        ++p;
    }
    int digits = 0;
    for (; IsDigit(*p); ++p) {
        ++digits;
    }
    if (*p == '.') {
        ++p;
        for (; IsDigit(*p); ++p) {
            ++digits;
        }
    }
    if (digits == 0) {
        return;
    }
    if (*p == 'e' || *p == 'E') {
        const char* q = p + 1;
        if (*q == '+' || *q == '-') {
            ++q;
        }
        if (IsDigit(*q)) {
            while (IsDigit(*q)) {
                ++q;
            }
            p = q;
        }
    }
    float value = 0.0f;
    auto result = std::from_chars(start, p, value, std::chars_format::general);
    if (result.ec == std::errc() && result.ptr == p) {
        *out = value;
    } else if (result.ec == std::errc::result_out_of_range && DecimalOrder(start, p) < 0) {
        // Too small for a float: the stream form reads it as zero; only too large a number is refused.
        *out = *start == '-' ? -0.0f : 0.0f;
    }
}

template <> void ParseValue<std::string>(const char* text, std::string* out) {
    if (text != nullptr) {
        out->assign(text);
    }
}

template <> const char* FormatValue<int>(const int& value) {
    static std::string result;
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%d", value);
    result.assign(buffer);
    return result.c_str();
}

template <> const char* FormatValue<unsigned int>(const unsigned int& value) {
    static std::string result;
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%u", value);
    result.assign(buffer);
    return result.c_str();
}

template <> const char* FormatValue<float>(const float& value) {
    static std::string result;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(value));
    result.assign(buffer);
    return result.c_str();
}

template <> const char* FormatValue<bool>(const bool& value) {
    // The two texts live for the whole run, so no buffer of our own is needed.
    return value ? "1" : "0";
}

template <> const char* FormatValue<std::string>(const std::string& value) {
    static std::string result;
    result.assign(value);
    return result.c_str();
}

namespace {

// The length of the valid UTF-8 sequence at p[i] (1 for a byte below 0x80), or 0 when the bytes there
// are not one; *invalid is then the length of the maximal invalid part that starts there.
size_t ValidSequence(const unsigned char* p, size_t n, size_t i, size_t* invalid) {
    const unsigned char c = p[i];
    if (c < 0x80)
        return 1;
    // Length of the sequence and the range its second byte must fall in (the narrower ranges shut
    // out overlong forms, surrogates and values above U+10FFFF).
    size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
        length = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        length = 3;
        if (c == 0xE0)
            low = 0xA0;
        else if (c == 0xED)
            high = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4;
        if (c == 0xF0)
            low = 0x90;
        else if (c == 0xF4)
            high = 0x8F;
    }
    size_t valid = length == 0 ? 0 : 1;
    if (valid && i + 1 < n && p[i + 1] >= low && p[i + 1] <= high) {
        valid = 2;
        while (valid < length && i + valid < n && p[i + valid] >= 0x80 && p[i + valid] <= 0xBF)
            ++valid;
    }
    if (length != 0 && valid == length)
        return length;
    *invalid = valid == 0 ? 1 : valid;
    return 0;
}

} // namespace

size_t ValidUtf8Length(std::string_view text) {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        // Eight bytes below 0x80 at a time: most data text is plain ASCII.
        while (i + 8 <= n) {
            uint64_t eight;
            std::memcpy(&eight, p + i, 8);
            if (eight & 0x8080808080808080ull)
                break;
            i += 8;
        }
        if (i >= n)
            break;
        size_t invalid = 0;
        const size_t length = ValidSequence(p, n, i, &invalid);
        if (length == 0)
            return i;
        i += length;
    }
    return n;
}

std::string ValidUtf8Text(const std::string& text) {
    static const char kReplacement[] = "\xEF\xBF\xBD";
    size_t i = ValidUtf8Length(text);
    if (i == text.size())
        return text;
    std::string out;
    out.reserve(text.size() + 8);
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    // Valid runs are copied whole; each maximal invalid part becomes one U+FFFD.
    size_t run = 0;
    while (i < n) {
        size_t invalid = 0;
        const size_t length = ValidSequence(p, n, i, &invalid);
        if (length != 0) {
            i += length;
            continue;
        }
        out.append(text, run, i - run);
        out.append(kReplacement);
        i += invalid;
        run = i;
    }
    out.append(text, run, n - run);
    return out;
}
