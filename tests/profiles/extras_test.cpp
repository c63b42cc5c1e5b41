// The extras catalogue: groups from the data files, the state kept per profile as XML texts, unlocking.
#include "profile_fixture.h"
#include "support/data_xml.h"

#include <tinyxml.h>

namespace {

// Takes the extras catalogue from data files to the texts a profile keeps. WriteCatalogue lays out
// the input, Load turns it into groups keyed by type number, StoreState turns the groups into one
// XML text each, and ParseGroup reads such a text back. Creating a profile fills its extras_state,
// and once it is selected FindGroup and UnlockElement work on that profile's groups. The order
// matters: data files first, then Load, then CreateProfile, since a profile made without a loaded
// catalogue has no extras state.
class ExtrasTest : public ProfileTest {
protected:
    // Five entries in main.xml leave two groups. One entry has no path, bad.xml has an unknown
    // type, and wall.xml and wall2.xml share ET_WALLPAPERS. Art.xml stands between those two, so
    // the later wallpaper group has to replace one that is already held and not merely the entry
    // just before it.
    void WriteCatalogue() {
        WriteDataFile(
            "Data/Scripts/Extra/main.xml",
            "<ExtraGroups><Group path=\"Data/Scripts/Extra/wall.xml\"/><Group/>"
            "<Group path=\"Data/Scripts/Extra/art.xml\"/><Group path=\"Data/Scripts/Extra/wall2.xml\"/>"
            "<Group path=\"Data/Scripts/Extra/bad.xml\"/></ExtraGroups>");
        WriteDataFile(
            "Data/Scripts/Extra/wall.xml",
            "<Group type=\"ET_WALLPAPERS\" enabled=\"0\"><element id=\"1\" spt_name=\"old\"/></Group>");
        WriteDataFile(
            "Data/Scripts/Extra/wall2.xml",
            "<Group type=\"ET_WALLPAPERS\" enabled=\"1\" disabled_image_spt_name=\"d\" "
            "enabled_image_spt_name=\"e\"><element id=\"1\" enabled=\"0\" spt_name=\"w1\" "
            "save_filename=\"w1.jpg\" music_name=\"m\" location=\"L\"/><element id=\"2\"/></Group>");
        WriteDataFile("Data/Scripts/Extra/art.xml",
                      "<Group type=\"ET_CONCEPT_ART\" enabled=\"1\"><element id=\"5\"/></Group>");
        WriteDataFile("Data/Scripts/Extra/bad.xml", "<Group type=\"ET_UNKNOWN\"/>");
    }
};

TEST_F(ExtrasTest, CatalogueTakesTheLaterGroupOfATypeAndSkipsUnknownTypes) {
    WriteCatalogue();
    g_ExtrasCatalogue.Load();
    ASSERT_TRUE(g_ExtrasCatalogue.IsLoaded());
    const auto& groups = g_ExtrasCatalogue.GetCatalogueGroups();
    ASSERT_EQ(groups.size(), 2u);
    // Groups are keyed by type number, 1 for ET_WALLPAPERS and 2 for ET_CONCEPT_ART, not by their
    // place in main.xml.
    const TExtraGroup& wall = groups.at(1);
    // The flag, the image name and the two elements can only come from wall2.xml: wall.xml is
    // disabled and holds the single element "old". The groups are replaced, not merged.
    EXPECT_TRUE(wall.enabled);
    EXPECT_EQ(wall.disabled_image_spt_name, "d");
    ASSERT_EQ(wall.elements.size(), 2u);
    EXPECT_EQ(wall.elements[0].spt_name, "w1");
    EXPECT_EQ(wall.elements[0].save_filename, "w1.jpg");
    // Attributes without a field of their own are kept by name in a map, so they survive a round
    // trip through the profile.
    EXPECT_EQ(wall.elements[0].attributes,
              (std::map<std::string, std::string>{{"location", "L"}, {"music_name", "m"}}));
    // The type table does not depend on what was loaded: ET_PUZZLES has its number though no such
    // group is in the catalogue. Unknown names give -1 and numbers outside the table give null, so
    // callers have to check both.
    EXPECT_EQ(g_ExtrasCatalogue.GetTypeNumber("ET_PUZZLES"), 5);
    EXPECT_EQ(g_ExtrasCatalogue.GetTypeNumber("nope"), -1);
    EXPECT_STREQ(g_ExtrasCatalogue.GetTypeName(4), "ET_FREE_SEARCH");
    EXPECT_EQ(g_ExtrasCatalogue.GetTypeName(9), nullptr);
}

TEST_F(ExtrasTest, StateTextsRoundTripWithFurtherAttributesAfterTheKnownOnes) {
    WriteCatalogue();
    g_ExtrasCatalogue.Load();
    TProfile profile;
    g_ExtrasCatalogue.StoreState(&profile, g_ExtrasCatalogue.GetCatalogueGroups());
    ASSERT_EQ(profile.progress.extras_state.size(), 2u);
    // Texts follow the order of the type numbers, so index 0 is the wallpaper group.
    const std::string& text = profile.progress.extras_state[0];
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" ?>", 0), 0u) << text;
    EXPECT_NE(text.find("<Group type=\"ET_WALLPAPERS\" enabled=\"1\" disabled_image_spt_name=\"d\" "
                        "enabled_image_spt_name=\"e\">"),
              std::string::npos)
        << text;
    // The known attributes come first in a fixed order, then the others sorted by name: wall2.xml
    // has music_name before location, the text has location first.
    EXPECT_NE(
        text.find("<element id=\"1\" enabled=\"0\" spt_name=\"w1\" save_filename=\"w1.jpg\" location=\"L\" "
                  "music_name=\"m\" />"),
        std::string::npos)
        << text;
    TiXmlDocument document;
    document.Parse(text.c_str());
    TExtraGroup parsed;
    ASSERT_TRUE(g_ExtrasCatalogue.ParseGroup(document, parsed));
    EXPECT_EQ(parsed, g_ExtrasCatalogue.GetCatalogueGroups().at(1));
}

TEST_F(ExtrasTest, NewProfilesGetTheCatalogueAndUnlocksReachTheCurrentProfile) {
    WriteCatalogue();
    g_ExtrasCatalogue.Load();
    g_ProfileManager.CreateProfile(L"Ann", "R");
    g_ProfileManager.SelectProfile(L"Ann");
    TProfile* ann = g_ProfileManager.GetCurrentProfile();
    EXPECT_EQ(ann->progress.extras_state.size(), 2u);
    ASSERT_NE(g_ExtrasCatalogue.FindGroup(1), nullptr);
    // The second argument is an index from 0, not the element's id: index 1 is the element with id
    // 2. The change has to show both in the group and in the profile's stored text.
    g_ExtrasCatalogue.UnlockElement(1, 1);
    EXPECT_TRUE(g_ExtrasCatalogue.FindGroup(1)->elements[1].enabled);
    EXPECT_NE(ann->progress.extras_state[0].find("<element id=\"2\" enabled=\"1\""), std::string::npos);
    const auto before = ann->progress.extras_state;
    g_ExtrasCatalogue.UnlockElement(1, 2); // past the last element: nothing enabled, texts rewritten
    EXPECT_EQ(ann->progress.extras_state, before);
    g_ExtrasCatalogue.UnlockElement(3, 0); // no such group
    EXPECT_EQ(ann->progress.extras_state, before);
}

TEST_F(ExtrasTest, AProfileWithOnlySomeGroupsSeesOnlyThose) {
    WriteCatalogue();
    g_ExtrasCatalogue.Load();
    g_ProfileManager.CreateProfile(L"Ann", "R");
    TProfile* ann = g_ProfileManager.GetProfile(L"Ann");
    // The braces copy the first text before the list is assigned, so it is not lost with the old
    // contents. A text that is no XML and an empty one are skipped without spoiling the good one,
    // and group 2 stays absent although the catalogue has it.
    ann->progress.extras_state = {ann->progress.extras_state[0], "not xml <", ""};
    g_ProfileManager.SelectProfile(L"Ann");
    EXPECT_NE(g_ExtrasCatalogue.FindGroup(1), nullptr);
    EXPECT_EQ(g_ExtrasCatalogue.FindGroup(2), nullptr);
}

// A group's file is named by a data path like every file data names: a full name or one that climbs out of
// the data folder is refused unread, even when the file is there, and so is a group nested too deep to
// parse. Only that group is left out: the groups after it are read.
TEST_F(ExtrasTest, GroupFilesAreReadOnlyThroughDataPathsAndARefusedGroupLeavesTheOthers) {
    WriteDataFile("Data/Scripts/Extra/wall.xml",
                  "<Group type=\"ET_WALLPAPERS\" enabled=\"0\"><element id=\"1\" spt_name=\"old\"/></Group>");
    WriteDataFile("Data/Scripts/Extra/art.xml",
                  "<Group type=\"ET_CONCEPT_ART\" enabled=\"1\"><element id=\"5\"/></Group>");
    // The Group tag and kMaxXmlNesting tags inside it make one level more than kMaxXmlNesting.
    std::string deep = "<Group type=\"ET_WALLPAPERS\" enabled=\"0\">";
    for (int i = 0; i < kMaxXmlNesting; ++i)
        deep += "<a>";
    WriteDataFile("Data/Scripts/Extra/deep.xml", deep);
    // The full path and "Data/../Data" both lead to the wall.xml that loads in the first case, so
    // it is the spelling that gets them refused and not a missing file.
    struct Case {
        std::string path;
        bool loads;
    } cases[] = {
        {"Data/Scripts/Extra/wall.xml", true},
        {(dataFolder / "Data/Scripts/Extra/wall.xml").string(), false},
        {"Data/../Data/Scripts/Extra/wall.xml", false},
        {"../data/Data/Scripts/Extra/wall.xml", false},
        {"Data/Scripts/Extra/deep.xml", false},
    };
    for (const Case& c : cases) {
        // The catalogue is one global object, so it is reset before each load; otherwise groups of
        // the case before could be counted here.
        g_ExtrasCatalogue.Reset();
        WriteDataFile("Data/Scripts/Extra/main.xml",
                      "<ExtraGroups><Group path=\"" + c.path + "\"/></ExtraGroups>");
        g_ExtrasCatalogue.Load();
        // With its only group refused the catalogue counts as not loaded; with art.xml listed
        // after it, below, it counts as loaded in each case.
        EXPECT_EQ(g_ExtrasCatalogue.IsLoaded(), c.loads) << c.path;
        EXPECT_EQ(g_ExtrasCatalogue.GetCatalogueGroups().count(1), c.loads ? 1u : 0u) << c.path;

        g_ExtrasCatalogue.Reset();
        WriteDataFile("Data/Scripts/Extra/main.xml", "<ExtraGroups><Group path=\"" + c.path +
                                                         "\"/><Group path=\"Data/Scripts/Extra/art.xml\"/>"
                                                         "</ExtraGroups>");
        g_ExtrasCatalogue.Load();
        EXPECT_TRUE(g_ExtrasCatalogue.IsLoaded()) << c.path;
        const auto& groups = g_ExtrasCatalogue.GetCatalogueGroups();
        EXPECT_EQ(groups.count(1), c.loads ? 1u : 0u) << c.path;
        ASSERT_EQ(groups.count(2), 1u) << c.path << ": the group after it";
        EXPECT_EQ(groups.at(2).elements.size(), 1u) << c.path;
    }
}

TEST_F(ExtrasTest, WithoutACatalogueProfilesGetNoState) {
    // The list itself is readable, but its one group file does not exist, which leaves the same
    // state as no catalogue.
    WriteDataFile("Data/Scripts/Extra/main.xml", "<ExtraGroups><Group path=\"missing.xml\"/></ExtraGroups>");
    g_ExtrasCatalogue.Load();
    EXPECT_FALSE(g_ExtrasCatalogue.IsLoaded());
    g_ProfileManager.CreateProfile(L"Ann", "R");
    g_ProfileManager.SelectProfile(L"Ann");
    EXPECT_TRUE(g_ProfileManager.GetCurrentProfile()->progress.extras_state.empty());
    EXPECT_EQ(g_ExtrasCatalogue.FindGroup(1), nullptr);
}

} // namespace
