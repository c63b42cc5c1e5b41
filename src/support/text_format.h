// Shared text utilities: formatting into short-lived rotating buffers, UTF-8 and wide conversions,
// number and time texts for the screen, and random integers.
#pragma once

#include <string>

// Capacity of each buffer of the format rings (terminator included) and the longest converted text.
constexpr int kFormatBufferChars = 4096;
constexpr int kFormatRingSize = 16;

// printf-style formatting into the calling thread's narrow ring of sixteen buffers: the text stays valid
// until sixteen further calls on the same thread; a longer result is cut to 4095 bytes.
// Data never goes in as the format: FormatString("%s", text).
const char* FormatString(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The same for wide texts ("%ls" for wide string arguments), with its own ring.
const wchar_t* FormatWString(const wchar_t* format, ...);

// Conversions; each replaces the output, ends it at the first zero character, keeps at most 4095 units
// and returns true. Invalid UTF-8 becomes U+FFFD. The narrow ("ANSI") encoding of this platform is
// UTF-8, so AnsiToUtf8 and Utf8ToAnsi keep valid text unchanged.
bool Utf8ToWide(const std::string& input, std::wstring& output);
bool WideToUtf8(const std::wstring& input, std::string& output);
bool AnsiToUtf8(const std::string& input, std::string& output);
bool Utf8ToAnsi(const std::string& input, std::string& output);
// Utf8ToWide's result as a value.
std::wstring WidenUtf8(const std::string& text);
// WideToUtf8's result as a value.
std::string Utf8Of(const std::wstring& text);

// One byte per wide character: its low 8 bits. Returns the output.
std::string& NarrowByTruncation(std::string& output, const std::wstring& input);

// 'A' to 'Z' lowered; every other character kept.
std::wstring LowerCaseWide(std::wstring text);

// 1234567 -> "1,234,567"; a minus sign stays in front of the grouped digits.
std::wstring FormatThousands(int value);
// 7 -> "07"; texts of two or more characters unchanged.
std::wstring FormatTwoDigits(int value);
// A time in seconds as the whole seconds the clocks show: 0 for a negative time or not a number, the
// largest int for a time past it (a saved time of 2^31 - 1 reads back as the float 2^31).
int WholeSeconds(float seconds);
// 3725 -> "01:02:05".
std::wstring FormatTimeHms(int seconds);
// Minutes and seconds within the hour: 3725 -> "02:05".
std::wstring FormatTimeMs(int seconds);

// An int in [a, b] from the engine's generator; a when b is not greater than a.
int RandomInt(int a, int b);
// A float in [min, max] from the engine's generator.
float RandomFloat(float min, float max);
// An int in [a, b] from the standard library's generator (seeded from the clock first when reseed is
// true); a when b is not greater than a.
int RandomIntStd(int a, int b, bool reseed);
