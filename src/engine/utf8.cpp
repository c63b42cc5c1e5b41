// UTF-8 encoding of characters and wide text.
#include "engine/utf8.h"

// Encodes code points as one to four bytes: the lead byte tells the length, and each further byte
// carries six bits.
void AppendUtf8(std::string& out, char32_t code) {
    if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        code = 0xFFFD;
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        // For example U+20AC gives E2 82 AC: the top four bits are 2, the next six 02, the last
        // six 2C.
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

std::string EncodeUtf8(const std::wstring& text) {
    std::string out;
    for (wchar_t c : text) {
        if (c == 0)
            break;
        // Each wchar_t counts as a whole code point.
        AppendUtf8(out, static_cast<char32_t>(c));
    }
    return out;
}
