// The seeds of the saved-game and profile fuzz targets are files the game wrote (fuzz/make_seeds): each
// reads back whole, and what it reads is written again as the very bytes of the file. So the fuzzers
// check their round trip from their first input on, and a writer that changes what it was given (money
// written one higher, a field dropped) fails here at once.
#include "profile_fixture.h"
#include "profiles/binary_io.h"
#include "profiles/profile.h"

#include <algorithm>
#include <vector>

namespace {

std::vector<fs::path> Seeds(const std::string& target, const std::string& ending) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(fs::path(QEL_FUZZ_SEEDS_DIR) / target))
        if (entry.path().extension() == ending)
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

class ProfileFuzzSeeds : public ProfileTest {};

TEST_F(ProfileFuzzSeeds, SavedGamesTheGameWroteReadBackAndAreWrittenAgainByteForByte) {
    const std::vector<fs::path> seeds = Seeds("saved_game", ".save");
    ASSERT_GE(seeds.size(), 3u) << "the seeds fuzz/make_seeds writes";
    CByteWriter header;
    header.WriteString("8.7");
    const std::string marker = header.Bytes();
    size_t rooms = 0;
    for (const fs::path& seed : seeds) {
        SCOPED_TRACE(seed.filename().string());
        const std::string bytes = ReadAll(seed);
        TProfile profile;
        ASSERT_TRUE(profile.DecodeSavedGame(bytes));
        EXPECT_EQ(profile.progress.location_name, "Demo");
        rooms += profile.progress.sub_location_states.size();
        // The writer leaves the version marker blank for the file write to fill in.
        std::string written = profile.EncodeSavedGame();
        ASSERT_GE(written.size(), marker.size());
        written.replace(0, marker.size(), marker);
        EXPECT_TRUE(written == bytes)
            << "written again as " << written.size() << " bytes, the file has " << bytes.size();
    }
    EXPECT_GT(rooms, 0u) << "a seed holds the state of a room";
}

TEST_F(ProfileFuzzSeeds, ProfileFilesTheGameWroteReadBackAndAreWrittenAgainByteForByte) {
    const std::vector<fs::path> seeds = Seeds("profile_file", ".prf");
    ASSERT_GE(seeds.size(), 3u);
    for (const fs::path& seed : seeds) {
        SCOPED_TRACE(seed.filename().string());
        const std::string bytes = ReadAll(seed);
        TProfile profile;
        ASSERT_TRUE(profile.DecodeProfileFile(bytes));
        EXPECT_FALSE(profile.name.empty());
        EXPECT_TRUE(profile.EncodeProfileFile() == bytes);
    }
}

} // namespace
