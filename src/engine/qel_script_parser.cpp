// Tokenizer of resource scripts: keywords, numbers, words and quoted strings, with error lines.
#include "engine/qel_script_parser.h"

#include "engine/qel_impl.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Keyword {
    std::string_view text;
    int kind;
};

// Compared in this order; the first keyword the text starts with wins.
const Keyword kKeywords[] = {
    {"=", TTEQUALS},
    {":", TTSEPARATOR},
    {",", TTCOMMA},
    {"{", TTOPENBLOCK},
    {"}", TTCLOSEBLOCK},
    {"true", TTBOOL},
    {"false", TTBOOL},
    {"Include", TTRES_INCLUDE},
    {"Resource", TTRES_RESOURCE},
    {"Texture", TTRES_TEXTURE},
    {"Sound", TTRES_SOUND},
    {"Music", TTRES_MUSIC},
    {"Stream", TTRES_STREAM},
    {"Target", TTRES_TARGET},
    {"Sprite", TTRES_SPRITE},
    {"Animation", TTRES_ANIMATION},
    {"Font", TTRES_FONT},
    {"Particle", TTRES_PARTICLE},
    {"Distortion", TTRES_DISTORT},
    {"StringTable", TTRES_STRTABLE},
    {"filename", TTPAR_FILENAME},
    {"resgroup", TTPAR_RESGROUP},
    {"mipmap", TTPAR_MIPMAP},
    {"amplify", TTPAR_AMPLIFY},
    {"size", TTPAR_SIZE},
    {"zbuffer", TTPAR_ZBUFFER},
    {"texture", TTPAR_TEXTURE},
    {"rect", TTPAR_RECT},
    {"hotspot", TTPAR_HOTSPOT},
    {"blendmode", TTPAR_BLENDMODE},
    {"color", TTPAR_COLOR},
    {"zorder", TTPAR_ZORDER},
    {"flip", TTPAR_FLIP},
    {"scale", TTPAR_SCALE},
    {"proportion", TTPAR_PROPORTION},
    {"rotation", TTPAR_ROTATION},
    {"frames", TTPAR_FRAMES},
    {"fps", TTPAR_FPS},
    {"mode", TTPAR_MODE},
    {"tracking", TTPAR_TRACKING},
    {"spacing", TTPAR_SPACING},
    {"sprite", TTPAR_SPRITE},
    {"mesh", TTPAR_MESH},
    {"min_limit", TTPAR_MINLIMIT},
    {"max_limit", TTPAR_MAXLIMIT},
    {"COLORMUL", TTCON_COLORMUL},
    {"COLORADD", TTCON_COLORADD},
    {"ALPHABLEND", TTCON_ALPHABLND},
    {"ALPHAADD", TTCON_ALPHAADD},
    {"ZWRITE", TTCON_ZWRITE},
    {"NOZWRITE", TTCON_NOZWRITE},
    {"FORWARD", TTCON_FORWARD},
    {"REVERSE", TTCON_REVERSE},
    {"PINGPONG", TTCON_PINGPONG},
    {"NOPINGPONG", TTCON_NOPINGPONG},
    {"LOOP", TTCON_LOOP},
    {"NOLOOP", TTCON_NOLOOP},
    {"CIRCLE", TTCON_CIRCLE},
    {"RECT", TTCON_RECT},
    {"ALPHA", TTCON_ALPHA},
};

// For each first character, the keywords that begin with it, in the order above.
const std::array<std::vector<const Keyword*>, 256>& KeywordsByFirstCharacter() {
    static const std::array<std::vector<const Keyword*>, 256> table = [] {
        std::array<std::vector<const Keyword*>, 256> byFirst;
        for (const Keyword& k : kKeywords)
            byFirst[static_cast<unsigned char>(k.text[0])].push_back(&k);
        return byFirst;
    }();
    return table;
}

// Character classes of the tokenizer, one table lookup per character instead of a chain of comparisons.
enum : uint8_t {
    kSpace = 1,      // skipped between tokens
    kEndsWord = 2,   // ends a plain word
    kNumberBody = 4, // digits, '.' and '-': what a number token is made of
    kHexLetter = 8,  // A-F, a-f
};

constexpr std::array<uint8_t, 256> MakeClasses() {
    std::array<uint8_t, 256> classes{};
    for (char c : {' ', '\t', '\r', '\n'})
        classes[static_cast<unsigned char>(c)] |= kSpace | kEndsWord;
    for (char c : {'\0', ',', ':', '=', '{', '}'})
        classes[static_cast<unsigned char>(c)] |= kEndsWord;
    for (char c = '0'; c <= '9'; ++c)
        classes[static_cast<unsigned char>(c)] |= kNumberBody;
    classes['.'] |= kNumberBody;
    classes['-'] |= kNumberBody;
    for (char c = 'A'; c <= 'F'; ++c) {
        classes[static_cast<unsigned char>(c)] |= kHexLetter;
        classes[static_cast<unsigned char>(c - 'A' + 'a')] |= kHexLetter;
    }
    return classes;
}
constexpr std::array<uint8_t, 256> kClasses = MakeClasses();

bool Is(char c, uint8_t cls) {
    return (kClasses[static_cast<unsigned char>(c)] & cls) != 0;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Length of the leading decimal number in s: sign, digits, fraction and (with real) an exponent.
size_t DecimalPrefix(const char* s, bool real) {
    size_t i = 0;
    if (s[i] == '+' || s[i] == '-')
        ++i;
    size_t digits = 0;
    while (IsDigit(s[i])) {
        ++i;
        ++digits;
    }
    if (!real)
        return digits ? i : 0;
    if (s[i] == '.') {
        ++i;
        while (IsDigit(s[i])) {
            ++i;
            ++digits;
        }
    }
    if (!digits)
        return 0;
    if (s[i] == 'e' || s[i] == 'E') {
        size_t j = i + 1;
        if (s[j] == '+' || s[j] == '-')
            ++j;
        if (IsDigit(s[j])) {
            while (IsDigit(s[j]))
                ++j;
            i = j;
        }
    }
    return i;
}

} // namespace

void qelScriptText::Grow(size_t count) {
    // Room for the terminating zero and for somewhat longer tokens to come.
    const size_t wanted = std::max<size_t>(count + 1, std::max<size_t>(2 * capacity, 64));
    // The old text is not kept: Assign writes the new one over it.
    buffer = std::make_unique_for_overwrite<char[]>(wanted);
    capacity = wanted;
}

qelScriptParser::qelScriptParser(const char* name, const char* script)
    : position(script ? script : ""), scriptName(name ? name : ""), tokenStart(position),
      qel(static_cast<Qel_Impl*>(CreateEngine(QEL_VERSION))) {}

qelScriptParser::~qelScriptParser() {
    if (qel)
        qel->Release();
}

int qelScriptParser::GetToken() {
    const char* p = position;
    for (;;) {
        while (Is(*p, kSpace)) {
            line += *p == '\n';
            ++p;
        }
        if (*p != ';')
            break;
        while (*p && *p != '\r' && *p != '\n')
            ++p;
    }

    tokenStart = p;
    const char* start = p;

    if (!*p) {
        text.clear();
        position = p;
        kind = TTEND;
        return kind;
    }

    if (Is(*p, kNumberBody)) {
        kind = TTNUMBER;
        while (Is(*p, kNumberBody))
            ++p;
        if (Is(*p, kHexLetter)) {
            kind = TTSTRING;
            while (Is(*p, kHexLetter))
                ++p;
        }
        text.Assign(start, static_cast<size_t>(p - start));
        position = p;
        return kind;
    }

    if (*p == '"') {
        kind = TTSTRING;
        start = ++p;
        while (*p && *p != '"' && *p != '\r' && *p != '\n')
            ++p;
        text.Assign(start, static_cast<size_t>(p - start));
        position = *p ? p + 1 : p;
        return kind;
    }

    // Only keywords that begin with the text's first character can match. The comparison stops at the
    // first difference, at the text's terminating zero at worst, which no keyword holds.
    for (const Keyword* k : KeywordsByFirstCharacter()[static_cast<unsigned char>(*p)]) {
        const size_t size = k->text.size();
        size_t i = 1;
        while (i < size && p[i] == k->text[i])
            ++i;
        if (i < size)
            continue;
        kind = k->kind;
        text.Assign(k->text.data(), size);
        position = p + size;
        return kind;
    }

    kind = TTSTRING;
    while (!Is(*p, kEndsWord))
        ++p;
    text.Assign(start, static_cast<size_t>(p - start));
    position = p;
    return kind;
}

// Returns to where the current token started (for a quoted string that includes its quotes).
void qelScriptParser::PutBack() {
    position = tokenStart;
}

int qelScriptParser::TokenAsInt() const {
    size_t len = DecimalPrefix(text.c_str(), false);
    if (!len)
        return 0;
    // The number is read in place; a value beyond a long goes the slow way, which saturates it.
    const char* first = text.c_str();
    const char* last = first + len;
    long value = 0;
    if (std::from_chars(*first == '+' ? first + 1 : first, last, value).ec != std::errc()) {
        errno = 0;
        value = std::strtol(std::string(text.c_str(), len).c_str(), nullptr, 10);
    }
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return static_cast<int>(value);
}

float qelScriptParser::TokenAsFloat() const {
    size_t len = DecimalPrefix(text.c_str(), true);
    if (!len)
        return 0.0f;
    // Read in place, rounded as the C library rounds; a value out of a float's range goes the slow way,
    // which gives infinity or zero as the C library does.
    const char* first = text.c_str();
    const char* last = first + len;
    // A whole number of up to seven digits (most of a script's numbers) is exact in a float, so it needs
    // no rounding: summed up directly it is what the full reading gives, -0 included.
    const bool negative = *first == '-';
    const char* digits = negative || *first == '+' ? first + 1 : first;
    if (last - digits <= 7) {
        int whole = 0;
        const char* at = digits;
        while (at < last && IsDigit(*at))
            whole = whole * 10 + (*at++ - '0');
        if (at == last)
            return negative ? -static_cast<float>(whole) : static_cast<float>(whole);
    }
    float value = 0.0f;
    if (std::from_chars(*first == '+' ? first + 1 : first, last, value).ec == std::errc())
        return value;
    return std::strtof(std::string(text.c_str(), len).c_str(), nullptr);
}

bool qelScriptParser::TokenAsBool() const {
    return !text.empty() && (text[0] == 't' || text[0] == 'T');
}

uint32_t qelScriptParser::TokenAsHex() const {
    uint32_t value = 0;
    for (char ch : text) {
        int d = static_cast<unsigned char>(ch);
        if (d >= 'a')
            d -= 39;
        if (d >= 'A')
            d -= 7;
        d -= '0';
        if (d > 15)
            d = 15;
        // A digit below '0' is negative and, as a signed byte, sets every higher bit.
        value = (value << 4) | static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(d)));
    }
    return value;
}

void qelScriptParser::PostError(const char* message, const char* tail) {
    if (!qel)
        return;
    qel->System_WriteLog("%s, line %d: %s'%s'%s", scriptName, line, message,
                         text.empty() ? "<EOF>" : text.c_str(), tail);
}

bool ScriptSkipToParam(qelScriptParser* sp, bool ignore) {
    if (ignore)
        sp->PutBack();
    bool pending = ignore;
    for (;;) {
        int kind = sp->GetToken();
        if (kind == TTCLOSEBLOCK) {
            if (ignore)
                sp->PutBack();
            return ignore;
        }
        if (kind == TTEND || kind == TTRES_INCLUDE || IsBlockType(kind)) {
            sp->PutBack();
            if (ignore)
                return true;
            sp->PostError("'}' missed, ", " encountered.");
            return false;
        }
        if (pending) {
            pending = false;
            sp->PostError("Unsupported resource parameter ", ".");
            do {
                kind = sp->GetToken();
            } while (!IsParamKeyword(kind) && kind != TTRES_INCLUDE && !IsBlockType(kind) &&
                     kind != TTCLOSEBLOCK && kind != TTEND);
            sp->PutBack();
            continue;
        }
        if (ignore)
            sp->PutBack();
        return true;
    }
}

namespace {

// Reads "= V, V, ..." applying each value keyword through apply; false from apply reports the value.
template <typename Apply> void ReadValueList(qelScriptParser* sp, Apply apply) {
    for (;;) {
        int kind = sp->GetToken();
        if (kind != TTEQUALS && kind != TTCOMMA) {
            sp->PutBack();
            return;
        }
        sp->GetToken();
        if (!apply(sp->GetTokenType()))
            sp->PostError("Unsupported value ", ".");
    }
}

} // namespace

void ScriptReadBlendMode(qelScriptParser* sp, int* blend) {
    ReadValueList(sp, [blend](int kind) {
        switch (kind) {
        case TTCON_COLORMUL:
            *blend &= ~1;
            return true;
        case TTCON_COLORADD:
            *blend |= 1;
            return true;
        case TTCON_ALPHABLND:
            *blend |= 2;
            return true;
        case TTCON_ALPHAADD:
            *blend &= ~2;
            return true;
        case TTCON_ZWRITE:
            *blend |= 4;
            return true;
        case TTCON_NOZWRITE:
            *blend &= ~4;
            return true;
        default:
            return false;
        }
    });
}

void ScriptReadAnimMode(qelScriptParser* sp, int* mode) {
    ReadValueList(sp, [mode](int kind) {
        switch (kind) {
        case TTCON_FORWARD:
            *mode &= ~1;
            return true;
        case TTCON_REVERSE:
            *mode |= 1;
            return true;
        case TTCON_PINGPONG:
            *mode |= 2;
            return true;
        case TTCON_NOPINGPONG:
            *mode &= ~2;
            return true;
        case TTCON_LOOP:
            *mode |= 4;
            return true;
        case TTCON_NOLOOP:
            *mode &= ~4;
            return true;
        default:
            return false;
        }
    });
}
