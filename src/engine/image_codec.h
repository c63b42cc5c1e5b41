// Image files in memory: PNG, JPEG, BMP, TGA and DDS (DXT1/3/5) read into 32-bit ARGB, JPEG and PNG written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace qelimage {

// Pixel formats, numbered as the engine reports them in qelImageInfo.format.
enum : uint32_t {
    kFormatR8G8B8 = 20,
    kFormatA8R8G8B8 = 21,
    kFormatX8R8G8B8 = 22,
    kFormatDxt1 = 0x31545844, // "DXT1"
    kFormatDxt3 = 0x33545844, // "DXT3"
    kFormatDxt5 = 0x35545844, // "DXT5"
};

// File kinds, as qelImageInfo.fileFormat.
enum : uint32_t { kFileBmp = 0, kFileJpeg = 1, kFileTga = 2, kFilePng = 3, kFileDds = 4 };

struct ImageInfo {
    int width = 0;
    int height = 0;
    uint32_t format = 0;
    uint32_t fileFormat = 0;
};

struct Image {
    ImageInfo info;
    // Top-down rows of ARGB words (alpha in the top byte), width x height.
    std::vector<uint32_t> pixels;
    // For DXT files: the compressed blocks of level 0.
    std::vector<uint8_t> blocks;
};

// The most pixels a picture may have (4096 x 4096, 64 MiB of ARGB): a header that declares more is
// refused by ReadInfo and Decode before any pixel is decoded (docs/limits.md).
constexpr long long kMaxImagePixels = 4096LL * 4096LL;

bool IsDxt(uint32_t format);
// Reads only the header: size and format.
bool ReadInfo(const void* data, size_t size, ImageInfo* info);
// Decodes the whole image (DXT images are also decoded to ARGB, and keep their blocks).
bool Decode(const void* data, size_t size, Image* image);
// Why ReadInfo or Decode refuses these bytes, in words for the log: not a picture kind read here, a
// damaged header, a size over the bounds, or data that does not decode.
std::string RefusalReason(const void* data, size_t size);
// Decodes DXT blocks of a width x height image into bytes R, G, B, A per pixel.
bool DecodeDxtRgba(const std::vector<uint8_t>& blocks, uint32_t format, int width, int height, uint8_t* rgba);

// Writes top-down ARGB rows as a JPEG file.
bool WriteJpeg(const std::string& path, int width, int height, const uint32_t* argb, int quality);
// Writes them into a file opened for writing (which stays open).
bool WriteJpeg(std::FILE* file, int width, int height, const uint32_t* argb, int quality);
// Encodes top-down ARGB rows as a PNG file in memory.
bool EncodePng(int width, int height, const uint32_t* argb, std::vector<uint8_t>* out);

} // namespace qelimage
