// The cache's index of texture names: the first listed record of a name is found, and when it leaves the
// list the next one of that name takes its place, even after the first record's memory is gone.
#include "engine/texture_area.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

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
