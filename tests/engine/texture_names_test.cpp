// The cache's index of texture names and its set of live records: the first listed record of a name is
// found, and when it leaves the list the next one of that name takes its place, even after the first
// record's memory is gone; a record in use, a released one and any other handle are told apart.
#include "engine/texture_area.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::unique_ptr<qelTextureEntry> Record(const std::string& name) {
    auto entry = std::make_unique<qelTextureEntry>();
    entry->name = name;
    return entry;
}

} // namespace

TEST(TextureNames, TheNextRecordOfANameIsFoundOnceTheFirstIsUnlistedAndFreed) {
    TextureArea area;
    // Names longer than a short string's inline room, so each lives in its record's own heap block.
    const std::string shared = "Data/Pictures/a rather long picture name.png";
    auto first = Record(shared), other = Record("Data/Pictures/another long picture name.png"),
         second = Record(shared);
    area.List(first.get());
    area.List(other.get());
    area.List(second.get());
    EXPECT_EQ(area.FindNamed(shared), first.get());

    area.Unlist(first.get());
    first.reset();
    EXPECT_EQ(area.FindNamed(shared), second.get());
    EXPECT_EQ(area.FindNamed("Data/Pictures/another long picture name.png"), other.get());

    // Unlisting a record that is not the first of its name leaves the name's entry alone.
    auto third = Record(shared);
    area.List(third.get());
    area.Unlist(third.get());
    third.reset();
    EXPECT_EQ(area.FindNamed(shared), second.get());

    area.Unlist(second.get());
    second.reset();
    EXPECT_EQ(area.FindNamed(shared), nullptr);
    area.UnlistAll();
    EXPECT_EQ(area.FindNamed("Data/Pictures/another long picture name.png"), nullptr);
}

// The index is kept in name order: names that are prefixes of each other, an empty name and names listed
// out of order are each found as their own, names that are not listed are not found, and a record keeps
// its name after the text it was given is gone.
TEST(TextureNames, EveryListedNameIsFoundAsItselfWhateverTheOrderAndUnlistedOnesAreNot) {
    TextureArea area;
    const char* names[] = {"Data/b.png", "", "Data/a.png.png", "Data/a.png", "Data/", "Data/Pictures/c.png"};
    std::vector<std::unique_ptr<qelTextureEntry>> records;
    for (const char* name : names) {
        std::string given = name; // the record's name must not depend on this text
        records.push_back(Record(given));
        given.assign(given.size(), '#');
        area.List(records.back().get());
    }
    for (size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(std::string_view(records[i]->name), names[i]);
        EXPECT_EQ(area.FindNamed(names[i]), records[i].get()) << names[i];
    }
    for (const char* absent : {"Data", "Data/a", "Data/a.png.", "Data/b.png ", "Data/c.png", "#"})
        EXPECT_EQ(area.FindNamed(absent), nullptr) << absent;

    // Unlisting some leaves every other name found as before.
    for (size_t gone : {3u, 0u, 1u}) {
        area.Unlist(records[gone].get());
        records[gone].reset();
    }
    for (size_t i = 0; i < records.size(); ++i)
        EXPECT_EQ(area.FindNamed(names[i]), records[i].get()) << names[i];
    area.UnlistAll(); // the records are the test's
}

// Records join the live set in any order (twice counts once) and leave it one by one; a released record is
// told apart from one that merely left the set, and only its first refusal is reported as such.
TEST(TextureNames, LiveRecordsAreKnownByAddressAndAReleasedOneIsToldApart) {
    TextureArea area;
    std::vector<std::unique_ptr<qelTextureEntry>> records;
    for (int i = 0; i < 5; ++i)
        records.push_back(Record("Data/Pictures/picture " + std::to_string(i) + ".png"));
    for (int i : {3, 0, 4, 1, 2, 0})
        area.Insert(records[i].get());
    for (const auto& record : records)
        EXPECT_TRUE(area.Contains(record.get()));
    EXPECT_FALSE(area.Contains(nullptr));

    area.Erase(records[0].get());
    area.Erase(records[4].get());
    qelTextureEntry* released = records[1].release(); // the area keeps released records
    area.Retire(released);
    const struct {
        const qelTextureEntry* record;
        TextureArea::HandleKind kind;
        bool firstRefusal;
    } cases[] = {
        {records[0].get(), TextureArea::HandleKind::Unknown, true},
        {records[4].get(), TextureArea::HandleKind::Unknown, true},
        {released, TextureArea::HandleKind::Released, true},
        {released, TextureArea::HandleKind::Released, false},
        {records[2].get(), TextureArea::HandleKind::Live, false},
        {records[3].get(), TextureArea::HandleKind::Live, false},
    };
    for (const auto& c : cases) {
        bool first = !c.firstRefusal;
        EXPECT_EQ(area.Classify(c.record, &first), c.kind);
        EXPECT_EQ(first, c.firstRefusal);
    }
    EXPECT_EQ(area.RetiredName(released), "Data/Pictures/picture 1.png");
    EXPECT_TRUE(released->name.empty());
    EXPECT_FALSE(area.Contains(records[0].get()));
    EXPECT_TRUE(area.Contains(records[2].get()));
}
