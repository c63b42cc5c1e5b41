// Player names that become folders: the validation table and the folders they give.
#include "profile_fixture.h"

namespace {

// Runs names through the validator on their own, then builds player folders and files inside the
// fixture's profiles folder. The two parts share one rule: a refused name yields an empty path
// instead of one that leads elsewhere. Publisher and company names follow another rule, where a
// bad one is left out and the rest of the path stands.
TEST(ProfileNameTest, ValidationTable) {
    struct Case {
        std::wstring name;
        bool valid;
    };
    // The explicit length 3 keeps the null inside a\0b; built from the literal alone, the string
    // would end there as plain "a".
    const Case cases[] = {
        {L"Player", true},
        {L"player", true},
        {L"PLAYER", true},
        {L"Анна", true},
        {L"José Ñ", true},
        {L"two words", true},
        {L"", false},
        {L".", false},
        {L"..", false},
        {L"a/b", false},
        {L"a\\b", false},
        {L"/", false},
        {L"../x", false},
        {std::wstring(L"a\0b", 3), false},
        {L"tab\there", false},
        {L"line\nbreak", false},
        {L"del\x7f", false},
        {L"trailing ", false},
        {L" leading", false},
        {std::wstring(300, L'a'), false},
        {std::wstring(100, L'a'), true},
        {std::wstring(101, L'a'), false},
        // 100 characters but 300 UTF-8 bytes
        {std::wstring(100, L'\x4E2D'), false},
        {L"...", true},
        // The entries the start-up scan passes over are never players.
        {L".svn", false},
        {L"Thumbs.db", false},
        {L"options.cfg", false},
        {L".svn2", true},
        {L"Ann.prf", true},
    };
    for (const Case& c : cases) {
        // The message gives only the length, so failing cases of equal length, such as "." and
        // "/", read alike.
        EXPECT_EQ(IsValidProfileName(c.name), c.valid) << "name of " << c.name.size() << " characters";
    }
}

class ProfilePathTest : public ProfileTest {};

TEST_F(ProfilePathTest, PlayerFoldersStayDirectlyInsideProfiles) {
    EXPECT_EQ(GetProfilesFolder(), ProfilesFolder());
    EXPECT_EQ(GetPlayerFolder(L"Анна"), ProfilesFolder() / "Анна");
    EXPECT_EQ(GetPlayerFile(L"Bob", ".prf"), ProfilesFolder() / "Bob" / "Bob.prf");
    for (const wchar_t* bad : {L"..", L".", L"a/b", L"a\\b", L""}) {
        EXPECT_TRUE(GetPlayerFolder(bad).empty());
        EXPECT_TRUE(GetPlayerFile(bad, ".save").empty());
    }
}

TEST_F(ProfilePathTest, GameFolderLeavesOutNamesThatAreNotPlainFolders) {
    g_GameParams.publisher = "..";
    g_GameParams.company = "a/b";
    ResetGamePath();
    EXPECT_EQ(GetGameFolder(), dataHome / "Game");
}

} // namespace
