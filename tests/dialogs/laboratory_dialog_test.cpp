// The laboratory on a description written by the test: what is offered by the purchases (dependencies,
// artefacts), buying (paid and counted together, an artefact into the inventory again and again, a
// bought element drawn at its place), and the description's reading.
#include "dialogs/laboratory_dialog.h"
#include "dialogs_fixture.h"
#include "gui/game_screen.h"
#include "profiles/profile.h"

#include <gtest/gtest.h>

namespace {

class LaboratoryTest : public ProfileDialogsTest {
protected:
    void SetUp() override {
        ProfileDialogsTest::SetUp();
        ASSERT_TRUE(g_ProfileManager.CreateProfile(L"Ann", "Newcomer"));
        g_ProfileManager.SetCurrentName(L"Ann");
        profile = g_ProfileManager.GetCurrentProfile();
        ASSERT_NE(profile, nullptr);
        profile->progress.location_name = "Demo";
    }
    // lamp (20), telescope (30, needs the lamp), elixir (10, an artefact), globe (5, needs the lamp and
    // the telescope).
    std::string Description(const std::string& resources = "Data/lab.res") {
        return WriteFile(
            "lab.xml",
            "<Lab><Resources>" + resources +
                "</Resources><Objects_Descs>"
                "<object><name>lamp</name><icon_spt>i</icon_spt><element_spt>e</element_spt><position><x>10</"
                "x>"
                "<y>20</y></position><particle></particle><money>20</money></object>"
                "<object><name>telescope</name><icon_spt>i</icon_spt><element_spt>e</"
                "element_spt><position><x>1</x>"
                "<y>2</y></position><particle></particle><money>30</money><dependes_objects><action>lamp</"
                "action>"
                "</dependes_objects></object>"
                "<object><name>elixir</name><icon_spt>i</icon_spt><element_spt>e</"
                "element_spt><position><x>1</x>"
                "<y>2</y></position><particle></particle><money>10</money><artefact>1</artefact></object>"
                "<object><name>globe</name><icon_spt>i</icon_spt><element_spt>e</element_spt><position><x>1</"
                "x>"
                "<y>2</y></position><particle></particle><money>5</money><dependes_objects><action>lamp</"
                "action>"
                "<action>telescope</action></dependes_objects></object>"
                "</Objects_Descs></Lab>");
    }
    CLaboratoryDialog* LoadLaboratory() {
        if (!LoadLayout(Ctrls(DialogCtrl("CLaboratoryDialog", "laboratory_dialog",
                                         Ctrl("<type>Button</type><name>button_buy</name><width>40</width>"
                                              "<height>40</height><sprites><spt>a</spt></sprites>"),
                                         1024, 768))))
            return nullptr;
        auto* lab = FindAs<CLaboratoryDialog>("laboratory_dialog");
        if (lab)
            lab->LoadDescription(Description().c_str());
        return lab;
    }
    TProfile* profile = nullptr;
};

TEST_F(LaboratoryTest, AnElementIsOfferedOnceWhatItNeedsIsBoughtAndAnArtefactAlways) {
    CLaboratoryDialog* lab = LoadLaboratory();
    ASSERT_NE(lab, nullptr);
    ASSERT_EQ(lab->description.Objects_Descs.size(), 4u);
    const struct {
        std::map<std::string, int> purchases;
        std::vector<std::string> offered;
    } cases[] = {
        {{}, {"lamp", "elixir"}},
        {{{"lamp", 1}}, {"telescope", "elixir"}},
        {{{"telescope", 1}}, {"lamp", "elixir"}}, // bought without its lamp (older data): the globe waits
        {{{"lamp", 1}, {"telescope", 1}}, {"elixir", "globe"}},
        {{{"lamp", 1}, {"telescope", 1}, {"elixir", 3}, {"globe", 1}}, {"elixir"}},
    };
    for (const auto& c : cases) {
        profile->progress.purchases = c.purchases;
        std::vector<std::string> offered;
        for (const TLabDesc& element : lab->description.Objects_Descs)
            if (IsLaboratoryElementOffered(element, profile->progress))
                offered.push_back(element.name);
        EXPECT_EQ(offered, c.offered) << c.purchases.size() << " bought";
    }
}

TEST_F(LaboratoryTest, BuyingPaysCountsAndSavesAndAnArtefactGoesIntoTheInventoryEachTime) {
    CLaboratoryDialog* lab = LoadLaboratory();
    ASSERT_NE(lab, nullptr);
    profile->progress.money = 45;
    lab->Open();
    lab->selected = lab->FindElement("lamp");
    lab->Buy();
    EXPECT_EQ(profile->progress.money, 25);
    EXPECT_EQ(profile->progress.purchases["lamp"], 1);
    EXPECT_EQ(lab->bought, (std::set<std::string>{"lamp"})) << "drawn at its place";
    EXPECT_EQ(lab->selected, nullptr);
    for (int i = 0; i < 2; ++i) {
        lab->selected = lab->FindElement("elixir");
        lab->Buy();
    }
    EXPECT_EQ(profile->progress.money, 5);
    EXPECT_EQ(profile->progress.purchases["elixir"], 2);
    EXPECT_EQ(lab->bought.count("elixir"), 0u);
    const TInventoryItemList* items = GetCurrentInventoryList();
    ASSERT_NE(items, nullptr);
    int elixirs = 0;
    for (const TInventoryItem& item : *items)
        if (item.name == "elixir")
            elixirs += item.count;
    EXPECT_EQ(elixirs, 2);
    // Nothing selected, nothing bought; the saved game holds what was bought and paid.
    lab->Buy();
    EXPECT_EQ(profile->progress.money, 5);
    TProfile reread;
    reread.name = profile->name;
    ASSERT_TRUE(reread.LoadGame());
    EXPECT_EQ(reread.progress.money, 5);
    EXPECT_EQ(reread.progress.purchases, profile->progress.purchases);
}

TEST_F(LaboratoryTest, TheDescriptionIsReadWithAnyRootAndItsResourcesOnlyInsideTheData) {
    CLaboratoryDialog* lab = LoadLaboratory();
    ASSERT_NE(lab, nullptr);
    EXPECT_FALSE(lab->LoadDescription(Path("missing.xml").c_str()));
    EXPECT_TRUE(lab->description.Objects_Descs.empty());
    EXPECT_TRUE(lab->LoadDescription(Description("../../etc/lab.res").c_str()));
    EXPECT_EQ(lab->description.Objects_Descs.size(), 4u);
    EXPECT_NE(EngineLog().find("\"../../etc/lab.res\" are not a data file"), std::string::npos);
    EXPECT_EQ(lab->IconOf(lab->description.Objects_Descs[0]), nullptr);
}

} // namespace
