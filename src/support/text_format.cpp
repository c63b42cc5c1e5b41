// Text formatting rings, encoding conversions, number and time texts, random integers.
#include "support/text_format.h"

#include "engine/engine_ref.h"
#include "engine/qel.h"
#include "engine/utf8.h"
#include "platform/clock.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <limits>
#include <memory>

namespace {

template <typename Char> struct FormatRing {
    Char buffers[kFormatRingSize][kFormatBufferChars];
    int next = 0;

    Char* Take() {
        Char* buffer = buffers[next];
        next = (next + 1) % kFormatRingSize;
        return buffer;
    }
};

// Each thread has its own rings, made on its first call: a buffer is never overwritten by another thread.
template <typename Char> FormatRing<Char>& RingOfThisThread() {
    thread_local std::unique_ptr<FormatRing<Char>> ring;
    if (!ring)
        ring = std::make_unique<FormatRing<Char>>();
    return *ring;
}

constexpr size_t kMaxUnits = kFormatBufferChars - 1;
constexpr char32_t kReplacement = 0xFFFD;

// Decodes UTF-8 into code points, stopping at the first zero character or at the limit.
std::wstring DecodeUtf8(const std::string& input) {
    std::wstring out;
    const auto* bytes = reinterpret_cast<const unsigned char*>(input.data());
    size_t size = input.size();
    size_t i = 0;
    while (i < size && out.size() < kMaxUnits) {
        unsigned char lead = bytes[i];
        char32_t code;
        size_t extra;
        char32_t minimum;
        if (lead < 0x80) {
            code = lead;
            extra = 0;
            minimum = 0;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            code = lead & 0x1F;
            extra = 1;
            minimum = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            code = lead & 0x0F;
            extra = 2;
            minimum = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            code = lead & 0x07;
            extra = 3;
            minimum = 0x10000;
        } else {
            out += static_cast<wchar_t>(kReplacement);
            ++i;
            continue;
        }
        size_t taken = 1;
        bool valid = true;
        for (; taken <= extra; ++taken) {
            if (i + taken >= size || (bytes[i + taken] & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            code = (code << 6) | (bytes[i + taken] & 0x3F);
        }
        if (!valid || code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            // A broken sequence counts as one replaced character; decoding resumes after its valid part.
            out += static_cast<wchar_t>(kReplacement);
            i += taken;
            continue;
        }
        if (code == 0)
            break;
        out += static_cast<wchar_t>(code);
        i += taken;
    }
    return out;
}

// Encodes code points as UTF-8, stopping at the first zero character; a character that would pass the
// limit is left out whole.
std::string EncodeUtf8Limited(const std::wstring& input) {
    std::string out;
    for (wchar_t c : input) {
        if (c == 0)
            break;
        size_t before = out.size();
        AppendUtf8(out, static_cast<char32_t>(c));
        if (out.size() > kMaxUnits) {
            out.resize(before);
            break;
        }
    }
    return out;
}

} // namespace

const char* FormatString(const char* format, ...) {
    char* buffer = RingOfThisThread<char>().Take();
    buffer[0] = '\0';
    if (!format)
        return buffer;
    va_list args;
    va_start(args, format);
    // vsnprintf never writes past the capacity and always terminates: longer texts are cut.
    if (std::vsnprintf(buffer, kFormatBufferChars, format, args) < 0)
        buffer[0] = '\0';
    va_end(args);
    return buffer;
}

const wchar_t* FormatWString(const wchar_t* format, ...) {
    wchar_t* buffer = RingOfThisThread<wchar_t>().Take();
    buffer[0] = L'\0';
    if (!format)
        return buffer;
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    if (std::vswprintf(buffer, kFormatBufferChars, format, args) < 0) {
        // The text did not fit (or could not be converted): the wide printer then leaves the buffer
        // unterminated, so it is formatted again into a cleared buffer and cut like the narrow one.
        std::wmemset(buffer, L'\0', kFormatBufferChars);
        std::vswprintf(buffer, kFormatBufferChars, format, again);
        buffer[kFormatBufferChars - 1] = L'\0';
    }
    va_end(again);
    va_end(args);
    return buffer;
}

bool Utf8ToWide(const std::string& input, std::wstring& output) {
    output = DecodeUtf8(input);
    return true;
}

std::wstring WidenUtf8(const std::string& text) {
    std::wstring wide;
    Utf8ToWide(text, wide);
    return wide;
}

std::string Utf8Of(const std::wstring& text) {
    std::string utf8;
    WideToUtf8(text, utf8);
    return utf8;
}

bool WideToUtf8(const std::wstring& input, std::string& output) {
    output = EncodeUtf8Limited(input);
    return true;
}

bool AnsiToUtf8(const std::string& input, std::string& output) {
    output = EncodeUtf8Limited(DecodeUtf8(input));
    return true;
}

bool Utf8ToAnsi(const std::string& input, std::string& output) {
    if (input.empty()) {
        output.clear();
        return true;
    }
    output = EncodeUtf8Limited(DecodeUtf8(std::string(input.c_str())));
    return true;
}

std::string& NarrowByTruncation(std::string& output, const std::wstring& input) {
    output.clear();
    for (wchar_t c : input)
        output += static_cast<char>(static_cast<unsigned char>(static_cast<unsigned int>(c) & 0xFF));
    return output;
}

std::wstring LowerCaseWide(std::wstring text) {
    for (wchar_t& c : text)
        if (c >= L'A' && c <= L'Z')
            c = static_cast<wchar_t>(c + 0x20);
    return text;
}

std::wstring FormatThousands(int value) {
    std::wstring text = FormatWString(L"%d", value);
    // Only the digits are grouped: a minus sign is never followed by a separator.
    size_t first = !text.empty() && text[0] == L'-' ? 1 : 0;
    if (text.size() - first > 3) {
        int counter = 0;
        for (size_t pos = text.size() - 1; pos + 1 > first; --pos) {
            if (counter == 2 && pos != first) {
                text.insert(pos, 1, L',');
                counter = 0;
            } else {
                ++counter;
            }
        }
    }
    return text;
}

std::wstring FormatTwoDigits(int value) {
    std::wstring text = FormatWString(L"%d", value);
    if (text.size() == 1)
        text = FormatWString(L"0%ls", text.c_str());
    return text;
}

int WholeSeconds(float seconds) {
    if (!(seconds > 0.0f))
        return 0;
    // 2^31 is the first float past the largest int.
    if (seconds >= 2147483648.0f)
        return std::numeric_limits<int>::max();
    return static_cast<int>(seconds);
}

std::wstring FormatTimeHms(int seconds) {
    std::wstring hours = FormatTwoDigits(seconds / 3600);
    std::wstring minutes = FormatTwoDigits((seconds % 3600) / 60);
    std::wstring rest = FormatTwoDigits((seconds % 3600) % 60);
    return FormatWString(L"%ls:%ls:%ls", hours.c_str(), minutes.c_str(), rest.c_str());
}

std::wstring FormatTimeMs(int seconds) {
    seconds %= 3600;
    std::wstring minutes = FormatTwoDigits(seconds / 60);
    std::wstring rest = FormatTwoDigits(seconds % 60);
    return FormatWString(L"%ls:%ls", minutes.c_str(), rest.c_str());
}

int RandomInt(int a, int b) {
    if (a >= b)
        return a;
    EngineRef engine;
    int value = engine->Random_NextInt(a, b);
    return value;
}

float RandomFloat(float min, float max) {
    EngineRef engine;
    if (!engine)
        return min;
    const float value = engine->Random_NextFloat(min, max);
    return value;
}

int RandomIntStd(int a, int b, bool reseed) {
    if (reseed)
        std::srand(platform::CurrentClock().NowMs());
    if (b <= a)
        return a;
    // Fifteen bits, whatever the library's own range: the top value b comes only from 32767.
    float x = static_cast<float>(std::rand() & 0x7FFF) / 32767.0f;
    // The width of the range is taken in 64 bits: b - a overflows an int for ranges wider than half of
    // it. The float arithmetic is kept, so ranges that fit give what they always gave.
    float y = static_cast<float>(static_cast<int64_t>(b) - a) + 0.9f;
    int64_t value = a + static_cast<int64_t>(x * y);
    return static_cast<int>(value < a ? a : (value > b ? b : value));
}
