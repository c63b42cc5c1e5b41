// CXPalette: the description, the collected brushes and paints, the drag states, cursors and the blinks.
#include "gui/palette.h"

#include "engine/qel_resource_manager.h"
#include "engine/qel_sprite.h"
#include "gui/game_screen.h"
#include "gui/gui_env.h"
#include "gui/gui_manager.h"
#include "gui/gui_services.h"
#include "profiles/player_progress.h"
#include "profiles/profile_manager.h"
#include "schemas/locations.h"
#include "support/data_xml.h"
#include "support/view_transform.h"
#include "xmlbind/binding.h"

#include <tinyxml.h>

#include <cstdlib>
#include <cstring>

// Shows the brushes and paints collected in the player's progress and runs the mouse-driven
// dipping of a brush into a paint. Loading fills the description and maps each element's address
// to its sprites, so that map and the current brush and paint pointers rely on the description's
// elements staying where they are. Update picks small or big mode first and then steps the drag
// state; Render reads the same mode, state and grab offset, and also advances the blinks. Hit
// tests, cursor choice and drawing share the same position and sprite helpers, so what is clicked
// matches what is drawn.
unsigned PaletteClockMs() {
    return static_cast<unsigned>(gui::TimerTime(0) * 1000.0f);
}

namespace {

qelSprite* Global(const std::string& name) {
    return g_GuiGlobalResources && !name.empty() ? g_GuiGlobalResources->GetSprite(name.c_str()) : nullptr;
}

// Only the low eight bits of the alpha are kept: 128 gives 0x80FFFFFF, while 256 would wrap round
// to a fully clear 0x00FFFFFF.
constexpr uint32_t WithAlpha(int a) {
    return (static_cast<uint32_t>(a & 0xFF) << 24) | 0x00FFFFFFu;
}

} // namespace

bool CXPalette::Init() {
    CBackGround::Init();
    const std::string file = GetProperty("palette_xml");
    // An empty property is passed as null, which makes the load return at once and leaves the
    // description as it was.
    LoadDescription(file.empty() ? nullptr : file.c_str());
    return true;
}

// The checks come before any member is touched: a null name, a failed load or a root other than
// palette_desc leaves the earlier description and sprites in place.
void CXPalette::LoadDescription(const char* fileName) {
    if (!fileName)
        return;
    TiXmlDocument document;
    if (!LoadNamedXmlData(fileName, "the palette's palette_xml", document))
        return;
    TiXmlElement* root = document.RootElement();
    if (!root || std::strcmp(root->Value(), "palette_desc") != 0)
        return;
    ReadXmlStruct<TPaletteDesc>(*root, description);
    panelSmall = Global(description.back_mini);
    panelBigMask = Global(description.back_big_maska);
    panelSmallMask = Global(description.back_mini_maska);
    panelBig = Global(description.back_big);
    // The keys are addresses of elements inside the description, so the old entries go once it has
    // been read again. The loops below must take references, since the address of a loop copy
    // would match nothing later.
    sprites.clear();
    for (TPaletteElementXML& brush : description.Brushes) {
        sprites[&brush] = {Global(brush.mini_sprite), Global(brush.big_sprite), Global(brush.big_sprite_mask),
                           Global(brush.big_sprite_paint_mask)};
        // A brush's nested paints get entries of their own: Render looks them up to show the brush
        // dipped in the matching paint.
        for (TPaletteElementXML& paint : brush.paints)
            sprites[&paint] = {Global(paint.mini_sprite), Global(paint.big_sprite), nullptr, nullptr};
    }
    for (TPaletteElementXML& paint : description.Paints)
        sprites[&paint] = {Global(paint.mini_sprite), Global(paint.big_sprite), nullptr, nullptr};
    // Starting from the counts already in the profile keeps elements collected earlier from
    // blinking; only a later change of count sets off a blink.
    if (TProfile* profile = g_ProfileManager.GetCurrentProfile()) {
        knownBrushCount = static_cast<int>(profile->progress.palette.palette_list_a.size());
        knownPaintCount = static_cast<int>(profile->progress.palette.palette_list_b.size());
    }
}

// Searches the top-level paints only, so a brush or a brush's nested paint of the same type is not
// returned.
TPaletteElementXML* CXPalette::FindElementById(int elementId) {
    for (TPaletteElementXML& paint : description.Paints)
        if (paint.type == elementId)
            return &paint;
    return nullptr;
}

// The gate for drawing and hit testing: null without a profile or while its palette is not active.
// The pointer leads into the profile itself, so what Render writes through it lands in the
// player's progress.
TPaletteProgress* CXPalette::ActiveProgress() {
    TProfile* profile = g_ProfileManager.GetCurrentProfile();
    if (!profile || !profile->progress.palette.palette_active)
        return nullptr;
    return &profile->progress.palette;
}

// Keeps the order of the progress list, which decides both drawing order and which brush a hit
// test finds first. A type the description does not know is skipped.
std::vector<TPaletteElementXML*> CXPalette::CollectedBrushes() {
    std::vector<TPaletteElementXML*> out;
    if (TProfile* profile = g_ProfileManager.GetCurrentProfile())
        for (int type : profile->progress.palette.palette_list_a)
            if (TPaletteElementXML* e = description.FindElement(type))
                out.push_back(e);
    return out;
}

std::vector<TPaletteElementXML*> CXPalette::CollectedPaints() {
    std::vector<TPaletteElementXML*> out;
    if (TProfile* profile = g_ProfileManager.GetCurrentProfile())
        for (int type : profile->progress.palette.palette_list_b)
            if (TPaletteElementXML* e = FindElementById(type))
                out.push_back(e);
    return out;
}

// Looks up with find rather than the index operator, so an unknown element gives null and does not
// add an empty entry to the map.
qelSprite* CXPalette::SpriteOf(const TPaletteElementXML* e) {
    auto it = sprites.find(e);
    if (it == sprites.end())
        return nullptr;
    return smallMode ? it->second.small : it->second.big;
}

// The description's positions are offsets from the control: with the control at (100, 50) and an
// offset of (20, 10) the element stands at (120, 60).
qelVector CXPalette::PositionOf(const TPaletteElementXML* e) const {
    return position + (smallMode ? e->position_mini : e->position_big);
}

qelVector CXPalette::PanelPosition() const {
    return position + (smallMode ? description.position_mini : description.position_big);
}

// Turns the point into the sprite's own coordinates: a point at (130, 70) on a sprite drawn at
// (120, 60) tests its pixel (10, 10).
bool CXPalette::PixelAt(const qelSprite* sprite, const qelVector& at, const qelVector& point) const {
    return gui::TestSpritePixelAt(sprite, point.x - at.x, point.y - at.y, false);
}

void CXPalette::GetDragPair(std::pair<int, int>* out) const {
    if (out && currentBrush && currentPaint)
        *out = {currentBrush->type, currentPaint->type};
}

// Tests brushes only, and the first hit in collected order wins. The offset is written for each
// brush tried, before its pixel test, so it means something only when a brush is returned.
TPaletteElementXML* CXPalette::FindCollectedElementAt(const qelVector& point, qelVector* offset) {
    if (!ActiveProgress())
        return nullptr;
    for (TPaletteElementXML* brush : CollectedBrushes()) {
        const qelVector at = PositionOf(brush);
        if (offset)
            *offset = point - at;
        if (PixelAt(SpriteOf(brush), at, point))
            return brush;
    }
    return nullptr;
}

// Tests the held brush's shape, not the pointer's single pixel, against each collected paint.
// Without a brush in hand there is nothing to test and the result is null.
TPaletteElementXML* CXPalette::FindCollectedElementOverlapping(const qelVector& point) {
    if (!ActiveProgress() || !currentBrush)
        return nullptr;
    const TPaletteElementSprites& brush = sprites[currentBrush];
    const qelSprite* mask = brush.bigMask ? brush.bigMask : brush.big;
    // The brush is placed by the grab offset just as Render draws it, so the overlap is judged
    // where the player sees the brush.
    const qelVector at = point - grabOffset;
    for (TPaletteElementXML* paint : CollectedPaints()) {
        const qelVector p = PositionOf(paint);
        if (GameScreen().TestSpritesOverlapPixels(mask, at.x, at.y, SpriteOf(paint), p.x, p.y, 0.2f))
            return paint;
    }
    return nullptr;
}

// Tests the big panel's picture, but PanelPosition follows the current mode, so the answer fits
// the screen only in big mode, where Update asks for it.
bool CXPalette::HitTestPanel(const qelVector& point) {
    return PixelAt(panelBig, PanelPosition(), point);
}

bool CXPalette::TrySelectCursor(const qelVector& point) {
    if (!ActiveProgress())
        return false;
    for (TPaletteElementXML* brush : CollectedBrushes()) {
        if (!PixelAt(SpriteOf(brush), PositionOf(brush), point))
            continue;
        // The first brush under the pointer decides: if it names no cursor, the brushes after it
        // are not tried.
        if (brush->cursor.empty())
            return false;
        cursorIndex = gui::FindCursor(brush->cursor.c_str());
        gui::SelectCursor(cursorIndex);
        return true;
    }
    return false;
}

bool CXPalette::HitTest(float x, float y) {
    if (!ActiveProgress())
        return false;
    const qelVector point(x, y);
    // A mask, where the description gives one, stands in for the panel's picture as the clickable
    // shape.
    qelSprite* test =
        smallMode ? (panelSmallMask ? panelSmallMask : panelSmall) : (panelBigMask ? panelBigMask : panelBig);
    if (PixelAt(test, PanelPosition(), point))
        return true;
    qelVector ignored;
    // A held brush that touches a paint also counts as a hit, even where the pointer itself is off
    // the panel.
    return FindCollectedElementAt(point, &ignored) || FindCollectedElementOverlapping(point);
}

void CXPalette::Update(float dt) {
    IGameScreenServices& services = GameScreen();
    // Small is the default, also when no game is current. A record with palette_on makes the panel
    // big, and so does one without it while a palette sub-game is in play.
    smallMode = true;
    const TGame* record = services.GetCurrentGameRecord();
    if (record) {
        smallMode = !record->palette_on;
        if (!record->palette_on && services.IsPaletteSubGameInPlay())
            smallMode = false;
    }
    // Each palette game starts with nothing in hand: a brush and paint taken up in an earlier game are
    // let go while the panel is small and when another game becomes current.
    if (smallMode || record != lastGameRecord) {
        ClearBrushAndPaint();
        dragState = PALETTE_EMPTY;
    }
    lastGameRecord = record;
    CBackGround::Update(dt);
    float mx = 0.0f, my = 0.0f;
    g_GuiManager.Mouse().GetPointer(&mx, &my);
    const qelVector pointer(mx, my);
    TProfile* profile = g_ProfileManager.GetCurrentProfile();
    if (profile && profile->progress.palette.palette_list_b.empty())
        return;
    const bool held = g_GuiManager.Mouse().Down();
    // Only the frame in which the button goes down counts. Without this, the press that takes up a
    // brush would count again on the next frame as a dip, or drop the brush at once.
    const bool newPress = held && !heldLastFrame;
    if (smallMode) {
        dragState = PALETTE_EMPTY;
    } else {
        if (!TrySelectCursor(pointer))
            cursorIndex = 0;
        // The usual round is empty, brush, painted, put down, and then brush again. A press that
        // misses the paints while an undipped brush is held drops it and goes back to empty.
        switch (dragState) {
        case PALETTE_EMPTY:
            if (held)
                if (TPaletteElementXML* brush = FindCollectedElementAt(pointer, &grabOffset)) {
                    currentBrush = brush;
                    dragState = PALETTE_BRUSH;
                }
            break;
        case PALETTE_BRUSH:
            if (newPress) {
                if (TPaletteElementXML* paint = FindCollectedElementOverlapping(pointer)) {
                    currentPaint = paint;
                    dragState = PALETTE_PAINTED;
                    g_GameScreen.tutorialPaintPicked = true;
                } else {
                    ClearBrushAndPaint();
                    dragState = PALETTE_EMPTY;
                }
            }
            break;
        case PALETTE_PAINTED:
            // Put down, the brush lets its paint go: the next brush taken up is dipped afresh.
            if (g_GuiManager.Mouse().pressed && HitTestPanel(pointer) &&
                !FindCollectedElementOverlapping(pointer)) {
                ClearBrushAndPaint();
                dragState = PALETTE_PUT_DOWN;
            }
            break;
        case PALETTE_PUT_DOWN:
            if (newPress)
                if (TPaletteElementXML* brush = FindCollectedElementAt(pointer, &grabOffset)) {
                    currentBrush = brush;
                    dragState = currentPaint ? PALETTE_PAINTED : PALETTE_BRUSH;
                }
            break;
        default:
            break;
        }
    }
    heldLastFrame = held;
    lastDrawn = pointer;
}

bool CXPalette::BlinkStep(int collected, int* known, bool paints) {
    if (collected == *known)
        return false;
    const unsigned now = PaletteClockMs();
    // Zero means that no blink is waiting, so a clock reading of zero is stored as 1.
    if (elementBlinkStart == 0)
        elementBlinkStart = now == 0 ? 1 : now;
    if (now - elementBlinkStart <= 2000)
        return false;
    // The alpha is still zero only at the first step after the wait, so the tutorial flag is
    // raised once per paint blink.
    if (paints && elementBlinkAlpha == 0)
        g_GameScreen.tutorialNewPaint = true;
    // The fade moves by calls, not by time: 4, 8 and so on up to 248 are shown, and at 252 the
    // blink ends and the new count becomes the known one.
    elementBlinkAlpha += 4;
    if (elementBlinkAlpha > 250) {
        elementBlinkAlpha = 0;
        elementBlinkStart = 0;
        *known = collected;
        return false;
    }
    return true;
}

void CXPalette::Render() {
    TPaletteProgress* progress = ActiveProgress();
    if (!progress)
        return;
    const uint32_t c = WithAlpha(smallMode ? 255 : g_GameScreen.gameSwitchAlpha);
    CBaseGui::Render();

    const qelVector panelAt = PanelPosition();
    qelSprite* panel = smallMode ? panelSmall : panelBig;
    uint32_t panelColour = c;
    // The same wait and fade as for elements, but the end is recorded in the player's progress, so
    // the panel does not blink again for that player.
    if (smallMode && !progress->palette_opened) {
        const unsigned now = PaletteClockMs();
        if (panelBlinkStart == 0)
            panelBlinkStart = now == 0 ? 1 : now;
        if (now - panelBlinkStart > 2000) {
            panelBlinkAlpha += 4;
            panelColour = WithAlpha(panelBlinkAlpha);
            if (panelBlinkAlpha > 250) {
                panelBlinkAlpha = 0;
                panelBlinkStart = 0;
                progress->palette_opened = true;
            }
        }
    }
    gui::DrawSpriteEx(panel, panelAt.x, panelAt.y, 0.0f, 1.0f, 1.0f, &panelColour);

    const std::vector<TPaletteElementXML*> brushes = CollectedBrushes();
    uint32_t brushColour = c;
    // The mode is tested first, so the brush blink does not advance while the panel is big; the
    // paint blink below runs in both modes.
    if (smallMode && BlinkStep(static_cast<int>(brushes.size()), &knownBrushCount, false))
        brushColour = WithAlpha(elementBlinkAlpha);
    for (TPaletteElementXML* brush : brushes) {
        // In big mode the brush in hand leaves its place on the panel, as it is drawn at the
        // pointer further down.
        if (!smallMode && brush == currentBrush)
            continue;
        const qelVector at = PositionOf(brush);
        gui::DrawSpriteEx(SpriteOf(brush), at.x, at.y, 0.0f, 1.0f, 1.0f, &brushColour);
    }

    const std::vector<TPaletteElementXML*> paints = CollectedPaints();
    uint32_t paintColour = c;
    if (BlinkStep(static_cast<int>(paints.size()), &knownPaintCount, true))
        paintColour = WithAlpha(elementBlinkAlpha);
    for (TPaletteElementXML* paint : paints) {
        const qelVector at = PositionOf(paint);
        gui::DrawSpriteEx(SpriteOf(paint), at.x, at.y, 0.0f, 1.0f, 1.0f, &paintColour);
    }

    if (!currentBrush || !drawHeldBrush || dragState == PALETTE_EMPTY)
        return;
    float mx = 0.0f, my = 0.0f;
    g_GuiManager.Mouse().GetPointer(&mx, &my);
    const qelVector held = qelVector(mx, my) - grabOffset;
    if (dragState == PALETTE_BRUSH) {
        gui::DrawSpriteEx(sprites[currentBrush].big, held.x, held.y, 0.0f, 1.0f, 1.0f, &c);
        return;
    }
    if (!currentPaint)
        return;
    // The dipped look is the brush's own nested picture for that paint: with nested types 3 and 5
    // and a current paint of type 5, the second one is drawn.
    for (TPaletteElementXML& nested : currentBrush->paints) {
        if (nested.type != currentPaint->type)
            continue;
        const qelVector at = dragState == PALETTE_PAINTED ? held : position + currentBrush->position_big;
        gui::DrawSpriteEx(sprites[&nested].big, at.x, at.y, 0.0f, 1.0f, 1.0f, &c);
        break;
    }
}
