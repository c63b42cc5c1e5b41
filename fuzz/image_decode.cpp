// Pictures: the image codec's header read and whole decode (PNG, JPEG, BMP, TGA, DDS).
// Property: a decoded picture holds exactly width x height pixels, with a size above zero, and the header
// read alone, when it succeeds, reports the same size and file kind.
#include "engine/image_codec.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qelimage::ImageInfo info;
    const bool header = qelimage::ReadInfo(data, size, &info);
    qelimage::Image image;
    if (qelimage::Decode(data, size, &image)) {
        FUZZ_CHECK(image.info.width > 0 && image.info.height > 0);
        FUZZ_CHECK(image.pixels.size() ==
                   static_cast<size_t>(image.info.width) * static_cast<size_t>(image.info.height));
        if (header) {
            FUZZ_CHECK(info.width == image.info.width && info.height == image.info.height);
            FUZZ_CHECK(info.fileFormat == image.info.fileFormat);
        }
    }
    return 0;
}
