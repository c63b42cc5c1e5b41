// The demo's screens as a newcomer meets them, read from the generated layouts: on each screen no two
// clickable widgets overlap (a click always means one thing), every text lies inside its panel and,
// measured with the game's own font, fits its box, and no text lies under a clickable widget.
#include "engine/image_codec.h"
#include "engine/qel_font.h"
#include "engine/qel_impl.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

// A named namespace: the unity build shares one translation unit between this file and its neighbours.
namespace demo_layout {

namespace fs = std::filesystem;

const fs::path kData = QEL_DEMO_DATA_DIR;

struct TBox {
    float x = 0, y = 0, w = 0, h = 0;
    bool Overlaps(const TBox& o) const {
        return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h;
    }
    bool Inside(const TBox& o) const {
        return x >= o.x && y >= o.y && x + w <= o.x + o.w && y + h <= o.y + o.h;
    }
};

std::ostream& operator<<(std::ostream& out, const TBox& b) {
    return out << "(" << b.x << ", " << b.y << ") " << b.w << " x " << b.h;
}

struct TWidget {
    std::string file;
    std::string name;
    std::string type;      // the type word, lower case
    std::string className; // empty: made by its type word
    TBox box;              // on the screen
    std::string text;      // the text the layout gives it
    std::string font;
    std::string sprite; // the first of its sprites
    int align = 0;      // 0 left, 1 right, 2 centred
    bool multiLine = false;
    // Where the toolbar's pin stands while this panel view shows, from the view's place.
    float lockDx = 0, lockDy = 0;
    bool Clickable() const { return type == "button" || type == "checkbox"; }
    bool IsDialog() const { return type == "dialog"; }
};

std::string Child(const TiXmlElement* e, const char* name) {
    const TiXmlElement* c = e->FirstChildElement(name);
    return c && c->GetText() ? c->GetText() : "";
}

float Number(const TiXmlElement* e, const char* name) {
    const std::string v = Child(e, name);
    return v.empty() ? 0.0f : std::stof(v);
}

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// The widgets of a layout file placed on the screen at (ox, oy): a widget's position is relative to the
// widget whose child file it was read from. The child files of widgets that are not dialogs are read too (the
// panels of the play screen); a dialog's file is a screen of its own.
void ReadLayout(const std::string& file, float ox, float oy, std::vector<TWidget>& out) {
    TiXmlDocument document;
    ASSERT_TRUE(document.LoadFile((kData / file).string())) << file;
    const TiXmlElement* root = document.RootElement();
    const TiXmlElement* ctrls = root ? root->FirstChildElement("ctrls") : nullptr;
    // A layout of several states is placed as its first state says.
    if (!ctrls && root && root->FirstChildElement("states"))
        if (const TiXmlElement* first = root->FirstChildElement("states")->FirstChildElement("state"))
            ctrls = first->FirstChildElement("ctrls");
    ASSERT_NE(ctrls, nullptr) << file;
    for (const TiXmlElement* c = ctrls->FirstChildElement("ctrl"); c; c = c->NextSiblingElement("ctrl")) {
        TWidget w;
        w.file = file;
        w.name = Child(c, "name");
        w.type = Lower(Child(c, "type"));
        w.className = Child(c, "class_name");
        if (const TiXmlElement* pos = c->FirstChildElement("pos")) {
            double x = 0, y = 0;
            pos->QueryDoubleAttribute("x", &x);
            pos->QueryDoubleAttribute("y", &y);
            w.box.x = ox + static_cast<float>(x);
            w.box.y = oy + static_cast<float>(y);
        } else {
            w.box.x = ox;
            w.box.y = oy;
        }
        w.box.w = Number(c, "width");
        w.box.h = Number(c, "height");
        w.text = Child(c, "default_text");
        if (w.text.empty())
            w.text = Child(c, "text");
        w.font = Child(c, "font_name");
        if (const std::string align = Child(c, "align"); !align.empty())
            w.align = std::stoi(align);
        if (const TiXmlElement* sprites = c->FirstChildElement("sprites"))
            w.sprite = Child(sprites, "spt");
        w.multiLine = w.type == "richtext";
        if (const TiXmlElement* lock = c->FirstChildElement("lock_delta")) {
            lock->QueryFloatAttribute("x", &w.lockDx);
            lock->QueryFloatAttribute("y", &w.lockDy);
        }
        out.push_back(w);
        const std::string ext = Child(c, "ext_path");
        if (!ext.empty() && !w.IsDialog() && w.className.find("Dialog") == std::string::npos)
            ReadLayout(ext, w.box.x, w.box.y, out);
    }
}

std::vector<TWidget> Layout(const std::string& file, float ox = 0, float oy = 0) {
    std::vector<TWidget> widgets;
    ReadLayout(file, ox, oy, widgets);
    return widgets;
}

// The game's fonts by resource name, as the resource scripts under Data name them.
class TFonts {
public:
    TFonts() {
        const std::regex line(R"re(Font\s+(\w+)\s*\{\s*filename\s*=\s*"([^"]+)")re");
        for (const auto& entry : fs::recursive_directory_iterator(kData / "Data")) {
            if (!entry.is_regular_file() || entry.path().extension() != ".res")
                continue;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            const std::string s = text.str();
            for (std::sregex_iterator m(s.begin(), s.end(), line), end; m != end; ++m)
                files[(*m)[1]] = (*m)[2];
        }
    }
    qelFont* Get(const std::string& name) {
        auto file = files.find(name.empty() ? "fnt_main" : name);
        if (file == files.end())
            return nullptr;
        std::unique_ptr<qelFont>& font = loaded[file->second];
        if (!font)
            font = std::make_unique<qelFont>((kData / file->second).string().c_str());
        return font.get();
    }

private:
    std::map<std::string, std::string> files;
    std::map<std::string, std::unique_ptr<qelFont>> loaded;
};

float Width(qelFont* font, const std::string& text) {
    return font->GetStringWidthNarrow(text.c_str(), true);
}

// The lines a text wraps to in a box of the width, word by word at blanks, "@" a forced break.
int WrappedLines(qelFont* font, const std::string& text, float width) {
    int lines = 0;
    std::stringstream paragraphs(text);
    for (std::string paragraph; std::getline(paragraphs, paragraph, '@');) {
        std::stringstream words(paragraph);
        std::string line;
        ++lines;
        for (std::string word; words >> word;) {
            const std::string longer = line.empty() ? word : line + " " + word;
            if (!line.empty() && Width(font, longer) > width) {
                ++lines;
                line = word;
            } else {
                line = longer;
            }
        }
    }
    return lines;
}

// Where a one-line text is drawn in its widget's box: as wide as the font makes it, placed by the alignment;
// a text that wraps takes its whole box.
TBox DrawnBox(qelFont* font, const TWidget& w, const std::string& text) {
    if (w.multiLine || !font)
        return w.box;
    const float width = Width(font, text);
    const float left = w.align == 2   ? w.box.x + (w.box.w - width) / 2
                       : w.align == 1 ? w.box.x + w.box.w - width
                                      : w.box.x;
    return {left, w.box.y, width, font->height};
}

class DemoLayout : public ::testing::Test {
protected:
    void SetUp() override { engine = CreateEngine(QEL_VERSION); }
    void TearDown() override {
        fonts.reset();
        while (g_qelInstance)
            g_qelInstance->Release();
    }

    // A text fits its box: one line within its width, or its wrapped lines within its height; and the box
    // lies inside the panel.
    void ExpectFits(const std::string& screen, const TWidget& w, const std::string& text, const TBox& panel) {
        qelFont* font = fonts->Get(w.font);
        ASSERT_NE(font, nullptr) << w.file << " " << w.name << " font " << w.font;
        ASSERT_GT(font->height, 0.0f) << w.font;
        const TBox drawn = DrawnBox(font, w, text);
        EXPECT_TRUE(drawn.Inside(panel)) << screen << ": \"" << text << "\" of " << w.name << " " << drawn
                                         << " leaves its panel " << panel;
        if (w.multiLine) {
            const int lines = WrappedLines(font, text, w.box.w);
            EXPECT_LE(lines * font->height, w.box.h) << screen << ": \"" << text << "\" wraps to " << lines
                                                     << " lines in " << w.name << " " << w.box;
        } else {
            EXPECT_LE(Width(font, text), w.box.w)
                << screen << ": \"" << text << "\" is wider than " << w.name << " " << w.box;
        }
    }

    // No two clickable widgets overlap, but for the pairs that are two sides of one switch, shown one at a
    // time at one place.
    static void ExpectNoOverlap(const std::string& screen, const std::vector<TWidget>& widgets,
                                const std::set<std::set<std::string>>& switches) {
        for (size_t i = 0; i < widgets.size(); ++i)
            for (size_t j = i + 1; j < widgets.size(); ++j) {
                const TWidget& a = widgets[i];
                const TWidget& b = widgets[j];
                if (!a.Clickable() || !b.Clickable() || !a.box.Overlaps(b.box) ||
                    switches.count({a.name, b.name}))
                    continue;
                ADD_FAILURE() << screen << ": " << a.name << " " << a.box << " and " << b.name << " " << b.box
                              << " overlap";
            }
    }

    // No text given by the layout lies over another, nor partly under a clickable widget: it is clear of
    // it, or it is the caption written on it.
    void ExpectTextsClear(const std::string& screen, const std::vector<TWidget>& widgets) {
        for (size_t i = 0; i < widgets.size(); ++i) {
            const TWidget& text = widgets[i];
            if (text.text.empty())
                continue;
            const TBox drawn = DrawnBox(fonts->Get(text.font), text, text.text);
            for (size_t j = i + 1; j < widgets.size(); ++j) {
                const TWidget& other = widgets[j];
                if (!other.text.empty() &&
                    drawn.Overlaps(DrawnBox(fonts->Get(other.font), other, other.text)))
                    ADD_FAILURE() << screen << ": the texts \"" << text.text << "\" of " << text.name
                                  << " and \"" << other.text << "\" of " << other.name
                                  << " lie over each other";
            }
            for (const TWidget& button : widgets)
                if (button.Clickable() && drawn.Overlaps(button.box) && !drawn.Inside(button.box))
                    ADD_FAILURE() << screen << ": the text \"" << text.text << "\" of " << text.name << " "
                                  << drawn << " lies under " << button.name << " " << button.box;
        }
    }

    Qel* engine = nullptr;
    std::unique_ptr<TFonts> fonts = std::make_unique<TFonts>();
};

const TBox kScreen{0, 0, 1024, 768};

const TWidget* Find(const std::vector<TWidget>& widgets, const std::string& name) {
    for (const TWidget& w : widgets)
        if (w.name == name)
            return &w;
    return nullptr;
}

} // namespace demo_layout

using namespace demo_layout;

TEST_F(DemoLayout, ThePlayScreensButtonsAndCountersLieApart) {
    std::vector<TWidget> play = Layout("Data/Gui/Hiding/main.xml");
    // The dialogs of the play screen are screens of their own.
    play.erase(std::remove_if(play.begin(), play.end(), [](const TWidget& w) { return w.IsDialog(); }),
               play.end());
    // Every button of the play screen shows a picture of its own, not the plain face of the dialogs.
    for (const TWidget& w : play) {
        if (w.Clickable()) {
            EXPECT_EQ(w.sprite.rfind("spt_btn_", 0), std::string::npos) << w.name << " shows " << w.sprite;
        }
    }
    // Left out: the mini-game window's close and skip buttons, which the game places at its window's corners;
    // and the inventories' strips with their scroll buttons, which the toolbar strip below stands for. The
    // separate inventory of the match-3 levels has no panel of its own (its scroll buttons stay in).
    std::vector<TWidget> strips;
    for (const TWidget& w : play) {
        if (w.file == "Data/Gui/Hiding/inventory.xml" && w.name == "back_inv")
            strips.push_back(w);
    }
    ASSERT_EQ(strips.size(), 1u) << "the toolbar's inventory";
    play.erase(std::remove_if(play.begin(), play.end(),
                              [](const TWidget& w) {
                                  return w.name == "CloseMiniWindowBtn" || w.name == "SkipMiniWindowBtn" ||
                                         w.file == "Data/Gui/Hiding/inventory.xml";
                              }),
               play.end());
    for (const TWidget& strip : strips) {
        for (const TWidget& w : play) {
            EXPECT_FALSE(w.Clickable() && w.box.Overlaps(strip.box))
                << "the inventory strip " << strip.box << " lies over " << w.name << " " << w.box;
        }
    }
    ASSERT_NE(Find(play, "ButtonMenu"), nullptr);
    ASSERT_NE(Find(play, "ButtonHint"), nullptr);
    // The pin is drawn beside the panel view shown (the list here), moved from it by the view's lock offset,
    // not at its own place in the layout.
    const TWidget* list = Find(play, "list_game");
    ASSERT_NE(list, nullptr);
    for (TWidget& w : play) {
        if (w.name == "LockBtn") {
            w.box.x = list->box.x + list->lockDx;
            w.box.y = list->box.y + list->lockDy;
        }
    }
    // The counters left of the toolbar panel, with the longest text each shows: the feathers' counter the
    // game draws at its place with the set's name, the money, the things left.
    const TWidget* money = Find(play, "text_money");
    const TWidget* remaining = Find(play, "remaining_obj");
    ASSERT_NE(money, nullptr);
    ASSERT_NE(remaining, nullptr);
    TiXmlDocument counter;
    ASSERT_TRUE(
        counter.LoadFile((demo_layout::kData / "Data/Scripts/Global_Object/GlobalObjectFind.xml").string()));
    const TiXmlElement* object = counter.RootElement()->FirstChildElement("Object");
    ASSERT_NE(object, nullptr);
    TWidget feathers;
    feathers.name = "feathers' counter";
    feathers.text = Child(object, "name_render") + " 99";
    feathers.box = {Number(object, "pos_x"), Number(object, "pos_y"), 0, 0};
    qelFont* font = fonts->Get("fnt_main");
    ASSERT_NE(font, nullptr);
    feathers.box.w = Width(font, feathers.text);
    feathers.box.h = font->height;
    TWidget moneyShown = *money;
    moneyShown.text = "Money:99999";
    TWidget remainingShown = *remaining;
    remainingShown.text = "99";
    for (const TWidget* w : {&moneyShown, &remainingShown}) {
        ExpectFits("play screen", *w, w->text, kScreen);
    }
    // The toolbar panel's strip (list, inventory, description) takes clicks all over.
    TWidget strip;
    strip.name = "toolbar strip";
    strip.type = "button";
    strip.box = {140, 664, 640, 96};
    for (const TWidget& w : {feathers, moneyShown, remainingShown}) {
        EXPECT_FALSE(w.box.Overlaps(strip.box)) << w.name << " " << w.box << " lies on the toolbar strip";
        for (const TWidget& other : {feathers, moneyShown, remainingShown}) {
            EXPECT_FALSE(w.name != other.name && w.box.Overlaps(other.box))
                << w.name << " and " << other.name;
        }
    }
    std::vector<TWidget> withTexts = play;
    withTexts.push_back(feathers);
    withTexts.push_back(moneyShown);
    withTexts.push_back(remainingShown);
    ExpectTextsClear("play screen", withTexts);
    play.push_back(strip);
    ExpectNoOverlap(
        "play screen", play,
        {{"ButtonSwitchToHelperGame", "ButtonSwitchToHiddenGame"}, {"NotepadBtn", "NotepadBtnReading"}});
    for (const TWidget& w : play) {
        if (w.Clickable()) {
            EXPECT_TRUE(w.box.Inside(kScreen)) << w.name << " " << w.box;
        }
    }
}

// The location maps (the house's and the cottage's): every spot has its name on a label under it; spots,
// labels, the menu button and the line that describes the spot pointed at lie apart on each map, and every
// name fits its label. The one layout holds the labels of both maps; a map shows those of its own spots.
TEST_F(DemoLayout, TheMapsSpotsAreNamedAndLieApart) {
    const std::vector<TWidget> layout = Layout("Data/Gui/GlobalMap/global_map.xml");
    const auto readSpots = [](const char* file, std::vector<TWidget>* spots) {
        TiXmlDocument maps;
        ASSERT_TRUE(maps.LoadFile((demo_layout::kData / file).string())) << file;
        const TiXmlElement* rooms = maps.RootElement()->FirstChildElement("Rooms");
        ASSERT_NE(rooms, nullptr) << file;
        const TiXmlElement* room = rooms->FirstChildElement("room");
        ASSERT_NE(room, nullptr) << file;
        const TiXmlElement* location = room->FirstChildElement("location");
        ASSERT_NE(location, nullptr) << file;
        for (const TiXmlElement* sub = location->FirstChildElement("sub"); sub;
             sub = sub->NextSiblingElement("sub")) {
            const TiXmlElement* position = sub->FirstChildElement("position");
            const TiXmlElement* rect = sub->FirstChildElement("rect");
            ASSERT_TRUE(position && rect) << Child(sub, "name");
            TWidget spot;
            spot.name = "spot " + Child(sub, "sub_location");
            spot.type = "button";
            spot.text = Child(sub, "default_name_desc");
            spot.box = {
                Number(position, "x") + Number(rect, "left"), Number(position, "y") + Number(rect, "top"),
                Number(rect, "right") - Number(rect, "left"), Number(rect, "bottom") - Number(rect, "top")};
            spots->push_back(spot);
        }
    };
    std::vector<TWidget> house, cottage;
    readSpots("Data/Scripts/Game/Maps.xml", &house);
    readSpots("Data/Maps/Cottage/map.xml", &cottage);
    ASSERT_GE(house.size(), 30u);
    ASSERT_EQ(cottage.size(), 2u);
    const auto isLabelOf = [](const std::string& name, const std::vector<TWidget>& spots) {
        for (const TWidget& spot : spots) {
            const std::string n = spot.name.substr(5);
            if (name == "label_" + n || name == "label_plate_" + n)
                return true;
        }
        return false;
    };
    for (const std::vector<TWidget>* spots : {&house, &cottage}) {
        const std::vector<TWidget>& others = spots == &house ? cottage : house;
        std::vector<TWidget> map;
        for (const TWidget& w : layout) {
            if (!isLabelOf(w.name, others))
                map.push_back(w);
        }
        for (const TWidget& spot : *spots) {
            EXPECT_TRUE(spot.box.Inside(kScreen)) << spot.name << " " << spot.box;
            // Its label: the text widget that reads the spot's name, right under it, or right of it and
            // within its height (a spot in one of the map's free places, where no label fits under it).
            const TWidget* label = Find(map, "label_" + spot.name.substr(5));
            ASSERT_NE(label, nullptr) << spot.name << " (" << spot.text << ") has no label";
            EXPECT_EQ(label->text, spot.text) << spot.name;
            const TBox& s = spot.box;
            const TBox& l = label->box;
            const bool under = l.y >= s.y + s.h && l.y <= s.y + s.h + 8;
            const bool beside =
                l.x >= s.x + s.w && l.x <= s.x + s.w + 8 && l.y >= s.y && l.y + l.h <= s.y + s.h;
            EXPECT_TRUE(under || beside) << spot.name << " " << s << ", its label " << l;
            ExpectFits("map", *label, label->text, kScreen);
        }
        // The texts (labels, the description line) take no clicks, but on the map they are as much in the
        // way as the spots and the menu button: all of them lie apart (the labels' plates and the map's
        // picture under them aside).
        std::vector<TWidget> all = map;
        for (TWidget& w : all) {
            if (w.type == "text" || w.type == "richtext")
                w.type = "button";
        }
        all.insert(all.end(), spots->begin(), spots->end());
        ExpectNoOverlap("map", all, {});
        const TWidget* description = Find(map, "desc_name");
        ASSERT_NE(description, nullptr);
        // The longest description a spot shows fits the line.
        for (const TWidget& spot : *spots) {
            ExpectFits("map", *description, spot.text, kScreen);
        }
    }
}

// The dialogs of the play screen, each a screen of its own at its place: its buttons lie apart, its texts
// lie inside it and fit their boxes; so do the texts the game puts into the tutorial card and the golden
// feather's window.
TEST_F(DemoLayout, ThePlayScreensDialogsKeepTheirTextsInside) {
    TiXmlDocument main;
    ASSERT_TRUE(main.LoadFile((demo_layout::kData / "Data/Gui/Hiding/main.xml").string()));
    std::map<std::string, std::vector<TWidget>> dialogs;
    int checked = 0;
    for (const TiXmlElement* c = main.RootElement()->FirstChildElement("ctrls")->FirstChildElement("ctrl"); c;
         c = c->NextSiblingElement("ctrl")) {
        if (Lower(Child(c, "type")) != "dialog" || Child(c, "ext_path").empty())
            continue;
        const std::string name = Child(c, "name");
        const TBox panel{0, 0, Number(c, "width"), Number(c, "height")};
        std::vector<TWidget> widgets = Layout(Child(c, "ext_path"));
        // The tutorial balloon's buttons and switch are placed by the tutorial step that shows them.
        if (name == "hint_splash")
            widgets.erase(std::remove_if(widgets.begin(), widgets.end(),
                                         [](const TWidget& w) { return w.Clickable(); }),
                          widgets.end());
        dialogs[name] = widgets;
        ExpectNoOverlap(name, widgets, {{"button_in_garden", "button_in_shop"}});
        // The adventure layer's own dialogs show on each button a picture of what it does.
        const std::string file = Child(c, "ext_path");
        if (file.rfind("Data/Gui/Hiding/", 0) == 0 || file.rfind("Data/Gui/GlobalMap/", 0) == 0) {
            for (const TWidget& w : widgets) {
                if (w.Clickable()) {
                    EXPECT_EQ(w.sprite.rfind("spt_btn_", 0), std::string::npos) << name << " " << w.name;
                }
            }
        }
        ExpectTextsClear(name, widgets);
        for (const TWidget& w : widgets)
            if (!w.text.empty() && (w.type == "text" || w.type == "richtext")) {
                ExpectFits(name, w, w.text, panel);
                ++checked;
            }
    }
    EXPECT_GT(checked, 20);
    // The tutorial cards' captions and texts, in the card's two text widgets.
    const std::vector<TWidget>& card = dialogs["tutorial_splash"];
    const TWidget* caption = Find(card, "text_caption");
    const TWidget* text = Find(card, "text_desc");
    ASSERT_TRUE(caption && text);
    TiXmlDocument tutorial;
    ASSERT_TRUE(tutorial.LoadFile((demo_layout::kData / "Data/Scripts/Game/tutorial.xml").string()));
    const TiXmlElement* cards = tutorial.RootElement()->FirstChildElement("Array");
    ASSERT_NE(cards, nullptr);
    int shown = 0;
    for (const TiXmlElement* t = cards->FirstChildElement("tutorial"); t;
         t = t->NextSiblingElement("tutorial")) {
        ExpectFits("tutorial card", *caption, Child(t, "text_caption"), {0, 0, 300, 160});
        ExpectFits("tutorial card", *text, Child(t, "text_description"), {0, 0, 300, 160});
        ++shown;
    }
    EXPECT_GE(shown, 2);
    // The golden feather set's text in the window that shows the completed set.
    TiXmlDocument feather;
    ASSERT_TRUE(feather.LoadFile(
        (demo_layout::kData / "Data/Scripts/Objects/GlobalObjects/golden_feather.xml").string()));
    const TWidget* desc = Find(dialogs["find_global_obj_dialog"], "rich_text_desc");
    ASSERT_NE(desc, nullptr);
    ExpectFits("golden feather window", *desc, Child(feather.RootElement(), "desc"), {0, 0, 320, 150});
}

// The closing comics: each of a page's four panels is a drawing (many colours, not a flat panel) with a
// line of story in the game's light text on a dark strip at its bottom.
TEST_F(DemoLayout, TheClosingComicsPanelsAreDrawn) {
    for (const char* page :
         {"Data/Maps/Demo/Pictures/comic_end1.png", "Data/Maps/Demo/Pictures/comic_end2.png"}) {
        std::ifstream in(demo_layout::kData / page, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        qelimage::Image picture;
        ASSERT_TRUE(qelimage::Decode(bytes.data(), bytes.size(), &picture)) << page;
        const int w = picture.info.width / 2, h = picture.info.height / 2;
        for (int panel = 0; panel < 4; ++panel) {
            const int x0 = (panel % 2) * w, y0 = (panel / 2) * h;
            std::set<uint32_t> colours;
            int light = 0;
            for (int y = y0 + 12; y < y0 + h - 12; ++y)
                for (int x = x0 + 12; x < x0 + w - 12; ++x) {
                    const uint32_t argb = picture.pixels[static_cast<size_t>(y) * picture.info.width + x];
                    colours.insert(argb);
                    // The story's letters: nearly white pixels in the panel's bottom strip.
                    if (y >= y0 + h - 48 && ((argb >> 16) & 0xFF) > 220 && ((argb >> 8) & 0xFF) > 220 &&
                        (argb & 0xFF) > 200)
                        ++light;
                }
            EXPECT_GT(colours.size(), 12u) << page << " panel " << panel << " is flat";
            EXPECT_GT(light, 100) << page << " panel " << panel << " has no line of story";
        }
    }
}
