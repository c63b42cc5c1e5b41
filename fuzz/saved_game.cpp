// Saved games: the ".save" file's bytes read into a profile.
// Property: a save that reads is written back to bytes that read again into a fresh profile, and that
// profile writes the very same bytes (what is written reads back equal).
#include "fuzz_support.h"
#include "profiles/profile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Engine();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    TProfile first;
    if (!first.DecodeSavedGame(bytes))
        return 0;
    std::string written = first.EncodeSavedGame();
    // The writer leaves the version marker blank for the file write to fill in; the input's own marker,
    // which the read accepted, goes there.
    const size_t marker = 4 + 3;
    FUZZ_CHECK(written.size() >= marker && bytes.size() >= marker);
    written.replace(0, marker, bytes, 0, marker);
    TProfile second;
    FUZZ_CHECK(second.DecodeSavedGame(written));
    std::string again = second.EncodeSavedGame();
    again.replace(0, marker, bytes, 0, marker);
    FUZZ_CHECK(again == written);
    return 0;
}
