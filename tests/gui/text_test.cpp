// Texts, edit fields and rich texts: placement of aligned text, the reveal delay, typed UTF-8 characters and
// the caret keys with their events, the accepted-character rule and the limit, word wrap at "@" and at
// overlong words, and scrolling with the wheel.
#include "gui/edit_field.h"
#include "gui/rich_text.h"
#include "gui/text.h"
#include "gui_fixture.h"
#include "layout_text.h"

namespace {

// These values are also the ASCII control characters for backspace, carriage return and escape,
// which is why the tests below can pass one number both as the key and as its character.
enum : int { VK_BACK = 8, VK_RETURN = 13, VK_ESCAPE = 27 };

using Texts = GuiTest;

} // namespace

// Renders one text under several alignments and scales and compares the recorded draw position
// with a sum worked out by hand. It ends with the two forms of SetText, which act on different
// members.
TEST_F(Texts, AlignedTextIsPlacedInItsInsetBox) {
    ASSERT_TRUE(
        LoadLayout(Ctrls(Ctrl("<type>Text</type><name>t</name><pos x=\"10\" y=\"20\"/><width>100</width>"
                              "<height>30</height><font_name>main</font_name><default_text>Hi</default_text>"
                              "<shift_left>5</shift_left><shift_top>2</shift_top><shift_right>3</shift_right>"
                              "<text_dx>1</text_dx><text_dy>4</text_dy>"))));
    auto* t = FindAs<CText>("t");
    ASSERT_NE(t, nullptr);
    struct Case {
        int align;
        float scale;
        float x;
    };
    // The inset width is 100 - 5 + 3 = 98: the left shift narrows the box and the right shift
    // widens it. Alignment 0 starts at the left edge, 1 at the far edge (98) and 2 at the middle
    // (49). Scale 2 doubles the width but not the shifts, so the far edge is 200 - 5 + 3 = 198.
    const Case cases[] = {
        {0, 1, 10 + 5 + 1}, {1, 1, 10 + 5 + 98 + 1}, {2, 1, 10 + 5 + 49 + 1}, {1, 2, 10 + 5 + 198 + 1}};
    for (const Case& c : cases) {
        t->alignment = c.align;
        t->scale = c.scale;
        // Render is called directly here, without a frame, so the records are emptied first and
        // the comparison sees this pass alone.
        draws.records.clear();
        t->Render();
        ASSERT_EQ(draws.Texts(), std::vector<std::wstring>{L"Hi"});
        const TGuiDrawRecord& r = draws.records.back();
        EXPECT_FLOAT_EQ(r.x, c.x) << c.align << " " << c.scale;
        EXPECT_FLOAT_EQ(r.y, 20 + 2 + 4);
        EXPECT_EQ(r.align, c.align);
        // Scaling must not be written back into the widget's own box, or the next case would start
        // from a wrong width.
        EXPECT_EQ(t->rect.width, 100);
    }
    // The narrow form replaces the default text and leaves the shown text alone; the wide form
    // below replaces the shown text and lays out its lines again.
    t->SetText("narrow");
    EXPECT_EQ(t->GetDefaultText(), "narrow");
    EXPECT_EQ(t->text, L"Hi");
    t->SetText(std::wstring(L"Wide"));
    EXPECT_EQ(t->text, L"Wide");
    ASSERT_EQ(t->lines.size(), 1u);
    EXPECT_EQ(t->lines[0].wide, L"Wide");
}

// Each case gives the font a colour, the widget a colour and an alpha, then checks the colour that
// reached the draw. The alpha replaces the top byte of the widget's colour: 0x12345678 with alpha
// 0x80 is drawn as 0x80345678.
TEST_F(Texts, TheWidgetColourWithItsAlphaIsGivenToTheFontAtEveryDraw) {
    ASSERT_TRUE(LoadLayout(Ctrls(Ctrl("<type>Text</type><name>t</name><width>100</width><height>20</height>"
                                      "<font_name>main</font_name><default_text>Hi</default_text>"))));
    auto* t = FindAs<CText>("t");
    ASSERT_NE(t, nullptr);
    qelFont* font = globalResources->GetFont("main");
    ASSERT_NE(font, nullptr);
    struct Case {
        uint32_t fontColour;
        uint32_t widgetColour;
        int alpha;
        uint32_t drawn;
    };
    // The font's own colour never shows: a grey font draws in the widget's colour, white by default.
    const Case cases[] = {{0xFF808080u, 0xFFFFFFFFu, 255, 0xFFFFFFFFu},
                          {0xFF808080u, 0xFFFFFFFFu, 0x40, 0x40FFFFFFu},
                          {0xFFFFFFFFu, 0x12345678u, 0x80, 0x80345678u}};
    for (const Case& c : cases) {
        font->SetColor(c.fontColour);
        t->colour = c.widgetColour;
        t->SetAlpha(c.alpha);
        draws.records.clear();
        t->Render();
        ASSERT_EQ(draws.Texts(), std::vector<std::wstring>{L"Hi"});
        EXPECT_EQ(draws.records.back().colour, c.drawn) << std::hex << c.widgetColour;
        // The font is fetched by name and keeps the colour of the last draw, so a text has to set
        // its colour anew whenever it draws. The widget's own colour also keeps the merged alpha.
        EXPECT_EQ(font->colour, c.drawn);
        EXPECT_EQ(t->colour, c.drawn);
    }
}

// The layout itself still loads when a font name is unknown. The failure shows in the result of
// Init, and neither the default text nor the alignment from the layout is taken over.
TEST_F(Texts, ATextWithoutItsFontKeepsItsDefaultsAndReportsFailure) {
    ASSERT_TRUE(LoadLayout(Ctrls(Ctrl("<type>Text</type><name>t</name><font_name>nofont</font_name>"
                                      "<default_text>Hi</default_text><align>1</align>"))));
    auto* t = FindAs<CText>("t");
    EXPECT_FALSE(t->Init());
    EXPECT_TRUE(t->text.empty());
    EXPECT_EQ(t->alignment, 0);
}

TEST_F(Texts, ARevealedTextStaysHiddenForItsStartDelay) {
    ASSERT_TRUE(LoadLayout(Ctrls(Ctrl("<type>Text</type><name>t</name><width>100</width><height>20</height>"
                                      "<font_name>main</font_name><default_text>Hello</default_text>"
                                      "<effect_on>1</effect_on><start_fx_time>1.5</start_fx_time>"
                                      "<fx_particle>ink</fx_particle><coeff_fx>100</coeff_fx>"))));
    auto* t = FindAs<CText>("t");
    // The reveal is expected to be running as soon as the text goes from hidden to shown, before a
    // frame has passed.
    t->SetVisible(false);
    t->SetVisible(true);
    EXPECT_TRUE(t->revealRunning);
    // Fourteen frames make 1.4 s and two more make 1.6 s, so the checks lie on either side of the
    // 1.5 s delay and do not depend on how sums of 0.1 round.
    Frames(14, 0.1f);
    EXPECT_TRUE(draws.Texts().empty());
    Frames(2, 0.1f);
    EXPECT_EQ(draws.Texts(), std::vector<std::wstring>{L"Hello"});
    Frame(0.1f);
    EXPECT_FALSE(t->revealRunning);
    ASSERT_EQ(draws.Texts(), std::vector<std::wstring>{L"Hello"});
    EXPECT_EQ(draws.records.back().stopIndex, -1);
}

// Feeds keys to a field being edited and checks its text, caret and events. The caret is a real
// '|' character inside the text. Event 12 follows an accepted character, 13 a backspace that
// removed something and 14 a caret that moved; a key without effect raises none of them.
TEST_F(Texts, EditFieldKeysCaretAndEvents) {
    // A key press with the character it produces; caret keys and Delete produce none and carry 0.
    struct Input {
        int vk;
        uint32_t chr;
    };
    struct Case {
        const char* what;
        std::string props;
        std::wstring start;
        std::vector<Input> inputs;
        std::wstring text; // with the caret
        std::vector<std::string> events;
    };
    const std::string abc = "<available_chars>abcxyz</available_chars>";
    // In "caret keys" the text goes abc|x, |abcx, a|bcx, a|cx: three moves give three 14s, and
    // Delete adds no event. In "limit of five" x and y bring abc to five characters and z is
    // refused, so the caret bar does not count towards the limit. The UTF-8 set is four bytes but
    // two characters, U+00E9 and U+0416.
    const std::vector<Case> cases = {
        {"typing", abc, L"abc", {{'X', 'x'}, {'Y', 'y'}}, L"abcxy|", {"e:12", "e:12"}},
        {"caret keys",
         abc,
         L"abcx",
         {{VK_GUI_LEFT, 0}, {VK_GUI_HOME, 0}, {VK_GUI_RIGHT, 0}, {VK_GUI_DELETE, 0}},
         L"a|cx",
         {"e:14", "e:14", "e:14"}},
        {"backspace", abc, L"abc", {{VK_GUI_LEFT, 0}, {VK_BACK, VK_BACK}}, L"a|c", {"e:14", "e:13"}},
        {"backspace at the start does nothing",
         abc,
         L"abc",
         {{VK_GUI_HOME, 0}, {VK_BACK, VK_BACK}},
         L"|abc",
         {"e:14"}},
        {"backspace in an empty field does nothing", abc, L"", {{VK_BACK, VK_BACK}}, L"|", {}},
        {"end and right at the end",
         abc,
         L"ab",
         {{VK_GUI_HOME, 0}, {VK_GUI_END, 0}, {VK_GUI_END, 0}, {VK_GUI_RIGHT, 0}},
         L"ab|",
         {"e:14", "e:14"}},
        {"characters outside the set are ignored", abc, L"", {{'Q', 'q'}, {'1', '1'}}, L"|", {}},
        {"no set accepts nothing but keys still work",
         "",
         L"ab",
         {{'A', 'a'}, {VK_GUI_LEFT, 0}},
         L"a|b",
         {"e:14"}},
        {"limit of five",
         abc + "<char_count>5</char_count>",
         L"abc",
         {{'X', 'x'}, {'Y', 'y'}, {'Z', 'z'}},
         L"abcxy|",
         {"e:12", "e:12"}},
        {"UTF-8 set",
         "<available_chars>\xC3\xA9\xD0\x96</available_chars>",
         L"",
         {{'E', 0xE9}, {'Z', 0x416}},
         L"\u00E9\u0416|",
         {"e:12", "e:12"}},
        {"bars are removed when editing starts", abc, L"a|b|", {{'X', 'x'}}, L"abx|", {"e:12"}},
    };
    for (const Case& c : cases) {
        // Widgets, listeners and logged events of the previous case are dropped, since every case
        // names its field "e" and compares the whole log.
        g_GuiManager.Reset();
        g_GuiEventRegistry.ClearAll();
        EventLog().clear();
        ASSERT_TRUE(
            LoadLayout(Ctrls(Ctrl("<type>Edit</type><name>e</name><width>100</width><height>20</height>"
                                  "<font_name>main</font_name>" +
                                  c.props))));
        auto* e = FindAs<CEditField>("e");
        ASSERT_NE(e, nullptr) << c.what;
        Listen(e, {10, 11, 12, 13, 14});
        // The start text has to be in place before BeginEdit, which strips any bars from it and
        // puts the caret bar at its end.
        e->text = c.start;
        e->BeginEdit();
        EXPECT_TRUE(e->HasFocus()) << c.what;
        // A frame follows each key, so the keys are handled one by one and the events come in the
        // order of the inputs.
        for (const Input& in : c.inputs) {
            Key(in.vk, in.chr);
            Frame();
        }
        EXPECT_EQ(e->text, c.text) << c.what;
        EXPECT_EQ(e->text[static_cast<size_t>(e->caret)], L'|') << c.what;
        EXPECT_EQ(EventLog(), c.events) << c.what;
        // GetText must leave the caret out. The expected text of a case needs exactly one '|':
        // without one, find returns npos and erase throws.
        std::wstring plain = c.text;
        plain.erase(plain.find(L'|'), 1);
        EXPECT_EQ(e->GetText(), plain) << c.what;
    }
}

// Starts editing with a click, types one character and ends the edit in three ways. Enter and a
// press outside raise event 10 and Escape raises 11, yet the typed "a" stays in all three, with
// the caret bar gone from the text.
TEST_F(Texts, EnterEscapeAndAPressOutsideEndTheEdit) {
    struct Case {
        const char* what;
        // Zero stands for no key: the case presses the mouse outside the field instead.
        int vk;
        std::vector<std::string> events;
    };
    const std::vector<Case> cases = {{"Enter", VK_RETURN, {"e:12", "e:10"}},
                                     {"Escape keeps the edits", VK_ESCAPE, {"e:12", "e:11"}},
                                     {"press outside", 0, {"e:12", "e:10"}}};
    for (const Case& c : cases) {
        g_GuiManager.Reset();
        g_GuiEventRegistry.ClearAll();
        EventLog().clear();
        ASSERT_TRUE(
            LoadLayout(Ctrls(Ctrl("<type>Edit</type><name>e</name><width>100</width><height>20</height>"
                                  "<font_name>main</font_name><available_chars>ab</available_chars>"
                                  "<auto_edit>1</auto_edit>"))));
        auto* e = FindAs<CEditField>("e");
        Listen(e, {10, 11, 12});
        MoveMouse(50, 10);
        Button(true);
        Frame();
        Button(false);
        Frame();
        ASSERT_EQ(e->editing, 1) << c.what;
        Key('A', 'a');
        Frame();
        if (c.vk) {
            Key(c.vk, static_cast<uint32_t>(c.vk));
            Frame();
        } else {
            MoveMouse(300, 300);
            Button(true);
            Frame();
            // No frame runs after this release, so the edit must already have ended on the press.
            Button(false);
        }
        EXPECT_EQ(e->editing, 0) << c.what;
        EXPECT_EQ(e->text, L"a") << c.what;
        EXPECT_FALSE(e->HasFocus()) << c.what;
        EXPECT_EQ(EventLog(), c.events) << c.what;
    }
}

// The measured extent below gives 48 for the six characters of "aa bb ", so a character is 8 wide
// and ten of them fill the 80 wide box.
TEST_F(Texts, RichTextWrapsAtTheBoxAtAtSignsAndKeepsOverlongWords) {
    ASSERT_TRUE(
        LoadLayout(Ctrls(Ctrl("<type>RichText</type><name>r</name><width>80</width><height>100</height>"
                              "<font_name>main</font_name>"))));
    auto* r = FindAs<CRichText>("r");
    ASSERT_NE(r, nullptr);
    struct Case {
        std::wstring text;
        std::vector<std::wstring> lines;
    };
    // A line ended by a wrap or by "@" keeps one trailing space if it has words, while the last
    // line has none. "three four" is ten characters and just fits; "one two three" would be
    // thirteen, so it breaks after "two". A word wider than the box gets its own line uncut. Each
    // "@" starts a new line even when nothing follows, so "@@" gives three empty lines, and an
    // empty text still gives one.
    const std::vector<Case> cases = {
        {L"aa bb@cc", {L"aa bb ", L"cc"}},
        {L"ab@", {L"ab ", L""}},
        {L"averyveryverylongword x", {L"averyveryverylongword ", L"x"}},
        {L"one two three four", {L"one two ", L"three four"}},
        {L"  a  ", {L"a"}},
        {L"", {L""}},
        {L"@@", {L"", L"", L""}},
    };
    for (const Case& c : cases) {
        r->SetText(c.text);
        EXPECT_EQ(r->wrapped, c.lines) << std::string(c.text.begin(), c.text.end());
    }
    r->SetText(L"aa bb@cc");
    EXPECT_FLOAT_EQ(r->GetTextHeight(), 20.0f);
    float w = 0, h = 0;
    r->GetTextExtent(&w, &h);
    EXPECT_FLOAT_EQ(w, 48.0f);
    EXPECT_FLOAT_EQ(h, 20.0f);
}

// A line is 10 high and delta_h adds 3 between lines, so two lines take 23 of the 25 and a third
// does not fit. With five lines the offset therefore stops at 5 - 2 = 3.
TEST_F(Texts, RichTextScrollsWithTheWheelWithinItsLines) {
    ASSERT_TRUE(
        LoadLayout(Ctrls(Ctrl("<type>RichText</type><name>r</name><pos x=\"0\" y=\"100\"/><width>80</width>"
                              "<height>25</height><font_name>main</font_name><delta_h>3</delta_h>"
                              "<default_text>l1@l2@l3@l4@l5</default_text>"))));
    auto* r = FindAs<CRichText>("r");
    ASSERT_EQ(r->wrapped.size(), 5u);
    MoveMouse(10, 110);
    struct Step {
        int notches;
        int offset;
    };
    // Negative notches scroll down. The fourth step stays at 3 and the last at 0, the two ends of
    // the range; a step of two notches moves two lines at once.
    const Step steps[] = {{-1, 1}, {-1, 2}, {-1, 3}, {-1, 3}, {2, 1}, {1, 0}, {1, 0}};
    for (const Step& s : steps) {
        Wheel(s.notches);
        Frame();
        EXPECT_EQ(r->scrollOffset, s.offset);
    }
    // Two lines fit; they are drawn from the offset, one line height plus the spacing apart.
    Wheel(-1);
    Frame();
    EXPECT_EQ(draws.Texts(), (std::vector<std::wstring>{L"l2 ", L"l3 "}));
    ASSERT_EQ(draws.records.size(), 2u);
    EXPECT_FLOAT_EQ(draws.records[1].y - draws.records[0].y, 13.0f);

    r->SetText(L"short");
    // The offset is put back by hand, so the check below rests on the wheel alone: one line fits
    // the box and leaves nothing to scroll.
    r->scrollOffset = 0;
    Wheel(-1);
    Frame();
    EXPECT_EQ(r->scrollOffset, 0);

    // A sprite is drawn in place of the text and centred across the box: 80 / 2 - 20 / 2 = 30. The
    // draw records the very object passed in, not a copy, so the picture has to outlive the frames
    // that draw it.
    qelSprite picture(nullptr, 0, 0, 20, 10);
    EXPECT_TRUE(r->SetSprite(&picture));
    Frame();
    EXPECT_TRUE(draws.Texts().empty());
    ASSERT_EQ(draws.Sprites(), std::vector<const qelSprite*>{&picture});
    EXPECT_FLOAT_EQ(draws.records[0].x, 0 + 80 * 0.5f - 10);
    // A null sprite and an unknown sprite name are both answered with false.
    EXPECT_FALSE(r->SetSprite(nullptr));
    EXPECT_FALSE(r->SetSpriteByName("nothing"));
}
