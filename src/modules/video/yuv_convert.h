// Conversion of 4:2:0 pictures to 32-bit pixels (bytes B, G, R, A; BT.601 limited range): libyuv's
// results, computed 32 pixels a step with each chroma row's part worked out once for its two rows where the
// processor has 512-bit byte and word operations.
#pragma once

#include <cstdint>

// Converts rows luma rows of width pixels into pixels (rows pitch pixels apart). Chroma row k belongs to
// luma rows 2k and 2k + 1, so a band must start on an even row of the picture, with the plane pointers at
// its first row. Every pixel is exactly what libyuv::I420ToARGB writes for it. False when libyuv refuses
// the arguments.
bool ConvertI420ToArgb(const uint8_t* y, int yStride, const uint8_t* u, int uStride, const uint8_t* v,
                       int vStride, uint32_t* pixels, int pitch, int width, int rows);
