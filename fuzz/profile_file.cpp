// Profile files (".prf"): the player's name, rank and settings block.
// Property: a file that reads is written back to bytes that read again into a fresh profile, and that
// profile writes the very same bytes.
#include "fuzz_support.h"
#include "profiles/profile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Engine();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    TProfile first;
    if (!first.DecodeProfileFile(bytes))
        return 0;
    const std::string written = first.EncodeProfileFile();
    TProfile second;
    FUZZ_CHECK(second.DecodeProfileFile(written));
    FUZZ_CHECK(second.EncodeProfileFile() == written);
    FUZZ_CHECK(second.name == first.name && second.rank_name == first.rank_name);
    return 0;
}
