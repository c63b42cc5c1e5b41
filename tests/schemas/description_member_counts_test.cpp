// The declarations of the description records against their member tables: bound and optional members
// per record and over all of them.
#include "schemas/conversations.h"
#include "schemas/effects.h"
#include "schemas/member_counts.h"
#include "schemas/puzzles.h"
#include "schemas/shop.h"
#include "schemas/sprite_groups.h"
#include "schemas/template_minigame.h"

#include <gtest/gtest.h>

#include <cctype>
#include <iterator>
#include <set>
#include <string>

namespace {

// Each row gives a record's expected number of bound members and how many of those are optional,
// and ExpectCounts puts these beside the numbers the record itself declares. The difference is the
// number of required members: TStepHint with 16 and 14 has two, TLightDesc with 8 and 1 has seven.
// A member added to a record, or changed between required and optional, needs its row and the
// totals at the end changed together.
TEST(DescriptionMemberCountsTest, EveryRecordDeclaresItsTable) {
    const RecordCount records[] = {
        ExpectCounts<TWordsDesc>("TWordsDesc", 94, 93),
        ExpectCounts<TPuzzleDesc>("TPuzzleDesc", 11, 10),
        ExpectCounts<TMiniGameField>("TMiniGameField", 5, 5),
        ExpectCounts<TBonusDesc>("TBonusDesc", 5, 2),
        ExpectCounts<TMemoryDesc>("TMemoryDesc", 2, 0),
        ExpectCounts<TSpecialCounter>("TSpecialCounter", 4, 1),
        ExpectCounts<TCellCounterGui>("TCellCounterGui", 3, 2),
        ExpectCounts<TSpecialObjectUp>("TSpecialObjectUp", 2, 2),
        ExpectCounts<TBonusesSpecArray>("TBonusesSpecArray", 11, 11),
        ExpectCounts<TSpriteStates>("TSpriteStates", 39, 39),
        ExpectCounts<TClassicPuzzleDesc>("TClassicPuzzleDesc", 20, 6),
        ExpectCounts<TReadWordsDesc>("TReadWordsDesc", 8, 1),
        ExpectCounts<TLettersDesc>("TLettersDesc", 2, 0),
        ExpectCounts<TCirclesDesc>("TCirclesDesc", 11, 4),
        ExpectCounts<TPaletteDesc>("TPaletteDesc", 9, 9),
        ExpectCounts<TPaletteElementXML>("TPaletteElementXML", 9, 9),
        ExpectCounts<TLightManagerDesc>("TLightManagerDesc", 2, 0),
        ExpectCounts<TLightManagerData>("TLightManagerData", 2, 0),
        ExpectCounts<TLightDesc>("TLightDesc", 8, 1),
        ExpectCounts<TMovieDescStr>("TMovieDescStr", 1, 0),
        ExpectCounts<TMovieDesc>("TMovieDesc", 2, 0),
        ExpectCounts<TVarlinMovie>("TVarlinMovie", 8, 6),
        ExpectCounts<TLayerMovie>("TLayerMovie", 23, 17),
        ExpectCounts<TAffineBehavior>("TAffineBehavior", 7, 5),
        ExpectCounts<TDeclarations>("TDeclarations", 1, 0),
        ExpectCounts<TDeclaration>("TDeclaration", 2, 0),
        ExpectCounts<TWindStruct>("TWindStruct", 7, 4),
        ExpectCounts<TPersDialogs>("TPersDialogs", 9, 9),
        ExpectCounts<TPersDialog>("TPersDialog", 4, 4),
        ExpectCounts<TConversation>("TConversation", 11, 11),
        ExpectCounts<TImage>("TImage", 9, 9),
        ExpectCounts<THintBehavior>("THintBehavior", 1, 0),
        ExpectCounts<TBlockHint>("TBlockHint", 1, 0),
        ExpectCounts<TStepHint>("TStepHint", 16, 14),
        ExpectCounts<THintDesc>("THintDesc", 30, 30),
        ExpectCounts<TTutorialDesc>("TTutorialDesc", 1, 0),
        ExpectCounts<TTutorial>("TTutorial", 6, 6),
        ExpectCounts<THistoryCommics>("THistoryCommics", 1, 0),
        ExpectCounts<TDialogHintObj>("TDialogHintObj", 2, 0),
        ExpectCounts<TDialogHintObjDesc>("TDialogHintObjDesc", 9, 0),
        ExpectCounts<TGlobalObjectStr>("TGlobalObjectStr", 1, 0),
        ExpectCounts<TShopingObjectDesc>("TShopingObjectDesc", 7, 0),
        ExpectCounts<TGardenDesc>("TGardenDesc", 1, 0),
        ExpectCounts<TGardenField>("TGardenField", 2, 0),
        ExpectCounts<TLaboratoryDesc>("TLaboratoryDesc", 2, 0),
        ExpectCounts<TLabDesc>("TLabDesc", 10, 4),
        ExpectCounts<TParticleConst>("TParticleConst", 2, 0),
    };
    // The sum is built from the declared counts, not from the expected column, so the final
    // comparison tests the records against a second, independently written pair of numbers.
    TDeclaredMembers total;
    for (const RecordCount& r : records) {
        // The two counts are compared apart, so a member that merely turns from required to
        // optional shows up in the second check while the first still passes.
        EXPECT_EQ(r.declared.bound, r.expected.bound) << r.record;
        EXPECT_EQ(r.declared.optional, r.expected.optional) << r.record;
        total += r.declared;
    }
    // Guards against a row being dropped or added unnoticed. A new record makes this 48 and raises
    // the totals by its own counts.
    EXPECT_EQ(std::size(records), 47u);
    // Bound members first, optional ones second. One more optional member in TLightDesc would make
    // its row 9 and 2 and this pair 424 and 315.
    EXPECT_EQ(total, (TDeclaredMembers{423, 314}));
}

// Element names within a record are distinct, also ignoring case, since members are matched that way.
template <class T> void ExpectDistinctNames(const char* record) {
    std::set<std::string> seen;
    // The loop variable is a copy, so lowering its letters below leaves the declared names as they
    // are.
    for (std::string name : DeclaredElementNames<T>()) {
        EXPECT_FALSE(name.empty()) << record;
        // The cast to unsigned char is needed because std::tolower is undefined for negative
        // values other than EOF, which a plain char can hold for bytes above 127.
        for (char& c : name) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        // insert reports false in second when the lowered name is already in the set: "Name" and
        // "name" in one record would both arrive as "name" and the later one fails here. The
        // message shows the lowered spelling, not the declared one.
        EXPECT_TRUE(seen.insert(name).second) << record << ": " << name;
    }
}

// The records are listed by hand and separately from the counts table above, so a record added
// there gets its names compared only once it has a line here as well.
TEST(DescriptionMemberCountsTest, ElementNamesAreDistinctInEachRecord) {
    ExpectDistinctNames<TWordsDesc>("TWordsDesc");
    ExpectDistinctNames<TSpriteStates>("TSpriteStates");
    ExpectDistinctNames<THintDesc>("THintDesc");
    ExpectDistinctNames<TStepHint>("TStepHint");
    ExpectDistinctNames<TLayerMovie>("TLayerMovie");
    ExpectDistinctNames<TClassicPuzzleDesc>("TClassicPuzzleDesc");
    ExpectDistinctNames<TConversation>("TConversation");
    ExpectDistinctNames<TBonusesSpecArray>("TBonusesSpecArray");
    ExpectDistinctNames<TLabDesc>("TLabDesc");
}

} // namespace
