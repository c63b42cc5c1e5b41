// Tokenizer of resource scripts: token kinds, splitting rules, values and error lines.
#include "engine/qel_script_parser.h"
#include "resmgr_test_files.h"

#include <limits>
#include <utility>

namespace {

using Tokens = std::vector<std::pair<int, std::string>>;

Tokens ReadAll(const char* text) {
    qelScriptParser sp("t.res", text);
    Tokens tokens;
    while (sp.GetToken() != TTEND)
        tokens.emplace_back(sp.kind, sp.text);
    return tokens;
}

} // namespace

using ScriptParserTest = ResFilesTest;

TEST_F(ScriptParserTest, SplitsTextIntoTokens) {
    struct Case {
        const char* text;
        Tokens expected;
    } cases[] = {
        {"Sprite spr_a : spr_b {",
         {{TTRES_SPRITE, "Sprite"},
          {TTSTRING, "spr_a"},
          {TTSEPARATOR, ":"},
          {TTSTRING, "spr_b"},
          {TTOPENBLOCK, "{"}}},
        {"rect=1,2.5,-3",
         {{TTPAR_RECT, "rect"},
          {TTEQUALS, "="},
          {TTNUMBER, "1"},
          {TTCOMMA, ","},
          {TTNUMBER, "2.5"},
          {TTCOMMA, ","},
          {TTNUMBER, "-3"}}},
        // A number followed by hex letters is a string; a digit after the letters starts a new token.
        {"80FFFFFF 8F8F", {{TTSTRING, "80FFFFFF"}, {TTSTRING, "8F"}, {TTSTRING, "8F"}}},
        // Keywords need no delimiter after them and are case-sensitive.
        {"spriteX Textures texture",
         {{TTPAR_SPRITE, "sprite"},
          {TTSTRING, "X"},
          {TTRES_TEXTURE, "Texture"},
          {TTSTRING, "s"},
          {TTPAR_TEXTURE, "texture"}}},
        {"true false TRUE", {{TTBOOL, "true"}, {TTBOOL, "false"}, {TTSTRING, "TRUE"}}},
        // Quoted strings end at the quote or the line end and have no escapes; ';' inside a word is kept.
        {"\"a b\\\" x;y", {{TTSTRING, "a b\\"}, {TTSTRING, "x;y"}}},
        {"\"open\nnext", {{TTSTRING, "open"}, {TTSTRING, "next"}}},
        {"filename = a.png ; b.png\n}",
         {{TTPAR_FILENAME, "filename"}, {TTEQUALS, "="}, {TTSTRING, "a.png"}, {TTCLOSEBLOCK, "}"}}},
        {"ALPHABLEND ALPHA NOZWRITE Include",
         {{TTCON_ALPHABLND, "ALPHABLEND"},
          {TTCON_ALPHA, "ALPHA"},
          {TTCON_NOZWRITE, "NOZWRITE"},
          {TTRES_INCLUDE, "Include"}}},
        {"StringTable Distortion min_limit",
         {{TTRES_STRTABLE, "StringTable"}, {TTRES_DISTORT, "Distortion"}, {TTPAR_MINLIMIT, "min_limit"}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadAll(c.text), c.expected) << c.text;
}

TEST_F(ScriptParserTest, CountsLinesAndPutsTokensBack) {
    qelScriptParser sp("t.res", "a\n; comment\r\n\n \"quoted\" b");
    EXPECT_EQ(sp.GetToken(), TTSTRING);
    EXPECT_EQ(sp.line, 1);
    EXPECT_EQ(sp.GetToken(), TTSTRING);
    EXPECT_EQ(sp.text, "quoted");
    EXPECT_EQ(sp.line, 4);
    sp.PutBack();
    EXPECT_EQ(sp.GetToken(), TTSTRING);
    EXPECT_EQ(sp.text, "quoted");
    EXPECT_EQ(sp.line, 4);
    EXPECT_EQ(sp.GetToken(), TTSTRING);
    EXPECT_EQ(sp.text, "b");
    EXPECT_EQ(sp.GetToken(), TTEND);
    EXPECT_EQ(sp.text, "");
    EXPECT_EQ(sp.GetToken(), TTEND);
}

TEST_F(ScriptParserTest, ReadsValues) {
    struct Case {
        const char* text;
        uint32_t hex;
        int integer;
        float real;
        bool boolean;
    } cases[] = {
        {"FFFF0000", 0xFFFF0000u, 0, 0.0f, false},
        {"80FFFFFF", 0x80FFFFFFu, 80, 80.0f, false},
        {"8F8F8F8F", 0x8F8F8F8Fu, 8, 8.0f, false},
        {"ffffffff", 0xFFFFFFFFu, 0, 0.0f, false},
        {"123456789A", 0x3456789Au, 123456789, 123456789.0f, false},
        {"-12.5", 0xFFFFFFE5u, -12, -12.5f, false}, // '-' and '.' are below '0' and set every higher bit
        {"1.5e2", 0xFFFFE5E2u, 1, 150.0f, false},
        {"true", 0xFFFEu, 0, 0.0f, true},
        {"Tx", 0xFFu, 0, 0.0f, true},
        {"zz", 0xFFu, 0, 0.0f, false},
        {"+2.5", 0xFFFFFFE5u, 2, 2.5f, false},
        {".5", 0xFFFFFFE5u, 0, 0.5f, false},
        {"7.", 0xFFFFFFFEu, 7, 7.0f, false},
        {"0.1", 0xFFFFFFE1u, 0, 0.1f, false},
        {"99999999999", 0x99999999u, INT32_MAX, 99999999999.0f, false},
        {"-99999999999", 0x99999999u, INT32_MIN, -99999999999.0f, false},
        {"1e40", 0x1E40u, 1, std::numeric_limits<float>::infinity(), false},
        {"-1e-50", 0xFFFFFD50u, -1, -0.0f, false},
    };
    for (const Case& c : cases) {
        qelScriptParser sp("t.res", "");
        sp.text = c.text;
        EXPECT_EQ(sp.TokenAsHex(), c.hex) << c.text;
        EXPECT_EQ(sp.TokenAsInt(), c.integer) << c.text;
        EXPECT_FLOAT_EQ(sp.TokenAsFloat(), c.real) << c.text;
        EXPECT_EQ(sp.TokenAsBool(), c.boolean) << c.text;
    }
}

TEST_F(ScriptParserTest, ErrorLineNamesScriptLineAndToken) {
    qelScriptParser sp("Data/main.res", "\n\nword");
    sp.GetToken();
    sp.PostError("Base resource ", " is not defined.");
    sp.GetToken();
    sp.PostError("'}' missed, ", " encountered.");
    EXPECT_EQ(LogLines(),
              (std::vector<std::string>{"Data/main.res, line 3: Base resource 'word' is not defined.",
                                        "Data/main.res, line 3: '}' missed, '<EOF>' encountered."}));
}

TEST_F(ScriptParserTest, ReadsBlendAndAnimationModeLists) {
    qelScriptParser sp("t.res", "= COLORADD, ZWRITE, LOOP, ALPHAADD } = REVERSE,PINGPONG,NOLOOP fps");
    int blend = 2;
    ScriptReadBlendMode(&sp, &blend);
    EXPECT_EQ(blend, 1 | 4);
    EXPECT_EQ(sp.GetToken(), TTCLOSEBLOCK);
    int mode = 4;
    ScriptReadAnimMode(&sp, &mode);
    EXPECT_EQ(mode, 1 | 2);
    EXPECT_EQ(sp.GetToken(), TTPAR_FPS);
    EXPECT_EQ(LogLines(), (std::vector<std::string>{"t.res, line 1: Unsupported value 'LOOP'."}));
}

// The token text lives in a buffer that grows for long tokens and is reused for shorter ones: every token
// reads whole and ends where its text ends, whatever came before it.
TEST_F(ScriptParserTest, TokensOfEveryLengthReadWholeAfterLongerAndShorterOnes) {
    std::string script;
    Tokens expected;
    for (size_t length : {1u, 200u, 3u, 63u, 64u, 65u, 2u, 1000u, 5u, 0u}) {
        std::string word(length, 'w');
        for (size_t i = 0; i < length; ++i)
            word[i] = static_cast<char>('g' + i % 19);
        // Every second one quoted, so that an empty token and one with spaces are read too.
        if (expected.size() % 2) {
            script += "\"" + word + "\" ";
        } else if (length) {
            script += word + " ";
        } else {
            continue;
        }
        expected.emplace_back(TTSTRING, word);
    }
    script += "\"x y\" 12";
    expected.emplace_back(TTSTRING, "x y");
    expected.emplace_back(TTNUMBER, "12");
    EXPECT_EQ(ReadAll(script.c_str()), expected);

    qelScriptParser sp("t.res", script.c_str());
    while (sp.GetToken() != TTEND)
        EXPECT_EQ(std::strlen(sp.GetTokenText()), sp.text.size());
    EXPECT_STREQ(sp.GetTokenText(), "");
}

// Whole numbers read as floats take a short way; they read exactly as the C library reads them, around the
// seven digits where the short way ends and with every sign.
TEST_F(ScriptParserTest, WholeNumbersReadAsFloatsAsTheCLibraryReadsThem) {
    const char* const texts[] = {"0",        "-0",        "+0",        "7",           "-7",       "+42",
                                 "0000001",  "1024",      "-768",      "9999999",     "-9999999", "16777215",
                                 "16777217", "-16777217", "123456789", "99999999999", "12abc",    "-3.",
                                 "5.25",     "-",         "+",         "1e3",         "0.000"};
    for (const char* text : texts) {
        qelScriptParser sp("t.res", "");
        sp.text = text;
        const float expected = std::strtof(text, nullptr);
        const float read = sp.TokenAsFloat();
        EXPECT_EQ(std::memcmp(&read, &expected, sizeof read), 0) << text << " read as " << read;
    }
}
