// Bitmap fonts: glyphs cut from one texture, described by a "[QELFONT]" text file.
#pragma once

#include "engine/qel_types.h"

#include <cstdint>
#include <map>
#include <vector>

class Qel;
class qelSprite;

// Alignment bits of qelFont::Render (the low two bits).
enum : int { QELTEXT_LEFT = 0, QELTEXT_RIGHT = 1, QELTEXT_CENTER = 2, QELTEXT_HORZMASK = 3 };

class qelFont {
public:
    qelFont(const char* filename, bool mipmap = false);
    ~qelFont();
    qelFont(const qelFont&) = delete;
    qelFont& operator=(const qelFont&) = delete;

    // Draws text with (x, y) as the top-left of the first line, aligned by the low two bits of align.
    // With stopIndex >= 0 drawing ends after the character at that index; it is drawn with alpha stopAlpha
    // (when >= 0), and the pen position after it is written to penX and penY (when both are given).
    void Render(float x, float y, int align, const wchar_t* text, int stopIndex = -1, int stopAlpha = -1,
                float* penX = nullptr, float* penY = nullptr);
    float GetStringWidth(const wchar_t* text, bool allLines = true) const;
    // As GetStringWidth; each byte is a signed character code, so bytes above 127 match no glyph.
    float GetStringWidthNarrow(const char* text, bool allLines = true) const;

    void SetColor(uint32_t color);
    // Kept for script compatibility: glyphs keep the depth and blend mode they were made with.
    void SetZ(float) {}
    void SetBlendMode(int) {}

    qelSprite* GetGlyph(uint32_t code) const;
    bool HasGlyph(uint32_t code) const { return GetGlyph(code) != nullptr; }
    float GetPreSpacing(uint32_t code) const;
    float GetPostSpacing(uint32_t code) const;

    HTEXTURE texture = nullptr;
    // The glyphs and their spacings by character code, filled once, when the font is read.
    std::map<uint32_t, qelSprite*> glyphs;
    std::map<uint32_t, float> pre;
    std::map<uint32_t, float> post;
    float height = 0.0f;
    float scale = 1.0f;
    float proportion = 1.0f;
    float rotation = 0.0f;
    float tracking = 0.0f;
    float spacing = 1.0f;
    uint32_t colour = 0xFFFFFFFFu;
    float z = 0.5f;
    int blend = BLEND_DEFAULT;

private:
    // A glyph of a code below kTableCodes as the maps give it, found in one read: text measures and draws
    // every character through these, and a walk down the maps for each was most of a text's cost.
    struct TableGlyph {
        qelSprite* sprite = nullptr;
        float pre = 0.0f, post = 0.0f;
    };
    static constexpr uint32_t kTableCodes = 256;
    void BuildTable();

    template <typename Char> float Width(const Char* text, bool allLines) const;
    template <typename Char> float LineWidth(const Char* text) const;
    float AlignedPen(float x, int align, const wchar_t* line) const;

    // Textures of earlier "Bitmap" lines of the same file, still used by the glyphs read with them.
    std::vector<HTEXTURE> earlierTextures;
    TableGlyph table_[kTableCodes];
    std::vector<qelSprite*> sprites_; // every glyph's sprite once, for the colour
    Qel* qel;
};

// Converts UTF-8 text into the system's narrow encoding (UTF-8 here) in buffer, zero-terminated and cut at a
// character boundary to fit; false when text or buffer is absent or size is below 1.
bool Utf8ToAnsiBuffer(const char* text, char* buffer, int size);
