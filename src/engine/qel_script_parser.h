// Tokenizer of resource scripts and the helpers that block readers use to walk a block body.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

class Qel_Impl;
class ResNamePool;

// Token kinds. A block type's kind minus TTRES_INCLUDE is its resource type id.
enum : int {
    TTNONE = 0,
    TTEND = 1,
    TTNUMBER = 2,
    TTSTRING = 3,
    TTBOOL = 4,
    TTEQUALS = 5,
    TTSEPARATOR = 6,
    TTCOMMA = 7,
    TTOPENBLOCK = 8,
    TTCLOSEBLOCK = 9,

    TTRES_INCLUDE = 11,
    TTRES_RESOURCE = 12,
    TTRES_TEXTURE = 13,
    TTRES_SOUND = 14,
    TTRES_MUSIC = 15,
    TTRES_STREAM = 16,
    TTRES_TARGET = 17,
    TTRES_SPRITE = 18,
    TTRES_ANIMATION = 19,
    TTRES_FONT = 20,
    TTRES_PARTICLE = 21,
    TTRES_DISTORT = 22,
    TTRES_STRTABLE = 23,

    TTPAR_FILENAME = 26,
    TTPAR_RESGROUP = 27,
    TTPAR_MIPMAP = 28,
    TTPAR_AMPLIFY = 29,
    TTPAR_SIZE = 30,
    TTPAR_ZBUFFER = 31,
    TTPAR_TEXTURE = 32,
    TTPAR_RECT = 33,
    TTPAR_HOTSPOT = 34,
    TTPAR_BLENDMODE = 35,
    TTPAR_COLOR = 36,
    TTPAR_ZORDER = 37,
    TTPAR_FLIP = 38,
    TTPAR_SCALE = 39,
    TTPAR_PROPORTION = 40,
    TTPAR_ROTATION = 41,
    TTPAR_FRAMES = 42,
    TTPAR_FPS = 43,
    TTPAR_MODE = 44,
    TTPAR_TRACKING = 45,
    TTPAR_SPACING = 46,
    TTPAR_SPRITE = 47,
    TTPAR_MESH = 48,
    TTPAR_MINLIMIT = 49,
    TTPAR_MAXLIMIT = 50,

    TTCON_COLORMUL = 53,
    TTCON_COLORADD = 54,
    TTCON_ALPHABLND = 55,
    TTCON_ALPHAADD = 56,
    TTCON_ZWRITE = 57,
    TTCON_NOZWRITE = 58,
    TTCON_FORWARD = 59,
    TTCON_REVERSE = 60,
    TTCON_PINGPONG = 61,
    TTCON_NOPINGPONG = 62,
    TTCON_LOOP = 63,
    TTCON_NOLOOP = 64,
    TTCON_CIRCLE = 65,
    TTCON_RECT = 66,
    TTCON_ALPHA = 67,
};

inline bool IsBlockType(int kind) {
    return kind >= TTRES_RESOURCE && kind <= TTRES_STRTABLE;
}
inline bool IsParamKeyword(int kind) {
    return kind >= TTPAR_FILENAME && kind <= TTPAR_MAXLIMIT;
}

// The text of the current token: a zero-terminated copy in a buffer that only grows, so that reading a token
// costs the copy of its characters and no string operations. Reads as a std::string_view.
class qelScriptText {
public:
    qelScriptText() = default;
    qelScriptText(const qelScriptText&) = delete;
    qelScriptText& operator=(const qelScriptText&) = delete;
    qelScriptText& operator=(std::string_view value) {
        Assign(value.data(), value.size());
        return *this;
    }

    void Assign(const char* from, size_t count) {
        if (count >= capacity)
            Grow(count);
        if (count)
            std::memcpy(buffer.get(), from, count);
        buffer[count] = 0;
        length = count;
    }
    void clear() {
        if (buffer)
            buffer[0] = 0;
        length = 0;
    }

    const char* c_str() const { return buffer ? buffer.get() : ""; }
    const char* data() const { return c_str(); }
    size_t size() const { return length; }
    bool empty() const { return length == 0; }
    char operator[](size_t at) const { return c_str()[at]; }
    const char* begin() const { return c_str(); }
    const char* end() const { return c_str() + length; }
    operator std::string_view() const { return {c_str(), length}; }
    friend bool operator==(const qelScriptText& text, std::string_view other) {
        return std::string_view(text) == other;
    }

private:
    void Grow(size_t count);
    std::unique_ptr<char[]> buffer;
    size_t capacity = 0;
    size_t length = 0;
};

class qelScriptParser {
public:
    // Neither the name nor the zero-terminated text is owned; both must outlive the parser.
    qelScriptParser(const char* scriptName, const char* script);
    ~qelScriptParser();
    qelScriptParser(const qelScriptParser&) = delete;
    qelScriptParser& operator=(const qelScriptParser&) = delete;

    int GetToken();
    // Makes the next GetToken read the current token again.
    void PutBack();
    int GetTokenType() const { return kind; }
    const char* GetTokenText() const { return text.c_str(); }
    int GetLine() const { return line; }

    int TokenAsInt() const;
    float TokenAsFloat() const;
    bool TokenAsBool() const;
    uint32_t TokenAsHex() const;

    // One log line: "<script>, line <n>: <message>'<token>'<tail>".
    void PostError(const char* message, const char* tail);

    int kind = TTNONE;
    qelScriptText text;
    const char* position;
    const char* scriptName;
    int line = 1;
    // Where the long names read from the script are made (null: each in its own block).
    ResNamePool* names = nullptr;

private:
    const char* tokenStart;
    Qel_Impl* qel;
};

// Moves to the next parameter of a block body; see the block readers for the calling pattern.
bool ScriptSkipToParam(qelScriptParser* sp, bool ignore);
// Reads a blend-mode value list ("= COLORADD, ALPHABLEND ...") into the bits at *blend.
void ScriptReadBlendMode(qelScriptParser* sp, int* blend);
// Reads an animation-mode value list ("= REVERSE, LOOP ...") into the bits at *mode.
void ScriptReadAnimMode(qelScriptParser* sp, int* mode);
