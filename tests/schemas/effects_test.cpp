// Light, scripted-movie and wind catalogues and descriptions: round trips of every root document and the
// initial values that a file relies on.
#include "schemab_support.h"
#include "schemas/effects.h"

#include <gtest/gtest.h>

namespace {

using schemab::ExpectRoundTrip;
using schemab::LoadText;

// The rows mix record types by holding a pointer to the ExpectRoundTrip instance for each type;
// all instances share one signature, so a plain table and loop can drive them. The texts keep
// members in file order and leave out some optional ones, as the second Layer does with its
// position and sound, so the trip also covers absent members. A new root record needs one more row
// with its root name.
TEST(EffectDescriptionsTest, EveryRootDocumentRoundTrips) {
    struct Row {
        void (*run)(const char*, const char*);
        const char* root;
        const char* xml;
    } rows[] = {
        {&ExpectRoundTrip<TLightManagerDesc>, "LightsManager",
         "<LightsManager><Resources>lights.res</Resources><Lights size=\"2\"><Light><name>lamp</name>"
         "<path>lamp.xml</path></Light><Light><name>torch</name><path>torch.xml</path></Light></Lights>"
         "</LightsManager>"},
        {&ExpectRoundTrip<TLightDesc>, "Light",
         "<Light><Sprite>glow</Sprite><Ability>0</Ability><Receiver>2</Receiver>"
         "<MaxLightDensity>200</MaxLightDensity><TimeFrequency>0.5</TimeFrequency><Emission>3</Emission>"
         "<Param1>1.5</Param1><Param2>4</Param2></Light>"},
        {&ExpectRoundTrip<TMovieDescStr>, "Movies",
         "<Movies><Movies_array size=\"1\"><Movie><Name>intro</Name><Dir>intro.xml</Dir></Movie>"
         "</Movies_array></Movies>"},
        {&ExpectRoundTrip<TVarlinMovie>, "Scene",
         "<Scene><top_video>1</top_video><life_time>12.5</life_time><volume_back_music_reduce>150"
         "</volume_back_music_reduce><Click_to_continue>1</Click_to_continue><Layers size=\"2\"><Layer>"
         "<resource>sky.png</resource><child>1</child><create_position><x>0</x><y>10</y></create_position>"
         "<hot_spot>1</hot_spot><enable_time>0</enable_time><life_time>10</life_time>"
         "<alpha_enable_coeff>100</alpha_enable_coeff><alpha_disable_coeff>50</alpha_disable_coeff>"
         "<max_alpha>255</max_alpha><affine_behavior size=\"2\"><action><on_time>1</on_time><type>move</type>"
         "<coeff>2</coeff><move_position><x>30</x><y>0</y></move_position></action><action><type>rotate</"
         "type>"
         "<coeff>0.5</coeff><rotation>3.14</rotation></action></affine_behavior><sound><name>wind</name>"
         "<loop>1</loop></sound><color_key><g>1</g></color_key></Layer><Layer><movie_avi>clip.avi</movie_avi>"
         "<hot_spot>0</hot_spot><hot_spot_full>1</hot_spot_full><enable_time>2</enable_time>"
         "<life_time>3</life_time><alpha_enable_coeff>0</alpha_enable_coeff>"
         "<alpha_disable_coeff>100</alpha_disable_coeff><max_alpha>128</max_alpha><loop>1</loop></Layer>"
         "</Layers></Scene>"},
        {&ExpectRoundTrip<TDeclarations>, "Declarations",
         "<Declarations><declaration_array size=\"1\"><declaration><Name>leaves</Name><Dir>leaves.xml</Dir>"
         "</declaration></declaration_array></Declarations>"},
        {&ExpectRoundTrip<TWindStruct>, "Wind",
         "<Wind><Sprites size=\"2\"><action>leaf1.png</action><action>leaf2.png</action></Sprites>"
         "<density>5</density><coeff_speed>10</coeff_speed><gravity><x>-20</x><y>5</y></gravity>"
         "<nostandart>1</nostandart><rect><left>0</left><top>0</top><right>1024</right><bottom>300</bottom>"
         "</rect><max_alpha>200</max_alpha></Wind>"},
    };
    // The root name goes along with the text because the loader is told which root element to
    // expect, and it differs from the record's type name, as with "Scene" for TVarlinMovie.
    for (const Row& row : rows) {
        row.run(row.root, row.xml);
    }
}

// Follows one record through three outcomes: a complete read with an optional member left out, a
// read that ends at a missing required member, and a root that is turned away. The initial values
// asserted first are the baseline for telling "reset to empty" from "never reached".
TEST(EffectDescriptionsTest, LightInitialValuesHoldOnlyWhereTheReadStops) {
    TLightDesc fresh;
    EXPECT_EQ(fresh.Ability, -1);
    EXPECT_EQ(fresh.MaxLightDensity, 1);
    EXPECT_FLOAT_EQ(fresh.TimeFrequency, 1.0f);
    EXPECT_EQ(fresh.Emission, 1);

    TLightDesc light;
    EXPECT_TRUE(LoadText("<Light><Sprite>s</Sprite><Ability>1</Ability><Receiver>0</Receiver>"
                         "<MaxLightDensity>90</MaxLightDensity><Emission>2</Emission><Param1>1</Param1>"
                         "<Param2>2</Param2></Light>",
                         "Light", light));
    // "TimeFrequency" is absent but "Emission" follows it, so the reader passes over it and gives
    // it the empty value 0 in place of the initial 1. The read still succeeds, since this member
    // is optional.
    EXPECT_FLOAT_EQ(light.TimeFrequency, 0.0f);
    EXPECT_EQ(light.Emission, 2);

    // A light file that stops after "Receiver" fails, and keeps the initial values after it.
    TLightDesc partial;
    // The elements run out at the required "MaxLightDensity", so the read ends there with a
    // failure. What was read before stays in the record: Sprite is "s" and Ability has gone from
    // -1 to 0.
    EXPECT_FALSE(LoadText("<Light><Sprite>s</Sprite><Ability>0</Ability><Receiver>0</Receiver></Light>",
                          "Light", partial));
    EXPECT_EQ(partial.Sprite, "s");
    EXPECT_EQ(partial.Ability, 0);
    EXPECT_EQ(partial.MaxLightDensity, 1);
    // Compare with the successful read above, where the same absent member became 0: here no later
    // element made the reader pass over it, so the initial 1 remains.
    EXPECT_FLOAT_EQ(partial.TimeFrequency, 1.0f);
    EXPECT_EQ(partial.Emission, 1);
    TLightDesc refused;
    // The root name is matched with its case, so "light" is refused for "Light" and nothing below
    // it is read, which is why Sprite stays empty.
    EXPECT_FALSE(LoadText("<light><Sprite>s</Sprite></light>", "Light", refused));
    EXPECT_TRUE(refused.Sprite.empty());
}

// Covers the same rule for TWindStruct, where coeff_speed starts at 10 and max_alpha at 255, then
// shows how a failing item behaves inside a movie and in a list read directly.
TEST(EffectDescriptionsTest, WindAndMovieDefaults) {
    struct Case {
        const char* xml;
        bool ok;
        float coeffSpeed;
        float maxAlpha;
    } winds[] = {
        {"<Wind><Sprites/><density>2</density><gravity><x>1</x><y>0</y></gravity></Wind>", true, 0.0f,
         255.0f},
        {"<Wind><Sprites/><density>2</density><coeff_speed>4</coeff_speed><gravity><x>1</x><y>0</y></gravity>"
         "<nostandart>1</nostandart></Wind>",
         true, 4.0f, 255.0f},
        {"<Wind><Sprites/><density>2</density><gravity><x>1</x><y>0</y></gravity><max_alpha>9</max_alpha></"
         "Wind>",
         true, 0.0f, 9.0f},
        {"<Wind><Sprites/><density>2</density></Wind>", false, 10.0f, 255.0f},
    };
    for (const auto& c : winds) {
        TWindStruct wind;
        EXPECT_EQ(LoadText(c.xml, "Wind", wind), c.ok) << c.xml;
        EXPECT_FLOAT_EQ(wind.coeff_speed, c.coeffSpeed) << c.xml;
        EXPECT_FLOAT_EQ(wind.max_alpha, c.maxAlpha) << c.xml;
        // Checked for the failing row too: density comes before the missing "gravity", so its
        // value of 2 has already been stored when the read fails.
        EXPECT_EQ(wind.density, 2);
    }

    // A layer without "hot_spot" fails the movie; the failing layer is kept with its initial fades.
    TVarlinMovie movie;
    EXPECT_FALSE(LoadText("<Scene><life_time>5</life_time><Layers><Layer><resource>a.png</resource>"
                          "<enable_time>1</enable_time></Layer></Layers></Scene>",
                          "Scene", movie));
    // The failure inside the layer carries up to the movie, and the movie's own list is left
    // empty. The direct list read below differs: there the failing item can be seen in the result.
    EXPECT_TRUE(movie.Layers.empty());
    std::vector<TLayerMovie> layers;
    // The null root name lets the list itself be the root element. This layer has its "hot_spot"
    // but ends before the required "enable_time", so the read fails after hot_spot has been stored
    // and before the fades are reached.
    EXPECT_FALSE(LoadText("<Layers><Layer><resource>a.png</resource><hot_spot>1</hot_spot></Layer></Layers>",
                          nullptr, layers));
    // Has to stop the test on a mismatch, because the checks below index the first layer.
    ASSERT_EQ(layers.size(), 1u);
    EXPECT_TRUE(layers[0].hot_spot);
    EXPECT_FLOAT_EQ(layers[0].alpha_enable_coeff, 100.0f);
    EXPECT_FLOAT_EQ(layers[0].alpha_disable_coeff, 100.0f);
    EXPECT_FLOAT_EQ(layers[0].max_alpha, 255.0f);

    TVarlinMovie loud;
    ASSERT_TRUE(
        LoadText("<Scene><life_time>1</life_time><volume_back_music_reduce>150</volume_back_music_reduce>"
                 "<Layers/></Scene>",
                 "Scene", loud));
    // A value above 100 is taken over as written; 150 is not limited on reading.
    EXPECT_EQ(loud.volume_back_music_reduce, 150u);
}

} // namespace
