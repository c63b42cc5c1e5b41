// Text conversions of the primitive values stored in XML elements, and element-name comparison.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Sets *out from the leading number of text (classic conventions: "." as decimal point, decimal
// integers, flags as 0 or 1, leading white space skipped, trailing text ignored). A null text, a text
// without a leading number or a number that does not fit leaves *out as it was. For strings the whole
// text is assigned.
template <class T> void ParseValue(const char* text, T* out);

template <> void ParseValue<int>(const char* text, int* out);
template <> void ParseValue<unsigned int>(const char* text, unsigned int* out);
template <> void ParseValue<float>(const char* text, float* out);
template <> void ParseValue<bool>(const char* text, bool* out);
template <> void ParseValue<std::string>(const char* text, std::string* out);

// Formats value as text: floats as "%g" (six significant digits), integers in decimal, flags as "1" or
// "0", strings unchanged. The result lives in one string per type and is overwritten by the next call
// for the same type.
template <class T> const char* FormatValue(const T& value);

template <> const char* FormatValue<int>(const int& value);
template <> const char* FormatValue<unsigned int>(const unsigned int& value);
template <> const char* FormatValue<float>(const float& value);
template <> const char* FormatValue<bool>(const bool& value);
template <> const char* FormatValue<std::string>(const std::string& value);

// The text with every byte sequence that is not valid UTF-8 (stray continuation bytes, truncated or
// overlong sequences, surrogates, values above U+10FFFF) replaced by U+FFFD, one per maximal invalid
// part; valid text comes back unchanged. Written texts pass through it: a declared UTF-8 document with
// a lone lead byte would not parse again.
std::string ValidUtf8Text(const std::string& text);
// The length of the longest start of the text that is valid UTF-8 (the whole length for valid text).
size_t ValidUtf8Length(std::string_view text);

// Element names compare equal ignoring the case of ASCII letters only; every other byte must match.
// Inline: a record's reader asks it of every member in turn, and most answers come from the first byte.
inline bool XmlNamesEqual(const char* a, const char* b) {
    for (;; ++a, ++b) {
        char ca = *a;
        char cb = *b;
        if (ca >= 'A' && ca <= 'Z') {
            ca = static_cast<char>(ca - 'A' + 'a');
        }
        if (cb >= 'A' && cb <= 'Z') {
            cb = static_cast<char>(cb - 'A' + 'a');
        }
        if (ca != cb) {
            return false;
        }
        if (ca == '\0') {
            return true;
        }
    }
}
