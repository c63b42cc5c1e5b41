// The shop and garden dialog on a small catalogue written by the test: which articles load, the counts of
// the two modes, the list's categories and rows (money-disabled rows), the purchase (paid and recorded
// together, saved at once), the price text, the garden's edge, corner and crossing placements, planting
// and the killer's removal in list order.
#include "dialogs/shop_dialog.h"
#include "dialogs_fixture.h"
#include "fixtures/file_faults.h"
#include "gui/list_box.h"
#include "media/translate_table.h"
#include "profiles/profile.h"
#include "profiles/safe_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <tuple>

namespace {

namespace fs = std::filesystem;

// Each test runs in its own folder laid out like the game's data, with a fresh profile named Ann
// as the current player. A test normally calls WriteCatalogue, then LoadShop, and then drives the
// dialog's methods directly, checking the dialog's members against the progress in the profile.
// The working directory, the string table, the profile manager and the file write limit are
// process-wide, so SetUp and TearDown put them into a known state.
class ShopTest : public ProfileDialogsTest {
protected:
    void SetUp() override {
        ProfileDialogsTest::SetUp();
        // The dialog reads its data by the game's own relative names.
        saved = fs::current_path();
        // Creating the deepest folder also creates its parents, which hold the purchases and
        // garden files.
        fs::create_directories(folder / "Data" / "Scripts" / "Shoping" / "Articles");
        fs::current_path(folder);
        // The price test relies on an empty table to get the English word, and itself adds a word
        // that must not reach the next test.
        g_TranslateTable.Clear();
        ASSERT_TRUE(g_ProfileManager.CreateProfile(L"Ann", "Newcomer"));
        g_ProfileManager.SetCurrentName(L"Ann");
        profile = g_ProfileManager.GetCurrentProfile();
        ASSERT_NE(profile, nullptr);
        profile->progress.location_name = "Demo";
    }
    void TearDown() override {
        // Lifts the write limit even when a test ends early, because googletest runs TearDown
        // after a failed assertion too.
        SetFileWriteLimitForTesting(-1);
        g_TranslateTable.Clear();
        // Other tests in the same program share the working directory, so it goes back to what it
        // was.
        fs::current_path(saved);
        ProfileDialogsTest::TearDown();
    }

    // An article file; the name is also its file's name.
    void Article(const std::string& name, int price, int category, int count, const std::string& sprite = "",
                 const std::string& icon = "") {
        // An empty name changes only the file's name to nameless.xml; the name element stays
        // empty, which is the case to be tested. With no pictures given they follow the name, so
        // "rose" asks for spt_rose and icon_rose. An article under test for some other defect
        // passes pictures that exist.
        WriteFile("Data/Scripts/Shoping/Articles/" + (name.empty() ? std::string("nameless") : name) + ".xml",
                  "<Object><name>" + name + "</name><name_desc>" + name + " desc</name_desc><sprite>" +
                      (sprite.empty() ? "spt_" + name : sprite) + "</sprite><sprite_icon>" +
                      (icon.empty() ? "icon_" + name : icon) + "</sprite_icon><price>" +
                      std::to_string(price) + "</price><category>" + std::to_string(category) +
                      "</category><shop_cnt>" + std::to_string(count) + "</shop_cnt></Object>");
    }
    // The standard catalogue: a rose (category 2, 40 x 20, three on offer, 30), a tulip (category 1, two,
    // 500), a reed (10 x 60) and a plank (60 x 10) for crossings, and the killer (20 x 20).
    void WriteCatalogue(const std::vector<std::string>& extraPaths = {}) {
        WriteFile("Data/Scripts/Shoping/Purchases.res",
                  "Sprite spt_rose { rect = 0, 0, 40, 20 }\nSprite icon_rose { rect = 0, 0, 16, 16 }\n"
                  "Sprite spt_tulip { rect = 0, 0, 40, 20 }\nSprite icon_tulip { rect = 0, 0, 16, 16 }\n"
                  "Sprite spt_reed { rect = 0, 0, 10, 60 }\nSprite icon_reed { rect = 0, 0, 16, 16 }\n"
                  "Sprite spt_plank { rect = 0, 0, 60, 10 }\nSprite icon_plank { rect = 0, 0, 16, 16 }\n"
                  "Sprite spt_killer { rect = 0, 0, 20, 20 }\nSprite icon_killer { rect = 0, 0, 16, 16 }\n");
        Article("rose", 30, 2, 3);
        Article("tulip", 500, 1, 2);
        Article("reed", 10, 3, 5);
        Article("plank", 10, 3, 5);
        Article("killer", 5, 4, 2);
        std::string list;
        for (const char* name : {"rose", "tulip", "reed", "plank", "killer"})
            list += std::string("<Object>Data/Scripts/Shoping/Articles/") + name + ".xml</Object>";
        // Extra paths come after the five standard ones, so an extra article that repeats a name
        // is the later of the two.
        for (const std::string& path : extraPaths)
            list += "<Object>" + path + "</Object>";
        WriteFile("Data/Scripts/Shoping/Purchases.xml",
                  "<Purchases><Objects>" + list + "</Objects></Purchases>");
        // A single bed, number 0, 200 wide and 100 high. The placement tests depend on these
        // edges.
        WriteFile("Data/Scripts/Shoping/Garden.xml",
                  "<garden><fields><field><n>0</n><rect><left>100</left><top>100</top><right>300</right>"
                  "<bottom>200</bottom></rect></field></fields></garden>");
    }
    // Call it after WriteCatalogue, since the purchases are read here. It returns null when the
    // layout does not load or has no shop dialog, so callers assert on the result before using it.
    CShopDialog* LoadShop() {
        const std::string subRows =
            WriteFile("sub_rows.xml",
                      Layout(Ctrls(Ctrl("<type>Text</type><name>sub_row</name><id>7</id><width>150</width>"
                                        "<height>20</height><font_name>main</font_name>"))));
        // The list has two levels tied together by ids: the outer list names text 1 and list box 5
        // from this file, and that inner box names text 7 from sub_rows.xml. Changing an id on one
        // side only breaks the link.
        const std::string rows = WriteFile(
            "rows.xml",
            Layout(Ctrls(
                Ctrl("<type>Text</type><name>row</name><id>1</id><width>150</width><height>20</height>"
                     "<font_name>main</font_name>") +
                Ctrl("<type>ListBox</type><name>sub</name><id>5</id><width>150</width><height>200</height>"
                     "<height_step>30</height_step><text_id>7</text_id><ext_path>" +
                     subRows + "</ext_path>"))));
        const std::string children =
            Ctrl("<type>ListBox</type><name>list_shop</name><pos x=\"20\" y=\"300\"/><width>200</width>"
                 "<height>400</height><text_id>1</text_id><listbox_id>5</listbox_id><height_step>20</"
                 "height_step>"
                 "<ext_path>" +
                 rows + "</ext_path>") +
            Ctrl("<type>Button</type><name>button_in_shop</name><pos x=\"400\" y=\"700\"/><width>40</width>"
                 "<height>20</height><sprites><spt>a</spt></sprites>") +
            Ctrl("<type>Button</type><name>button_in_garden</name><pos x=\"400\" y=\"700\"/><width>40</width>"
                 "<height>20</height><sprites><spt>a</spt></sprites>") +
            Ctrl("<type>Text</type><name>money_text</name><font_name>main</font_name>");
        const std::string confirm = WriteFile(
            "confirm.xml", Layout(Ctrls(Ctrl("<type>Button</type><name>ok</name><id>1</id><width>40</width>"
                                             "<height>20</height><sprites><spt>a</spt></sprites>"))));
        if (!LoadLayout(
                Ctrls(Ctrl("<class_name>CXDialog</class_name><type>Dialog</type><name>cast_shop_dialog"
                           "</name><width>100</width><height>40</height><visible>0</visible><ext_path>" +
                           confirm + "</ext_path>") +
                      DialogCtrl("CShopDialog", "shop_dialog", children, 1024, 768))))
            return nullptr;
        auto* shop = FindAs<CShopDialog>("shop_dialog");
        // The engine reads resource scripts by their full names.
        if (shop)
            shop->LoadPurchases(kShopArticlesFile, Path("Data/Scripts/Shoping/Purchases.res").c_str());
        return shop;
    }
    // "category: name xN, ..." for each row of the list, the open row's sub-rows from the second level.
    std::string Listing(CShopDialog* shop) {
        auto* list = dynamic_cast<CBaseListBox*>(shop->FindChild("list_shop"));
        std::string out;
        for (const CListBoxBaseElement& row : list->rows) {
            out += std::to_string(row.value) + ":";
            for (const CListBoxBaseElement& sub : row.subRows) {
                // The row keeps an untyped pointer to its article. The cast is unchecked, so this
                // helper suits only lists filled by the shop dialog.
                const auto* article = static_cast<const TShopArticle*>(sub.object);
                // The row's text is only the count, so the name is taken from the article: a rose
                // with "x3" reads "rosex3", with no space between. Copying wide characters one by
                // one into a narrow string is enough for such plain ASCII text.
                out += " " + article->name + std::string(sub.text.begin(), sub.text.end());
            }
            out += row.open ? " (open)" : "";
            out += "; ";
        }
        return out;
    }
    // Selects the article as a drag would and puts the pointer where its picture's corner is (x, y).
    void Hold(CShopDialog* shop, const char* name, float x, float y) {
        shop->selected = shop->FindArticle(name);
        // A failed assertion returns from this helper only; the calling test carries on.
        ASSERT_NE(shop->selected, nullptr) << name;
        // The dialog takes the pointer as the middle of the picture, so half the size is added. A
        // 40 x 20 rose wanted at (150, 120) needs the pointer at (170, 130).
        MoveMouse(x + shop->selected->gardenSprite->width / 2.0f,
                  y + shop->selected->gardenSprite->height / 2.0f);
    }
    // Writes the plant straight into the progress, without using up a purchase, checking the place
    // or saving. This lets tests build states that Plant would refuse.
    void PlantAt(const char* name, float x, float y) {
        TPlacedItem item;
        item.name = name;
        item.x = x;
        item.y = y;
        profile->progress.placed_items.push_back(item);
    }

    fs::path saved;
    // Borrowed from the profile manager; not to be used after the manager is reset.
    TProfile* profile = nullptr;
};

TEST_F(ShopTest, ArticlesNeedANameBothPicturesAndADataPathAndTheLaterOfANameWins) {
    WriteFile(
        "Data/Scripts/Shoping/Articles/dup.xml",
        "<Object><name>rose</name><name_desc>second rose</name_desc><sprite>spt_rose</sprite><sprite_icon>"
        "icon_rose</sprite_icon><price>7</price><category>2</category><shop_cnt>1</shop_cnt></Object>");
    // Both pictures exist, so the empty name is the only reason to leave this article out.
    Article("", 5, 1, 1, "spt_rose", "icon_rose");
    Article("ghost", 5, 1, 1, "spt_missing", "icon_rose");
    // A complete article with existing pictures, so only its path can keep it out of the
    // catalogue.
    WriteFile("outside.xml", "<Object><name>outside</name><name_desc>x</name_desc><sprite>spt_rose</sprite>"
                             "<sprite_icon>icon_rose</sprite_icon><price>1</price><category>1</category>"
                             "<shop_cnt>1</shop_cnt></Object>");
    // Six extras that must add no new name: a second rose, one without a name, one without its
    // garden picture, two paths to outside.xml and a file that does not exist. The first path to
    // outside.xml climbs out of the working folder and back in, the second is absolute. Both lead
    // to a real file, so the refusal comes from the form of the path.
    WriteCatalogue({"Data/Scripts/Shoping/Articles/dup.xml", "Data/Scripts/Shoping/Articles/nameless.xml",
                    "Data/Scripts/Shoping/Articles/ghost.xml",
                    "../" + folder.filename().string() + "/outside.xml", (folder / "outside.xml").string(),
                    "Data/Scripts/Shoping/Articles/none.xml"});
    CShopDialog* shop = LoadShop();
    ASSERT_NE(shop, nullptr);
    std::vector<std::string> names;
    for (const auto& [name, article] : shop->catalogue)
        names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"killer", "plank", "reed", "rose", "tulip"}));
    ASSERT_NE(shop->FindArticle("rose"), nullptr);
    EXPECT_EQ(shop->FindArticle("rose")->name_desc, "second rose");
    EXPECT_EQ(shop->FindArticle("rose")->price, 7);
    EXPECT_NE(EngineLog().find("outside.xml\" is not a data file"), std::string::npos);
    ASSERT_EQ(shop->garden.fields.size(), 1u);
    EXPECT_EQ(shop->GetCurrentBed()->rect.right, 300);
}

TEST_F(ShopTest, CountsOfBothModes) {
    WriteCatalogue();
    CShopDialog* shop = LoadShop();
    ASSERT_NE(shop, nullptr);
    const struct {
        // The shop count is the three on offer less those bought and those planted; the garden
        // count is the bought ones alone, because purchases hold only pieces not yet planted. One
        // bought and one planted gives 3 - 1 - 1 = 1 in the shop and 1 in the garden. Two of each
        // gives 3 - 2 - 2 = -1: the count is not clamped at zero.
        int bought, planted, shop, garden;
    } cases[] = {{0, 0, 3, 0}, {1, 0, 2, 1}, {1, 1, 1, 1}, {0, 3, 0, 0}, {2, 2, -1, 2}};
    for (const auto& c : cases) {
        profile->progress.purchases.clear();
        profile->progress.placed_items.clear();
        // With none bought the article has no entry at all, rather than an entry of zero.
        if (c.bought)
            profile->progress.purchases["rose"] = c.bought;
        for (int i = 0; i < c.planted; ++i)
            PlantAt("rose", 0.0f, 0.0f);
        EXPECT_EQ(shop->GetShopCount("rose"), c.shop) << c.bought << " bought, " << c.planted << " planted";
        EXPECT_EQ(shop->GetGardenCount("rose"), c.garden);
        shop->mode = 0;
        EXPECT_EQ(shop->GetCountForMode("rose"), c.shop);
        shop->mode = 1;
        EXPECT_EQ(shop->GetCountForMode("rose"), c.garden);
    }
    EXPECT_EQ(shop->GetShopCount("nothing"), 0);
    // From here on there is no current profile, and both counts must fall back to 0. The fixture's
    // own profile pointer is not touched again in this test.
    g_ProfileManager.Reset();
    EXPECT_EQ(shop->GetShopCount("rose"), 0);
    EXPECT_EQ(shop->GetGardenCount("rose"), 0);
}

TEST_F(ShopTest, TheListShowsCategoriesInOrderAndDisablesWhatTheMoneyCannotPay) {
    WriteCatalogue();
    CShopDialog* shop = LoadShop();
    ASSERT_NE(shop, nullptr);
    profile->progress.money = 40;
    // Of five planks two are bought and one is planted, which leaves 5 - 2 - 1 = 2 on offer.
    profile->progress.purchases["plank"] = 2;
    PlantAt("plank", 0.0f, 0.0f);
    profile->progress.purchases["killer"] = 2; // none left on offer
    shop->Open();
    // With no category chosen yet the first row is open. Plank stands before reed although the
    // file lists reed first, and category 4 has no row because its only article has run out.
    EXPECT_EQ(Listing(shop), "1: tulipx2 (open); 2: rosex3; 3: plankx2 reedx5; ");
    // The chosen category's row is the one opened by the next refill.
    shop->chosenCategory = 3;
    shop->RefillList();
    EXPECT_EQ(Listing(shop), "1: tulipx2; 2: rosex3; 3: plankx2 reedx5 (open); ");
    Frame();
    auto* sub = dynamic_cast<CBaseListBox*>(shop->FindChild("list_shop"))->SubList();
    ASSERT_EQ(sub->rows.size(), 2u);
    EXPECT_TRUE(sub->rows[0].active) << "the plank costs 10 of the 40";
    shop->chosenCategory = 1;
    shop->RefillList();
    // The same inner list object is refilled for the newly opened category, so the pointer taken
    // earlier now shows the tulip's single row.
    Frame();
    ASSERT_EQ(sub->rows.size(), 1u);
    EXPECT_FALSE(sub->rows[0].active) << "the tulip costs 500";

    // The garden lists what was bought and not planted.
    shop->SwitchMode();
    // The planted plank takes nothing off the garden's count, so both bought planks are listed.
    // Category 1, chosen last in the shop, has no row here, and the first row is open instead.
    EXPECT_EQ(Listing(shop), "3: plankx2 (open); 4: killerx2; ");
}

TEST_F(ShopTest, APurchaseIsPaidRecordedAndSavedTogether) {
    WriteCatalogue();
    CShopDialog* shop = LoadShop();
    ASSERT_NE(shop, nullptr);
    profile->progress.money = 100;
    shop->Open();

    // Cancelled: nothing bought.
    shop->selected = shop->FindArticle("rose");
    shop->CancelPurchase();
    EXPECT_EQ(profile->progress.money, 100);
    EXPECT_TRUE(profile->progress.purchases.empty());

    // A save that fails leaves the file with neither the payment nor the article.
    SetFileWriteLimitForTesting(0);
    shop->selected = shop->FindArticle("rose");
    shop->Buy();
    SetFileWriteLimitForTesting(-1);
    {
        // A fresh profile with only the name set reads what is on disk, not what the running game
        // holds in memory.
        TProfile reread;
        reread.name = profile->name;
        EXPECT_FALSE(reread.LoadGame()) << "nothing was saved";
    }
    // The failed save does not undo the purchase in memory: 100 - 30 = 70 and the rose is kept.
    // The next successful save writes both purchases together, which is why two roses and 40 are
    // expected below.
    EXPECT_EQ(profile->progress.money, 70);
    shop->selected = shop->FindArticle("rose");
    shop->Buy();
    EXPECT_EQ(profile->progress.money, 40);
    EXPECT_EQ(profile->progress.purchases["rose"], 2);
    EXPECT_EQ(shop->selected, nullptr);
    EXPECT_EQ(Listing(shop).find("rosex1") != std::string::npos, true) << Listing(shop);
    TProfile reread;
    reread.name = profile->name;
    ASSERT_TRUE(reread.LoadGame());
    EXPECT_EQ(reread.progress.money, 40);
    EXPECT_EQ(reread.progress.purchases, profile->progress.purchases);

    // The last one on offer leaves the list; a price above the money is never paid.
    shop->selected = shop->FindArticle("rose");
    // The third rose costs 30 of the remaining 40 and brings the offer to 3 - 3 = 0, so its row
    // disappears.
    shop->Buy();
    EXPECT_EQ(Listing(shop).find("rose"), std::string::npos) << Listing(shop);
    shop->selected = shop->FindArticle("tulip");
    shop->Buy();
    EXPECT_EQ(profile->progress.money, 10);
    // Looked up with count, because indexing the map would itself create the entry whose absence
    // is checked.
    EXPECT_EQ(profile->progress.purchases.count("tulip"), 0u);
}

TEST_F(ShopTest, ThePriceReadsAsTheStringTableSaysNeverAsMojibake) {
    WriteCatalogue();
    CShopDialog* shop = LoadShop();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->PriceText(30), L"Price: 30");
    // Eight bytes that make four letters. The first pair, D0 A6, decodes to U+0426; widening byte
    // by byte would give eight wrong characters instead of four.
    g_TranslateTable.words["Price"] = "\xD0\xA6\xD0\xB5\xD0\xBD\xD0\xB0"; // Russian "price" in UTF-8
    EXPECT_EQ(shop->PriceText(30), L"\u0426\u0435\u043D\u0430: 30");
}

TEST_F(ShopTest, GardenPlacementsAtTheEdgesCornersAndCrossings) {
    WriteCatalogue();
    CShopDialog* shop = LoadShop();
    ASSERT_NE(shop, nullptr);
    shop->mode = 1;
    // The bed is (100, 100) to (300, 200); a rose is 40 x 20, a reed 10 x 60, a plank 60 x 10.
    const struct {
        const char* what;
        const char* article;
        // The top-left corner of the held picture. Lying on the bed's edge is allowed: a rose at
        // (260, 180) ends exactly at (300, 200). At y = 181 it would end at 201 and is refused.
        float x, y;
        // Shared edges and corners do not count as overlap: a rose at x = 150 ends at 190, where
        // the next may begin. Overlap is judged by corners, so a plank over 150-210 x 150-160 may
        // cross a reed over 175-185 x 125-185, since neither has a corner inside the other.
        std::vector<std::tuple<const char*, float, float>> planted;
        bool allowed;
    } cases[] = {
        {"touching the top-left edges", "rose", 100, 100, {}, true},
        {"touching the bottom-right edges", "rose", 260, 180, {}, true},
        {"past the left edge", "rose", 99.5f, 120, {}, false},
        {"past the bottom edge", "rose", 150, 181, {}, false},
        {"flush right of a plant", "rose", 190, 120, {{"rose", 150, 120}}, true},
        {"on a plant's corner only", "rose", 190, 140, {{"rose", 150, 120}}, true},
        {"over a plant", "rose", 170, 130, {{"rose", 150, 120}}, false},
        {"crossing without a corner inside", "plank", 150, 150, {{"reed", 175, 125}}, true},
        {"a plant of another bed", "rose", 150, 120, {{"rose", 150, 120}}, true},
    };
    for (const auto& c : cases) {
        profile->progress.placed_items.clear();
        for (const auto& [name, x, y] : c.planted)
            PlantAt(name, x, y);
        // This case is recognised by its text, so renaming it in the table drops the step. State 1
        // puts the plant in another bed than the current one, and the same spot becomes free.
        if (std::string(c.what) == "a plant of another bed")
            profile->progress.placed_items[0].state = 1;
        Hold(shop, c.article, c.x, c.y);
        EXPECT_EQ(shop->CanPlace(), c.allowed) << c.what;
        // An ordinary article never picks a plant as its target, even when it is refused for lying
        // over one.
        EXPECT_EQ(shop->targetPlant, -1) << c.what;
    }
    // No bed of the current number: nothing can be put down.
    profile->progress.placed_items.clear();
    // The garden file has only bed 0. The spot held next is inside that bed and has no plants on
    // it, so the missing bed is the only reason to refuse.
    shop->currentBed = 3;
    Hold(shop, "rose", 150, 120);
    EXPECT_FALSE(shop->CanPlace());
}

TEST_F(ShopTest, PlantingUsesUpThePieceAndTheKillerTakesTheFirstPlantItOverlapsBack) {
    WriteCatalogue();
    CShopDialog* shop = LoadShop();
    ASSERT_NE(shop, nullptr);
    profile->progress.purchases = {{"rose", 1}, {"tulip", 1}, {"killer", 1}};
    shop->Open();
    shop->SwitchMode();

    Hold(shop, "rose", 150, 120);
    ASSERT_TRUE(shop->CanPlace());
    shop->Plant();
    Hold(shop, "tulip", 170, 130); // overlaps the rose: refused
    EXPECT_FALSE(shop->CanPlace());
    // The rose ends at y = 140 and the tulip begins at 150, so they do not meet although their
    // columns overlap.
    Hold(shop, "tulip", 175, 150);
    ASSERT_TRUE(shop->CanPlace());
    shop->Plant();
    ASSERT_EQ(profile->progress.placed_items.size(), 2u);
    EXPECT_EQ(profile->progress.purchases.count("rose"), 0u) << "the last piece leaves the purchases";
    EXPECT_EQ(Listing(shop), "4: killerx1 (open); ");
    // There is one sprite for each placed item, in the same order, and it is the article's own
    // picture rather than a copy.
    ASSERT_EQ(shop->plantSprites.size(), 2u);
    EXPECT_EQ(shop->plantSprites[0], shop->FindArticle("rose")->gardenSprite);

    // The killer on free ground: refused, nothing removed.
    Hold(shop, "killer", 260, 170);
    EXPECT_FALSE(shop->CanPlace());
    // Over both plants (a corner over each): the rose, planted first, is the target.
    Hold(shop, "killer", 180, 135);
    ASSERT_TRUE(shop->CanPlace());
    EXPECT_EQ(shop->targetPlant, 0);
    // For the killer this removes the target instead of adding an item, so the tulip moves down to
    // index 0.
    shop->Plant();
    ASSERT_EQ(profile->progress.placed_items.size(), 1u);
    EXPECT_EQ(profile->progress.placed_items[0].name, "tulip");
    EXPECT_EQ(shop->GetGardenCount("rose"), 1) << "back in the purchases";
    EXPECT_EQ(shop->GetGardenCount("killer"), 0) << "used up";
    // The used piece is neither in the purchases nor among the plants, so nothing is taken off the
    // two on offer and it can be bought again.
    EXPECT_EQ(shop->GetShopCount("killer"), 2) << "the used killer is not counted";
    TProfile reread;
    reread.name = profile->name;
    ASSERT_TRUE(reread.LoadGame());
    EXPECT_EQ(reread.progress.placed_items.size(), 1u);
    // The rose's return and the killer's use must both have reached the file, along with the
    // removed plant.
    EXPECT_EQ(reread.progress.purchases, profile->progress.purchases);
}

} // namespace
