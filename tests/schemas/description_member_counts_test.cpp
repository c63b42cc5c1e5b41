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

struct RecordCount {
    const char* record;
    TDeclaredMembers declared;
    TDeclaredMembers expected;
};

template <class T> RecordCount Expect(const char* record, std::size_t bound, std::size_t optional) {
    return {record, CountDeclaredMembers<T>(), {bound, optional}};
}

TEST(DescriptionMemberCountsTest, EveryRecordDeclaresItsTable) {
    const RecordCount records[] = {
        Expect<TWordsDesc>("TWordsDesc", 94, 93),
        Expect<TPuzzleDesc>("TPuzzleDesc", 11, 10),
        Expect<TMiniGameField>("TMiniGameField", 5, 5),
        Expect<TBonusDesc>("TBonusDesc", 5, 2),
        Expect<TMemoryDesc>("TMemoryDesc", 2, 0),
        Expect<TSpecialCounter>("TSpecialCounter", 4, 1),
        Expect<TCellCounterGui>("TCellCounterGui", 3, 2),
        Expect<TSpecialObjectUp>("TSpecialObjectUp", 2, 2),
        Expect<TBonusesSpecArray>("TBonusesSpecArray", 11, 11),
        Expect<TSpriteStates>("TSpriteStates", 39, 39),
        Expect<TClassicPuzzleDesc>("TClassicPuzzleDesc", 20, 6),
        Expect<TReadWordsDesc>("TReadWordsDesc", 8, 1),
        Expect<TLettersDesc>("TLettersDesc", 2, 0),
        Expect<TCirclesDesc>("TCirclesDesc", 11, 4),
        Expect<TPaletteDesc>("TPaletteDesc", 9, 9),
        Expect<TPaletteElementXML>("TPaletteElementXML", 9, 9),
        Expect<TLightManagerDesc>("TLightManagerDesc", 2, 0),
        Expect<TLightManagerData>("TLightManagerData", 2, 0),
        Expect<TLightDesc>("TLightDesc", 8, 1),
        Expect<TMovieDescStr>("TMovieDescStr", 1, 0),
        Expect<TMovieDesc>("TMovieDesc", 2, 0),
        Expect<TVarlinMovie>("TVarlinMovie", 8, 6),
        Expect<TLayerMovie>("TLayerMovie", 23, 17),
        Expect<TAffineBehavior>("TAffineBehavior", 7, 5),
        Expect<TDeclarations>("TDeclarations", 1, 0),
        Expect<TDeclaration>("TDeclaration", 2, 0),
        Expect<TWindStruct>("TWindStruct", 7, 4),
        Expect<TPersDialogs>("TPersDialogs", 9, 9),
        Expect<TPersDialog>("TPersDialog", 4, 4),
        Expect<TConversation>("TConversation", 11, 11),
        Expect<TImage>("TImage", 9, 9),
        Expect<THintBehavior>("THintBehavior", 1, 0),
        Expect<TBlockHint>("TBlockHint", 1, 0),
        Expect<TStepHint>("TStepHint", 16, 14),
        Expect<THintDesc>("THintDesc", 30, 30),
        Expect<TTutorialDesc>("TTutorialDesc", 1, 0),
        Expect<TTutorial>("TTutorial", 6, 6),
        Expect<THistoryCommics>("THistoryCommics", 1, 0),
        Expect<TDialogHintObj>("TDialogHintObj", 2, 0),
        Expect<TDialogHintObjDesc>("TDialogHintObjDesc", 9, 0),
        Expect<TGlobalObjectStr>("TGlobalObjectStr", 1, 0),
        Expect<TShopingObjectDesc>("TShopingObjectDesc", 7, 0),
        Expect<TGardenDesc>("TGardenDesc", 1, 0),
        Expect<TGardenField>("TGardenField", 2, 0),
        Expect<TLaboratoryDesc>("TLaboratoryDesc", 2, 0),
        Expect<TLabDesc>("TLabDesc", 10, 4),
        Expect<TParticleConst>("TParticleConst", 2, 0),
    };
    TDeclaredMembers total;
    for (const RecordCount& r : records) {
        EXPECT_EQ(r.declared.bound, r.expected.bound) << r.record;
        EXPECT_EQ(r.declared.optional, r.expected.optional) << r.record;
        total += r.declared;
    }
    EXPECT_EQ(std::size(records), 47u);
    EXPECT_EQ(total, (TDeclaredMembers{423, 314}));
}

// Element names within a record are distinct, also ignoring case, since members are matched that way.
template <class T> void ExpectDistinctNames(const char* record) {
    std::set<std::string> seen;
    for (std::string name : DeclaredElementNames<T>()) {
        EXPECT_FALSE(name.empty()) << record;
        for (char& c : name) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        EXPECT_TRUE(seen.insert(name).second) << record << ": " << name;
    }
}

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
