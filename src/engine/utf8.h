// UTF-8 encoding of single characters, shared by everything that turns wide text into narrow text.
#pragma once

#include <string>

// Appends one character as UTF-8; surrogates and values past U+10FFFF become U+FFFD.
void AppendUtf8(std::string& out, char32_t code);

// Encodes wide text as UTF-8, up to its first zero character.
std::string EncodeUtf8(const std::wstring& text);
