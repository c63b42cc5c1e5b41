// Makes a bitmap font from a TrueType font: a PNG picture of white glyphs whose alpha is their coverage, and
// a
// "[QELFONT]" text file naming the picture and placing every glyph on it with its spacing.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Options {
    std::string font;
    std::string output; // path without extension: <output>.fnt and <output>.png
    int size = 16;      // pixel height of the em square
    int width = 256;    // picture width
    int padding = 1;    // empty texels around every glyph against bleeding of neighbours
    std::vector<uint32_t> codes;
};

struct Glyph {
    uint32_t code = 0;
    int x = 0, y = 0, w = 0, h = 0;
    int pre = 0, post = 0;
    std::vector<unsigned char> coverage; // w x h
};

void Usage() {
    std::fprintf(
        stderr,
        "usage: qel_fontgen --font FILE.ttf --out PATH [--size PIXELS] [--width PIXELS] [--padding N]\n"
        "                   [--chars FIRST-LAST[,FIRST-LAST...]]\n"
        "writes PATH.fnt and PATH.png; characters default to 20-7E,A0-FF (hexadecimal)\n");
}

bool ParseRanges(const std::string& text, std::vector<uint32_t>& codes) {
    size_t pos = 0;
    while (pos < text.size()) {
        size_t comma = text.find(',', pos);
        std::string part = text.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
        pos = comma == std::string::npos ? text.size() : comma + 1;
        size_t dash = part.find('-');
        char* end = nullptr;
        unsigned long first = std::strtoul(part.c_str(), &end, 16);
        if (end == part.c_str())
            return false;
        unsigned long last = first;
        if (dash != std::string::npos) {
            const char* lastText = part.c_str() + dash + 1;
            last = std::strtoul(lastText, &end, 16);
            if (end == lastText)
                return false;
        }
        if (last < first || last > 0x10FFFF)
            return false;
        for (unsigned long c = first; c <= last; ++c)
            codes.push_back(static_cast<uint32_t>(c));
    }
    return !codes.empty();
}

bool ParseOptions(int argc, char** argv, Options& o) {
    std::string chars = "20-7E,A0-FF";
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (i + 1 >= argc)
            return false;
        std::string value = argv[++i];
        if (arg == "--font")
            o.font = value;
        else if (arg == "--out")
            o.output = value;
        else if (arg == "--size")
            o.size = std::atoi(value.c_str());
        else if (arg == "--width")
            o.width = std::atoi(value.c_str());
        else if (arg == "--padding")
            o.padding = std::atoi(value.c_str());
        else if (arg == "--chars")
            chars = value;
        else
            return false;
    }
    return !o.font.empty() && !o.output.empty() && o.size > 0 && o.size <= 512 && o.width >= 16 &&
           o.width <= 8192 && o.padding >= 0 && o.padding <= 16 && ParseRanges(chars, o.codes);
}

// The code as the font file writes it: up to FF the character itself, above that its UTF-8 bytes as one
// number.
uint32_t FileCode(uint32_t code) {
    if (code <= 0xFF)
        return code;
    unsigned char b[4];
    int n;
    if (code < 0x800) {
        b[0] = static_cast<unsigned char>(0xC0 | (code >> 6));
        b[1] = static_cast<unsigned char>(0x80 | (code & 0x3F));
        n = 2;
    } else if (code < 0x10000) {
        b[0] = static_cast<unsigned char>(0xE0 | (code >> 12));
        b[1] = static_cast<unsigned char>(0x80 | ((code >> 6) & 0x3F));
        b[2] = static_cast<unsigned char>(0x80 | (code & 0x3F));
        n = 3;
    } else {
        b[0] = static_cast<unsigned char>(0xF0 | (code >> 18));
        b[1] = static_cast<unsigned char>(0x80 | ((code >> 12) & 0x3F));
        b[2] = static_cast<unsigned char>(0x80 | ((code >> 6) & 0x3F));
        b[3] = static_cast<unsigned char>(0x80 | (code & 0x3F));
        n = 4;
    }
    uint32_t value = 0;
    for (int i = 0; i < n; ++i)
        value = (value << 8) | b[i];
    return value;
}

bool WritePng(const std::string& path, int width, int height, const std::vector<uint32_t>& bgra) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_BGRA;
    return png_image_write_to_file(&image, path.c_str(), 0, bgra.data(), 0, nullptr) != 0;
}

std::string BaseName(const std::string& path) {
    size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    if (!ParseOptions(argc, argv, o)) {
        Usage();
        return 2;
    }

    FT_Library library;
    FT_Face face;
    if (FT_Init_FreeType(&library)) {
        std::fprintf(stderr, "qel_fontgen: cannot start FreeType\n");
        return 1;
    }
    if (FT_New_Face(library, o.font.c_str(), 0, &face)) {
        std::fprintf(stderr, "qel_fontgen: cannot open %s\n", o.font.c_str());
        FT_Done_FreeType(library);
        return 1;
    }
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(o.size));
    const int ascender = static_cast<int>((face->size->metrics.ascender + 63) >> 6);
    const int descender = static_cast<int>(face->size->metrics.descender >> 6); // negative
    const int lineHeight = ascender - descender;

    // Every glyph cell is one line high, so glyphs drawn at the same y share the baseline.
    std::vector<Glyph> glyphs;
    for (uint32_t code : o.codes) {
        FT_UInt index = FT_Get_Char_Index(face, code);
        if (!index || FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL))
            continue;
        const FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bm = slot->bitmap;
        if (bm.pixel_mode != FT_PIXEL_MODE_GRAY)
            continue;
        Glyph g;
        g.code = code;
        g.w = static_cast<int>(bm.width);
        g.h = lineHeight;
        const int advance = static_cast<int>((slot->advance.x + 32) >> 6);
        g.pre = slot->bitmap_left;
        g.post = advance - slot->bitmap_left - g.w;
        g.coverage.assign(static_cast<size_t>(g.w) * g.h, 0);
        const int top = ascender - slot->bitmap_top;
        for (unsigned row = 0; row < bm.rows; ++row) {
            const int y = top + static_cast<int>(row);
            if (y < 0 || y >= g.h)
                continue;
            const unsigned char* src = bm.buffer + static_cast<ptrdiff_t>(row) * bm.pitch;
            std::memcpy(&g.coverage[static_cast<size_t>(y) * g.w], src, static_cast<size_t>(g.w));
        }
        glyphs.push_back(std::move(g));
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    if (glyphs.empty()) {
        std::fprintf(stderr, "qel_fontgen: the font has none of the characters asked for\n");
        return 1;
    }

    // Shelf packing, left to right and row by row.
    int x = o.padding, y = o.padding;
    for (Glyph& g : glyphs) {
        if (g.w + 2 * o.padding > o.width) {
            std::fprintf(stderr, "qel_fontgen: a glyph is wider than the picture\n");
            return 1;
        }
        if (x + g.w + o.padding > o.width) {
            x = o.padding;
            y += lineHeight + o.padding;
        }
        g.x = x;
        g.y = y;
        x += g.w + o.padding;
    }
    int height = 1;
    while (height < y + lineHeight + o.padding)
        height *= 2;

    std::vector<uint32_t> pixels(static_cast<size_t>(o.width) * height, 0x00FFFFFFu);
    for (const Glyph& g : glyphs)
        for (int row = 0; row < g.h; ++row)
            for (int col = 0; col < g.w; ++col)
                pixels[static_cast<size_t>(g.y + row) * o.width + g.x + col] =
                    (static_cast<uint32_t>(g.coverage[static_cast<size_t>(row) * g.w + col]) << 24) |
                    0xFFFFFFu;

    const std::string pngPath = o.output + ".png";
    if (!WritePng(pngPath, o.width, height, pixels)) {
        std::fprintf(stderr, "qel_fontgen: cannot write %s\n", pngPath.c_str());
        return 1;
    }
    std::ofstream fnt(o.output + ".fnt", std::ios::binary);
    fnt << "[QELFONT]\n\nBitmap=" << BaseName(pngPath) << "\n\n";
    for (const Glyph& g : glyphs) {
        char line[96];
        std::snprintf(line, sizeof line, "Char=%X,%d,%d,%d,%d,%d,%d\n", FileCode(g.code), g.x, g.y, g.w, g.h,
                      g.pre, g.post);
        fnt << line;
    }
    if (!fnt) {
        std::fprintf(stderr, "qel_fontgen: cannot write %s.fnt\n", o.output.c_str());
        return 1;
    }
    std::printf("%s.fnt: %zu glyphs, line height %d, picture %dx%d\n", o.output.c_str(), glyphs.size(),
                lineHeight, o.width, height);
    return 0;
}
