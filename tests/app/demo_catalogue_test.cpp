// The demo against the program's own class tables, as the shell registers them: every game type the
// controller's factory knows makes a game and some demo game uses it; every dialog class is named by some
// demo layout; every layout names only classes that exist.
#include "app/shell.h"
#include "controller/adventure_game.h"
#include "controller/game_factory.h"
#include "dialogs/register_dialogs.h"
#include "fixtures/game_types.h"
#include "fixtures/gui_classes.h"
#include "gui/base_gui.h"
#include "gui/gui_factory.h"
#include "schemas/locations.h"
#include "xmlbind/binding.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Game types that the demo does not play yet because their games are still being built or put into the demo.
// The list may only shrink: a listed type that a demo game uses fails the check, so the entry goes when its
// game joins the demo.
const std::set<int> kTypesNotYetInTheDemo = {};

// Dialog classes registered for layouts that the demo does not name, each with its reason. Like the list
// above it may only shrink: a listed class that a layout names fails the check.
const std::set<std::string> kDialogsNotInTheDemo = {
    // The window of a nested close-up view: the program has no way to open it (nothing gives it a view to
    // show), so a layout naming it would only hold a dialog that never opens.
    "CSubSubLocationDialog",
};

const fs::path kData = QEL_DEMO_DATA_DIR;

std::vector<fs::path> XmlFilesUnder(const fs::path& folder) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().extension() == ".xml")
            files.push_back(entry.path());
    return files;
}

std::string Text(const TiXmlElement* parent, const char* name) {
    const TiXmlElement* e = parent->FirstChildElement(name);
    return e && e->GetText() ? e->GetText() : "";
}

// The game types of every game record of every demo location and of the mini-games mode's levels, with
// where each was found.
std::multimap<int, std::string> DemoGameTypes() {
    std::multimap<int, std::string> uses;
    for (const auto& entry : fs::directory_iterator(kData / "Data/Maps")) {
        const fs::path main = entry.path() / "main.xml";
        if (!entry.is_directory() || !fs::exists(main))
            continue;
        TiXmlDocument document;
        EXPECT_TRUE(document.LoadFile(main.string())) << main;
        TLocation location;
        if (!document.RootElement() || !ReadXmlStruct(*document.RootElement(), location)) {
            ADD_FAILURE() << main << " does not read as a location";
            continue;
        }
        for (const TSubLocation& sub : location.Location)
            for (const TGame& game : sub.Games)
                uses.emplace(game.game_type, main.filename().string() + " " + game.unique_name);
    }
    TiXmlDocument levels;
    const fs::path levelsFile = kData / "Data/Maps/MiniGames/levels.xml";
    EXPECT_TRUE(levels.LoadFile(levelsFile.string())) << levelsFile;
    if (levels.RootElement())
        for (const TiXmlElement* level = levels.RootElement()->FirstChildElement("level"); level;
             level = level->NextSiblingElement("level"))
            if (const std::string type = Text(level, "game_type"); !type.empty())
                uses.emplace(std::stoi(type), "mini-games level " + Text(level, "title"));
    return uses;
}

struct TLayoutControl {
    std::string file;
    std::string name;
    std::string className; // empty: made by its type word
    std::string typeWord;
    bool changesInheritedOne = false; // a state's change to a control of the state it inherits from
};

// A state that inherits from another lists only what it changes of that state's controls, by name.
void CollectControls(const TiXmlElement* element, const std::string& file, std::vector<TLayoutControl>& out,
                     bool inherited = false) {
    for (const TiXmlElement* child = element->FirstChildElement(); child;
         child = child->NextSiblingElement()) {
        if (child->ValueStr() == "ctrl")
            out.push_back(
                {file, Text(child, "name"), Text(child, "class_name"), Text(child, "type"), inherited});
        const bool inherits = child->ValueStr() == "state" && child->Attribute("inherit_from_id");
        CollectControls(child, file, out, inherited || inherits);
    }
}

// Every "ctrl" of every layout of the demo (the files whose root is "gui", as the GUI manager loads them: the
// layers' layouts and the children they load).
std::vector<TLayoutControl> DemoLayoutControls() {
    std::vector<TLayoutControl> controls;
    for (const fs::path& file : XmlFilesUnder(kData / "Data")) {
        TiXmlDocument document;
        if (!document.LoadFile(file.string()) || !document.RootElement() ||
            document.RootElement()->ValueStr() != "gui")
            continue;
        CollectControls(document.RootElement(), fs::relative(file, kData).string(), controls);
    }
    return controls;
}

class DemoCatalogue : public ::testing::Test {
protected:
    void SetUp() override {
        ClearGameTypes();
        ResetGuiClassTables();
    }
    void TearDown() override {
        ClearGameTypes();
        ResetGuiClassTables();
    }
};

} // namespace

TEST_F(DemoCatalogue, EveryGameTypeMakesAGameAndIsPlayedByTheDemo) {
    RegisterClassTables();
    const std::multimap<int, std::string> uses = DemoGameTypes();
    ASSERT_FALSE(uses.empty());
    for (int type = 0; type <= kMaxGameType; ++type) {
        if (type == game_type::kNoGame) {
            // The type that makes no game: the factory never holds a class for it.
            EXPECT_FALSE(IsGameTypeRegistered(type));
            continue;
        }
        const bool used = uses.count(type) > 0;
        if (kTypesNotYetInTheDemo.count(type)) {
            EXPECT_FALSE(used) << "game type " << type << " is in the demo now (" << uses.find(type)->second
                               << "): take it off the list of types not yet in the demo";
            continue;
        }
        EXPECT_TRUE(IsGameTypeRegistered(type)) << "game type " << type << " has no class";
        EXPECT_NE(CreateGame(type), nullptr) << "game type " << type << " makes no game";
        EXPECT_TRUE(used) << "game type " << type << " is played by no demo game";
    }
    // And every type the demo names is one the factory knows, or the record that starts no game.
    for (const auto& [type, where] : uses)
        EXPECT_TRUE(type == game_type::kNoGame || IsGameTypeRegistered(type))
            << where << " names game type " << type;
}

TEST_F(DemoCatalogue, EveryDialogClassIsNamedByADemoLayout) {
    const TGuiClassTables standard = GuiClassTables();
    RegisterDialogClasses();
    std::set<std::string> dialogs;
    for (int i = 0; i < kGuiClassCount; ++i)
        if (!standard.classes[i].constructor && GuiClassTables().classes[i].constructor)
            dialogs.insert(GuiClassTables().classes[i].name);
    ASSERT_FALSE(dialogs.empty());

    std::set<std::string> named;
    for (const TLayoutControl& control : DemoLayoutControls())
        named.insert(control.className);
    for (const std::string& dialog : dialogs) {
        if (kDialogsNotInTheDemo.count(dialog)) {
            EXPECT_FALSE(named.count(dialog))
                << dialog << " is in a demo layout now: take it off the list of dialogs not in the demo";
        } else {
            EXPECT_TRUE(named.count(dialog)) << dialog << " is named by no demo layout";
        }
    }
    // Only registered dialogs are listed.
    for (const std::string& listed : kDialogsNotInTheDemo)
        EXPECT_TRUE(dialogs.count(listed)) << listed << " is no registered dialog class";
}

TEST_F(DemoCatalogue, EveryLayoutControlNamesAClassTheProgramMakes) {
    RegisterClassTables();
    const std::vector<TLayoutControl> controls = DemoLayoutControls();
    ASSERT_FALSE(controls.empty());
    for (const TLayoutControl& control : controls) {
        const std::string where = control.file + " \"" + control.name + "\"";
        if (control.changesInheritedOne) {
            // Names a control the file makes elsewhere.
            const bool made = std::any_of(controls.begin(), controls.end(), [&](const TLayoutControl& c) {
                return !c.changesInheritedOne && c.file == control.file && c.name == control.name;
            });
            EXPECT_TRUE(made) << where << " changes a control the layout does not make";
        } else if (control.className.empty()) {
            EXPECT_FALSE(control.typeWord.empty()) << where << " names neither a class nor a type";
            std::unique_ptr<CBaseGui> widget(CreateWidgetByType(control.typeWord.c_str()));
            EXPECT_NE(widget, nullptr) << where << ": no class makes type \"" << control.typeWord << "\"";
        } else {
            std::unique_ptr<CBaseGui> widget(CreateWidgetByClassName(control.className.c_str()));
            EXPECT_NE(widget, nullptr) << where << ": no class \"" << control.className << "\"";
        }
    }
}
