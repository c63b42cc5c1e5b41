// Image readers (PNG with libpng, JPEG with libjpeg, DDS with libsquish, BMP and TGA of our own) and writers.
#include "engine/image_codec.h"

#include <png.h>
#include <squish.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jerror.h>
#include <jpeglib.h>

namespace qelimage {
namespace {

// Larger images are taken for damaged files: a side longer than kMaxSide, or more pixels than
// kMaxImagePixels. Both are checked on the header, before anything is decoded, so a small file that declares
// a huge picture costs neither the memory nor the time of decoding it.
constexpr int kMaxSide = 16384;

// The parameters are wider than int so that an unsigned header value above the int range still
// arrives as a large positive number. With both sides limited first, the product is at most 16384
// * 16384 = 268435456 and cannot overflow.
bool SizeOk(long long width, long long height) {
    return width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide &&
           width * height <= kMaxImagePixels;
}

uint32_t U16(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8;
}
// Little-endian and read byte by byte, so p needs no alignment: 7C 00 00 00 gives 124. The caller
// makes sure four bytes are there.
uint32_t U32(const uint8_t* p) {
    return U16(p) | U16(p + 2) << 16;
}

// Nothing is masked here: each argument must be 0 to 255, or its upper bits spill into the
// neighbouring channel.
uint32_t Argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) {
    return a << 24 | r << 16 | g << 8 | b;
}

// ---- PNG ----

bool IsPng(const uint8_t* p, size_t size) {
    return size >= 8 && png_sig_cmp(p, 0, 8) == 0;
}

// Fills info from the header alone. The fields are written even when the size is then refused, so
// the result counts only when this returns true.
bool PngInfo(const uint8_t* p, size_t size, ImageInfo* info) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, p, size))
        return false;
    info->width = static_cast<int>(image.width);
    info->height = static_cast<int>(image.height);
    info->format = (image.format & PNG_FORMAT_FLAG_ALPHA) ? kFormatA8R8G8B8 : kFormatX8R8G8B8;
    info->fileFormat = kFilePng;
    png_image_free(&image);
    return SizeOk(info->width, info->height);
}

bool PngDecode(const uint8_t* p, size_t size, Image* out) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, p, size))
        return false;
    out->info.width = static_cast<int>(image.width);
    out->info.height = static_cast<int>(image.height);
    // Must be read before image.format is replaced by the BGRA request below, which has the alpha
    // flag set whatever the file holds.
    out->info.format = (image.format & PNG_FORMAT_FLAG_ALPHA) ? kFormatA8R8G8B8 : kFormatX8R8G8B8;
    out->info.fileFormat = kFilePng;
    // Stands before the pixel buffer is allocated, so the declared size cannot cause a huge
    // allocation.
    if (!SizeOk(image.width, image.height)) {
        png_image_free(&image);
        return false;
    }
    image.format = PNG_FORMAT_BGRA; // bytes B, G, R, A: ARGB words on this little-endian machine
    // 16-bit files without gamma information are taken as sRGB like 8-bit ones, not as linear light
    // (which would brighten them on the way down to 8 bits).
    image.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
    out->pixels.assign(static_cast<size_t>(image.width) * image.height, 0);
    if (!png_image_finish_read(&image, nullptr, out->pixels.data(), static_cast<png_int_32>(image.width * 4),
                               nullptr)) {
        png_image_free(&image);
        return false;
    }
    // No png_image_free is needed here, since finishing the read also cleans up the png_image.
    return true;
}

// ---- JPEG ----

struct JpegError {
    // Must stay the first member: libjpeg hands back a pointer to this base, and the handlers cast
    // it to JpegError.
    jpeg_error_mgr base;
    std::jmp_buf jump;
    bool truncated = false;
};

// libjpeg does not expect error_exit to return. The jump lands at the setjmp of JpegRead or
// WriteJpeg, which destroys the codec object and returns false.
void JpegFail(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}
// Warnings are not printed; the one for data that ends early is remembered.
void JpegWarn(j_common_ptr info, int level) {
    // Warnings come with level -1 and trace messages with 0 or more. libjpeg carries on after data
    // that ends early, so without this flag the decode would look successful.
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF)
        reinterpret_cast<JpegError*>(info->err)->truncated = true;
}

bool IsJpeg(const uint8_t* p, size_t size) {
    return size >= 3 && p[0] == 0xFF && p[1] == 0xD8 && p[2] == 0xFF;
}

// Walks the markers up to the end-of-image marker without decoding: false when the data ends before it.
// Segments are skipped by their lengths and entropy-coded data up to the next marker, so the walk costs
// one pass over the bytes.
bool JpegComplete(const uint8_t* p, size_t size) {
    // Starts behind the two bytes FF D8 that IsJpeg has already matched.
    size_t pos = 2;
    while (true) {
        while (pos < size && p[pos] != 0xFF) // stray bytes before a marker, which decoders skip too
            ++pos;
        // Any number of 0xFF fill bytes may stand before a marker code; this stops on the code
        // itself.
        while (pos < size && p[pos] == 0xFF)
            ++pos;
        if (pos >= size)
            return false;
        uint8_t marker = p[pos++];
        if (marker == 0xD9)
            return true;
        // These codes have no length field, so the two bytes after them must not be read as one.
        if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
            continue;
        if (size - pos < 2)
            return false;
        // The length is big-endian and counts its own two bytes, so 00 10 moves pos on by 16 from
        // here and a value below 2 is invalid.
        size_t length = static_cast<size_t>(p[pos]) << 8 | p[pos + 1];
        if (length < 2 || length > size - pos)
            return false;
        pos += length;
        // Only a start-of-scan segment is followed by entropy-coded data; after the others the
        // next marker comes directly.
        if (marker != 0xDA)
            continue;
        // Scan data: 0xFF is followed by 0 (a stuffed byte) or a restart marker until the next marker.
        while (true) {
            while (pos < size && p[pos] != 0xFF)
                ++pos;
            if (size - pos < 2)
                return false;
            // On FF FF the walk moves one byte, because the second FF may begin a marker: in FF FF
            // D9 the next round sees FF D9 and leaves the loop. pos then stands on the FF, where
            // the outer loop picks the marker up.
            uint8_t next = p[pos + 1];
            if (next == 0x00 || (next >= 0xD0 && next <= 0xD7))
                pos += 2;
            else if (next == 0xFF)
                ++pos;
            else
                break;
        }
    }
}

// Reads the header, and the pixels when out->pixels is to be filled. Only colour spaces that decode to
// BGRA are taken (grey, YCbCr, RGB; not CMYK), and data that ends before its end marker is refused, so
// that a picture that cannot be drawn fails where it is opened.
bool JpegRead(const uint8_t* p, size_t size, Image* out, bool pixels) {
    // Needed for the header-only read as well, which would otherwise stop long before a missing
    // end.
    if (!JpegComplete(p, size))
        return false;
    jpeg_decompress_struct info;
    JpegError error;
    info.err = jpeg_std_error(&error.base);
    error.base.error_exit = JpegFail;
    error.base.emit_message = JpegWarn;
    // Returns 0 when first called and 1 when JpegFail jumps back. The jump skips destructors, so
    // no local that owns memory may be alive during the libjpeg calls below; the pixels are held
    // by the caller's image.
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, p, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    out->info.width = static_cast<int>(info.image_width);
    out->info.height = static_cast<int>(info.image_height);
    out->info.format = kFormatX8R8G8B8;
    out->info.fileFormat = kFileJpeg;
    bool drawable = info.jpeg_color_space == JCS_GRAYSCALE || info.jpeg_color_space == JCS_YCbCr ||
                    info.jpeg_color_space == JCS_RGB;
    if (!SizeOk(info.image_width, info.image_height) || !drawable) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    if (pixels) {
        // Makes libjpeg write four bytes per pixel with an alpha of 255, which fill one ARGB word
        // each. The default output for a colour picture has three bytes and would not match the
        // rows below.
        info.out_color_space = JCS_EXT_BGRA;
        jpeg_start_decompress(&info);
        out->pixels.resize(static_cast<size_t>(info.output_width) * info.output_height);
        // jpeg_read_scanlines advances output_scanline itself, which both picks the next row and
        // ends the loop.
        while (info.output_scanline < info.output_height) {
            JSAMPROW row = reinterpret_cast<JSAMPROW>(
                &out->pixels[static_cast<size_t>(info.output_scanline) * info.output_width]);
            jpeg_read_scanlines(&info, &row, 1);
        }
        jpeg_finish_decompress(&info);
    }
    jpeg_destroy_decompress(&info);
    return !error.truncated;
}

// ---- DDS ----

constexpr size_t kDdsHeader = 128;

bool IsDds(const uint8_t* p, size_t size) {
    return size >= 4 && std::memcmp(p, "DDS ", 4) == 0;
}

// Blocks cover 4 x 4 pixels and sides are rounded up: 5 x 3 pixels take 2 * 1 = 2 blocks, so 16
// bytes in DXT1 and 32 in the other two formats.
size_t DxtSize(uint32_t format, int width, int height) {
    size_t blocks = static_cast<size_t>((width + 3) / 4) * static_cast<size_t>((height + 3) / 4);
    return blocks * (format == kFormatDxt1 ? 8 : 16);
}

// Every format other than DXT1 and DXT3 ends up as DXT5, so check with IsDxt before calling.
int SquishFlag(uint32_t format) {
    return format == kFormatDxt1 ? squish::kDxt1 : format == kFormatDxt3 ? squish::kDxt3 : squish::kDxt5;
}

bool DdsInfo(const uint8_t* p, size_t size, ImageInfo* info) {
    // The size field counts the header without the four-byte signature: 4 + 124 = 128, which is
    // kDdsHeader.
    if (size < kDdsHeader || U32(p + 4) != 124)
        return false;
    info->height = static_cast<int>(U32(p + 12));
    info->width = static_cast<int>(U32(p + 16));
    info->fileFormat = kFileDds;
    // Tests the unsigned values from the header. From here on the two ints above are known to be
    // positive and within the limits.
    if (!SizeOk(U32(p + 16), U32(p + 12)))
        return false;
    uint32_t flags = U32(p + 80);
    uint32_t fourCc = U32(p + 84);
    if (flags & 0x4) { // compressed
        if (fourCc != kFormatDxt1 && fourCc != kFormatDxt3 && fourCc != kFormatDxt5)
            return false;
        info->format = fourCc;
        // Data longer than needed is accepted, such as smaller mip levels after the picture; only
        // the first level is decoded. A 4 x 4 DXT1 file needs at least 128 + 8 = 136 bytes.
        return size - kDdsHeader >= DxtSize(fourCc, info->width, info->height);
    }
    if ((flags & 0x40) && U32(p + 88) == 32) { // 32-bit RGB with masks
        info->format = (flags & 0x1) ? kFormatA8R8G8B8 : kFormatX8R8G8B8;
        return size - kDdsHeader >= static_cast<size_t>(info->width) * info->height * 4;
    }
    return false;
}

// Position of the lowest set bit: 0x00FF0000 gives 16. The early return for 0 also keeps the loop
// from running forever.
int MaskShift(uint32_t mask) {
    if (!mask)
        return -1;
    int shift = 0;
    while (!(mask & 1u)) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

bool DdsDecode(const uint8_t* p, size_t size, Image* out) {
    if (!DdsInfo(p, size, &out->info))
        return false;
    int w = out->info.width, h = out->info.height;
    size_t count = static_cast<size_t>(w) * h;
    const uint8_t* data = p + kDdsHeader;
    if (IsDxt(out->info.format)) {
        // The compressed blocks stay in the image beside the decoded pixels, cut to the first
        // level.
        out->blocks.assign(data, data + DxtSize(out->info.format, w, h));
        std::vector<uint8_t> rgba(count * 4);
        DecodeDxtRgba(out->blocks, out->info.format, w, h, rgba.data());
        out->pixels.resize(count);
        // squish writes the bytes R, G, B, A, so they are regrouped into ARGB words.
        for (size_t i = 0; i < count; ++i)
            out->pixels[i] = Argb(rgba[i * 4 + 3], rgba[i * 4], rgba[i * 4 + 1], rgba[i * 4 + 2]);
        return true;
    }
    // The masks stand in the order red, green, blue, alpha, which is also the order of c below.
    uint32_t masks[4] = {U32(p + 92), U32(p + 96), U32(p + 100), U32(p + 104)};
    bool alpha = out->info.format == kFormatA8R8G8B8;
    out->pixels.resize(count);
    for (size_t i = 0; i < count; ++i) {
        uint32_t v = U32(data + i * 4);
        uint32_t c[4];
        for (int k = 0; k < 4; ++k) {
            int shift = MaskShift(masks[k]);
            // With v = 0x80402010 and the mask 0x00FF0000 the shift is 16 and the channel 0x40. A
            // channel without a mask gives 0.
            c[k] = shift < 0 ? 0 : ((v & masks[k]) >> shift) & 0xFF;
        }
        out->pixels[i] = Argb(alpha ? c[3] : 255, c[0], c[1], c[2]);
    }
    return true;
}

// ---- BMP ----

bool IsBmp(const uint8_t* p, size_t size) {
    // 54 bytes are the 14-byte file header and the smallest info header taken, 40 bytes, so
    // BmpRead can read those fields without further size checks.
    return size >= 54 && p[0] == 'B' && p[1] == 'M';
}

// One colour channel of a bit-field pixel: its mask, where it starts and how many bits it has.
struct BitField {
    uint32_t mask = 0;
    int shift = 0;
    int bits = 0;
};

// False for a mask whose bits are not one run.
bool MakeBitField(uint32_t mask, BitField* field) {
    *field = BitField();
    field->mask = mask;
    // An empty mask is accepted with 0 bits, for which Channel gives 0; the search for the first
    // set bit below would not end on it.
    if (!mask)
        return true;
    while (!((mask >> field->shift) & 1u))
        ++field->shift;
    // For 0x7C00 the shift is 10 and the run 31: five bits are counted and nothing is left. For
    // 0x505 one bit is counted and 0x282 is left, so the mask is refused.
    uint64_t run = mask >> field->shift;
    while (run & 1u) {
        ++field->bits;
        run >>= 1;
    }
    return run == 0;
}

// The channel of a pixel value widened or narrowed to 8 bits.
uint32_t Channel(uint32_t value, const BitField& field) {
    if (field.bits == 0)
        return 0;
    uint32_t v = (value & field.mask) >> field.shift;
    // Wide fields drop their low bits: 1023 in 10 bits becomes 1023 >> 2 = 255. Narrow ones are
    // scaled so that full stays full: in 5 bits 31 becomes 255 and 16 becomes 16 * 255 / 31 = 131.
    if (field.bits >= 8)
        return v >> (field.bits - 8);
    return v * 255u / ((1u << field.bits) - 1u);
}

bool BmpRead(const uint8_t* p, size_t size, Image* out, bool pixels) {
    if (!IsBmp(p, size))
        return false;
    size_t offset = U32(p + 10);
    size_t headerSize = U32(p + 14);
    auto width = static_cast<int32_t>(U32(p + 18));
    auto height = static_cast<int32_t>(U32(p + 22));
    uint32_t bpp = U16(p + 28);
    uint32_t compression = U32(p + 30);
    bool topDown = height < 0;
    // Widened before the sign is changed, because -2147483648 has no positive counterpart in 32
    // bits.
    long long absHeight = topDown ? -static_cast<long long>(height) : height;
    // Every part is bounded by the bytes present; sums are taken in size_t, so none can wrap.
    if (headerSize < 40 || headerSize > size - 14 || !SizeOk(width, absHeight) ||
        (compression != 0 && compression != 3) || (bpp != 8 && bpp != 24 && bpp != 32) ||
        (compression == 3 && bpp != 32))
        return false;
    int h = static_cast<int>(absHeight);
    // Rows are padded to a multiple of four bytes: 5 pixels of 24 bits are 15 bytes and take 16.
    size_t stride = (static_cast<size_t>(width) * bpp / 8 + 3) & ~static_cast<size_t>(3);
    // The offset is compared first so that the subtraction cannot wrap.
    if (offset > size || size - offset < stride * static_cast<size_t>(h))
        return false;

    // 32-bit pixels: red, green and blue where the bit fields say (after a 40-byte header they follow
    // it; larger headers hold them), else X8R8G8B8; alpha where the header gives an alpha mask.
    BitField red, green, blue, alpha;
    if (bpp == 32) {
        uint32_t masks[4] = {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0};
        if (compression == 3) {
            if (size < 14 + 40 + 12)
                return false;
            masks[0] = U32(p + 54);
            masks[1] = U32(p + 58);
            masks[2] = U32(p + 62);
        }
        // The alpha mask fills bytes 66 to 69, the end of a 56-byte header (14 + 56 = 70). The
        // header size was checked against the file above, so those bytes exist.
        if (headerSize >= 56)
            masks[3] = U32(p + 66);
        // Red, green and blue must each have a mask, every mask must be one run of bits, and no
        // two may overlap. Only alpha may be missing.
        if (!MakeBitField(masks[0], &red) || !MakeBitField(masks[1], &green) ||
            !MakeBitField(masks[2], &blue) || !MakeBitField(masks[3], &alpha) || !masks[0] || !masks[1] ||
            !masks[2] || (masks[0] & masks[1]) || (masks[0] & masks[2]) || (masks[1] & masks[2]) ||
            (masks[3] & (masks[0] | masks[1] | masks[2])))
            return false;
    }
    const uint8_t* palette = nullptr;
    size_t colors = 0;
    if (bpp == 8) {
        // A count of 0 stands for the full 256 entries.
        colors = U32(p + 46) ? U32(p + 46) : 256;
        size_t paletteAt = 14 + headerSize;
        // headerSize is at most size - 14, so paletteAt is within the file and the subtraction
        // cannot wrap. Each entry takes four bytes.
        if (colors > 256 || size - paletteAt < colors * 4)
            return false;
        palette = p + paletteAt;
    }

    out->info.width = width;
    out->info.height = h;
    // This reports the file's own layout; the decoded pixels are ARGB words in every case.
    out->info.format = bpp == 24 ? kFormatR8G8B8 : alpha.bits ? kFormatA8R8G8B8 : kFormatX8R8G8B8;
    out->info.fileFormat = kFileBmp;
    if (!pixels)
        return true;
    out->pixels.resize(static_cast<size_t>(width) * h);
    for (int y = 0; y < h; ++y) {
        // Rows are stored bottom first unless the height is negative: with h = 3, y = 0 reads
        // stored row 2.
        const uint8_t* row = p + offset + stride * static_cast<size_t>(topDown ? y : h - 1 - y);
        uint32_t* dst = &out->pixels[static_cast<size_t>(y) * width];
        for (int x = 0; x < width; ++x) {
            if (bpp == 8) {
                uint32_t index = row[x];
                // An index beyond the palette takes entry 0 instead of reading past the table.
                const uint8_t* c = palette + (index < colors ? index : 0) * 4;
                dst[x] = Argb(255, c[2], c[1], c[0]);
            } else if (bpp == 24) {
                const uint8_t* c = row + x * 3;
                dst[x] = Argb(255, c[2], c[1], c[0]);
            } else {
                uint32_t v = U32(row + x * 4);
                dst[x] = Argb(alpha.bits ? Channel(v, alpha) : 255, Channel(v, red), Channel(v, green),
                              Channel(v, blue));
            }
        }
    }
    return true;
}

// ---- TGA ----

bool TgaRead(const uint8_t* p, size_t size, Image* out, bool pixels) {
    // TGA has no signature at its start, so these header checks alone decide whether the bytes are
    // taken for one. Read therefore tries it last.
    if (size < 18)
        return false;
    uint32_t idLength = p[0], mapType = p[1], type = p[2];
    uint32_t mapLength = U16(p + 5), mapBits = p[7];
    int width = static_cast<int>(U16(p + 12)), height = static_cast<int>(U16(p + 14));
    uint32_t bpp = p[16], descriptor = p[17];
    bool rle = type == 10 || type == 11;
    bool grey = type == 3 || type == 11;
    if (mapType > 1 || (type != 2 && type != 3 && type != 10 && type != 11) || !SizeOk(width, height))
        return false;
    if ((grey && bpp != 8) || (!grey && bpp != 24 && bpp != 32))
        return false;
    out->info.width = width;
    out->info.height = height;
    out->info.format = bpp == 32 ? kFormatA8R8G8B8 : kFormatX8R8G8B8;
    out->info.fileFormat = kFileTga;
    // Pixels follow the 18-byte header, the id text and the colour map, which is skipped even
    // though these types do not use it. With an id of 4 bytes and 256 entries of 24 bits they
    // start at 18 + 4 + 768 = 790.
    size_t pos = 18 + idLength + (mapType ? mapLength * ((mapBits + 7) / 8) : 0);
    if (pos > size)
        return false;
    // The header-only read ends before the amount of pixel data is looked at, so ReadInfo can
    // accept a file that Decode refuses.
    if (!pixels)
        return true;
    size_t bytes = bpp / 8;
    size_t count = static_cast<size_t>(width) * height;
    // Holds the pixels in file order. Runs may cross row ends, so the rows are put in order only
    // after everything is unpacked.
    std::vector<uint32_t> linear(count);
    auto readPixel = [&](uint32_t* value) {
        // pos never exceeds size, so the subtraction cannot wrap.
        if (size - pos < bytes)
            return false;
        const uint8_t* c = p + pos;
        *value = grey ? Argb(255, c[0], c[0], c[0]) : Argb(bytes == 4 ? c[3] : 255, c[2], c[1], c[0]);
        pos += bytes;
        return true;
    };
    for (size_t i = 0; i < count;) {
        if (!rle) {
            if (!readPixel(&linear[i++]))
                return false;
            continue;
        }
        if (pos >= size)
            return false;
        uint32_t header = p[pos++];
        // The low seven bits hold the count less one and the top bit the kind: 0x82 repeats the
        // next pixel three times, 0x02 is followed by three separate pixels.
        size_t run = (header & 0x7F) + 1;
        // A run longer than the pixels still missing would write past the end of linear.
        if (run > count - i)
            return false;
        if (header & 0x80) {
            uint32_t value = 0;
            if (!readPixel(&value))
                return false;
            for (size_t k = 0; k < run; ++k)
                linear[i++] = value;
        } else {
            for (size_t k = 0; k < run; ++k)
                if (!readPixel(&linear[i++]))
                    return false;
        }
    }
    bool topDown = (descriptor & 0x20) != 0;
    out->pixels.resize(count);
    for (int y = 0; y < height; ++y)
        std::memcpy(&out->pixels[static_cast<size_t>(y) * width],
                    &linear[static_cast<size_t>(topDown ? y : height - 1 - y) * width], width * 4u);
    return true;
}

// Kinds with a signature come first, and a match is final: a damaged PNG is refused, not tried as
// something else. On failure out may be partly filled.
bool Read(const void* data, size_t size, Image* out, bool pixels) {
    if (!data || size == 0)
        return false;
    const auto* p = static_cast<const uint8_t*>(data);
    if (IsPng(p, size))
        return pixels ? PngDecode(p, size, out) : PngInfo(p, size, &out->info);
    if (IsJpeg(p, size))
        return JpegRead(p, size, out, pixels);
    if (IsDds(p, size))
        return pixels ? DdsDecode(p, size, out) : DdsInfo(p, size, &out->info);
    if (IsBmp(p, size))
        return BmpRead(p, size, out, pixels);
    return TgaRead(p, size, out, pixels);
}

} // namespace

bool IsDxt(uint32_t format) {
    return format == kFormatDxt1 || format == kFormatDxt3 || format == kFormatDxt5;
}

// Reads into a local image, so info keeps its old value when the header is refused.
bool ReadInfo(const void* data, size_t size, ImageInfo* info) {
    Image image;
    if (!Read(data, size, &image, false))
        return false;
    *info = image.info;
    return true;
}

// The image is emptied before the read and again after a failure, so no half-decoded pixels reach
// the caller.
bool Decode(const void* data, size_t size, Image* image) {
    *image = Image();
    if (Read(data, size, image, true))
        return true;
    *image = Image();
    return false;
}

// Meant for data that Decode has refused. It goes from the empty file through size and header to
// the picture data, and the last answer is reached by elimination, without decoding again.
std::string RefusalReason(const void* data, size_t size) {
    if (!data || size == 0)
        return "the file is empty";
    const auto* p = static_cast<const uint8_t*>(data);
    const char* kind = IsPng(p, size)    ? "PNG"
                       : IsJpeg(p, size) ? "JPEG"
                       : IsDds(p, size)  ? "DDS"
                       : IsBmp(p, size)  ? "BMP"
                                         : nullptr;
    // The size a header declares, where it stands at a fixed place: a picture too large is told as such.
    long long width = 0, height = 0;
    // PNG keeps both sides big-endian behind the 8-byte signature and the 8 bytes that begin the
    // first chunk. The top byte is widened before its shift so that a large value stays positive.
    if (kind && std::strcmp(kind, "PNG") == 0 && size >= 24) {
        width = static_cast<long long>(p[16]) << 24 | p[17] << 16 | p[18] << 8 | p[19];
        height = static_cast<long long>(p[20]) << 24 | p[21] << 16 | p[22] << 8 | p[23];
    } else if (kind && std::strcmp(kind, "DDS") == 0 && size >= 20) {
        height = U32(p + 12);
        width = U32(p + 16);
    } else if (kind && std::strcmp(kind, "BMP") == 0) {
        // IsBmp has already made sure of 54 bytes. The sign of the height only tells the row
        // order, so it is dropped.
        width = static_cast<int32_t>(U32(p + 18));
        height = std::llabs(static_cast<int32_t>(U32(p + 22)));
    }
    // JPEG and TGA leave both values at 0 and pass by, so an oversized one gets a general message
    // below. A size above zero also means that kind is set.
    if (width > 0 && height > 0 && !SizeOk(width, height))
        return std::string("its ") + kind + " header declares " + std::to_string(width) + " x " +
               std::to_string(height) + " pixels, more than a picture may have";
    ImageInfo info;
    if (!ReadInfo(data, size, &info))
        return kind ? std::string("its ") + kind +
                          " header does not read (damaged, or of a kind not read here)"
                    : "it is not a picture the game reads (PNG, JPEG, DDS, BMP or TGA)";
    return "its picture data does not decode";
}

// squish is given bare pointers, so the length of blocks is checked here. The caller provides
// width * height * 4 bytes at rgba, which stay untouched when this returns false.
bool DecodeDxtRgba(const std::vector<uint8_t>& blocks, uint32_t format, int width, int height,
                   uint8_t* rgba) {
    if (!IsDxt(format) || !rgba || width <= 0 || height <= 0 ||
        blocks.size() < DxtSize(format, width, height))
        return false;
    squish::DecompressImage(rgba, width, height, blocks.data(), SquishFlag(format));
    return true;
}

bool WriteJpeg(const std::string& path, int width, int height, const uint32_t* argb, int quality) {
    if (!argb || width <= 0 || height <= 0)
        return false;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    bool written = WriteJpeg(file, width, height, argb, quality);
    // fclose comes first in the expression so that the file is closed even after a failed write.
    // Its result counts because buffered bytes may reach the disk only then. A failed write leaves
    // the partial file in place.
    return std::fclose(file) == 0 && written;
}

// The file stays open in every case; closing it is up to the caller.
bool WriteJpeg(std::FILE* file, int width, int height, const uint32_t* argb, int quality) {
    if (!file || !argb || width <= 0 || height <= 0)
        return false;
    jpeg_compress_struct info;
    JpegError error;
    info.err = jpeg_std_error(&error.base);
    error.base.error_exit = JpegFail;
    error.base.emit_message = JpegWarn;
    // Errors from any libjpeg call below come back here, as in JpegRead.
    if (setjmp(error.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 4;
    // Must be set before jpeg_set_defaults, which chooses its settings from the input colour
    // space. The fourth byte, alpha, is not stored in the JPEG.
    info.in_color_space = JCS_EXT_BGRA;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // libjpeg's row type is not const, but compressing only reads the rows.
        auto* row = reinterpret_cast<JSAMPROW>(const_cast<uint32_t*>(argb) +
                                               static_cast<size_t>(info.next_scanline) * width);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // Flushing brings out errors of bytes still in the buffer, such as a full disk, while the
    // result can still report them.
    return std::fflush(file) == 0 && !std::ferror(file);
}

bool EncodePng(int width, int height, const uint32_t* argb, std::vector<uint8_t>* out) {
    if (!argb || !out || width <= 0 || height <= 0)
        return false;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_BGRA;
    png_alloc_size_t bytes = 0;
    // With no buffer given, this call only works out the size needed; the second one writes the
    // data.
    if (!png_image_write_to_memory(&image, nullptr, &bytes, 0, argb, width * 4, nullptr))
        return false;
    out->resize(bytes);
    if (!png_image_write_to_memory(&image, out->data(), &bytes, 0, argb, width * 4, nullptr))
        return false;
    // The second call sets bytes to the length really written, so the vector ends exactly where
    // the PNG does.
    out->resize(bytes);
    return true;
}

} // namespace qelimage
