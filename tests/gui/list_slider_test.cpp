// The slider and the list box driven by engine input events: knob drags and clicks on the bar with their
// events and the fill cut, and the list gestures (selection, double click, drag with the button held,
// renaming with the edit field, scroll buttons, two-level lists) with the rows as the events report them.
#include "gui/button.h"
#include "gui/edit_field.h"
#include "gui/list_box.h"
#include "gui/status_check.h"
#include "gui_fixture.h"
#include "layout_text.h"

#include <algorithm>

namespace {

// What listeners of a list saw: "event:row text:row value" for each event.
std::vector<std::string>& ListLog() {
    // The log is one object for the whole test program, so entries would carry over from test to
    // test; SetUp empties it, and tests clear it again between their steps.
    static std::vector<std::string> log;
    return log;
}
// The event number is a template argument because a listener receives only the source and a
// pointer this one ignores. Each number thus gets a function of its own that knows which event it
// stands for. The source is cast without a check, so it may be registered on list boxes only.
template <int Event> void LogRow(void* source, void*) {
    auto* list = static_cast<CBaseListBox*>(source);
    std::string text;
    // The row carried by the event comes first. Without one, only events 10 and 15 fall back to
    // the selected row, marked "sel=" and followed by its value. For other events the text stays
    // empty, as in "19::1".
    if (list->eventRow)
        text.assign(list->eventRow->text.begin(), list->eventRow->text.end());
    else if (CListBoxBaseElement* row = list->GetRow(list->selected); row && (Event == 10 || Event == 15))
        text = "sel=" + std::string(row->text.begin(), row->text.end()) + "/" + std::to_string(row->value);
    // The event's own value ends the entry and is not the row's value: in "10:sel=zbeta/2:0" the 2
    // belongs to the selected row and the 0 is eventValue.
    ListLog().push_back(std::to_string(Event) + ":" + text + ":" + std::to_string(list->eventValue));
}

// LoadList loads the list and attaches the logging listeners, so a test only has to add rows, feed
// input and compare ListLog. The two string parameters put further tags into the list itself and
// further controls into its child layout.
class Lists : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        // The log outlives each test object, so it has to be emptied before a test starts counting
        // events.
        ListLog().clear();
    }
    // A 200 x 100 list at (0, 0): template text (id 1, 150 x 20), edit field (id 2), scroll buttons (ids 3,
    // 4).
    CBaseListBox* LoadList(const std::string& extra = "", const std::string& childExtra = "") {
        WriteFile("gui.res", SpriteScript());
        // The child layout is written first because its path goes into the list's ext_path. The
        // ids used in it are the link: text_id, edit_id, button1 and button2 of the list name the
        // controls 1 to 4.
        const std::string child = WriteFile(
            "list.xml",
            Layout(Ctrls(
                Ctrl("<type>Text</type><name>row</name><id>1</id><width>150</width><height>20</height>"
                     "<font_name>main</font_name><second_font_name>second</second_font_name>") +
                Ctrl(
                    "<type>Edit</type><name>edit</name><id>2</id><width>150</width><height>20</height>"
                    "<font_name>main</font_name><available_chars>xyz</available_chars><visible>0</visible>") +
                Ctrl("<type>Button</type><name>up</name><id>3</id><pos x=\"180\" y=\"0\"/><width>20</width>"
                     "<height>20</height><sprites><spt>a</spt></sprites>") +
                Ctrl("<type>Button</type><name>down</name><id>4</id><pos x=\"180\" y=\"80\"/>"
                     "<width>20</width><height>20</height><sprites><spt>a</spt></sprites>") +
                childExtra)));
        // A failed load gives a null list, which callers that go on to use the list should assert
        // on first.
        if (!LoadLayout(
                Ctrls(Ctrl("<type>ListBox</type><name>list</name><width>200</width><height>100</height>"
                           "<ext_path>" +
                           child +
                           "</ext_path><text_id>1</text_id><edit_id>2</edit_id><height_step>20</height_step>"
                           "<button1>3</button1><button2>4</button2>" +
                           extra))))
            return nullptr;
        auto* list = FindAs<CBaseListBox>("list");
        if (!list)
            return nullptr;
        // Five events are logged for every list made here. Event 19 is not among them; the tool
        // tip test registers it itself.
        g_GuiEventRegistry.Register(0, 4, list, nullptr, &LogRow<4>);
        g_GuiEventRegistry.Register(0, 10, list, nullptr, &LogRow<10>);
        g_GuiEventRegistry.Register(0, 15, list, nullptr, &LogRow<15>);
        g_GuiEventRegistry.Register(0, 17, list, nullptr, &LogRow<17>);
        g_GuiEventRegistry.Register(0, 18, list, nullptr, &LogRow<18>);
        return list;
    }
};

} // namespace

TEST_F(Lists, TheSliderFollowsClicksAndDragsWithinItsBar) {
    WriteFile("gui.res", SpriteScript());
    // The knob is a button in a child layout of its own, tied to the bar by id 3, which act_but_id
    // repeats.
    const std::string knob =
        WriteFile("knob.xml",
                  Layout(Ctrls(Ctrl("<type>Button</type><name>knob</name><id>3</id><pos x=\"0\" y=\"0\"/>"
                                    "<width>20</width><height>20</height><sprites><spt>b</spt></sprites>"))));
    ASSERT_TRUE(LoadLayout(
        Ctrls(Ctrl("<type>StatusCheck</type><name>bar</name><pos x=\"100\" y=\"50\"/><width>200</width>"
                   "<height>20</height><sprites><spt>a</spt></sprites><ext_path>" +
                   knob +
                   "</ext_path><act_but_id>3</act_but_id><cur_pos_per>50</cur_pos_per>"
                   "<width_edge>4</width_edge>"))));
    auto* bar = FindAs<CStatusCheck>("bar");
    ASSERT_NE(bar, nullptr);
    CButton* knobButton = bar->Knob();
    ASSERT_NE(knobButton, nullptr);
    // No tag in either layout asks for keepPressed, so the bar has to set it on its knob while
    // loading.
    EXPECT_TRUE(knobButton->keepPressed);
    // The knob's position counts from the bar's left edge: 50 per cent of the width 200 is 100,
    // although the bar itself stands at x 100 on the screen.
    EXPECT_FLOAT_EQ(knobButton->position.x, 100.0f);
    Listen(bar, {16});

    // A click on the bar away from the knob moves it there at once.
    MoveMouse(150, 60);
    // The move gets a frame before the press, so the pointer is already over the bar when the
    // button goes down.
    Frame();
    Button(true);
    Frame();
    Button(false);
    Frame();
    // The pointer at 150 is 50 units into the bar, and 50 of 200 is 25 per cent.
    EXPECT_FLOAT_EQ(bar->percent, 25.0f);
    EXPECT_FLOAT_EQ(knobButton->position.x, 50.0f);
    EXPECT_EQ(EventLog(), std::vector<std::string>{"bar:16"});
    // The fill is cut at the knob plus the edge.
    Frame();
    // The knob's 50 units and the 4 of width_edge give 54.
    EXPECT_FLOAT_EQ(bar->GetCurrentSprite()->width, 54.0f);

    // A press on the knob starts a drag; it follows the pointer and stops at both ends.
    EventLog().clear();
    // The knob now covers 150 to 170 on the screen, so this press takes hold of it 10 units from
    // its left edge instead of counting as a click on the bar.
    MoveMouse(160, 60);
    Frame();
    Button(true);
    Frame();
    EXPECT_EQ(bar->dragMode, 1);
    MoveMouse(190, 60);
    Frame();
    // The grip of 10 units is kept: the pointer is 90 units into the bar, the knob stands at 80,
    // and 80 of 200 is 40 per cent.
    EXPECT_FLOAT_EQ(knobButton->position.x, 80.0f);
    EXPECT_FLOAT_EQ(bar->percent, 40.0f);
    MoveMouse(900, 60);
    Frame();
    // The far end is the full width, so at 100 per cent the knob's left edge stands at the bar's
    // right edge.
    EXPECT_FLOAT_EQ(knobButton->position.x, 200.0f);
    EXPECT_FLOAT_EQ(bar->percent, 100.0f);
    // Pulling further beyond an end leaves the knob where it is and must not report a change.
    MoveMouse(950, 60);
    Frame();
    MoveMouse(-400, 60);
    Frame();
    EXPECT_FLOAT_EQ(knobButton->position.x, 0.0f);
    MoveMouse(-500, 60);
    Frame();
    // Five moves give three events: those to 190, 900 and -400 change the percentage, while those
    // to 950 and -500 find the knob already at its end.
    EXPECT_EQ(EventLog(), (std::vector<std::string>{"bar:16", "bar:16", "bar:16"}));
    Button(false);
    Frame();
    EXPECT_EQ(bar->dragMode, 0);

    EventLog().clear();
    // Setting the value from code moves the knob to 75 per cent of 200, which is 150, but fires no
    // event 16. Listeners hear of the user's changes only.
    bar->SetPercent(75);
    EXPECT_FLOAT_EQ(knobButton->position.x, 150.0f);
    EXPECT_TRUE(EventLog().empty());
}

TEST_F(Lists, AReleaseOverARowSelectsItAndADoubleClickReportsItWhileItLasts) {
    CBaseListBox* list = LoadList();
    ASSERT_NE(list, nullptr);
    list->AddRow(L"alpha", 1, nullptr);
    list->AddRow(L"beta", 2, nullptr);
    list->AddRow(L"gamma", 3, nullptr);
    // A row with empty text is refused: the call returns null and the list keeps its three rows.
    // Blank rows have a call of their own, AddBlankRow.
    EXPECT_EQ(list->AddRow(L"", 4, nullptr), nullptr);
    EXPECT_EQ(list->rows.size(), 3u);
    // Rows are 20 high from y 0, so 30 falls into row 1, which spans 20 to 40.
    ClickAt(50, 30);
    EXPECT_EQ(list->selected, 1);
    // A plain selection fires none of the logged events, so code that needs it has to read the
    // selected index.
    EXPECT_TRUE(ListLog().empty());
    // The selected row is drawn with the second font.
    Frame();
    std::vector<TGuiDrawRecord> texts;
    for (const TGuiDrawRecord& r : draws.records)
        if (r.kind == TGuiDrawRecord::Text)
            texts.push_back(r);
    // Three texts for three rows also shows that neither the template text nor the hidden edit
    // field is drawn for itself.
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].text, L"alpha");
    EXPECT_EQ(texts[0].font, globalResources->GetFont("main"));
    EXPECT_EQ(texts[1].font, globalResources->GetFont("second"));
    EXPECT_FLOAT_EQ(texts[1].y, 20.0f);

    // A second press within 0.35 s and 4 pixels: event 4 on every following frame until 0.35 s have passed.
    Button(true);
    // The pointer has not moved since ClickAt, so this press pairs up with the click before it.
    Frame();
    Button(false);
    Frames(30);
    const size_t count = ListLog().size();
    // The lower bound rules out a single report for the whole double click. The upper one shows
    // that the reports stop before the 30 frames are over.
    EXPECT_GE(count, 18u);
    EXPECT_LE(count, 21u);
    EXPECT_EQ(ListLog().front(), "4:beta:2");
    // The event's row and value are set only while listeners run. Afterwards they are cleared, so
    // a listener has to copy what it wants to keep.
    EXPECT_EQ(list->eventRow, nullptr);
    EXPECT_EQ(list->eventValue, 0);

    // Presses too far apart in time are no double click.
    ListLog().clear();
    // The wait separates the next press from the earlier ones, which would otherwise count as its
    // first half.
    Frames(30);
    Button(true);
    Frame();
    Button(false);
    Frames(5);
    EXPECT_TRUE(ListLog().empty());
}

TEST_F(Lists, ARowIsDraggedWhileTheButtonIsHeldAndDroppedOnRelease) {
    CBaseListBox* list = LoadList();
    list->AddRow(L"alpha", 1, nullptr);
    // This row's sprite is what the list shows under the pointer during the drag, as dragSprite
    // confirms below.
    list->AddRow(L"beta", 2, nullptr)->sprite = globalResources->GetSprite("select");
    list->AddRow(L"gamma", 3, nullptr)->active = false;

    MoveMouse(50, 30);
    Frame();
    Button(true);
    Frame();
    EXPECT_EQ(list->state, LIST_PRESSED);
    // Three units are under the drag threshold of 5, so the press stays a press.
    MoveMouse(53, 30);
    Frame();
    EXPECT_EQ(list->state, LIST_PRESSED);
    MoveMouse(60, 40);
    Frame();
    EXPECT_EQ(list->state, LIST_DRAGGING);
    EXPECT_EQ(list->draggedRow, 1);
    EXPECT_EQ(list->dragSprite, globalResources->GetSprite("select"));
    // The row was gripped at (50, 10) from its own corner, since row 1 starts at y 20. The pointer
    // at (60, 40) less that grip gives (10, 30), so the row does not jump when the drag begins.
    EXPECT_FLOAT_EQ(list->dragPosition.x, 10.0f);
    EXPECT_FLOAT_EQ(list->dragPosition.y, 30.0f);
    // Held without moving: event 18 in every update.
    Frames(2);
    Button(false);
    Frame();
    // A release passes through LIST_DROPPED for one frame before the list is idle again. The drag
    // sprite is already gone in that state.
    EXPECT_EQ(list->state, LIST_DROPPED);
    EXPECT_EQ(list->dragSprite, nullptr);
    Frame();
    EXPECT_EQ(list->state, LIST_IDLE);
    // The frame that turned the press into a drag adds no entry: there are two reports for the two
    // frames held and one for the drop.
    EXPECT_EQ(ListLog(), (std::vector<std::string>{"18:beta:2", "18:beta:2", "17:beta:2"}));
    EXPECT_EQ(list->draggedRow, -1);

    // A press that ends before the pointer moved 5 pixels is no drag; an inactive row is never dragged.
    ListLog().clear();
    Button(true);
    Frame();
    Button(false);
    Frame();
    EXPECT_EQ(list->state, LIST_IDLE);
    // At y 50 the pointer is over row 2 (40 to 60), the inactive one. The press there does not
    // even reach LIST_PRESSED.
    MoveMouse(50, 50);
    Frame();
    Button(true);
    Frame();
    EXPECT_EQ(list->state, LIST_IDLE);
    Button(false);
    Frame();
    EXPECT_TRUE(ListLog().empty());
}

TEST_F(Lists, AnInactiveRowDrawsItsTextWithAlphaZeroAndItsSpriteWithTheListAlpha) {
    CBaseListBox* list = LoadList();
    CListBoxBaseElement* row = list->AddRow(L"found", 1, nullptr);
    row->active = false;
    row->sprite = globalResources->GetSprite("select");
    // The pointer is kept off the list so that hovering cannot affect the colours.
    MoveMouse(500, 500);
    Frame();
    bool sawText = false, sawSprite = false;
    for (const TGuiDrawRecord& r : draws.records) {
        if (r.kind == TGuiDrawRecord::Text && r.text == L"found") {
            sawText = true;
            // The top byte of the colour is its alpha. The inactive row's text is still sent to be
            // drawn, but fully transparent.
            EXPECT_EQ(r.colour >> 24, 0u);
        }
        if (r.kind == TGuiDrawRecord::Sprite && r.sprite == globalResources->GetSprite("select")) {
            sawSprite = true;
            EXPECT_EQ(r.colour >> 24, 255u);
        }
    }
    // The checks inside the loop run only for records that match, so without these flags a frame
    // that drew neither would pass.
    EXPECT_TRUE(sawText);
    EXPECT_TRUE(sawSprite);
}

TEST_F(Lists, ABlankRowIsEditedCommittedAndRemovedAfterItsListenersReadIt) {
    // endKey serves both as the key code and as the character sent with it. The events are
    // expected in exactly this order.
    struct Case {
        const char* what;
        int endKey;
        std::vector<std::string> events;
        size_t rowsAfter;
    };
    const std::vector<Case> cases = {
        {"Enter", 13, {"10:sel=xy/0:0", "15:sel=xy/0:0"}, 3},
        {"Escape", 27, {"15:sel=/0:0"}, 3},
    };
    for (const Case& c : cases) {
        // Both cases run in one test, so the widgets, the listeners registered on the former list
        // and the log all have to go before the next list is loaded.
        g_GuiManager.Reset();
        g_GuiEventRegistry.ClearAll();
        ListLog().clear();
        CBaseListBox* list = LoadList();
        list->AddRow(L"alpha", 1, nullptr);
        list->AddRow(L"beta", 2, nullptr);
        list->AddRow(L"gamma", 3, nullptr);
        // The blank row goes in at the front and is selected, which shifts alpha to index 1.
        // Indexes held from before the call are therefore off by one.
        list->AddBlankRow();
        EXPECT_EQ(list->rows.size(), 4u);
        EXPECT_EQ(list->selected, 0);
        EXPECT_EQ(list->rows[1].text, L"alpha");
        EXPECT_EQ(list->state, LIST_EDIT_REQUESTED);
        MoveMouse(500, 500);
        // Editing is only requested by AddBlankRow; the field opens in the list's next update.
        Frame();
        EXPECT_EQ(list->state, LIST_EDITING) << c.what;
        CEditField* edit = list->EditField();
        EXPECT_EQ(edit->editing, 1) << c.what;
        // Both typed letters are among the field's available_chars, "xyz".
        Key('X', 'x');
        Frame();
        Key('Y', 'y');
        Frame();
        EXPECT_EQ(list->GetEditText(), L"xy") << c.what;
        Key(c.endKey, static_cast<uint32_t>(c.endKey));
        Frame();
        // Enter fires 10 and then 15 with the new text already in the row. Escape fires only 15,
        // and the typed text is dropped. In both cases the row is still selected while listeners
        // run and is removed afterwards, so they must take its text during the event.
        EXPECT_EQ(ListLog(), c.events) << c.what;
        EXPECT_EQ(list->rows.size(), c.rowsAfter) << c.what;
        EXPECT_EQ(list->selected, -1) << c.what;
        EXPECT_EQ(list->state, LIST_IDLE) << c.what;
    }
}

TEST_F(Lists, RenamingARowKeepsItAndRemovingOneReportsItFirst) {
    CBaseListBox* list = LoadList();
    list->AddRow(L"alpha", 1, nullptr);
    list->AddRow(L"beta", 2, nullptr);
    ClickAt(50, 30);
    ASSERT_EQ(list->selected, 1);
    list->BeginEdit();
    // The edit field is laid over the row being renamed: index 1 times the height 20 gives y 20.
    EXPECT_EQ(list->EditField()->position, qelVector(0, 20));
    Key(0x24, 0); // Home
    Frame();
    Key('Z', 'z');
    Frame();
    // Enter on an ordinary row fires 10 alone. The row stays in the list with its new text and its
    // value 2.
    Key(13, 13);
    Frame();
    EXPECT_EQ(ListLog(), std::vector<std::string>{"10:sel=zbeta/2:0"});
    EXPECT_EQ(list->rows[1].text, L"zbeta");

    ListLog().clear();
    // Event 15 comes before the removal, while the selection still stands. The log therefore names
    // the selected zbeta and not alpha, the row being removed. Afterwards nothing is selected,
    // even though the selected row itself survives.
    list->RemoveRow(0);
    EXPECT_EQ(ListLog(), std::vector<std::string>{"15:sel=zbeta/2:0"});
    EXPECT_EQ(list->rows.size(), 1u);
    EXPECT_EQ(list->selected, -1);
    // An index past the end is ignored and reports nothing.
    list->RemoveRow(7);
    EXPECT_EQ(ListLog().size(), 1u);
    list->selected = 0;
    list->EraseSelectedRow();
    EXPECT_TRUE(list->rows.empty());
    EXPECT_EQ(list->selected, -1);

    // The number 1 is stored as -1, while 3 is kept as it is. The tag needs a value: with value 0
    // it stays empty, whatever the number.
    EXPECT_EQ(list->AddRowWithTag(L"t1", 5, nullptr, 1)->number, -1);
    CListBoxBaseElement* tagged = list->AddRowWithTag(L"t2", 5, nullptr, 3);
    EXPECT_EQ(tagged->tag, "tag");
    EXPECT_EQ(tagged->number, 3);
    EXPECT_EQ(list->AddRowWithTag(L"t3", 0, nullptr, 3)->tag, "");
}

TEST_F(Lists, TheSelectedRowsTextIsClearedAndARowIsFoundByItsObjectsName) {
    CBaseListBox* list = LoadList();
    list->AddRow(L"alpha", 0, nullptr);
    list->AddRow(L"beta", 0, nullptr);
    list->AddRow(L"gamma", 7, nullptr);
    list->ClearSelectedRowText();
    EXPECT_EQ(list->rows[0].text, L"alpha") << "nothing selected, nothing cleared";
    ClickAt(50, 30);
    ASSERT_EQ(list->selected, 1);
    // BeginEdit copies the row's text into the edit field, so from here on the text exists twice.
    // Clearing has to empty both, or "beta" would still be in the field to be committed.
    list->BeginEdit();
    ASSERT_EQ(list->GetEditText(), L"beta");
    list->ClearSelectedRowText();
    EXPECT_EQ(list->rows[1].text, L"");
    EXPECT_EQ(list->GetEditText(), L"");
    EXPECT_EQ(list->rows[0].text, L"alpha");

    // Rows without a scene object (value 0) are passed over; the first row whose object has the name gives
    // the middle of its column at the row's top. The fixture's game names every object "object".
    EXPECT_EQ(list->GetRowPosByObjectName("object"), qelVector(list->widthStep / 2.0f, 40.0f));
    // A name that no row's object has gives (0, 0).
    EXPECT_EQ(list->GetRowPosByObjectName("other"), qelVector(0.0f, 0.0f));
    // The row's top is 2 times 20, which is 40; a scroll of 10 brings it to 30.
    list->scrollOffset = 10.0f;
    EXPECT_EQ(list->GetRowPosByObjectName("object"), qelVector(list->widthStep / 2.0f, 30.0f))
        << "the scroll moves the row";
}

TEST_F(Lists, ScrollButtonsMoveTheRowsWithinTheContent) {
    CBaseListBox* list = LoadList();
    // The layout gives no width step, so it is 0.
    EXPECT_FLOAT_EQ(list->widthStep, 0.0f);
    // An empty list has the template's height and never scrolls.
    EXPECT_FLOAT_EQ(list->ContentHeight(), 20.0f);
    // Scrolling up from the top is held at 0.
    list->ScrollBy(-5);
    EXPECT_FLOAT_EQ(list->scrollOffset, 0.0f);
    for (int i = 0; i < 10; ++i)
        list->AddRow(L"row" + std::to_wstring(i), i + 1, nullptr);
    EXPECT_FLOAT_EQ(list->ContentHeight(), 200.0f);
    // The point lies on the down button, which covers 180 to 200 across and 80 to 100 down.
    MoveMouse(190, 90);
    Frame();
    Button(true);
    Frames(11);
    EXPECT_FLOAT_EQ(list->scrollOffset, 10.0f);
    Frames(200);
    // The limit is the content's 200 less the list's height of 100, however long the button is
    // held. At that offset y 5 means 105 in the content, which falls into row 5.
    EXPECT_FLOAT_EQ(list->scrollOffset, 100.0f);
    Button(false);
    Frame();
    // Rows are hit where they are drawn, shifted by the scroll.
    EXPECT_EQ(list->HitTestRow(50, 5), 5);
    MoveMouse(190, 10);
    Frame();
    Button(true);
    Frames(250);
    EXPECT_FLOAT_EQ(list->scrollOffset, 0.0f);
    Button(false);
    Frame();
}

TEST_F(Lists, TwoLevelListsOpenRowsWithSubRowsAndKeepTheSelectionOtherwise) {
    CBaseListBox* list = LoadList("<listbox_id>5</listbox_id>",
                                  Ctrl("<type>ListBox</type><name>sub</name><id>5</id><width>150</width>"
                                       "<height>50</height><height_step>15</height_step>"));
    ASSERT_NE(list->SubList(), nullptr);
    // The sub-list's layout does not say that it is one; the outer list marks it when it finds it
    // by listbox_id.
    EXPECT_TRUE(list->SubList()->isSecondLevel);
    qelSprite* picture = globalResources->GetSprite("select");
    CListBoxBaseElement* box = list->AddRow(L"box", 1, nullptr);
    box->AddSubRow(picture, 11);
    box->AddSubRow(picture, 12);
    // A sub-row needs a picture: with null nothing is added, which is why the sub-list later holds
    // two rows and not three.
    EXPECT_EQ(box->AddSubRow(nullptr, 13), nullptr);
    list->AddRow(L"plain", 2, nullptr);

    // Clicking a row that has sub-rows opens it and fills the shared sub-list with them.
    ClickAt(50, 10);
    EXPECT_EQ(list->selected, 0);
    EXPECT_TRUE(list->rows[0].open);
    EXPECT_EQ(list->SubList()->rows.size(), 2u);
    // The open row pushes the next one down by its sub-rows.
    EXPECT_EQ(list->HitTestRow(50, 30), -1);
    // Row 0 ends at 20 and its two sub-rows of 15 reach to 50, so row 1 now spans 50 to 70. The
    // sub-rows' own area belongs to no row of the outer list.
    EXPECT_EQ(list->HitTestRow(50, 55), 1);
    // A row without sub-rows does not take the selection here, and clicking it leaves the open row
    // open.
    ClickAt(50, 55);
    EXPECT_EQ(list->selected, 0);
    EXPECT_TRUE(list->rows[0].open);
    // A second click on the open row closes it and drops the selection.
    ClickAt(50, 10);
    EXPECT_FALSE(list->rows[0].open);
    EXPECT_EQ(list->selected, -1);

    // The sub-list's double click is relayed with its selected row.
    CBaseListBox* sub = list->SubList();
    // The selection is set and the event fired by hand, so only the relay to the outer list is
    // tested, without any mouse timing.
    sub->selected = 1;
    sub->FireEvent(GUI_EVENT_ROW_CHOSEN);
    EXPECT_EQ(ListLog().back(), "4::12");
    // Clearing the outer list also resets the sub-list's selection, which would otherwise refer to
    // rows of a list that is now empty.
    list->Clear();
    EXPECT_EQ(sub->selected, -1);
    EXPECT_TRUE(list->rows.empty());
}

TEST_F(Lists, ASubRowOfTheOpenRowIsDraggedOutAndDropped) {
    // The second-level list draws its rows through a template of its own, under the open row.
    const std::string subRows = WriteFile(
        "sub_rows.xml", Layout(Ctrls(Ctrl("<type>Text</type><name>sub_row</name><id>7</id><width>150</width>"
                                          "<height>15</height><font_name>main</font_name>"))));
    // The list stands away from the origin, at (30, 40).
    CBaseListBox* list = LoadList("<listbox_id>5</listbox_id><pos x=\"30\" y=\"40\"/>",
                                  Ctrl("<type>ListBox</type><name>sub</name><id>5</id><width>150</width>"
                                       "<height>50</height><height_step>15</height_step><text_id>7</text_id>"
                                       "<ext_path>" +
                                       subRows + "</ext_path>"));
    ASSERT_NE(list->SubList(), nullptr);
    ASSERT_FLOAT_EQ(list->position.y, 40.0f);
    qelSprite* picture = globalResources->GetSprite("select");
    CListBoxBaseElement* box = list->AddRow(L"box", 1, nullptr);
    box->AddSubRow(picture, 11)->text = L"first";
    box->AddSubRow(picture, 12)->text = L"second";
    // With the list at (30, 40), its first row spans 40 to 60 on the screen, so this click opens
    // it.
    ClickAt(80, 50);
    ASSERT_TRUE(list->rows[0].open);

    // The second sub-row lies from 75 to 90 (15 under the row's 20 units): held there and moved away, it is
    // dragged (event 18 on the list, every frame while held) and dropped (17) where the button comes up.
    ListLog().clear();
    // The range includes the list's own offset: 40 plus 20 for the open row plus 15 for the first
    // sub-row is 75, and 80 lies in the second.
    MoveMouse(80, 80);
    Frame();
    Button(true);
    Frame();
    MoveMouse(120, 90);
    Frames(3);
    MoveMouse(300, 200);
    Frame();
    // The assertion has to stop the test here, since front() on an empty log is undefined.
    ASSERT_FALSE(ListLog().empty()) << "the drag is reported";
    EXPECT_EQ(ListLog().front(), "18:second:12");
    Button(false);
    Frames(3);
    EXPECT_EQ(ListLog().back(), "17:second:12");
    // Nothing else was reported: drags of that row, then its one drop.
    EXPECT_EQ(std::count_if(ListLog().begin(), ListLog().end(),
                            [](const std::string& line) { return line != "18:second:12"; }),
              1);
}

TEST_F(Lists, TheToolTipFollowsThePointerAndReportsEachNewRow) {
    WriteFile("gui.res", SpriteScript());
    const std::string tip =
        WriteFile("tip.xml", Layout(Ctrls(Ctrl("<type>BackGround</type><name>up</name>"))));
    CBaseListBox* list = LoadList("<tool_tip_id>6</tool_tip_id>",
                                  Ctrl("<class_name>CToolTip</class_name><type>Dialog</type><name>tip</name>"
                                       "<id>6</id><visible>0</visible><ext_path>" +
                                       tip + "</ext_path>"));
    ASSERT_NE(list->toolTip, nullptr);
    // LoadList does not listen for event 19, so the reports of the tool tip need this
    // registration.
    g_GuiEventRegistry.Register(0, 19, list, nullptr, &LogRow<19>);
    list->AddRow(L"alpha", 1, nullptr);
    list->AddRow(L"beta", 2, nullptr);
    MoveMouse(50, 10);
    Frames(2);
    EXPECT_TRUE(list->toolTip->visible);
    // The tip stands (38, 35) from the pointer: (50, 10) gives (88, 45), and (60, 30) gives (98,
    // 65) below.
    EXPECT_EQ(list->toolTip->position, qelVector(88, 45));
    MoveMouse(60, 30);
    Frames(3);
    EXPECT_EQ(list->toolTip->position, qelVector(98, 65));
    // Five frames over two rows give two entries: the event fires when the row changes, not in
    // every frame. It carries the row's value but no row, hence the empty text.
    EXPECT_EQ(ListLog(), (std::vector<std::string>{"19::1", "19::2"}));
    MoveMouse(500, 500);
    Frames(2);
    EXPECT_FALSE(list->toolTip->visible);
    EXPECT_EQ(list->toolTipRow, -1);
    // Switching tips off stops the event as well as the window, so the log keeps its two entries.
    list->toolTipsOn = false;
    MoveMouse(50, 10);
    Frames(2);
    EXPECT_FALSE(list->toolTip->visible);
    EXPECT_EQ(ListLog().size(), 2u);
}
