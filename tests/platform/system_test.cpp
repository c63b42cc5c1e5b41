// Private temporary files: new, empty, readable by their user only, and none where there is no temporary
// folder.
#include "platform/system.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Points TMPDIR at a folder of its own, makes two files there, tries a third in a folder that does
// not exist, and puts the environment back before it looks at the results.
TEST(PrivateTempFile, EachCallMakesANewEmptyFileOfItsUserOnly) {
    const char* saved = std::getenv("TMPDIR");
    // A copy, since setenv may invalidate the pointer getenv gave.
    const std::string old = saved ? saved : "";
    const fs::path folder = fs::temp_directory_path() / ("qel_private_" + std::to_string(::getpid()));
    fs::create_directories(folder);
    ::setenv("TMPDIR", folder.c_str(), 1);
    const std::string first = platform::MakePrivateTempFile("qel-test-");
    const std::string second = platform::MakePrivateTempFile("qel-test-");
    ::setenv("TMPDIR", (folder / "missing").c_str(), 1);
    // A missing folder gives an empty name, with no fallback to another place.
    EXPECT_EQ(platform::MakePrivateTempFile("qel-test-"), "");
    if (saved)
        ::setenv("TMPDIR", old.c_str(), 1);
    else
        ::unsetenv("TMPDIR");

    // Asserted only now, so a failure here cannot leave TMPDIR changed for later tests.
    ASSERT_FALSE(first.empty());
    EXPECT_NE(first, second);
    for (const std::string& file : {first, second}) {
        EXPECT_EQ(fs::path(file).parent_path(), folder) << file;
        // rfind from position 0 tests for a prefix.
        EXPECT_EQ(fs::path(file).filename().string().rfind("qel-test-", 0), 0u) << file;
        EXPECT_TRUE(fs::is_regular_file(file)) << file;
        EXPECT_EQ(fs::file_size(file), 0u) << file;
        EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write)
            << file;
    }
    fs::remove_all(folder);
}

} // namespace
