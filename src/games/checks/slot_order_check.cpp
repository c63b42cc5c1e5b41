// Run by the build before the games library is made: the game interface keeps its operations in their
// fixed order, and the hidden-object game appends its own after them. A wrong order stops the build.
//
// The slot of a virtual operation is read from its member pointer as the Itanium C++ ABI lays it out:
// the first word is one more than the byte offset of the slot in the table.
#include "games/find_object.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>

namespace {

// Turns a pointer to a virtual member into its zero-based place in the table. With 8-byte pointers
// Init lies at byte 16, so the first word is 17 and (17 - 1) / 8 gives 2. For a non-virtual
// function the first word is a code address and the quotient means nothing.
template <class F> long SlotOf(F f) {
    struct {
        uintptr_t ptr;
        // Not used for the slot; it is here so that the struct has the full size of a member
        // pointer.
        ptrdiff_t adj;
    } raw;
    // Where member pointers have another size the copy below would not fit, so compilation stops
    // here.
    static_assert(sizeof(f) == sizeof(raw), "member pointers of the Itanium C++ ABI");
    // The language has no cast from a member pointer to an integer, so the bytes are copied out.
    std::memcpy(&raw, &f, sizeof raw);
    return static_cast<long>((raw.ptr - 1) / sizeof(void*));
}

// The expected slot is not stored, since it follows from the entry's position in the array.
struct TSlot {
    const char* name;
    long slot;
};

} // namespace

// Reports every mismatch instead of stopping at the first. An inserted operation pushes the later
// ones along, so the first line printed points at the place: one added just before Update moves
// Update from slot 5 to 6.
int main() {
    using G = CBaseGame;
    using F = CFindObject;
    using AtPoint4 = CWorldObject* (G::*)(float, float, CBaseGame*, bool);
    using AtPoint3 = CWorldObject* (G::*)(float, float, CBaseGame*);
// Takes the printed name and the slot from one token, so the two cannot differ. The operation must
// not be overloaded, which is why the two ObjectAtPoint entries are written out with casts that
// pick the signature.
#define QEL_SLOT(cls, op)                                                                                    \
    TSlot {                                                                                                  \
#op, SlotOf(&cls::op)                                                                                \
    }
    // The destructor comes first and takes two slots (complete and deleting).
    const TSlot order[] = {
        QEL_SLOT(G, Init),
        QEL_SLOT(G, IsMatch3Game),
        QEL_SLOT(G, InitCompleted),
        QEL_SLOT(G, Update),
        QEL_SLOT(G, UpdateEffects),
        QEL_SLOT(G, SetAlpha),
        QEL_SLOT(G, Start),
        QEL_SLOT(G, Render),
        QEL_SLOT(G, RenderOwn),
        QEL_SLOT(G, RenderAfter),
        QEL_SLOT(G, RenderEffects),
        QEL_SLOT(G, RenderWindowOverlay),
        QEL_SLOT(G, RenderWindowBackground),
        QEL_SLOT(G, RenderNextLocationText),
        QEL_SLOT(G, IsFinished),
        QEL_SLOT(G, CanClose),
        QEL_SLOT(G, IsCompleted),
        QEL_SLOT(G, HasResults),
        QEL_SLOT(G, LoadInitialState),
        QEL_SLOT(G, LoadInsideView),
        QEL_SLOT(G, RenderArrow),
        QEL_SLOT(G, HandleKeys),
        QEL_SLOT(G, ShowArrowAtMouse),
        QEL_SLOT(G, GetObjectScore),
        QEL_SLOT(G, RenderOverScene),
        QEL_SLOT(G, GetTargetObject),
        QEL_SLOT(G, GetFirstBackground),
        QEL_SLOT(G, IsSolved),
        QEL_SLOT(G, LoadTopView),
        QEL_SLOT(G, Restart),
        QEL_SLOT(G, OnTemplateButton),
        QEL_SLOT(G, ResetPositions),
        QEL_SLOT(G, RotateField),
        QEL_SLOT(G, GetRemainingTime),
        QEL_SLOT(G, SetRemainingTime),
        QEL_SLOT(G, SaveState),
        QEL_SLOT(G, SaveProgress),
        QEL_SLOT(G, SaveSecondState),
        QEL_SLOT(G, LoadSavedState),
        QEL_SLOT(G, LoadSavedState2),
        QEL_SLOT(G, RendersWorldObjectsAfter),
        TSlot{"ObjectAtPoint(x, y, game, flag)", SlotOf(static_cast<AtPoint4>(&G::ObjectAtPoint))},
        TSlot{"ObjectAtPoint(x, y, game)", SlotOf(static_cast<AtPoint3>(&G::ObjectAtPoint))},
        QEL_SLOT(G, UseHint),
        QEL_SLOT(G, IsInVisibleSearchList),
        QEL_SLOT(G, IsSearchedObject),
        QEL_SLOT(G, SetCompleted),
        QEL_SLOT(G, IsMouseOverGameWindow),
        QEL_SLOT(G, RefreshWorldObjects),
        QEL_SLOT(G, GetProgressText),
        QEL_SLOT(G, SetSceneRecord),
        QEL_SLOT(G, IsIdle),
        QEL_SLOT(G, SetFieldHidden),
        QEL_SLOT(G, ForcesMiniWindowBackground),
        QEL_SLOT(G, CollectUsedObjectIds),
        QEL_SLOT(G, OnSubGameFinished),
        QEL_SLOT(G, ApplyObjectState),
        QEL_SLOT(G, ReservedOperation),
        QEL_SLOT(G, HasOwnRender),
        QEL_SLOT(G, ResetsCompletionOnOpen),
        QEL_SLOT(G, HideField),
        QEL_SLOT(G, RenderDebugObjectList),
        QEL_SLOT(G, RenderAttachedSprites),
        QEL_SLOT(G, GetScrollSnap),
        QEL_SLOT(G, ShowMoveLocations),
        QEL_SLOT(G, TakeNextListedObject),
        QEL_SLOT(G, CanUseInventory),
        QEL_SLOT(G, IsBusy),
        QEL_SLOT(G, BuildSearchList),
        QEL_SLOT(G, HasObjectsNamed),
        QEL_SLOT(G, FillSearchListLine),
        QEL_SLOT(G, CountObjectsNamed),
        QEL_SLOT(G, GetFoundCount),
        QEL_SLOT(G, GetVisibleListLength),
        QEL_SLOT(G, DescribeProgress),
        // The hidden-object game's own operations, after the interface's.
        QEL_SLOT(F, OnSearchListButton),
        QEL_SLOT(F, OnInitialStateLoaded),
        QEL_SLOT(F, UsesFindList),
        QEL_SLOT(F, OnObjectFound),
        QEL_SLOT(F, FocusOnObject),
        QEL_SLOT(F, ShowsWrongClick),
        QEL_SLOT(F, OnObjectMarked),
        QEL_SLOT(F, FindHintTargetNearCentre),
        QEL_SLOT(F, FindHintTarget),
        QEL_SLOT(F, GetHintAlpha),
        QEL_SLOT(F, TakeClickedObject),
    };
#undef QEL_SLOT
    // 76 operations less the destructor, plus 11 of CFindObject, make 86 entries. Changing the
    // list without the count, or the reverse, fails to compile; an operation inserted in the
    // interface alone shows at run time through the shifted slots after it.
    static_assert(std::size(order) == kBaseGameSlotCount - 1 + 11, "every operation but the destructor");
    int wrong = 0;
    for (size_t k = 0; k < std::size(order); ++k) {
        // With slots 0 and 1 taken by the destructor, Init (k = 0) belongs in 2, DescribeProgress
        // (k = 74) in 76 and TakeClickedObject (k = 85) in 87.
        const long expected = static_cast<long>(k) + 2;
        if (order[k].slot != expected) {
            std::fprintf(stderr, "game interface: %s is in slot %ld, expected %ld\n", order[k].name,
                         order[k].slot, expected);
            ++wrong;
        }
    }
    // The nonzero exit status is what tells the build step that the order is wrong.
    return wrong == 0 ? 0 : 1;
}
