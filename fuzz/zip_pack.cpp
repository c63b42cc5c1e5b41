// Zip packs: the directory walk and the read of one entry (stored, deflated or encrypted), as the game's
// file-system module reads its pack.
// Property: an entry handed out is never larger than kMaxPackEntryBytes, and its whole buffer is readable.
#include "modules/vfs/zip_pack.h"
#include "fuzz_support.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& path = fuzz::ScratchFile(data, size);
    if (!IsZipPack(path))
        return 0;
    // The seeds' entry name, read without and with the password the seeds use.
    for (const char* password : {"", "qel"}) {
        void* buffer = nullptr;
        uint32_t length = 0;
        if (ReadPackEntry(path, PackEntryKey("data/entry.txt"), password, &buffer, &length) ==
            PackReadResult::Found) {
            FUZZ_CHECK(length <= kMaxPackEntryBytes);
            volatile unsigned sum = 0;
            for (uint32_t i = 0; i < length; ++i)
                sum = sum + static_cast<const unsigned char*>(buffer)[i];
            std::free(buffer);
        } else {
            FUZZ_CHECK(buffer == nullptr);
        }
    }
    return 0;
}
