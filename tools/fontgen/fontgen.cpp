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

// Renders the requested characters with FreeType into a list of glyph bitmaps and lays these out
// on a picture, either packed in rows for a font or one per row of letter tiles. main parses the
// options, fills the glyph list and releases FreeType before any layout, because the glyphs hold
// their own copies of the coverage. Both kinds of output write the PNG first and then the text
// file that refers to it. Wrong arguments end the program with status 2, any reported failure
// later on with 1.
struct Options {
    std::string font;
    std::string output; // path without extension: <output>.fnt and <output>.png
    int size = 16;      // pixel height of the em square
    int width = 256;    // picture width
    int padding = 1;    // empty texels around every glyph against bleeding of neighbours
    std::vector<uint32_t> codes;
    // Letter tiles instead of a font: each glyph centred on a square tile of this side, once plain and once
    // highlighted, with a resource script naming a sprite for each (0: make a font).
    int tiles = 0;
    // The picture's name as the resource script gives it (a data path); the default is PATH.png.
    std::string texturePath;
};

// Coverage is stored row by row, one byte per texel, and h is the line height rather than the
// height of the drawn shape. The spacing satisfies pre + w + post = advance, and pre or post may
// be negative. x and y are set by the font packing and stay 0 for tiles.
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
        "                   [--chars FIRST-LAST[,FIRST-LAST...]] [--tiles SIDE [--texture DATA_PATH]]\n"
        "writes PATH.fnt and PATH.png; characters default to 20-7E,A0-FF (hexadecimal)\n"
        "with --tiles: PATH.png of letter tiles and the resource script PATH.res instead of a font\n");
}

// Reads hexadecimal codes and ranges split by commas and appends them in the order given, repeats
// included. The default "20-7E,A0-FF" gives 95 + 96 = 191 codes. An empty part, as in "20,,30",
// fails because strtoul finds no digits, and codes may already hold earlier parts by then.
bool ParseRanges(const std::string& text, std::vector<uint32_t>& codes) {
    size_t pos = 0;
    while (pos < text.size()) {
        size_t comma = text.find(',', pos);
        std::string part = text.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
        pos = comma == std::string::npos ? text.size() : comma + 1;
        size_t dash = part.find('-');
        char* end = nullptr;
        // strtoul stops at the dash, so for "20-7E" this yields 20 without cutting the part in
        // two.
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
        // Since first may not exceed last, checking last against the highest Unicode code bounds
        // both and also keeps the loop below finite.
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
        // Each option takes a value, so an argument with nothing after it is an error, whatever
        // its name.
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
        else if (arg == "--tiles")
            o.tiles = std::atoi(value.c_str());
        else if (arg == "--texture")
            o.texturePath = value;
        else
            return false;
    }
    // atoi gives 0 for a text without a number, which the lower bounds refuse for size and width.
    // The ranges are parsed last, after the loop, so that the default characters apply when
    // --chars was not given.
    return !o.font.empty() && !o.output.empty() && o.size > 0 && o.size <= 512 && o.width >= 16 &&
           o.width <= 8192 && o.padding >= 0 && o.padding <= 16 && o.tiles >= 0 && o.tiles <= 512 &&
           ParseRanges(chars, o.codes);
}

// The code as the font file writes it: up to FF the character itself, above that its UTF-8 bytes as one
// number.
uint32_t FileCode(uint32_t code) {
    if (code <= 0xFF)
        return code;
    unsigned char b[4];
    int n;
    // For example, 20AC needs three bytes: E0 | 2 = E2, 80 | 02 = 82 and 80 | 2C = AC.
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
    // The first byte ends up most significant, so 20AC becomes the number E282AC.
    uint32_t value = 0;
    for (int i = 0; i < n; ++i)
        value = (value << 8) | b[i];
    return value;
}

// Expects width * height pixels as 0xAARRGGBB numbers, which lie in memory as B, G, R, A on a
// little-endian machine and so match the format named here. The image structure must be zeroed
// before its version is set. A row stride of 0 tells libpng that the rows follow each other
// without gaps.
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

// One tile's colours: its face, its rim and its letter.
struct TileLook {
    uint32_t face, rim, ink;
};

// Blends the three colour channels separately and makes the result opaque. Coverage 0 keeps under
// and 255 gives over; in between the division rounds down: 40 under 200 at coverage 128 gives (40
// * 127 + 200 * 128) / 255 = 120.
uint32_t Mix(uint32_t under, uint32_t over, int coverage) {
    uint32_t out = 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        const int a = static_cast<int>((under >> shift) & 0xFF), b = static_cast<int>((over >> shift) & 0xFF);
        out |= static_cast<uint32_t>((a * (255 - coverage) + b * coverage) / 255) << shift;
    }
    return out;
}

// Letter tiles: a row of two tiles per glyph (plain, then highlighted), the glyph centred on each, and a
// resource script with the sprites NAME_<code> and NAME_<code>_lit (the code in hexadecimal).
int WriteTiles(const Options& o, const std::vector<Glyph>& glyphs) {
    const int side = o.tiles;
    // The index is also the tile's column: 0 is the plain look on the left, 1 the highlighted one
    // on the right.
    const TileLook looks[2] = {{0xFF5A3C28u, 0xFF2E1E14u, 0xFFF0E6C8u},
                               {0xFFDCB450u, 0xFF8C6414u, 0xFF3C2814u}};
    const int width = 2 * side;
    const int height = side * static_cast<int>(glyphs.size());
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height, 0);
    for (size_t k = 0; k < glyphs.size(); ++k) {
        const Glyph& g = glyphs[k];
        for (int look = 0; look < 2; ++look) {
            const int left = look * side, top = static_cast<int>(k) * side;
            // On a tile of 64, a glyph 20 wide starts 22 texels in. main has already refused
            // glyphs larger than side - 6, so these margins are at least 3 and the letter stays
            // clear of the rim.
            const int gx = left + (side - g.w) / 2, gy = top + (side - g.h) / 2;
            for (int y = 0; y < side; ++y)
                for (int x = 0; x < side; ++x) {
                    const bool rim = x < 3 || y < 3 || x >= side - 3 || y >= side - 3;
                    // A block of two by two texels in each corner stays fully transparent, which
                    // takes the sharp corners off the tile.
                    const bool corner = (x < 2 || x >= side - 2) && (y < 2 || y >= side - 2);
                    uint32_t colour = corner ? 0u : rim ? looks[look].rim : looks[look].face;
                    // Turns the picture position into one inside the glyph; it may fall outside
                    // the bitmap, so the test below must come before the coverage is read.
                    const int cx = left + x - gx, cy = top + y - gy;
                    if (!corner && !rim && cx >= 0 && cy >= 0 && cx < g.w && cy < g.h)
                        colour = Mix(colour, looks[look].ink, g.coverage[static_cast<size_t>(cy) * g.w + cx]);
                    pixels[static_cast<size_t>(top + y) * width + left + x] = colour;
                }
        }
    }
    const std::string pngPath = o.output + ".png";
    if (!WritePng(pngPath, width, height, pixels)) {
        std::fprintf(stderr, "qel_fontgen: cannot write %s\n", pngPath.c_str());
        return 1;
    }
    const std::string name = BaseName(o.output);
    std::ofstream res(o.output + ".res", std::ios::binary);
    res << "; Letter tiles made by qel_fontgen --tiles " << side << "\n";
    res << "Texture tex_" << name << " { filename = \"" << (o.texturePath.empty() ? pngPath : o.texturePath)
        << "\" }\n";
    for (size_t k = 0; k < glyphs.size(); ++k) {
        char line[160];
        const int top = static_cast<int>(k) * side;
        // The rectangle is x, y, width, height. For the second glyph on tiles of 64 it is
        // 0,64,64,64 here and 64,64,64,64 for the highlighted sprite. The name carries the plain
        // character code, not the FileCode form.
        std::snprintf(line, sizeof line, "Sprite %s_%X { texture = tex_%s rect = 0,%d,%d,%d }\n",
                      name.c_str(), glyphs[k].code, name.c_str(), top, side, side);
        res << line;
        std::snprintf(line, sizeof line, "Sprite %s_%X_lit { texture = tex_%s rect = %d,%d,%d,%d }\n",
                      name.c_str(), glyphs[k].code, name.c_str(), side, top, side, side);
        res << line;
    }
    // A failed open or write leaves the stream in a failed state, so one test after all the output
    // covers them together.
    if (!res) {
        std::fprintf(stderr, "qel_fontgen: cannot write %s.res\n", o.output.c_str());
        return 1;
    }
    std::printf("%s.res: %zu letter tiles of %d\n", o.output.c_str(), glyphs.size(), side);
    return 0;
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
    // FreeType gives these metrics in 1/64 pixel. The ascender is rounded up and the descender
    // down, so the line covers both: 928 (14.5) becomes 15, -208 (-3.25) becomes -4, and the line
    // is 19 high.
    const int ascender = static_cast<int>((face->size->metrics.ascender + 63) >> 6);
    const int descender = static_cast<int>(face->size->metrics.descender >> 6); // negative
    const int lineHeight = ascender - descender;

    // Every glyph cell is one line high, so glyphs drawn at the same y share the baseline.
    std::vector<Glyph> glyphs;
    for (uint32_t code : o.codes) {
        // Index 0 means that the font lacks the character. Such characters are left out without a
        // message, and the run fails only if no glyph remains.
        FT_UInt index = FT_Get_Char_Index(face, code);
        if (!index || FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL))
            continue;
        const FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bm = slot->bitmap;
        // The copy below takes one byte per pixel as coverage, which holds for the gray format
        // alone.
        if (bm.pixel_mode != FT_PIXEL_MODE_GRAY)
            continue;
        Glyph g;
        g.code = code;
        g.w = static_cast<int>(bm.width);
        g.h = lineHeight;
        // Adding 32, half a pixel in these units, rounds the advance to the nearest pixel. With an
        // advance of 10, a left bearing of 1 and a width of 8, post is 1.
        const int advance = static_cast<int>((slot->advance.x + 32) >> 6);
        g.pre = slot->bitmap_left;
        g.post = advance - slot->bitmap_left - g.w;
        g.coverage.assign(static_cast<size_t>(g.w) * g.h, 0);
        // bitmap_top counts upwards from the baseline, so with an ascender of 15 and a bitmap_top
        // of 11 the shape starts in row 4 of the cell.
        const int top = ascender - slot->bitmap_top;
        for (unsigned row = 0; row < bm.rows; ++row) {
            const int y = top + static_cast<int>(row);
            // Parts that stick out of the line are cut off; without this test the copy would leave
            // the coverage array.
            if (y < 0 || y >= g.h)
                continue;
            // The pitch is the distance between rows in bytes and may differ from the width, so
            // the rows are copied one at a time.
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

    if (o.tiles > 0) {
        // The 6 stands for the rim of three texels on both sides. Since h is the line height, a
        // size too large for the tile is refused even if the letters themselves are small.
        for (const Glyph& g : glyphs)
            if (g.w > o.tiles - 6 || g.h > o.tiles - 6) {
                std::fprintf(stderr, "qel_fontgen: a glyph does not fit on a tile of %d\n", o.tiles);
                return 1;
            }
        return WriteTiles(o, glyphs);
    }

    // Shelf packing, left to right and row by row.
    int x = o.padding, y = o.padding;
    for (Glyph& g : glyphs) {
        // Checked before wrapping, because such a glyph would not fit on an empty row either.
        if (g.w + 2 * o.padding > o.width) {
            std::fprintf(stderr, "qel_fontgen: a glyph is wider than the picture\n");
            return 1;
        }
        // With a width of 256 and a padding of 1, a glyph 8 wide at x = 250 would need 259, so it
        // moves to the next row at x = 1. All cells are equally high, so each row advances by the
        // same amount.
        if (x + g.w + o.padding > o.width) {
            x = o.padding;
            y += lineHeight + o.padding;
        }
        g.x = x;
        g.y = y;
        x += g.w + o.padding;
    }
    // The height grows to the next power of two that holds the last row and its padding: for y =
    // 41, a line of 19 and a padding of 1, 61 texels are needed and 64 are taken.
    int height = 1;
    while (height < y + lineHeight + o.padding)
        height *= 2;

    // Empty texels are white with alpha 0, and glyph texels differ in alpha alone. Filtering
    // across a glyph's edge therefore mixes white with white and leaves no dark fringe.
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
    // The picture is named without its directory, unlike in the tile script, which gives the whole
    // path by default.
    fnt << "[QELFONT]\n\nBitmap=" << BaseName(pngPath) << "\n\n";
    for (const Glyph& g : glyphs) {
        char line[96];
        // The fields are code, x, y, width, height, pre and post. The code is hexadecimal and the
        // others decimal, so the euro sign starts its line with Char=E282AC.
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
