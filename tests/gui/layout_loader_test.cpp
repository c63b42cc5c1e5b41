// Layout files and widget creation: type words and class names, the common properties and the property map,
// states with inheritance, child interfaces from "ext_path", widget numbering and the failures that leave a
// layer as it was.
#include "fixtures/gui_classes.h"
#include "gui/background.h"
#include "gui/button.h"
#include "gui/check_box.h"
#include "gui/list_box.h"
#include "gui/rich_text.h"
#include "gui_fixture.h"
#include "layout_text.h"

#include <algorithm>
#include <typeinfo>

namespace {

// A dialog class of the subsystem above, registered by name as the shell does.
class CFakeShopDialog : public CXDialog {};
// Returns a bare pointer to a new object, so whoever calls the constructor owns the widget. The
// tests that create one directly put it into a unique_ptr at once.
CBaseGui* MakeShop() {
    return new CFakeShopDialog;
}

using LayoutLoader = GuiTest;

} // namespace

// Runs a table of control elements through whole layouts, so the choice between "class_name" and
// "type" is tested as a layout file would trigger it. A class name takes precedence: when it
// yields no widget, a valid type word beside it does not step in.
TEST_F(LayoutLoader, TypeWordsIgnoreCaseAndClassNamesMatchExactly) {
    // Registered once, ahead of the loop. The CShopDialog row still expects its widget after
    // several calls of Reset, so a manager reset must leave the class registrations alone.
    RegisterGuiClass("CShopDialog", &MakeShop);
    struct Case {
        const char* elements;
        const char* expectedClass; // null: no widget
        // The index comes from the type word, not from the class that was built: "Button" gives 1,
        // while the same CButton made from its class name alone keeps -1.
        int typeIndex;
    };
    // The rows pair a spelling with its outcome. "bUTTON" still gives a CButton as a type word,
    // but "cbutton" as a class name gives nothing, even with a valid Button type next to it. With
    // both elements valid, the class comes from "class_name" and the index from "type", as in the
    // CShopDialog row with index 2.
    const Case cases[] = {
        {"<type>Button</type>", typeid(CButton).name(), 1},
        {"<type>bUTTON</type>", typeid(CButton).name(), 1},
        {"<type>checkbox</type>", typeid(CCheckBox).name(), 3},
        {"<type>RICHTEXT</type>", typeid(CRichText).name(), 8},
        {"<type>Knob</type>", nullptr, -1},
        {"<class_name>CButton</class_name>", typeid(CButton).name(), -1},
        {"<class_name>cbutton</class_name>", nullptr, -1},
        {"<class_name>cbutton</class_name><type>Button</type>", nullptr, -1},
        {"<class_name>CShopDialog</class_name><type>Dialog</type>", typeid(CFakeShopDialog).name(), 2},
        {"<class_name>CCompositeListBox</class_name><type>ListBox</type>", typeid(CCompositeListBox).name(),
         6},
        {"<class_name>CXPalette</class_name>", nullptr, -1},
        {"<name>nothing</name>", nullptr, -1},
    };
    for (const Case& c : cases) {
        // Each row uses the same widget name "w", so the manager is emptied first. Otherwise a
        // widget left from the row before could answer for a row that expects none.
        g_GuiManager.Reset();
        ASSERT_TRUE(LoadLayout(Ctrls(Ctrl(std::string("<name>w</name>") + c.elements)))) << c.elements;
        CBaseGui* w = Find("w");
        if (!c.expectedClass) {
            EXPECT_EQ(w, nullptr) << c.elements;
            // Rows without a widget must stop here, because typeid applied to a dereferenced null
            // pointer throws std::bad_typeid.
            continue;
        }
        ASSERT_NE(w, nullptr) << c.elements;
        // Dereferencing makes typeid report the object's real class rather than CBaseGui. The
        // names are compared as text, so the check does not depend on both being the same pointer.
        EXPECT_STREQ(typeid(*w).name(), c.expectedClass) << c.elements;
        EXPECT_EQ(w->typeIndex, c.typeIndex) << c.elements;
    }
    // Null is a legal argument to both lookups: the index lookup answers -1 and the creation by
    // class name answers null. The type word lookup ignores case when called directly, too.
    EXPECT_EQ(GetGuiTypeIndex(nullptr), -1);
    EXPECT_EQ(GetGuiTypeIndex("PALETTE"), 10);
    EXPECT_EQ(CreateWidgetByClassName(nullptr), nullptr);
}

// Unlike the table test, this one does not register CShopDialog. The first control is therefore
// dropped in spite of its Dialog type, while the load still succeeds and goes on to build the
// second control.
TEST_F(LayoutLoader, AClassNameNothingRegisteredIsLoggedAndSkipped) {
    ASSERT_TRUE(
        LoadLayout(Ctrls(Ctrl("<name>shop</name><class_name>CShopDialog</class_name><type>Dialog</type>") +
                         Ctrl("<name>ok</name><type>Button</type>"))));
    EXPECT_EQ(Find("shop"), nullptr);
    EXPECT_NE(Find("ok"), nullptr);
    EXPECT_NE(EngineLog().find("CShopDialog"), std::string::npos);
    EXPECT_FALSE(RegisterGuiClass("CNoSuchClass", &MakeShop));
    // A constructor can also be attached to a type index. Index 10 is the one GetGuiTypeIndex
    // gives for the palette word, so creating by "palette" must now reach MakeShop.
    EXPECT_TRUE(RegisterGuiTypeConstructor(10, &MakeShop));
    // The temporary unique_ptr deletes the widget at the end of the statement. The cast pointer is
    // compared with null within that statement and must not be kept beyond it.
    EXPECT_NE(dynamic_cast<CFakeShopDialog*>(std::unique_ptr<CBaseGui>(CreateWidgetByType("palette")).get()),
              nullptr);
}

TEST_F(LayoutLoader, AClassNameMakesAWidgetOnlyWhileItHasAConstructor) {
    // Builds a widget and destroys it again on each call, so asking whether a constructor exists
    // leaves no object behind for the next check.
    auto has = [](const char* name) {
        return std::unique_ptr<CBaseGui>(CreateWidgetByClassName(name)) != nullptr;
    };
    // The standard widgets have theirs from the start; a dialog class only once it is registered.
    EXPECT_TRUE(has("CButton"));
    EXPECT_TRUE(has("CToolTip"));
    EXPECT_FALSE(has("CShopDialog"));
    ASSERT_TRUE(RegisterGuiClass("CShopDialog", &MakeShop));
    EXPECT_TRUE(has("CShopDialog"));
    // A name outside the table never shows; registering null takes a class out again.
    EXPECT_FALSE(RegisterGuiClass("CNoSuchClass", &MakeShop));
    EXPECT_FALSE(has("CNoSuchClass"));
    // Registering null succeeds because the name itself is in the table; what goes away is its
    // constructor. The same class can be registered again afterwards, as the next step does.
    ASSERT_TRUE(RegisterGuiClass("CShopDialog", nullptr));
    EXPECT_FALSE(has("CShopDialog"));
    ASSERT_TRUE(RegisterGuiClass("CShopDialog", &MakeShop));
    // The reset drops what was registered at run time but keeps the standard widgets creatable,
    // which is why CButton is still expected below.
    ResetGuiClassTables();
    EXPECT_FALSE(has("CShopDialog"));
    EXPECT_TRUE(has("CButton"));
}

// One control carries nearly all common properties at once, since their order matters: a property
// read early cannot use a value that follows it in the file. A second control shows what happens
// when "sprites" is repeated.
TEST_F(LayoutLoader, CommonPropertiesApplyInFileOrderAndTheRestGoToThePropertyMap) {
    // The effect has to be declared before the layout is loaded, because the control's "particles"
    // list refers to it by name.
    DeclareEffects({"sparks"});
    std::filesystem::create_directories(folder / "Movies");
    WriteFile("Movies/waves.xml",
              "<Scene><life_time>100</life_time><Layers><Layer><hot_spot>1</hot_spot>"
              "<enable_time>0</enable_time><life_time>100</life_time><alpha_enable_coeff>100"
              "</alpha_enable_coeff><alpha_disable_coeff>100</alpha_disable_coeff><max_alpha>"
              "255</max_alpha></Layer></Layers></Scene>");
    WriteFile("movies.xml",
              "<Movies><Movies_array><Movie><Name>waves</Name><Dir>Movies/waves.xml</Dir></Movie>"
              "</Movies_array></Movies>");
    // The movie declarations must be in place before the layout is read. "waves" is declared here
    // and "missing" is not, so the control ends up with one movie and one log line.
    ASSERT_TRUE(g_VarlinMovieManager.LoadDeclarations("movies.xml"));
    ASSERT_TRUE(LoadLayout(Ctrls(Ctrl(R"(<type>BackGround</type><name>bg</name><id>7</id>
        <sprites><spt>a</spt><spt>b</spt></sprites><width>40</width><height>20</height>
        <pos x="12.5"/><delta_second x="3" y="4"/><coeff_int_second>2.5</coeff_int_second>
        <visible>0</visible><enable>1</enable><unique_name>the_bg</unique_name><timer_update_id>3</timer_update_id>
        <font_name>main</font_name><empty_one></empty_one><selected>1</selected><selected>0</selected>
        <sounds><sound><name>hum</name><loop>1</loop></sound><sound><name>tick</name><period_min>1</period_min></sound></sounds>
        <particles><instance><name>sparks</name><position><x>5</x><y>6</y></position></instance></particles>
        <movies><instance><movie>waves</movie></instance><instance><movie>missing</movie></instance></movies>)") +
                                 Ctrl("<type>Button</type><name>btn</name><sprites><spt>a</spt></sprites>"
                                      "<sprites><spt>c</spt><spt>d</spt></sprites>"))));
    CBaseGui* bg = Find("bg");
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->id, 7);
    // The layout gives only x for "pos"; the y attribute that is left out reads as 0.
    EXPECT_EQ(bg->position, qelVector(12.5f, 0.0f));
    EXPECT_EQ(bg->secondOffset, qelVector(3, 4));
    EXPECT_FLOAT_EQ(bg->slideSpeed, 2.5f);
    EXPECT_FALSE(bg->visible);
    EXPECT_EQ(bg->uniqueName, "the_bg");
    EXPECT_EQ(bg->timerId, 3);
    EXPECT_EQ(bg->tracks.size(), 2u);
    EXPECT_EQ(bg->rect2.width, 40);
    // Sprites named before the size were cut to 0 x 0; only the current frame is corrected by updates.
    EXPECT_FLOAT_EQ(static_cast<CBackGround*>(bg)->tracks[1].frames[0].sprite->width, 0.0f);
    // The size 40 x 20 arrives after the sprites were cut, so both tracks start with a width of 0.
    // The current sprite has since been brought to 40, while the frame of track 1, checked above,
    // still has 0.
    EXPECT_FLOAT_EQ(bg->GetCurrentSprite()->width, 40.0f);
    EXPECT_EQ(bg->GetProperty("font_name"), "main");
    // "selected" appears twice, first as 1 and then as 0. Properties are stored in file order
    // under their name, so the later value replaces the earlier one.
    EXPECT_EQ(bg->GetProperty("selected"), "0");
    // The map is asked directly because GetProperty returns an empty string for a name it does not
    // hold, which would look the same as an empty value. An element without text leaves no entry
    // at all.
    EXPECT_EQ(bg->properties.count("empty_one"), 0u);
    EXPECT_EQ(bg->GetProperty("type"), "");
    ASSERT_EQ(bg->soundSet.sounds.size(), 2u);
    EXPECT_TRUE(bg->soundSet.sounds[0].loop);
    EXPECT_FLOAT_EQ(bg->soundSet.sounds[1].period_min, 1.0f);
    ASSERT_EQ(bg->particles.size(), 1u);
    EXPECT_EQ(bg->particles[0].position, qelVector(5, 6));
    // The instance in the layout has no loop element, so true is what a particle from a layout
    // gets without one.
    EXPECT_TRUE(bg->particles[0].loop);
    EXPECT_EQ(effects.LiveEmitters(), 1);
    EXPECT_EQ(GuiEffects::State(bg->particles[0].emitter), MAGIC_STATE_UPDATE) << "the list's emitter runs";
    ASSERT_EQ(bg->movies.size(), 1u);
    // The widget points at the manager's own live movie instead of holding a second one, which is
    // why the live count below stays at 1.
    EXPECT_EQ(bg->movies[0], g_VarlinMovieManager.FindLiveMovie("waves"));
    EXPECT_EQ(g_VarlinMovieManager.LiveCount(), 1u) << "a movie nobody declared is not opened";
    EXPECT_NE(EngineLog().find("Can't load movie: missing"), std::string::npos);
    // Two "sprites" elements: only the second one's tracks remain.
    CBaseGui* btn = Find("btn");
    ASSERT_EQ(btn->tracks.size(), 2u);
    EXPECT_EQ(btn->tracks[0].frames[0].sprite, btn->resources->GetSprite("c"));
    EXPECT_EQ(btn->GetProperty("class_name"), "");
}

// Loads the same three controls twice with the layer destroyed in between. The first load hands
// out 0, 1 and 2; the second must go on from 3, so a number kept from a destroyed widget cannot
// come to mean a new one.
TEST_F(LayoutLoader, WidgetsAreNumberedRegisteredAndNumbersAreNeverReused) {
    const std::string body =
        Ctrls(Ctrl("<type>Text</type><name>a</name>") + Ctrl("<type>Text</type><name>b</name>") +
              Ctrl("<type>Text</type><name>a</name>"));
    ASSERT_TRUE(LoadLayout(body));
    CBaseGui* first = Find("a");
    ASSERT_NE(first, nullptr);
    // Two controls are named "a", with the numbers 0 and 2. The lookup by name returns the earlier
    // one, so the third control has to be reached through the layer's control list.
    EXPECT_EQ(first->number, 0);
    EXPECT_EQ(Find("b")->number, 1);
    EXPECT_EQ(g_GuiManager.layers[2]->controls[2]->number, 2);
    EXPECT_EQ(g_GuiManager.widgets.size(), 3u);
    // The registry is keyed by the widget's number, so entry 1 is the control "b".
    EXPECT_EQ(g_GuiManager.widgets[1], Find("b"));
    g_GuiManager.DestroyCurrentLayer();
    EXPECT_TRUE(g_GuiManager.widgets.empty());
    ASSERT_TRUE(LoadLayout(body));
    EXPECT_EQ(Find("a")->number, 3);
    EXPECT_EQ(g_GuiManager.FindWidget(-1, "a"), nullptr);
    EXPECT_EQ(g_GuiManager.FindWidget(2, nullptr), nullptr);
}

// The layer first gets a widget named "kept", which then serves as the witness: it must survive
// each failed load and disappear only when a complete file replaces the layer's content.
TEST_F(LayoutLoader, FilesThatLackRequiredPartsLeaveTheLayerAsItWas) {
    ASSERT_TRUE(LoadLayout(Ctrls(Ctrl("<type>Text</type><name>kept</name>"))));
    WriteFile("gui.res", SpriteScript());
    const std::string res = "<Resources>" + Path("gui.res") + "</Resources>";
    const std::string pos = "<pos x=\"1\" y=\"2\"/>";
    const std::string ctrls = Ctrls(Ctrl("<type>Text</type><name>new</name>"));
    // In order, the texts lack "Resources", "pos" and "ctrls", then spell the root element in
    // capitals, then leave the root unclosed. The first four parse but miss a required part; the
    // fifth does not parse, so it gets a different log line.
    const std::string bad[] = {
        "<gui name=\"x\">" + pos + ctrls + "</gui>", "<gui name=\"x\">" + res + ctrls + "</gui>",
        "<gui name=\"x\">" + res + pos + "</gui>",   "<GUI name=\"x\">" + res + pos + ctrls + "</GUI>",
        "<gui name=\"x\">" + res + pos + ctrls,
    };
    // Each failed load is named in the log with its file.
    auto logLines = [this](const std::string& line) {
        // Searching for the text together with its line break counts only places where the log
        // line ends there. A longer line that merely contains the text is not counted.
        const std::string log = EngineLog();
        size_t count = 0;
        for (size_t at = log.find(line + "\n"); at != std::string::npos; at = log.find(line + "\n", at + 1))
            ++count;
        return count;
    };
    const std::string parts =
        "Layout without its parts (gui, Resources, pos, states or ctrls): " + Path("bad.xml");
    size_t expectedParts = 0;
    for (const std::string& text : bad) {
        const std::string path = WriteFile("bad.xml", text);
        EXPECT_FALSE(g_GuiManager.LoadLayerFile(2, path.c_str())) << text;
        EXPECT_NE(Find("kept"), nullptr) << text;
        // The loop variable is a reference into the array, so comparing addresses picks out the
        // fifth text, the one that does not parse, without a separate index.
        if (&text != &bad[4]) {
            // The log keeps growing over the loop and the file name stays the same, so the
            // expected count rises with it: 1, 2, 3 and 4 for the first four texts.
            EXPECT_EQ(logLines(parts), ++expectedParts) << text;
        }
    }
    EXPECT_EQ(logLines("Can't load layout: " + Path("bad.xml")), 1u) << "the one that does not parse";
    EXPECT_FALSE(g_GuiManager.LoadLayerFile(2, Path("absent.xml").c_str()));
    EXPECT_EQ(logLines("Can't load layout: " + Path("absent.xml")), 1u) << EngineLog();
    EXPECT_FALSE(g_GuiManager.LoadLayerFile(-1, Path("bad.xml").c_str()));
    EXPECT_FALSE(g_GuiManager.LoadLayerFile(2, nullptr));
    // The root element has no name attribute here. That is no required part: the file loads and
    // the layer's name is empty.
    const std::string good = WriteFile("good.xml", "<gui>" + res + pos + ctrls + "</gui>");
    ASSERT_TRUE(g_GuiManager.LoadLayerFile(2, good.c_str()));
    EXPECT_EQ(g_GuiManager.layers[2]->name, "");
    EXPECT_EQ(g_GuiManager.layers[2]->position, qelVector(1, 2));
    EXPECT_EQ(g_GuiManager.layers[2]->type, 2);
    EXPECT_NE(Find("new"), nullptr);
    EXPECT_EQ(Find("kept"), nullptr);
}

// Of the five states listed, two survive. The first inherits from state 0 before that state has
// been read and is dropped, which leaves id 1 free for the later one. The second state with id 1
// is dropped as a duplicate, and the id "x" is not accepted.
TEST_F(LayoutLoader, InheritedStatesShareUnchangedWidgetsAndSwapTheChangedOnes) {
    const std::string body = R"(<states>
        <state id="1" inherit_from_id="0"><ctrls><ctrl><name>early</name><type>Button</type></ctrl></ctrls></state>
        <state id="0"><ctrls>
            <ctrl><name>one</name><type>Button</type><pos x="1" y="1"/></ctrl>
            <ctrl><name>two</name><type>BackGround</type><pos x="2" y="2"/></ctrl>
            <ctrl><name>three</name><type>Text</type><pos x="3" y="3"/></ctrl>
        </ctrls></state>
        <state id="1" inherit_from_id="0"><ctrls>
            <ctrl><name>two</name><pos x="50" y="60"/><visible>0</visible></ctrl>
        </ctrls></state>
        <state id="1"><ctrls><ctrl><name>dup</name><type>Button</type></ctrl></ctrls></state>
        <state id="x"><ctrls><ctrl><name>badid</name><type>Button</type></ctrl></ctrls></state>
    </states>)";
    ASSERT_TRUE(LoadLayout(body));
    CInterface* layer = g_GuiManager.layers[2];
    ASSERT_EQ(layer->states.size(), 2u);
    const std::vector<CBaseGui*>& s0 = layer->states[0];
    const std::vector<CBaseGui*>& s1 = layer->states[1];
    ASSERT_EQ(s0.size(), 3u);
    ASSERT_EQ(s1.size(), 3u);
    // State 1 changes only "two", so the lists share the widgets at positions 0 and 2 and differ
    // at position 1. Code that walks both lists meets the shared widgets twice and must not delete
    // them twice.
    EXPECT_EQ(s0[0], s1[0]);
    EXPECT_NE(s0[1], s1[1]);
    EXPECT_EQ(s0[2], s1[2]);
    EXPECT_EQ(layer->currentState, 0);
    EXPECT_EQ(layer->controls, s0);
    // The control in state 1 gives no type of its own, so its class was taken from the inherited
    // "two".
    EXPECT_NE(dynamic_cast<CBackGround*>(s1[1]), nullptr);

    CBaseGui* two = Find("two");
    EXPECT_EQ(two->position, qelVector(2, 2));
    EXPECT_TRUE(two->visible);
    // The layout defines only states 0 and 1, yet state 3 is accepted and shows what state 1
    // holds. The pointer found before stays valid: the widget's contents are swapped, so the same
    // object moves from (2, 2) to (50, 60).
    layer->SetState(3);
    EXPECT_EQ(layer->currentState, 3);
    EXPECT_EQ(Find("two"), two);
    EXPECT_EQ(two->position, qelVector(50, 60));
    EXPECT_FALSE(two->visible);
    // Going back to 0 swaps the contents a second time, which restores the position and the
    // visibility.
    layer->SetState(0);
    EXPECT_EQ(two->position, qelVector(2, 2));
    EXPECT_TRUE(two->visible);
    EXPECT_EQ(Find("early"), nullptr);
    EXPECT_EQ(Find("dup"), nullptr);
    EXPECT_EQ(Find("badid"), nullptr);
}

// State 1 inherits nothing and has one control against two in state 0. Controls are paired by
// their place in the list, not by name, so "a" trades contents with "c" and "b", having no
// partner, stays as it is.
TEST_F(LayoutLoader, AShortStateOneSwapsOnlyThePairsItHas) {
    ASSERT_TRUE(LoadLayout(R"(<states>
        <state id="0"><ctrls><ctrl><name>a</name><type>Button</type><pos x="1" y="0"/></ctrl>
                              <ctrl><name>b</name><type>Button</type><pos x="2" y="0"/></ctrl></ctrls></state>
        <state id="1"><ctrls><ctrl><name>c</name><type>Button</type><pos x="9" y="0"/></ctrl></ctrls></state>
    </states>)"));
    CInterface* layer = g_GuiManager.layers[2];
    CBaseGui* first = layer->controls[0];
    CBaseGui* second = layer->controls[1];
    layer->SetState(1);
    // Even the name travels with the swap: the object that was "a" now answers as "c". Pointers
    // remain usable over a state change, but a name looked up earlier may not.
    EXPECT_EQ(first->name, "c");
    EXPECT_EQ(first->position.x, 9.0f);
    EXPECT_EQ(second->name, "b");
}

// Loads four widgets that each name a child file: a complete one, one without "pos", one that does
// not exist and one that names itself. A failed child never costs the widget that asked for it or
// the load of the layer around it.
TEST_F(LayoutLoader, ChildInterfacesLoadFromExtPathAndAMissingFileLeavesNoChild) {
    WriteFile("gui.res", SpriteScript());
    WriteFile("child.xml",
              Layout(Ctrls(Ctrl("<type>Button</type><name>inner</name><id>4</id>")), "gui.res", 10, 20));
    WriteFile("nopos.xml", "<gui name=\"c\"><Resources>" + Path("gui.res") + "</Resources>" +
                               Ctrls(Ctrl("<type>Button</type><name>lost</name>")) + "</gui>");
    WriteFile("self.xml", Layout(Ctrls(Ctrl("<type>BackGround</type><name>loop</name><ext_path>" +
                                            Path("self.xml") + "</ext_path>"))));
    ASSERT_TRUE(LoadLayout(Ctrls(
        Ctrl("<type>BackGround</type><name>panel</name><ext_path>" + Path("child.xml") + "</ext_path>") +
        Ctrl("<type>BackGround</type><name>broken</name><ext_path>" + Path("nopos.xml") + "</ext_path>") +
        Ctrl("<type>BackGround</type><name>absent</name><ext_path>" + Path("none.xml") + "</ext_path>") +
        Ctrl("<type>BackGround</type><name>selfish</name><ext_path>" + Path("self.xml") + "</ext_path>"))));
    CBaseGui* panel = Find("panel");
    ASSERT_NE(panel, nullptr);
    CInterface* child = panel->GetChildInterface();
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->type, GUI_INTERFACE_CHILD);
    EXPECT_EQ(child->parent, g_GuiManager.layers[2]);
    EXPECT_EQ(child->position, qelVector(10, 20));
    // Child interfaces share the lookup by id with the layers, so their ids start above the
    // numbers 0 to 5 that the named layers use.
    EXPECT_GE(panel->childId, 7);
    EXPECT_EQ(g_GuiManager.FindInterfaceById(panel->childId), child);
    EXPECT_EQ(g_GuiManager.layers[2]->children.count(panel->childId), 1u);
    CBaseGui* inner = panel->FindChild("inner");
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(panel->FindChildById(4), inner);
    // The number returned is the "id" element of the inner widget, 4, and not the id of the child
    // interface, which is 7 or more.
    EXPECT_EQ(panel->GetChildIdByName("inner"), 4);
    EXPECT_EQ(panel->FindChild("nothing"), nullptr);
    EXPECT_EQ(g_GuiManager.FindOwnerOf(inner), panel);
    // Neither "panel" nor "inner" gives a position, so the (10, 20) comes from the child layout's
    // own "pos".
    EXPECT_EQ(inner->GetScreenPos(true), qelVector(10, 20));
    EXPECT_EQ(Find("broken")->GetChildInterface(), nullptr);
    EXPECT_EQ(Find("absent")->GetChildInterface(), nullptr);
    // A file that names itself loads once: its own "ext_path" to itself is refused.
    CBaseGui* selfish = Find("selfish");
    ASSERT_NE(selfish, nullptr);
    ASSERT_NE(selfish->GetChildInterface(), nullptr);
    CBaseGui* loop = selfish->FindChild("loop");
    ASSERT_NE(loop, nullptr);
    EXPECT_EQ(loop->GetChildInterface(), nullptr);

    // Destroying the layer must also take down its child interfaces and the widgets inside them,
    // or entries would remain in the registry.
    g_GuiManager.DestroyCurrentLayer();
    EXPECT_TRUE(g_GuiManager.widgets.empty());
    EXPECT_TRUE(g_GuiManager.layers[2]->children.empty());
}

// A child layout is named by a data path, as every file data names: a full name or one that climbs out of the
// data folder is refused unread with a log line naming it, even when the file is there.
TEST_F(LayoutLoader, ExtPathsThatAreNoDataPathsAreRefused) {
    WriteFile("gui.res", SpriteScript());
    const std::string child = Layout(Ctrls(Ctrl("<type>Button</type><name>inner</name>")), "gui.res");
    WriteFile("child.xml", child);
    // A sibling of the test's data folder, so it can be reached by climbing one level. The process
    // id keeps test runs going on at the same time out of each other's directory.
    const std::filesystem::path outside =
        folder.parent_path() / ("qel_gui_outside_" + std::to_string(::getpid()));
    std::filesystem::create_directories(outside);
    // The same valid layout as the one inside the data folder, so a refusal can only come from the
    // way the path is spelt. The temporary stream closes at the end of the statement, which puts
    // the text on disk before any load.
    std::ofstream(outside / "child.xml") << child;
    const std::string climbing = "../" + outside.filename().string() + "/child.xml";
    struct Case {
        const char* what;
        std::string name;
        bool loads;
    } cases[] = {
        {"a data path", "child.xml", true},
        {"a full name", (outside / "child.xml").string(), false},
        {"a name that climbs out", climbing, false},
        {"a climb spelt with back slashes", "..\\" + outside.filename().string() + "\\child.xml", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_GuiManager.Reset();
        // Written straight into the layer file, which the fixture would otherwise give data names.
        std::ofstream(folder / "layer.xml") << Layout(Ctrls(
            "<ctrl><type>BackGround</type><name>panel</name><ext_path>" + c.name + "</ext_path></ctrl>"));
        g_GuiManager.currentLayer = 2;
        ASSERT_TRUE(g_GuiManager.LoadLayerFile(2, "layer.xml"));
        CBaseGui* panel = Find("panel");
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->GetChildInterface() != nullptr, c.loads);
        if (!c.loads) {
            EXPECT_EQ(panel->FindChild("inner"), nullptr);
            const std::string log = EngineLog();
            // The log runs on over all cases, so the last mention of the name is taken, and the
            // reason is searched for from that point on. A refusal logged for an earlier case
            // cannot satisfy this one.
            const size_t at = log.rfind(c.name);
            ASSERT_NE(at, std::string::npos) << log;
            EXPECT_NE(log.find("not a data path", at), std::string::npos) << log.substr(at);
        }
    }
    // The directory lies outside the test's data folder, so it is removed here by hand.
    std::filesystem::remove_all(outside);
}

TEST_F(LayoutLoader, LayerLoadInitialisesControlsAndTheirChildrenFirst) {
    WriteFile("gui.res", SpriteScript());
    WriteFile("child.xml",
              Layout(Ctrls(Ctrl("<type>Text</type><name>caption</name><font_name>main</font_name>"
                                "<default_text>Hi</default_text>"))));
    ASSERT_TRUE(LoadLayout(Ctrls(Ctrl("<type>Dialog</type><name>dlg</name><pos x=\"5\" y=\"5\"/><ext_path>" +
                                      Path("child.xml") + "</ext_path>"))));
    CInterface* child = Find("dlg")->GetChildInterface();
    ASSERT_NE(child, nullptr);
    // The test calls no initialisation itself; loading the layer alone has to leave both the child
    // and the layer marked as initialised.
    EXPECT_TRUE(child->initialised);
    EXPECT_TRUE(g_GuiManager.layers[2]->initialised);
    auto* caption = dynamic_cast<CText*>(Find("dlg")->FindChild("caption"));
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text, L"Hi");
    // A visible dialog opens at load.
    EXPECT_EQ(GetTopDialog(), Find("dlg"));
}

// Covers the two limits on child loading: a file already on the chain from the layer down to the
// current widget is refused, and one load makes at most 512 children. The second is needed because
// files can multiply without any cycle.
TEST_F(LayoutLoader, ChildFilesOnTheLoadChainAreRefusedAndOneLoadMakesABoundedNumberOfChildren) {
    WriteFile("gui.res", SpriteScript());
    auto extPath = [&](const std::string& name, const std::string& file) {
        return Ctrl("<type>BackGround</type><name>" + name + "</name><ext_path>" + Path(file) +
                    "</ext_path>");
    };
    // A file naming itself twice, two files naming each other (the second through another spelling of the
    // first's name), and a file that two widgets of one layer share.
    WriteFile("twice.xml", Layout(Ctrls(extPath("t1", "twice.xml") + extPath("t2", "twice.xml"))));
    WriteFile("a.xml", Layout(Ctrls(extPath("toB", "b.xml"))));
    // The name differs from "a.xml" only in case, so the chain check has to compare names without
    // regard to case to notice the ring.
    WriteFile("b.xml", Layout(Ctrls(extPath("toA", "A.XML"))));
    WriteFile("shared.xml", Layout(Ctrls(Ctrl("<type>Button</type><name>s</name>"))));
    ASSERT_TRUE(LoadLayout(Ctrls(extPath("top", "twice.xml") + extPath("ring", "a.xml") +
                                 extPath("one", "shared.xml") + extPath("two", "shared.xml"))));
    CInterface* layer = g_GuiManager.layers[2];
    EXPECT_EQ(layer->children.size(), 5u) << "twice.xml, a.xml, b.xml and shared.xml twice";
    CBaseGui* top = Find("top");
    ASSERT_NE(top->GetChildInterface(), nullptr);
    EXPECT_EQ(top->FindChild("t1")->GetChildInterface(), nullptr);
    EXPECT_EQ(top->FindChild("t2")->GetChildInterface(), nullptr);
    CBaseGui* toB = Find("ring")->FindChild("toB");
    ASSERT_NE(toB, nullptr);
    ASSERT_NE(toB->GetChildInterface(), nullptr);
    EXPECT_EQ(toB->FindChild("toA")->GetChildInterface(), nullptr);
    // Two siblings may use the same file, since neither is above the other on the chain. Each gets
    // its own child interface.
    EXPECT_NE(Find("one")->GetChildInterface(), nullptr);
    EXPECT_NE(Find("two")->GetChildInterface(), nullptr);
    EXPECT_NE(EngineLog().find("names itself"), std::string::npos) << EngineLog();

    // No cycle, but each file names the next one twice: the children would double at every level.
    const int levels = 11;
    for (int i = 0; i < levels; ++i) {
        const std::string next = "level" + std::to_string(i + 1) + ".xml";
        WriteFile("level" + std::to_string(i) + ".xml",
                  i + 1 < levels ? Layout(Ctrls(extPath("l", next) + extPath("r", next)))
                                 : Layout(Ctrls(Ctrl("<type>Button</type><name>leaf</name>"))));
    }
    g_GuiManager.Reset();
    ASSERT_TRUE(LoadLayout(Ctrls(extPath("root", "level0.xml"))));
    EXPECT_EQ(g_GuiManager.layers[2]->children.size(), 512u);
    EXPECT_NE(EngineLog().find("child interfaces in one load"), std::string::npos) << EngineLog();
    // A layout nested 100,000 deep is refused, as a layer and as a child.
    std::string deep;
    for (int i = 0; i < 100000; ++i)
        deep += "<ctrls>";
    WriteFile("deep.xml", Layout(Ctrls(Ctrl("<type>Button</type><name>d</name>") + deep)));
    g_GuiManager.Reset();
    EXPECT_FALSE(g_GuiManager.LoadLayerFile(2, Path("deep.xml").c_str()));
    // As a child, the refused file costs only the child: the layer loads and "holder" exists
    // without an interface.
    ASSERT_TRUE(LoadLayout(Ctrls(extPath("holder", "deep.xml"))));
    EXPECT_EQ(Find("holder")->GetChildInterface(), nullptr);
    EXPECT_NE(EngineLog().find("deep.xml"), std::string::npos) << EngineLog();
    // The next load counts afresh.
    g_GuiManager.Reset();
    ASSERT_TRUE(LoadLayout(Ctrls(extPath("one", "shared.xml"))));
    EXPECT_EQ(g_GuiManager.layers[2]->children.size(), 1u);
}

TEST_F(LayoutLoader, EachNamedLayerLoadsItsOwnLayoutFileUnderItsNumber) {
    // The layers' numbers are those the scenes load and the game code looks widgets up under; each layer's
    // file holds one widget named after the file, so a layer that loads another layer's file, or files its
    // widgets under another number, shows the wrong widget or none.
    struct Case {
        EGuiLayer layer;
        int number;
        const char* file;
        const char* widget;
    } cases[] = {
        {GUI_LAYER_MINI_GAMES, 0, "Data/Gui/Base/MainIntarface.xml", "mini_games_widget"},
        {GUI_LAYER_MAIN_MENU, 1, "Data/Gui/Authorize/AuthorizeInterface.xml", "main_menu_widget"},
        {GUI_LAYER_ADVENTURE, 2, "Data/Gui/Hiding/main.xml", "adventure_widget"},
        {GUI_LAYER_SPLASH, 3, "Data/Gui/Splash/main.xml", "splash_widget"},
        {GUI_LAYER_INTRO, 4, "Data/Gui/IntroScene/main.xml", "intro_widget"},
    };
    WriteFile("gui.res", SpriteScript());
    // All five files exist before the first load. A layer that picked the wrong file would then
    // show another layer's widget, which the lookups below report.
    for (const Case& c : cases) {
        std::filesystem::create_directories((folder / c.file).parent_path());
        WriteFile(c.file,
                  Layout(Ctrls(Ctrl(std::string("<type>Button</type><name>") + c.widget + "</name>"))));
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Empties the layers again, because the lookups also require that the widgets of the other
        // four layers are absent.
        g_GuiManager.Reset();
        g_GuiManager.LoadLayer(c.layer);
        EXPECT_EQ(g_GuiManager.currentLayer, c.number);
        // Tries all five layer and widget pairs after each load. Comparing addresses marks the row
        // being tested, so exactly one lookup must succeed and four must return null.
        for (const Case& other : cases)
            EXPECT_EQ(g_GuiManager.FindWidget(other.number, other.widget) != nullptr, &other == &c)
                << other.widget << " on layer " << other.number;
    }
    // The empty layer has no file: it becomes current without a widget.
    g_GuiManager.Reset();
    g_GuiManager.LoadLayer(GUI_LAYER_EMPTY);
    EXPECT_EQ(g_GuiManager.currentLayer, 5);
    EXPECT_TRUE(g_GuiManager.layers[5]->controls.empty());
    // The value for no layer is the same -1 that FindWidget and LoadLayerFile turn down in the
    // tests above.
    EXPECT_EQ(GUI_LAYER_NONE, -1);
}
