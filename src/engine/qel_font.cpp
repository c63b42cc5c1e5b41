// Bitmap fonts: reading "[QELFONT]" files, measuring and drawing wide text glyph by glyph.
#include "engine/qel_font.h"

#include "engine/float_convert.h"
#include "engine/qel.h"
#include "engine/qel_sprite.h"
#include "engine/utf8.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace {

// Largest magnitude of a glyph's rectangle and spacing numbers (2^24: every int up to it is a float).
constexpr int kMaxGlyphValue = 1 << 24;

// Decodes UTF-8 bytes into characters; a malformed sequence gives U+FFFD for its first byte.
std::wstring DecodeUtf8(const unsigned char* s, size_t n) {
    std::wstring out;
    out.reserve(n);
    size_t i = 0;
    while (i < n) {
        unsigned c = s[i];
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        uint32_t code = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
        bool ok = extra >= 0;
        for (int k = 1; ok && k <= extra; ++k) {
            if (i + k >= n || (s[i + k] & 0xC0) != 0x80)
                ok = false;
            else
                code = (code << 6) | (s[i + k] & 0x3F);
        }
        if (!ok) {
            out += static_cast<wchar_t>(0xFFFD);
            ++i;
            continue;
        }
        out += static_cast<wchar_t>(code);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

// Next line of text (up to a carriage return, line feed or the end); the run of line breaks after it is
// skipped. False at the end of the text.
bool ReadTextLineWide(const std::wstring& text, size_t& pos, std::wstring& line) {
    if (pos >= text.size())
        return false;
    size_t end = text.find_first_of(L"\r\n", pos);
    if (end == std::wstring::npos)
        end = text.size();
    line.assign(text, pos, end - pos);
    pos = end;
    while (pos < text.size() && (text[pos] == L'\r' || text[pos] == L'\n'))
        ++pos;
    return true;
}

bool IsBlankWide(wchar_t c) {
    return c == L' ' || c == L'\t';
}

void SkipBlanks(const std::wstring& s, size_t& i) {
    while (i < s.size() && IsBlankWide(s[i]))
        ++i;
}

int HexValue(wchar_t c) {
    if (c >= L'0' && c <= L'9')
        return c - L'0';
    if (c >= L'a' && c <= L'f')
        return c - L'a' + 10;
    if (c >= L'A' && c <= L'F')
        return c - L'A' + 10;
    return -1;
}

// ", <integer>" with blanks allowed around the comma.
bool ReadCommaInt(const std::wstring& s, size_t& i, int& value) {
    SkipBlanks(s, i);
    if (i >= s.size() || s[i] != L',')
        return false;
    ++i;
    SkipBlanks(s, i);
    bool negative = false;
    if (i < s.size() && (s[i] == L'-' || s[i] == L'+'))
        negative = s[i++] == L'-';
    if (i >= s.size() || s[i] < L'0' || s[i] > L'9')
        return false;
    long long v = 0;
    while (i < s.size() && s[i] >= L'0' && s[i] <= L'9') {
        if (v < 0x7FFFFFFF)
            v = v * 10 + (s[i] - L'0');
        ++i;
    }
    if (v > 0x7FFFFFFF)
        v = 0x7FFFFFFF;
    value = static_cast<int>(negative ? -v : v);
    return true;
}

// A code written as hexadecimal: up to 255 the character itself, above that the UTF-8 bytes of the character
// written as one number. False for a negative code or bytes that are not one UTF-8 character.
bool DecodeGlyphCode(uint32_t hex, uint32_t& code) {
    if (static_cast<int32_t>(hex) < 0)
        return false;
    if (hex <= 0xFF) {
        code = hex;
        return true;
    }
    unsigned char bytes[4];
    size_t n = 0;
    for (int shift = 24; shift >= 0; shift -= 8) {
        unsigned char b = static_cast<unsigned char>(hex >> shift);
        if (n || b)
            bytes[n++] = b;
    }
    std::wstring decoded = DecodeUtf8(bytes, n);
    if (decoded.size() != 1 || decoded[0] == 0xFFFD)
        return false;
    code = static_cast<uint32_t>(decoded[0]);
    return true;
}

// The glyph texture's path: the font file's folder (up to its last backslash, else its last slash) and name.
std::string TexturePath(const char* fontFile, const std::wstring& name) {
    std::string font = fontFile;
    size_t cut = font.rfind('\\');
    if (cut == std::string::npos)
        cut = font.rfind('/');
    std::string path = cut == std::string::npos ? std::string() : font.substr(0, cut + 1);
    for (wchar_t c : name)
        AppendUtf8(path, static_cast<char32_t>(c));
    return path;
}

} // namespace

qelFont::qelFont(const char* filename, bool mipmap) : qel(CreateEngine(QEL_VERSION)) {
    uint32_t size = 0;
    void* data = filename ? qel->Resource_ReadFile(filename, &size) : nullptr;
    if (!data) {
        // The read names nothing when a load hook answers it: the font says what it could not read.
        qel->System_WriteLog("Can't load font: %s", filename ? filename : "(null)");
        return;
    }
    std::string bytes(static_cast<const char*>(data), size);
    qel->Resource_FreeFile(data);
    bytes.resize(std::strlen(bytes.c_str()));
    const std::wstring text = DecodeUtf8(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());

    size_t pos = 0;
    std::wstring line;
    if (!ReadTextLineWide(text, pos, line) || line.find(L"[QELFONT]") == std::wstring::npos) {
        qel->System_WriteLog("Font %s has incorrect format.", filename);
        return;
    }

    while (ReadTextLineWide(text, pos, line)) {
        if (line.compare(0, 5, L"Bitma") == 0) {
            // "Bitmap", "=" with optional blanks around it, then a name that ends at a blank.
            size_t i = 6;
            if (line.compare(0, 6, L"Bitmap") != 0)
                continue;
            SkipBlanks(line, i);
            if (i >= line.size() || line[i] != L'=')
                continue;
            ++i;
            SkipBlanks(line, i);
            size_t end = i;
            while (end < line.size() && !IsBlankWide(line[end]))
                ++end;
            if (end == i)
                continue;
            HTEXTURE tex =
                qel->Texture_Open(TexturePath(filename, line.substr(i, end - i)).c_str(), 0, mipmap);
            if (!tex)
                break;
            if (texture)
                earlierTextures.push_back(texture);
            texture = tex;
        } else if (line.compare(0, 3, L"Cha") == 0) {
            size_t i = line.find(L'=');
            if (i == std::wstring::npos)
                continue;
            ++i;
            SkipBlanks(line, i);
            uint32_t code = 0;
            if (i < line.size() && line[i] == L'"') {
                if (i + 1 >= line.size())
                    continue;
                code = static_cast<uint32_t>(line[i + 1]);
                // The closing quote is skipped without looking at it.
                i = std::min(line.size(), i + 3);
            } else {
                uint32_t hex = 0;
                size_t start = i;
                while (i < line.size() && HexValue(line[i]) >= 0)
                    hex = (hex << 4) | static_cast<uint32_t>(HexValue(line[i++]));
                if (i == start || !DecodeGlyphCode(hex, code))
                    continue;
            }
            int v[6];
            bool complete = true;
            for (int& value : v)
                complete = complete && ReadCommaInt(line, i, value);
            if (!complete)
                continue;
            // Rectangles and spacings are held to sizes a float keeps exactly, far beyond any real glyph,
            // so that line advances and centring stay well inside the int range.
            for (int& value : v)
                value = std::clamp(value, -kMaxGlyphValue, kMaxGlyphValue);
            auto* glyph = new qelSprite(texture, static_cast<float>(v[0]), static_cast<float>(v[1]),
                                        static_cast<float>(v[2]), static_cast<float>(v[3]));
            qelSprite*& slot = glyphs[code];
            delete slot;
            slot = glyph;
            pre[code] = static_cast<float>(v[4]);
            post[code] = static_cast<float>(v[5]);
            if (static_cast<float>(v[3]) > height)
                height = static_cast<float>(v[3]);
        }
    }
    BuildTable();
}

void qelFont::BuildTable() {
    sprites_.reserve(glyphs.size());
    for (auto& [code, glyph] : glyphs) {
        sprites_.push_back(glyph);
        if (code < kTableCodes)
            table_[code] = {glyph, pre[code], post[code]}; // every glyph's code has both spacings
    }
}

qelFont::~qelFont() {
    for (auto& [code, glyph] : glyphs)
        delete glyph;
    if (texture)
        qel->Texture_Release(texture);
    for (HTEXTURE tex : earlierTextures)
        qel->Texture_Release(tex);
    if (qel)
        qel->Release();
}

qelSprite* qelFont::GetGlyph(uint32_t code) const {
    if (code < kTableCodes)
        return table_[code].sprite;
    auto it = glyphs.find(code);
    return it == glyphs.end() ? nullptr : it->second;
}

float qelFont::GetPreSpacing(uint32_t code) const {
    if (code < kTableCodes)
        return table_[code].pre;
    auto it = pre.find(code);
    return it == pre.end() ? 0.0f : it->second;
}

float qelFont::GetPostSpacing(uint32_t code) const {
    if (code < kTableCodes)
        return table_[code].post;
    auto it = post.find(code);
    return it == post.end() ? 0.0f : it->second;
}

namespace {

template <typename Char> bool CodeOf(Char c, uint32_t& code) {
    if constexpr (sizeof(Char) == 1) {
        const auto signedCode = static_cast<signed char>(c);
        if (signedCode < 0)
            return false;
        code = static_cast<uint32_t>(signedCode);
    } else {
        code = static_cast<uint32_t>(c);
    }
    return true;
}

} // namespace

template <typename Char> float qelFont::LineWidth(const Char* text) const {
    float width = 0.0f;
    for (; *text && *text != '\n'; ++text) {
        uint32_t code;
        if (!CodeOf(*text, code))
            continue;
        if (qelSprite* glyph = GetGlyph(code))
            width += GetPreSpacing(code) + glyph->width + GetPostSpacing(code) + tracking;
    }
    return width;
}

template <typename Char> float qelFont::Width(const Char* text, bool allLines) const {
    if (!text)
        return 0.0f;
    if (!allLines)
        return scale * LineWidth(text) * proportion;
    float widest = 0.0f;
    while (*text) {
        float width = LineWidth(text);
        if (width > widest)
            widest = width;
        while (*text && *text != '\n')
            ++text;
        while (*text == '\n' || *text == '\r')
            ++text;
    }
    return scale * widest * proportion;
}

float qelFont::GetStringWidth(const wchar_t* text, bool allLines) const {
    return Width(text, allLines);
}

float qelFont::GetStringWidthNarrow(const char* text, bool allLines) const {
    return Width(text, allLines);
}

void qelFont::SetColor(uint32_t color) {
    colour = color;
    for (qelSprite* glyph : sprites_)
        glyph->SetColor(color, -1);
}

float qelFont::AlignedPen(float x, int align, const wchar_t* line) const {
    switch (align & QELTEXT_HORZMASK) {
    case QELTEXT_RIGHT:
        return x - GetStringWidth(line, false);
    case QELTEXT_CENTER:
        return x - static_cast<float>(TruncToInt(GetStringWidth(line, false) * 0.5f));
    default:
        return x;
    }
}

void qelFont::Render(float x, float y, int align, const wchar_t* text, int stopIndex, int stopAlpha,
                     float* penX, float* penY) {
    if (!text)
        return;
    float pen = AlignedPen(x, align, text);
    const float c = std::cos(rotation);
    const float s = std::sin(rotation);
    for (int i = 0; text[i]; ++i) {
        const bool atStop = stopIndex >= 0 && i == stopIndex;
        const uint32_t code = static_cast<uint32_t>(text[i]);
        qelSprite* glyph = text[i] == L'\n' ? nullptr : GetGlyph(code);
        if (text[i] == L'\n') {
            // The product is formed in double so that a scale stored slightly below its decimal value
            // (1.3 as a float) truncates to the line height below, as the engine has always drawn it.
            y += static_cast<float>(TruncToInt(static_cast<double>(scale) * height * spacing));
            pen = AlignedPen(x, align, text + i + 1);
        } else if (glyph) {
            pen += scale * GetPreSpacing(code) * proportion;
            if (atStop && stopAlpha >= 0)
                glyph->SetColor((static_cast<uint32_t>(stopAlpha) << 24) | 0xFFFFFFu, -1);
            else
                glyph->SetColor(colour, -1);
            glyph->RenderEx(x + c * (pen - x), y + s * (pen - x), rotation, scale * proportion, scale);
            glyph->SetColor(colour, -1);
            pen += (glyph->width + GetPostSpacing(code) + tracking) * scale * proportion;
        }
        if (atStop) {
            if (penX && penY) {
                *penX = pen;
                *penY = y;
            }
            // Text after the stop index stays hidden, also when the stop falls on a line feed or a
            // character without a glyph.
            return;
        }
    }
}

bool Utf8ToAnsiBuffer(const char* text, char* buffer, int size) {
    if (!text || !buffer || size < 1)
        return false;
    // The narrow encoding is UTF-8: whole characters are copied while they fit.
    size_t n = std::strlen(text);
    size_t limit = static_cast<size_t>(size) - 1;
    if (n > limit) {
        n = limit;
        while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
            --n;
    }
    std::memcpy(buffer, text, n);
    buffer[n] = 0;
    return true;
}
