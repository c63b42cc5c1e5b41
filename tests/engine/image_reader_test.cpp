// Image readers on small files written here byte by byte: 16-bit PNGs, BMP bit fields and alpha, damaged
// BMP headers, CMYK and truncated JPEGs; pictures that cannot be drawn fail where they are opened.
#include "engine/image_codec.h"
#include "fixtures/engine_fixture.h"

#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace {

using Bytes = std::vector<uint8_t>;

// Emits the most significant byte first, since PNG stores its lengths, dimensions and checksums
// big-endian: 0x01020304 goes out as 01 02 03 04.
void PutBe32(Bytes* out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out->push_back(static_cast<uint8_t>(v >> shift));
}
// Keeps the low 16 bits of v and silently drops the rest. BMP numbers are little-endian, so
// PutLe32 can be two of these calls, low half first.
void PutLe16(Bytes* out, uint32_t v) {
    out->push_back(static_cast<uint8_t>(v));
    out->push_back(static_cast<uint8_t>(v >> 8));
}
void PutLe32(Bytes* out, uint32_t v) {
    PutLe16(out, v & 0xFFFF);
    PutLe16(out, v >> 16);
}

// ---- PNG, chunk by chunk ----

void Chunk(Bytes* png, const char* type, const Bytes& data) {
    // The length counts the data alone, without the four type letters or the checksum, so an empty
    // IEND chunk has length 0.
    PutBe32(png, static_cast<uint32_t>(data.size()));
    Bytes body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    png->insert(png->end(), body.begin(), body.end());
    // The checksum covers the type and the data but not the length, which is why those two are
    // first joined in body.
    PutBe32(png, static_cast<uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))));
}

// One row of 16-bit samples (big-endian, as PNG stores them); colour type 2 = RGB, 6 = RGBA.
Bytes Png16(int colourType, const std::vector<uint16_t>& samples, int width, bool gamma) {
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    PutBe32(&header, static_cast<uint32_t>(width));
    PutBe32(&header, 1);
    // The five bytes that end IHDR are bit depth, colour type, compression, filter method and
    // interlace; the zeros are the standard methods and no interlacing.
    for (uint8_t b : {16, colourType, 0, 0, 0})
        header.push_back(static_cast<uint8_t>(b));
    Chunk(&png, "IHDR", header);
    if (gamma) {
        // gAMA stores the exponent times 100000 and has to stand before the image data, so it is
        // written between IHDR and IDAT.
        Bytes g;
        PutBe32(&g, 100000); // gamma 1.0: the samples are linear light
        Chunk(&png, "gAMA", g);
    }
    Bytes raw = {0}; // filter: none
    for (uint16_t s : samples) {
        raw.push_back(static_cast<uint8_t>(s >> 8));
        raw.push_back(static_cast<uint8_t>(s));
    }
    // compressBound gives the worst-case size for the buffer, and compress then overwrites
    // packedSize with the real length. Without the resize below, IDAT would end in unused zero
    // bytes.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    Bytes packed(packedSize);
    EXPECT_EQ(compress(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size())), Z_OK);
    packed.resize(packedSize);
    Chunk(&png, "IDAT", packed);
    Chunk(&png, "IEND", {});
    return png;
}

// ---- BMP ----

struct BmpSpec {
    uint32_t headerSize = 40;
    uint32_t bpp = 32;
    uint32_t compression = 0;
    // The order is red, green, blue, alpha. Bmp writes them only where the header size and the
    // compression give them a place.
    uint32_t masks[4] = {};
    int width = 2;
    int height = 1;
    uint32_t colours = 0; // palette entries (8 bits a pixel)
};

// File header, info header of the given size (bit fields inside it from 52 bytes on, alpha from 56),
// the masks after a 40-byte header when compression is 3, the palette, then the pixel bytes.
Bytes Bmp(const BmpSpec& spec, const Bytes& pixels, const Bytes& palette = {}) {
    Bytes info;
    PutLe32(&info, spec.headerSize);
    PutLe32(&info, static_cast<uint32_t>(spec.width));
    PutLe32(&info, static_cast<uint32_t>(spec.height));
    PutLe16(&info, 1);
    PutLe16(&info, spec.bpp);
    PutLe32(&info, spec.compression);
    // These are the image size and the two resolutions, left at zero.
    for (int i = 0; i < 3; ++i)
        PutLe32(&info, 0);
    // This lands at byte 32 of the info header, which is byte 46 of the file; the damage table
    // further down overwrites it by that offset.
    PutLe32(&info, spec.colours);
    PutLe32(&info, 0);
    size_t inHeader = spec.headerSize >= 56 ? 4 : spec.headerSize >= 52 ? 3 : 0;
    for (size_t i = 0; i < inHeader; ++i)
        PutLe32(&info, spec.masks[i]);
    // Fills a longer header up to its declared size. With 124 bytes, the 40 fixed bytes and four
    // masks make 56, so 68 zeros follow. A 40-byte header needs none.
    while (info.size() < spec.headerSize)
        info.push_back(0);
    // With the short header the masks are not part of the declared header size but follow it, and
    // there is no fourth one for alpha.
    if (spec.compression == 3 && spec.headerSize == 40)
        for (int i = 0; i < 3; ++i)
            PutLe32(&info, spec.masks[i]);
    info.insert(info.end(), palette.begin(), palette.end());
    Bytes file = {'B', 'M'};
    // The file header is 14 bytes long. A 40-byte header with no palette or masks and 8 pixel
    // bytes gives a file size of 62 and a pixel offset of 54.
    PutLe32(&file, static_cast<uint32_t>(14 + info.size() + pixels.size()));
    PutLe32(&file, 0);
    PutLe32(&file, static_cast<uint32_t>(14 + info.size()));
    file.insert(file.end(), info.begin(), info.end());
    file.insert(file.end(), pixels.begin(), pixels.end());
    return file;
}

// ---- JPEG ----

// A picture of width x height with noisy content (so that its scan data is long), in RGB or CMYK.
Bytes Jpeg(int width, int height, bool cmyk) {
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    // The library's standard handler ends the process on a fatal error, so a mistake in the
    // settings here stops the whole test run rather than failing one test.
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    // A null buffer and a size of zero tell jpeg_mem_dest to allocate the output itself with
    // malloc. The caller then owns it and frees it below.
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = cmyk ? 4 : 3;
    info.in_color_space = cmyk ? JCS_CMYK : JCS_RGB;
    // The defaults are chosen from the input colour space, so this call has to come after
    // in_color_space is set, and the quality after this call.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 95, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<uint8_t> row(static_cast<size_t>(width) * info.input_components);
    uint32_t seed = 7;
    // jpeg_write_scanlines advances next_scanline, which is what ends this loop.
    while (info.next_scanline < info.image_height) {
        for (uint8_t& b : row) {
            // A fixed seed gives the same picture on each run, and unsigned overflow simply wraps.
            // The byte is taken from bits 16 to 23 because the low bits of such a generator repeat
            // after a short period.
            seed = seed * 1103515245u + 12345u;
            b = static_cast<uint8_t>(seed >> 16);
        }
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&info, &r, 1);
    }
    // Finishing flushes the last data and sets the final buffer and size, so both are read only
    // afterwards. Destroying the compressor leaves the output buffer allocated.
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    Bytes out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

bool Decodes(const Bytes& file, qelimage::Image* image) {
    return qelimage::Decode(file.data(), file.size(), image);
}
// Asks for the picture's information without its pixels. Tests call this beside Decodes to check
// that a bad file is already refused at this step and not just when its pixels are wanted.
bool Opens(const Bytes& file) {
    qelimage::ImageInfo info;
    return qelimage::ReadInfo(file.data(), file.size(), &info);
}

// An 8-bit RGB PNG whose header declares width x height, with the data of its first row only.
Bytes PngDeclaring(uint32_t width, uint32_t height) {
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    PutBe32(&header, width);
    PutBe32(&header, height);
    for (uint8_t b : {8, 2, 0, 0, 0})
        header.push_back(b);
    Chunk(&png, "IHDR", header);
    // One filter byte of zero and then three zero bytes a pixel make a black row. With a declared
    // height of 1 the file is therefore complete; with more, the remaining rows are absent.
    const Bytes row(1 + 3 * static_cast<size_t>(width), 0);
    uLongf packedSize = compressBound(static_cast<uLong>(row.size()));
    Bytes packed(packedSize);
    EXPECT_EQ(compress(packed.data(), &packedSize, row.data(), static_cast<uLong>(row.size())), Z_OK);
    packed.resize(packedSize);
    Chunk(&png, "IDAT", packed);
    Chunk(&png, "IEND", {});
    return png;
}

// The cases show two separate limits. 4096 x 4096 and 16384 x 1024 are both 16777216 pixels and
// open, while one more column or row is refused. 16385 x 1 has few pixels but is refused for its
// side.
TEST(ImageReaders, PicturesOfMoreThanTheirPixelLimitAreRefusedFromTheirHeader) {
    struct Case {
        uint32_t width, height;
        bool opens;
    } cases[] = {
        {16384, 16384, false}, {8192, 4096, false}, {4097, 4096, false}, {16384, 1025, false},
        {4096, 4096, true},    {16384, 1024, true}, {1024, 16384, true}, {16385, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        const Bytes file = PngDeclaring(c.width, c.height);
        // The files that open are not decoded here, because all but their first row is absent; the
        // complete picture after the loop covers decoding.
        EXPECT_EQ(Opens(file), c.opens);
        qelimage::Image image;
        if (!c.opens) {
            // Refused before decoding: nothing was allocated for the declared pixels.
            EXPECT_FALSE(Decodes(file, &image));
            EXPECT_TRUE(image.pixels.empty());
        }
    }
    // A whole picture at the limit still decodes.
    const Bytes whole = PngDeclaring(4096, 1);
    qelimage::Image image;
    ASSERT_TRUE(Decodes(whole, &image));
    EXPECT_EQ(image.pixels.size(), 4096u);
}

TEST(ImageReaders, SixteenBitPngsWithoutGammaAreReadAsSrgb) {
    struct Case {
        const char* name;
        int colourType;
        std::vector<uint16_t> samples;
        bool gamma;
        // Packed as alpha, red, green, blue from the top byte down; samples without an alpha give
        // 0xFF there. For example 0x4000 is 16384, and 16384 / 257 = 63.75 rounds to 64, which is
        // 0x40.
        uint32_t expected;
    };
    const Case cases[] = {
        // Each 16-bit sample s becomes the 8-bit value nearest s / 257, as with 8-bit files.
        {"RGB", 2, {0x4000, 0x8080, 0xFFFF}, false, 0xFF4080FF},
        {"RGBA", 6, {0x2020, 0xC0C0, 0x0000, 0xFFFF}, false, 0xFF20C000},
        {"RGBA half transparent", 6, {0x4040, 0x4040, 0x4040, 0x8080}, false, 0x80404040},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qelimage::Image image;
        ASSERT_TRUE(Decodes(Png16(c.colourType, c.samples, 1, c.gamma), &image));
        ASSERT_EQ(image.pixels.size(), 1u);
        EXPECT_EQ(image.pixels[0], c.expected) << std::hex << image.pixels[0];
    }
    // A file that says its samples are linear light is still converted as it says.
    qelimage::Image linear;
    // 0x4000 is about a quarter of full range. Taken as linear light, it becomes roughly 0.54 in
    // sRGB, or 137 of 255; left unconverted it would be 0x40 and fail the check below.
    ASSERT_TRUE(Decodes(Png16(2, {0x4000, 0x4000, 0x4000}, 1, true), &linear));
    EXPECT_GT(linear.pixels[0] & 0xFF, 0x80u);
}

TEST(ImageReaders, BmpBitFieldsAndAlphaAreRead) {
    // Two pixels: opaque orange-ish and fully transparent blue, in the channel order of each case.
    struct Case {
        const char* name;
        BmpSpec spec;
        Bytes pixels;
        uint32_t format;
        // Colour is kept under zero alpha: the second pixel comes out as 0x000000C0, not as zero.
        // Formats without alpha put 0xFF in the top byte whatever the file holds there.
        uint32_t expected[2];
    };
    BmpSpec v5;
    v5.headerSize = 124;
    v5.compression = 3;
    v5.masks[0] = 0x00FF0000;
    v5.masks[1] = 0x0000FF00;
    v5.masks[2] = 0x000000FF;
    v5.masks[3] = 0xFF000000;
    BmpSpec rgba = v5; // bytes R, G, B, A in memory
    // The masks apply to the pixel read as a little-endian number, so the lowest mask picks the
    // first byte. F0 80 10 FF reads as 0xFF1080F0, whose low byte F0 is the red.
    rgba.masks[0] = 0x000000FF;
    rgba.masks[2] = 0x00FF0000;
    BmpSpec fields40; // bit fields after a 40-byte header, red and blue swapped, no alpha
    fields40.compression = 3;
    fields40.masks[0] = 0x000000FF;
    fields40.masks[1] = 0x0000FF00;
    fields40.masks[2] = 0x00FF0000;
    // Each ten-bit channel is scaled to eight bits and the two-bit alpha likewise. The second
    // pixel reads as 0x3FF00000: red is 1023 and becomes 0xFF, the others are 0, giving
    // 0x00FF0000.
    BmpSpec wide; // 10-bit channels (2:10:10:10)
    wide.headerSize = 56;
    wide.compression = 3;
    wide.masks[0] = 0x3FF00000;
    wide.masks[1] = 0x000FFC00;
    wide.masks[2] = 0x000003FF;
    wide.masks[3] = 0xC0000000;
    BmpSpec plain; // 32 bits without fields: X8R8G8B8, alpha byte ignored
    const Case cases[] = {
        {"124-byte header with alpha",
         v5,
         {0x10, 0x80, 0xF0, 0xFF, 0xC0, 0x00, 0x00, 0x00},
         qelimage::kFormatA8R8G8B8,
         {0xFFF08010, 0x000000C0}},
        {"channels in R, G, B, A byte order",
         rgba,
         {0xF0, 0x80, 0x10, 0xFF, 0x00, 0x00, 0xC0, 0x00},
         qelimage::kFormatA8R8G8B8,
         {0xFFF08010, 0x000000C0}},
        {"fields after a 40-byte header",
         fields40,
         {0xF0, 0x80, 0x10, 0x00, 0x00, 0x00, 0xC0, 0x00},
         qelimage::kFormatX8R8G8B8,
         {0xFFF08010, 0xFF0000C0}},
        {"ten bits a channel",
         wide,
         {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0xF0, 0x3F},
         qelimage::kFormatA8R8G8B8,
         {0xFFFFFFFF, 0x00FF0000}},
        {"no fields",
         plain,
         {0x10, 0x80, 0xF0, 0x00, 0xC0, 0x00, 0x00, 0x00},
         qelimage::kFormatX8R8G8B8,
         {0xFFF08010, 0xFF0000C0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes file = Bmp(c.spec, c.pixels);
        qelimage::ImageInfo info;
        ASSERT_TRUE(qelimage::ReadInfo(file.data(), file.size(), &info));
        // Both ways in have to report the same format, so it is checked here and again on the
        // decoded picture.
        EXPECT_EQ(info.format, c.format);
        qelimage::Image image;
        ASSERT_TRUE(Decodes(file, &image));
        EXPECT_EQ(image.info.format, c.format);
        ASSERT_EQ(image.pixels.size(), 2u);
        EXPECT_EQ(image.pixels[0], c.expected[0]) << std::hex << image.pixels[0];
        EXPECT_EQ(image.pixels[1], c.expected[1]) << std::hex << image.pixels[1];
    }
}

TEST(ImageReaders, BmpHeadersThatCannotBeReadAreRefused) {
    const Bytes pixels(8, 0x55);
    BmpSpec scattered;
    scattered.compression = 3;
    scattered.masks[0] = 0x00F0F000; // bits not in one run
    scattered.masks[1] = 0x00000F00;
    scattered.masks[2] = 0x000000FF;
    // Each mask is now a single run, but green also covers red's bits 16 to 23, so the overlap is
    // the one thing wrong.
    BmpSpec overlapping = scattered;
    overlapping.masks[0] = 0x00FF0000;
    overlapping.masks[1] = 0x00FFFF00;
    // Green gets its ordinary mask back, so that the empty red mask alone is the reason for
    // refusal.
    BmpSpec noRed = overlapping;
    noRed.masks[0] = 0;
    noRed.masks[1] = 0x0000FF00;
    // The masks are ordinary ones for three bytes a pixel; what is refused is bit fields combined
    // with 24 bits.
    BmpSpec fields24;
    fields24.compression = 3;
    fields24.bpp = 24;
    fields24.masks[0] = 0xFF0000;
    fields24.masks[1] = 0xFF00;
    fields24.masks[2] = 0xFF;
    for (const BmpSpec& spec : {scattered, overlapping, noRed, fields24}) {
        Bytes file = Bmp(spec, pixels);
        qelimage::Image image;
        EXPECT_FALSE(Opens(file));
        EXPECT_FALSE(Decodes(file, &image));
    }

    // Header and palette sizes that would reach past the data (a header size near 2^32 must not wrap
    // a bounds check), and pixel data that starts past the end.
    BmpSpec palette8;
    // Four pixels of one byte each fill a row of exactly four bytes, so no row padding is needed.
    palette8.bpp = 8;
    palette8.width = 4;
    palette8.colours = 4;
    // Entries are stored as blue, green, red and an unused byte: 0, 0, 255, 0 is red and decodes
    // to 0xFFFF0000, opaque despite the zero in the last byte.
    const Bytes palette = {0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0, 9, 9, 9, 0};
    const Bytes good = Bmp(palette8, {0, 1, 2, 3}, palette);
    qelimage::Image image;
    ASSERT_TRUE(Decodes(good, &image));
    EXPECT_EQ(image.pixels, (std::vector<uint32_t>{0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF090909}));
    struct Damage {
        const char* name;
        // Offset in the finished file: 10 is the start of the pixels, 14 the header size and 46
        // the palette count.
        size_t at;
        uint32_t value;
    };
    // In 32 bits, 14 + 0xFFFFFFFE wraps to 12 and would look as if it fitted. The second case is
    // too large without wrapping. 256 palette colours need 1024 bytes, while the whole file has
    // 74.
    const Damage damages[] = {
        {"header size near 2^32", 14, 0xFFFFFFFEu},
        {"header size past the end", 14, 0x00100000u},
        {"more palette colours than the file holds", 46, 256u},
        {"pixels past the end", 10, 0xFFFFFFF0u},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.name);
        // Each damage goes into a fresh copy of the file that was just shown to decode, so a
        // refusal can come only from the four bytes changed.
        Bytes file = good;
        std::memcpy(&file[d.at], &d.value, 4);
        EXPECT_FALSE(Opens(file));
        EXPECT_FALSE(Decodes(file, &image));
    }
}

TEST(ImageReaders, JpegsThatCannotBeDrawnFailWhereTheyAreOpened) {
    Bytes rgb = Jpeg(32, 32, false);
    qelimage::Image image;
    ASSERT_TRUE(Opens(rgb));
    ASSERT_TRUE(Decodes(rgb, &image));
    EXPECT_EQ(image.pixels.size(), 32u * 32u);
    Bytes trailing = rgb; // bytes after the end marker do not matter
    trailing.insert(trailing.end(), {0x00, 0x11, 0x22});
    EXPECT_TRUE(Opens(trailing));
    EXPECT_TRUE(Decodes(trailing, &image));

    struct Case {
        const char* name;
        Bytes file;
    };
    // The CMYK file is complete and fails for its colour space. The end marker is the last two
    // bytes, so dropping just those leaves the scan data whole and shows that the marker itself is
    // required.
    const Case cases[] = {
        {"CMYK", Jpeg(16, 16, true)},
        {"cut in its scan data", Bytes(rgb.begin(), rgb.begin() + static_cast<long>(rgb.size() * 2 / 3))},
        {"without its end marker", Bytes(rgb.begin(), rgb.end() - 2)},
        {"cut inside its header", Bytes(rgb.begin(), rgb.begin() + 40)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(Opens(c.file));
        EXPECT_FALSE(Decodes(c.file, &image));
    }
}

// The load hook is a plain function pointer and can carry no state, so the test hands it its files
// through this map, which must be filled before a texture is opened.
std::map<std::string, Bytes> g_files;

// Returns a malloc copy that the receiver has to give back through FreeFile, so the bytes in the
// map stay untouched. An unknown name gives null and leaves size unset.
void* LoadFile(const char* name, uint32_t* size) {
    auto it = g_files.find(name);
    if (it == g_files.end())
        return nullptr;
    void* copy = std::malloc(it->second.size());
    std::memcpy(copy, it->second.data(), it->second.size());
    *size = static_cast<uint32_t>(it->second.size());
    return copy;
}
void FreeFile(void* buffer) {
    std::free(buffer);
}

class PictureOpen : public EngineTest {};

TEST_F(PictureOpen, UndrawableJpegsAreRefusedByName) {
    Bytes rgb = Jpeg(16, 16, false);
    // The last 40 bytes of cut.jpg are its end marker and the 38 bytes before it, so its header is
    // intact and the damage lies behind it.
    g_files = {
        {"ok.jpg", rgb}, {"cmyk.jpg", Jpeg(16, 16, true)}, {"cut.jpg", Bytes(rgb.begin(), rgb.end() - 40)}};
    // The two hooks belong together: LoadFile allocates with malloc, so the buffer has to be
    // released by the matching free.
    engine->System_SetLoadHook(QEL_LOADHOOK, &LoadFile);
    engine->System_SetFreeHook(QEL_FREEHOOK, &FreeFile);
    HTEXTURE ok = engine->Texture_Open("ok.jpg", 0, false);
    EXPECT_NE(ok, nullptr);
    for (const char* name : {"cmyk.jpg", "cut.jpg"}) {
        EXPECT_EQ(engine->Texture_Open(name, 0, false), nullptr) << name;
        // Both kinds of failure give the same text apart from the name, and it has to match in
        // full; a change of wording in the engine has to be made here too.
        EXPECT_EQ(std::string(engine->System_GetErrorText()),
                  std::string("Can't create texture ") + name +
                      ": its JPEG header does not read (damaged, or of a kind not read here)");
    }
    // Only the texture that opened is released; the refused ones returned null and left nothing to
    // give back.
    engine->Texture_Release(ok);
    g_files.clear();
}

} // namespace
