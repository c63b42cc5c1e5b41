// Shop articles, garden beds and laboratory objects: round trips of every root document and the reading
// rules their loaders rely on.
#include "schemab_support.h"
#include "schemas/shop.h"

#include <gtest/gtest.h>

namespace {

using schemab::ExpectRoundTrip;
using schemab::LoadText;

TEST(ShopDescriptionsTest, EveryRootDocumentRoundTrips) {
    // The first argument is the root name the loader demands. With nullptr the document is taken
    // under whatever root name it has; the next test relies on this with roots called a and x.
    ExpectRoundTrip<TShopingObjectDesc>(nullptr,
                                        "<article><name>rose</name><name_desc>A red rose</name_desc>"
                                        "<sprite>rose_big</sprite><sprite_icon>rose_icon</sprite_icon>"
                                        "<price>150</price><category>2</category><shop_cnt>3</shop_cnt>"
                                        "</article>");
    // The second rectangle starts at 0, 0, so members whose value is zero make the trip too.
    ExpectRoundTrip<TGardenDesc>("garden",
                                 "<garden><fields size=\"2\"><field><n>1</n><rect><left>10</left>"
                                 "<top>20</top><right>110</right><bottom>120</bottom></rect></field>"
                                 "<field><n>2</n><rect><left>0</left><top>0</top><right>5</right>"
                                 "<bottom>5</bottom></rect></field></fields></garden>");
    // The two objects complement each other: flask has particle_delta, artefact and
    // const_particles but no dependes_objects, while retort has dependes_objects and lacks the
    // other three. Each of these optional members is thus met both present and absent.
    ExpectRoundTrip<TLaboratoryDesc>(
        nullptr,
        "<Laboratory><Resources>lab.res</Resources><Objects_Descs size=\"2\"><object><name>flask</name>"
        "<icon_spt>flask_i</icon_spt><element_spt>flask_e</element_spt><position><x>100</x><y>200</y>"
        "</position><particle>bubbles</particle><particle_delta><x>0</x><y>-30</y></particle_delta>"
        "<money>40</money><artefact>1</artefact><const_particles size=\"1\"><particle>"
        "<particle_constantly>steam</particle_constantly><particle_constantly_pos><x>1</x><y>2</y>"
        "</particle_constantly_pos></particle></const_particles></object><object><name>retort</name>"
        "<icon_spt>r_i</icon_spt><element_spt>r_e</element_spt><position><x>0</x><y>0</y></position>"
        "<particle>fire</particle><money>90</money><dependes_objects size=\"1\"><action>flask</action>"
        "</dependes_objects></object></Objects_Descs></Laboratory>");
}

TEST(ShopDescriptionsTest, RootsAndRequiredMembers) {
    TGardenDesc garden;
    EXPECT_FALSE(LoadText("<Garden><fields><field><n>1</n></field></fields></Garden>", "garden", garden));
    EXPECT_TRUE(garden.fields.empty());
    // A bed without its rectangle fails the garden's list: the list member keeps what it had.
    EXPECT_FALSE(LoadText("<garden><fields><field><n>1</n></field></fields></garden>", "garden", garden));
    EXPECT_TRUE(garden.fields.empty());

    TShopingObjectDesc article;
    // The text ends after sprite, so a required member behind it is missing and the load fails.
    // Values go into the record as they are read and are not rolled back: sprite already holds
    // "s", while price, which the text lacks, is 0.
    EXPECT_FALSE(
        LoadText("<a><name>rose</name><name_desc>d</name_desc><sprite>s</sprite></a>", nullptr, article));
    EXPECT_EQ(article.sprite, "s");
    EXPECT_EQ(article.price, 0);

    // Optional members between required ones: a missing "particle_delta" and a later "artefact".
    TLaboratoryDesc lab;
    ASSERT_TRUE(
        LoadText("<x><Resources>r</Resources><Objects_Descs><object><name>n</name><icon_spt>i</icon_spt>"
                 "<element_spt>e</element_spt><position><x>1</x><y>1</y></position><particle>p</particle>"
                 "<money>5</money><artefact>1</artefact></object></Objects_Descs></x>",
                 nullptr, lab));
    // A wrong size has to end the test here, because the checks below index the first element.
    ASSERT_EQ(lab.Objects_Descs.size(), 1u);
    EXPECT_EQ(lab.Objects_Descs[0].money, 5);
    EXPECT_TRUE(lab.Objects_Descs[0].artefact);
    // The text stops before dependes_objects. A list that is absent there is no failure and simply
    // stays empty.
    EXPECT_TRUE(lab.Objects_Descs[0].dependes_objects.empty());
    // The reverse of the text above: the optional particle_delta is present and the required money
    // is missing. The object fails, and the failure travels up through the list to the result of
    // the whole load.
    EXPECT_FALSE(
        LoadText("<x><Resources>r</Resources><Objects_Descs><object><name>n</name><icon_spt>i</icon_spt>"
                 "<element_spt>e</element_spt><position><x>1</x><y>1</y></position><particle>p</particle>"
                 "<particle_delta><x>1</x><y>1</y></particle_delta></object></Objects_Descs></x>",
                 nullptr, lab));
}

} // namespace
