// Jigsaw, read-words, letters, circles and palette descriptions: round trips of every root document,
// the root rule, the palette's nesting and its brush lookup.
#include "schemab_support.h"
#include "schemas/puzzles.h"

#include <gtest/gtest.h>

namespace {

using schemab::ExpectRoundTrip;
using schemab::LoadText;

// Checks the puzzle description records against complete documents, refused or partial ones, and a
// nested palette. A table pairs each root name and fixture with the round trip for its record
// type, and one loop runs them all. The later tests load hand-written texts through LoadText and
// look at what is left in the record, including after a failed read. The palette test then checks
// that the lookup goes through the top-level brushes only.
TEST(PuzzleDescriptionsTest, EveryRootDocumentRoundTrips) {
    struct Row {
        // Each instance of ExpectRoundTrip has this same signature whatever its record type, so a
        // plain function pointer lets five unrelated types share one table. The helper creates
        // both records itself.
        void (*run)(const char*, const char*);
        const char* root;
        // Must be in the form the writer produces, since the written root is compared with it as
        // text. In the palette row, for example, the innermost paint has a cursor but no type, so
        // it has to be written back without a type too.
        const char* xml;
    } rows[] = {
        {&ExpectRoundTrip<TClassicPuzzleDesc>, "Puzzle",
         "<Puzzle><back>Data/Puzzles/back.png</back><back_delta><x>-5</x><y>5</y></back_delta>"
         "<Name_Puzzle>Data/Puzzles/pic.jpg</Name_Puzzle><mask_alghorithm1>m1.png</mask_alghorithm1>"
         "<mask_blur1>b1.png</mask_blur1><mask_alghorithm3>m3.png</mask_alghorithm3>"
         "<position><x>200</x><y>100</y></position><width>600</width><height>450</height>"
         "<position_mini><x>20</x><y>30</y></position_mini><scale_mini>0.25</scale_mini>"
         "<alpha_back>64</alpha_back><particle>dust</particle><particle_time>1.5</particle_time>"
         "<rects size=\"2\"><rect><left>0</left><top>0</top><right>100</right><bottom>700</bottom></rect>"
         "<rect><left>900</left><top>0</top><right>1000</right><bottom>700</bottom></rect></rects></Puzzle>"},
        {&ExpectRoundTrip<TReadWordsDesc>, "TReadWordsDesc",
         "<TReadWordsDesc><Letters>letters.xml</Letters><position><x>100</x><y>200</y></position>"
         "<width>800</width><height>300</height><words size=\"2\"><action>owl</action><action>moon</action>"
         "</words><user_sound1>right</user_sound1><user_sound2>wrong</user_sound2></TReadWordsDesc>"},
        {&ExpectRoundTrip<TLettersDesc>, "Letters_Desc",
         "<Letters_Desc><Resources>letters.res</Resources><Letters size=\"1\"><action>A|a1|a2|a3</action>"
         "</Letters></Letters_Desc>"},
        {&ExpectRoundTrip<TCirclesDesc>, "Circles_desc",
         "<Circles_desc><Circle_Light1>light1</Circle_Light1><Circle_Light2>light2</Circle_Light2>"
         "<Circle_Open>open</Circle_Open><min_random_limit_wait>1</min_random_limit_wait>"
         "<max_random_limit_wait>4</max_random_limit_wait><min_random_limit_play>0</min_random_limit_play>"
         "<max_random_limit_play>2</max_random_limit_play><Circles2_pos size=\"1\"><qel_vector><x>10</x>"
         "<y>20</y></qel_vector></Circles2_pos></Circles_desc>"},
        {&ExpectRoundTrip<TPaletteDesc>, "palette_desc",
         "<palette_desc><back_mini>mini</back_mini><back_big>big</back_big><position_big><x>300</x>"
         "<y>400</y></position_big><Brushes "
         "size=\"1\"><element><type>1</type><mini_sprite>brush_s</mini_sprite>"
         "<big_sprite_paint_mask>paint_mask</big_sprite_paint_mask><paints size=\"1\"><element><type>7</type>"
         "<paints size=\"1\"><element><cursor>deep</cursor></element></paints></element></paints></element>"
         "</Brushes><Paints size=\"1\"><element><type>7</type><position_mini><x>1</x><y>2</y></position_mini>"
         "</element></Paints></palette_desc>"},
    };
    for (const Row& row : rows) {
        // A fatal failure returns from the helper only, so the remaining rows still run; the
        // helper's trace names the root of the row that failed.
        row.run(row.root, row.xml);
    }
}

TEST(PuzzleDescriptionsTest, RootNamesAndRequiredMembers) {
    TClassicPuzzleDesc jigsaw;
    // The root differs only in the case of its first letter. Load refuses it before the binding
    // runs, so the record keeps its default values.
    EXPECT_FALSE(LoadText("<puzzle><back>b</back></puzzle>", "Puzzle", jigsaw));
    EXPECT_TRUE(jigsaw.back.empty());
    // "mask_alghorithm3" absent while later members follow: an empty path.
    EXPECT_FALSE(LoadText("<Puzzle><back>b</back><back_delta><x>0</x><y>0</y></back_delta>"
                          "<Name_Puzzle>p</Name_Puzzle><mask_alghorithm1>m1</mask_alghorithm1>"
                          "<mask_blur1>b1</mask_blur1><position><x>1</x><y>1</y></position></Puzzle>",
                          "Puzzle", jigsaw));
    // A failed read does not roll back: members already read stay in the record, so a caller must
    // check the result before using it.
    EXPECT_EQ(jigsaw.mask_alghorithm1, "m1");
    EXPECT_TRUE(jigsaw.mask_alghorithm3.empty());
    // position comes after the absent mask in the text order and is still read, so that gap does
    // not end the reading.
    EXPECT_FLOAT_EQ(jigsaw.position.x, 1.0f);

    TReadWordsDesc words;
    // The root name is right here, so the refusal comes from the binding: a cursor alone does not
    // make a complete record.
    EXPECT_FALSE(LoadText("<TReadWordsDesc><cursor>c</cursor></TReadWordsDesc>", "TReadWordsDesc", words));
    TCirclesDesc circles;
    // The four limits get the distinct values 1 to 4, so a mix-up between them would show.
    // Circles2_pos is absent and the read still succeeds, so that list is optional.
    EXPECT_TRUE(LoadText("<Circles_desc><Circle_Light1>a</Circle_Light1><Circle_Light2>b</Circle_Light2>"
                         "<Circle_Open>c</Circle_Open><min_random_limit_wait>1</min_random_limit_wait>"
                         "<max_random_limit_wait>2</max_random_limit_wait>"
                         "<min_random_limit_play>3</min_random_limit_play>"
                         "<max_random_limit_play>4</max_random_limit_play><Circles1_pos size=\"3\"/>"
                         "</Circles_desc>",
                         "Circles_desc", circles));
    // The size attribute claims 3 but there are no child elements. The length follows the
    // children, not the attribute.
    EXPECT_TRUE(circles.Circles1_pos.empty());
    EXPECT_FLOAT_EQ(circles.max_random_limit_play, 4.0f);
}

TEST(PuzzleDescriptionsTest, PaletteFindsBrushesByType) {
    TPaletteDesc palette;
    // The lists here have no size attribute at all and must load anyway. Types are 3 > 5 > 6 > 9
    // down the first brush, 4 for the second brush and 8 in the separate Paints list.
    ASSERT_TRUE(
        LoadText("<palette_desc><Brushes><element><type>3</type><paints><element><type>5</type>"
                 "<paints><element><type>6</type><paints><element><type>9</type><mini_sprite>m</mini_sprite>"
                 "</element></paints></element></paints></element></paints></element><element>"
                 "<type>4</type></element></Brushes><Paints><element><type>8</type></element></Paints>"
                 "</palette_desc>",
                 "palette_desc", palette));
    // Fatal on purpose, because the lines below index Brushes with operator[], which does not
    // check bounds.
    ASSERT_EQ(palette.Brushes.size(), 2u);
    const TPaletteElementXML& deepest = palette.Brushes[0].paints.at(0).paints.at(0).paints.at(0);
    EXPECT_EQ(deepest.type, 9);
    EXPECT_EQ(deepest.mini_sprite, "m");
    // Addresses are compared, not contents: the result must point into Brushes itself. Such a
    // pointer is no longer valid once the vector reallocates.
    EXPECT_EQ(palette.FindElement(4), &palette.Brushes[1]);
    EXPECT_EQ(palette.FindElement(3), &palette.Brushes[0]);
    // Paints, nested or not, are not brushes.
    EXPECT_EQ(palette.FindElement(5), nullptr);
    // Type 5 above sits below a brush, while 8 is in the palette's own Paints list; neither place
    // is searched, and a miss gives null.
    EXPECT_EQ(palette.FindElement(8), nullptr);
    const TPaletteDesc& constPalette = palette;
    // The lookup must also work through a const palette and find the same element.
    EXPECT_EQ(constPalette.FindElement(4), &palette.Brushes[1]);
}

} // namespace
