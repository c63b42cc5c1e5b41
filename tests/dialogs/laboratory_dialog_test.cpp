// The laboratory on a description written by the test: what is offered by the purchases (dependencies,
// artefacts), buying (paid and counted together, an artefact into the inventory again and again, a
// bought element drawn at its place), the purchase's animation and the permanent particles of what stands
// in the laboratory, and the description's reading.
#include "dialogs/laboratory_dialog.h"
#include "dialogs_fixture.h"
#include "engine/qel_impl.h"
#include "gui/game_screen.h"
#include "media/particle_manager.h"
#include "profiles/profile.h"

#include <gtest/gtest.h>

#include <filesystem>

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

// The laboratory with its pictures and particle effects: the lamp bursts with "burst" and keeps two glows
// above it; the elixir, an artefact, bursts too and has a glow of its own; the globe's permanent effect is
// declared nowhere.
class LaboratoryEffectsTest : public LaboratoryTest {
protected:
    void SetUp() override {
        LaboratoryTest::SetUp();
        saved = std::filesystem::current_path();
        std::filesystem::current_path(folder);
        ReadDataFromWorkingFolder();
        engine->programFolder = folder.string() + "/";
        g_particleManager.Reset();
        std::filesystem::create_directories(folder / "fx");
        WriteFile("fx/burst.ptc",
                  "particles 1\nemitter b\ntexture dot.png 8 8\nrate 50\nduration 0.5\nend\n");
        WriteFile("fx/glow.ptc", "particles 1\nemitter g\ntexture dot.png 8 8\nrate 10\nduration 0.5\nend\n");
        WriteFile("magic.xml", "<magic_particles><array>"
                               "<particle><name>burst</name><dir>fx/burst.ptc</dir><loop>0</loop></particle>"
                               "<particle><name>glow</name><dir>fx/glow.ptc</dir><loop>0</loop></particle>"
                               "</array></magic_particles>");
        ASSERT_TRUE(g_particleManager.LoadEffectList("magic.xml"));
        std::filesystem::create_directories(folder / "Data");
        WriteFile("Data/lab.res",
                  "Sprite lamp { rect = 0, 0, 64, 64 }\nSprite elixir { rect = 0, 0, 32, 32 }\n"
                  "Sprite globe { rect = 0, 0, 32, 32 }\nSprite icon { rect = 0, 0, 16, 16 }\n");
        const std::string glow =
            "<particle><particle_constantly>glow</particle_constantly>"
            "<particle_constantly_pos><x>%X</x><y>5</y></particle_constantly_pos></particle>";
        auto at = [&](int x) {
            std::string g = glow;
            g.replace(g.find("%X"), 2, std::to_string(x));
            return g;
        };
        const std::string description =
            "<Lab><Resources>Data/lab.res</Resources><Objects_Descs>"
            "<object><name>lamp</name><icon_spt>icon</icon_spt><element_spt>lamp</"
            "element_spt><position><x>100</x>"
            "<y>200</y></position><particle>burst</particle><money>20</money><const_particles>" +
            at(110) + at(150) +
            "</const_particles></object>"
            "<object><name>elixir</name><icon_spt>icon</icon_spt><element_spt>elixir</"
            "element_spt><position><x>500"
            "</x><y>300</y></position><particle>burst</particle><money>10</money><artefact>1</artefact>"
            "<const_particles>" +
            at(510) +
            "</const_particles></object>"
            "<object><name>globe</name><icon_spt>icon</icon_spt><element_spt>globe</"
            "element_spt><position><x>700"
            "</x><y>300</y></position><particle>burst</particle><money>5</money><const_particles>"
            "<particle><particle_constantly>nowhere</particle_constantly><particle_constantly_pos><x>1</"
            "x><y>1</y>"
            "</particle_constantly_pos></particle></const_particles></object>"
            "</Objects_Descs></Lab>";
        lab = LoadLaboratory();
        ASSERT_NE(lab, nullptr);
        ASSERT_TRUE(lab->LoadDescription(WriteFile("lab_fx.xml", description).c_str()));
        ASSERT_NE(lab->PictureOf(*lab->FindElement("lamp")), nullptr);
        profile->progress.money = 100;
        lab->Open();
    }
    void TearDown() override {
        g_particleManager.Reset();
        std::filesystem::current_path(saved);
        LaboratoryTest::TearDown();
    }
    void BuyElement(const char* name) {
        lab->selected = lab->FindElement(name);
        ASSERT_NE(lab->selected, nullptr);
        lab->Buy();
    }
    // Whether the dialog drew the element's own picture (a bought element standing at its place).
    bool DrewPicture(const char* name) {
        const qelSprite* picture = lab->PictureOf(*lab->FindElement(name));
        for (const TGuiDrawRecord& record : draws.records)
            if (record.sprite == picture)
                return true;
        return false;
    }
    // Frames of 20 ms until the element's purchase has played, at most the given number.
    int FramesWhilePlaying(const char* name, int most) {
        int frames = 0;
        while (lab->IsPlaying(name) && frames < most) {
            Frame(0.02f);
            ++frames;
        }
        return frames;
    }

    std::filesystem::path saved;
    CLaboratoryDialog* lab = nullptr;
};

// A bought element pops up at its place and pulses with the purchase's particle, then stands there with its
// permanent particles; an artefact flies off towards the inventory and keeps none; an effect nobody declared
// gives no particles.
TEST_F(LaboratoryEffectsTest, APurchasePlaysItsAnimationThenStandsWithItsPermanentParticles) {
    EXPECT_EQ(lab->LiveParticles("lamp"), 0) << "nothing stands in the laboratory yet";
    BuyElement("lamp");
    EXPECT_TRUE(lab->IsPlaying("lamp"));
    Frame(0.02f);
    EXPECT_FALSE(DrewPicture("lamp")) << "the animation shows the picture while it plays";
    EXPECT_EQ(lab->LiveParticles("lamp"), 2) << "the glows run during the animation already";
    // The picture grows and pulses for most of a second, then settles.
    const int frames = 1 + FramesWhilePlaying("lamp", 400);
    EXPECT_GE(frames, 30);
    EXPECT_LE(frames, 50);
    Frame(0.02f);
    EXPECT_TRUE(DrewPicture("lamp")) << "bought, it stands at its place";
    // The glows are permanent: they are started again whenever they have run their course.
    Frames(100, 0.02f);
    EXPECT_EQ(lab->LiveParticles("lamp"), 2);

    BuyElement("elixir");
    EXPECT_TRUE(lab->IsPlaying("elixir"));
    Frame(0.02f);
    EXPECT_EQ(lab->LiveParticles("elixir"), 1);
    // The pulse, then the flight past the lower right corner: longer than the lamp's settling.
    const int flight = FramesWhilePlaying("elixir", 600);
    EXPECT_GT(flight, frames + 20);
    EXPECT_LT(flight, 600);
    Frame(0.02f);
    EXPECT_EQ(lab->LiveParticles("elixir"), 0) << "an artefact does not stay in the laboratory";
    EXPECT_FALSE(DrewPicture("elixir"));
    EXPECT_EQ(lab->LiveParticles("lamp"), 2);

    BuyElement("globe");
    EXPECT_EQ(FramesWhilePlaying("globe", 400), frames) << "the same animation as the lamp's";
    Frame(0.02f);
    EXPECT_TRUE(DrewPicture("globe"));
    EXPECT_EQ(lab->LiveParticles("globe"), 0) << "its effect is declared nowhere";
}

// What stands in the laboratory follows the current player: a player who has not bought the lamp sees
// neither it nor its glows, and buying again starts a fresh animation.
TEST_F(LaboratoryEffectsTest, AnotherPlayersLaboratoryLetsTheParticlesGo) {
    BuyElement("lamp");
    FramesWhilePlaying("lamp", 400);
    Frame(0.02f);
    ASSERT_EQ(lab->LiveParticles("lamp"), 2);
    profile->progress.purchases.clear();
    lab->FillList();
    Frame(0.02f);
    EXPECT_EQ(lab->LiveParticles("lamp"), 0);
    EXPECT_FALSE(DrewPicture("lamp"));
    BuyElement("lamp");
    EXPECT_TRUE(lab->IsPlaying("lamp"));
    Frame(0.02f);
    EXPECT_EQ(lab->LiveParticles("lamp"), 2);
}

} // namespace
