// The binding declarations against their member tables: bound and optional members per record, distinct
// element names, and the totals over every declaration.
#include "schemas/member_counts.h"

#include "schemas/conversations.h"
#include "schemas/effects.h"
#include "schemas/game_params.h"
#include "schemas/locations.h"
#include "schemas/maps.h"
#include "schemas/minigame_saves.h"
#include "schemas/puzzles.h"
#include "schemas/scene_layout.h"
#include "schemas/scene_objects.h"
#include "schemas/shared_values.h"
#include "schemas/shop.h"
#include "schemas/sprite_groups.h"
#include "schemas/template_minigame.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

namespace {

TEST(MemberCountsTest, LocationSceneObjectMapAndSaveRecordsDeclareTheirTables) {
    // The two numbers are the bound members and, among them, the optional ones, so their
    // difference is what a file must supply: 70 and 64 leave a game with six required members.
    // Equal numbers, as for TSubGameBlock, mean that nothing is required. The saved-state records
    // at the end have no optional members, so leaving out a single one fails the read. Binding
    // another member means changing its row and both totals in this file.
    const RecordCount records[] = {
        ExpectCounts<TLocation>("TLocation", 7, 3),
        ExpectCounts<TPlayerBlockDesc>("TPlayerBlockDesc", 13, 11),
        ExpectCounts<TSubLocation>("TSubLocation", 7, 6),
        ExpectCounts<TGame>("TGame", 70, 64),
        ExpectCounts<TSubGameDesc>("TSubGameDesc", 14, 14),
        ExpectCounts<TSubGameBlock>("TSubGameBlock", 20, 20),
        ExpectCounts<TActivateObj>("TActivateObj", 3, 2),
        ExpectCounts<TBlockFindOpen>("TBlockFindOpen", 7, 5),
        ExpectCounts<TInventoryFinish>("TInventoryFinish", 5, 4),
        ExpectCounts<TPromt>("TPromt", 4, 0),
        ExpectCounts<THOScene>("THOScene", 1, 0),
        ExpectCounts<TWorldField>("TWorldField", 3, 1),
        ExpectCounts<THOObject>("THOObject", 23, 18),
        ExpectCounts<TSceneAnimations>("TSceneAnimations", 1, 0),
        ExpectCounts<TSceneMagicParticles>("TSceneMagicParticles", 3, 3),
        ExpectCounts<TMagicParticleDescStruct>("TMagicParticleDescStruct", 6, 6),
        ExpectCounts<THidingObjectDesc>("THidingObjectDesc", 74, 70),
        ExpectCounts<TStateHidingObjDesc>("TStateHidingObjDesc", 69, 69),
        ExpectCounts<TObjectParticles>("TObjectParticles", 6, 6),
        ExpectCounts<TWorldAnimBind>("TWorldAnimBind", 3, 3),
        ExpectCounts<TGlobalObject>("TGlobalObject", 6, 0),
        ExpectCounts<TGlobalRoomDesc>("TGlobalRoomDesc", 1, 1),
        ExpectCounts<TGlobalMapDesc>("TGlobalMapDesc", 5, 5),
        ExpectCounts<TGlobalMapSub>("TGlobalMapSub", 18, 18),
        ExpectCounts<TStateGlobalSub>("TStateGlobalSub", 2, 2),
        ExpectCounts<TTransitionGlobalMap>("TTransitionGlobalMap", 6, 6),
        ExpectCounts<TGlobalMapAdvanced>("TGlobalMapAdvanced", 4, 4),
        ExpectCounts<TElementGlobalMap>("TElementGlobalMap", 5, 3),
        ExpectCounts<TMapLevelSprites>("TMapLevelSprites", 1, 0),
        ExpectCounts<TLevelSprite>("TLevelSprite", 2, 0),
        ExpectCounts<TMatch3Serialize>("TMatch3Serialize", 8, 0),
        ExpectCounts<TPairStrExVec>("TPairStrExVec", 2, 0),
        ExpectCounts<TPairStr>("TPairStr", 2, 0),
        ExpectCounts<TMiniGameWordsSerialize>("TMiniGameWordsSerialize", 3, 0),
        ExpectCounts<TMiniGameFieldSerialize>("TMiniGameFieldSerialize", 3, 0),
        ExpectCounts<TIndiciesWords>("TIndiciesWords", 1, 0),
        ExpectCounts<TSVecStringSerialize>("TSVecStringSerialize", 1, 0),
        ExpectCounts<TSerializePaletteFlower>("TSerializePaletteFlower", 2, 0),
        ExpectCounts<TSpriteFlower>("TSpriteFlower", 6, 0),
        ExpectCounts<TMemoryCellSave>("TMemoryCellSave", 2, 0),
    };
    TDeclaredMembers total;
    // Two separate expectations for a record, labelled with its name, so a failure shows which
    // record is off and whether the bound or the optional count differs.
    for (const auto& r : records) {
        EXPECT_EQ(r.declared.bound, r.expected.bound) << r.record;
        EXPECT_EQ(r.declared.optional, r.expected.optional) << r.record;
        // Adds up the counts taken from the declarations, not the expected ones, so the total is
        // an independent check.
        total += r.declared;
    }
    // Made up of 150 and 129 for the ten location records, 195 and 176 for the eleven scene and
    // object records, 44 and 39 for the nine map records and 30 and 0 for the ten saved-state
    // records. The parentheses around the braced value keep its comma from splitting the macro
    // arguments.
    EXPECT_EQ(total, (TDeclaredMembers{419, 344}));
}

// Element names of one declaration: none empty, none repeated, also when letter case is ignored.
template <class T> void ExpectDistinctElementNames(const char* record) {
    // Holds the names already met in this declaration, in lower case. It is local, so different
    // records may use the same element name.
    std::set<std::string> seen;
    for (const std::string& name : DeclaredElementNames<T>()) {
        EXPECT_FALSE(name.empty()) << record;
        std::string folded;
        for (char c : name) {
            // std::tolower is defined only for values of unsigned char and EOF, so a plain char,
            // which may be negative, is converted first.
            folded += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        // insert reports false in second when the folded name is already in the set, so "Name" and
        // "name" in one record would fail. The message shows the name as declared, not the folded
        // one.
        EXPECT_TRUE(seen.insert(folded).second) << record << ": " << name;
    }
}

// The types are given explicitly and the array must have exactly as many entries as there are
// types, so adding a type without its name, or the reverse, does not compile. The order is not
// checked: names that are swapped would only put the wrong label on a failure.
template <class... T> TDeclaredMembers CheckDeclarations(const char* const (&names)[sizeof...(T)]) {
    // The fold over the comma operator below runs from left to right, so the index moves in step
    // with the types and each check gets the name at its own position.
    std::size_t i = 0;
    (ExpectDistinctElementNames<T>(names[i++]), ...);
    // Counts the same types that were just checked, so a record cannot be in the total without its
    // element names having been looked at.
    return CountDeclaredMembersOf<T...>();
}

// The 40 records of the test above are counted again here, together with 60 others. Those others
// have no rows in this file, so a wrong member count in one of them shows only in the total,
// without naming the record.
TEST(MemberCountsTest, DeclarationsAddUpToTheTotals) {
    // Every bound record of the game, in the order of the file families.
    const char* const names[] = {"TGameParams",
                                 "TDefSettings",
                                 "TThunderStormAuthorize",
                                 "TEdgeFieldMask",
                                 "qelVector",
                                 "TRECT",
                                 "ColorKey",
                                 "TSoundDesc",
                                 "TSoundArray",
                                 "TSerializeIntArray",
                                 "TSerializeQelVectorArray",
                                 "TSerializeFloatArray",
                                 "TIntAndQelVector",
                                 "TLocation",
                                 "TPlayerBlockDesc",
                                 "TSubLocation",
                                 "TGame",
                                 "TSubGameDesc",
                                 "TSubGameBlock",
                                 "TActivateObj",
                                 "TBlockFindOpen",
                                 "TInventoryFinish",
                                 "TPromt",
                                 "THOScene",
                                 "TWorldField",
                                 "THOObject",
                                 "TSceneAnimations",
                                 "TSceneMagicParticles",
                                 "TMagicParticleDescStruct",
                                 "THidingObjectDesc",
                                 "TStateHidingObjDesc",
                                 "TObjectParticles",
                                 "TWorldAnimBind",
                                 "TGlobalObject",
                                 "TGlobalRoomDesc",
                                 "TGlobalMapDesc",
                                 "TGlobalMapSub",
                                 "TStateGlobalSub",
                                 "TTransitionGlobalMap",
                                 "TGlobalMapAdvanced",
                                 "TElementGlobalMap",
                                 "TMapLevelSprites",
                                 "TLevelSprite",
                                 "TWordsDesc",
                                 "TPuzzleDesc",
                                 "TMiniGameField",
                                 "TBonusDesc",
                                 "TMemoryDesc",
                                 "TSpecialCounter",
                                 "TCellCounterGui",
                                 "TSpecialObjectUp",
                                 "TBonusesSpecArray",
                                 "TSpriteStates",
                                 "TClassicPuzzleDesc",
                                 "TReadWordsDesc",
                                 "TLettersDesc",
                                 "TCirclesDesc",
                                 "TPaletteDesc",
                                 "TPaletteElementXML",
                                 "TMatch3Serialize",
                                 "TPairStrExVec",
                                 "TPairStr",
                                 "TMiniGameWordsSerialize",
                                 "TMiniGameFieldSerialize",
                                 "TIndiciesWords",
                                 "TSVecStringSerialize",
                                 "TSerializePaletteFlower",
                                 "TSpriteFlower",
                                 "TMemoryCellSave",
                                 "TLightManagerDesc",
                                 "TLightManagerData",
                                 "TLightDesc",
                                 "TMovieDescStr",
                                 "TMovieDesc",
                                 "TVarlinMovie",
                                 "TLayerMovie",
                                 "TAffineBehavior",
                                 "TDeclarations",
                                 "TDeclaration",
                                 "TWindStruct",
                                 "TPersDialogs",
                                 "TPersDialog",
                                 "TConversation",
                                 "TImage",
                                 "THintBehavior",
                                 "TBlockHint",
                                 "TStepHint",
                                 "THintDesc",
                                 "TTutorialDesc",
                                 "TTutorial",
                                 "THistoryCommics",
                                 "TDialogHintObj",
                                 "TDialogHintObjDesc",
                                 "TGlobalObjectStr",
                                 "TShopingObjectDesc",
                                 "TGardenDesc",
                                 "TGardenField",
                                 "TLaboratoryDesc",
                                 "TLabDesc",
                                 "TParticleConst"};
    // Has to follow the order of names entry by entry. A new record goes into both lists at the
    // same place, and its header must be included above.
    TDeclaredMembers total = CheckDeclarations<
        TGameParams, TDefSettings, TThunderStormAuthorize, TEdgeFieldMask, qelVector, TRECT, ColorKey,
        TSoundDesc, TSoundArray, TSerializeIntArray, TSerializeQelVectorArray, TSerializeFloatArray,
        TIntAndQelVector, TLocation, TPlayerBlockDesc, TSubLocation, TGame, TSubGameDesc, TSubGameBlock,
        TActivateObj, TBlockFindOpen, TInventoryFinish, TPromt, THOScene, TWorldField, THOObject,
        TSceneAnimations, TSceneMagicParticles, TMagicParticleDescStruct, THidingObjectDesc,
        TStateHidingObjDesc, TObjectParticles, TWorldAnimBind, TGlobalObject, TGlobalRoomDesc, TGlobalMapDesc,
        TGlobalMapSub, TStateGlobalSub, TTransitionGlobalMap, TGlobalMapAdvanced, TElementGlobalMap,
        TMapLevelSprites, TLevelSprite, TWordsDesc, TPuzzleDesc, TMiniGameField, TBonusDesc, TMemoryDesc,
        TSpecialCounter, TCellCounterGui, TSpecialObjectUp, TBonusesSpecArray, TSpriteStates,
        TClassicPuzzleDesc, TReadWordsDesc, TLettersDesc, TCirclesDesc, TPaletteDesc, TPaletteElementXML,
        TMatch3Serialize, TPairStrExVec, TPairStr, TMiniGameWordsSerialize, TMiniGameFieldSerialize,
        TIndiciesWords, TSVecStringSerialize, TSerializePaletteFlower, TSpriteFlower, TMemoryCellSave,
        TLightManagerDesc, TLightManagerData, TLightDesc, TMovieDescStr, TMovieDesc, TVarlinMovie,
        TLayerMovie, TAffineBehavior, TDeclarations, TDeclaration, TWindStruct, TPersDialogs, TPersDialog,
        TConversation, TImage, THintBehavior, TBlockHint, TStepHint, THintDesc, TTutorialDesc, TTutorial,
        THistoryCommics, TDialogHintObj, TDialogHintObjDesc, TGlobalObjectStr, TShopingObjectDesc,
        TGardenDesc, TGardenField, TLaboratoryDesc, TLabDesc, TParticleConst>(names);
    // The compiler already makes the two lists equally long; this figure catches a record that was
    // dropped from both or added to both.
    EXPECT_EQ(sizeof names / sizeof names[0], 100u);
    // The member tables of the file families add up to these figures.
    EXPECT_EQ(total, (TDeclaredMembers{1039, 839}));
}

} // namespace
