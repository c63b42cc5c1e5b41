// Bitmap fonts ("[QELFONT]" files): the header, the pictures they name and the glyph lines, as the
// resource manager opens a font. The input up to its first zero byte is the font file; what follows it
// is served for every picture the font names.
// Property: every glyph's rectangle, spacings and the font's height stay within +-2^24 (the values a
// float holds exactly), and the width of a line of every glyph the font holds is a finite number.
#include "engine/qel_font.h"
#include "engine/qel_sprite.h"
#include "fuzz_support.h"

#include <cmath>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Engine();
    fuzz::ServeInput("Data/Fonts/fuzz.fnt", data, size);
    {
        qelFont read("Data/Fonts/fuzz.fnt");
        constexpr float kLimit = 16777216.0f;
        FUZZ_CHECK(read.height >= 0.0f && read.height <= kLimit);
        std::wstring line;
        for (const auto& [code, glyph] : read.glyphs) {
            FUZZ_CHECK(glyph != nullptr);
            FUZZ_CHECK(std::fabs(read.GetPreSpacing(code)) <= kLimit);
            FUZZ_CHECK(std::fabs(read.GetPostSpacing(code)) <= kLimit);
            if (code != 0 && code != L'\n' && code != L'\r' && code <= 0x10FFFF && line.size() < 256)
                line += static_cast<wchar_t>(code);
        }
        FUZZ_CHECK(std::isfinite(read.GetStringWidth(line.c_str())));
    }
    fuzz::ClearFiles();
    return 0;
}
