// Saved games: the ".save" file's bytes read into a profile.
// Property: a save that reads is written back to bytes that read again into a fresh profile, and that
// profile writes the very same bytes (what is written reads back equal).
#include "fuzz_support.h"
#include "profiles/binary_io.h"
#include "profiles/profile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Engine();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    TProfile first;
    if (!first.DecodeSavedGame(bytes))
        return 0;
    std::string written = first.EncodeSavedGame();
    // The writer leaves the version marker blank for the file write to fill in; it goes there as the file
    // write puts it (its length, then "8.7"). The input's own marker cannot be copied: the read stops a
    // string at its first zero byte, so it also takes a longer string with zeros after "8.7".
    CByteWriter header;
    header.WriteString("8.7");
    const std::string marker = header.Bytes();
    FUZZ_CHECK(written.size() >= marker.size());
    written.replace(0, marker.size(), marker);
    TProfile second;
    FUZZ_CHECK(second.DecodeSavedGame(written));
    std::string again = second.EncodeSavedGame();
    again.replace(0, marker.size(), marker);
    FUZZ_CHECK(again == written);
    return 0;
}
