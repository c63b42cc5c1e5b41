// The board puzzles' shared operations.
#include "minigame_core/board_puzzle.h"

#include "engine/qel_sprite.h"
#include "gui/hint_button.h"
#include "minigame_core/mini_game_env.h"
#include "minigame_core/mini_game_state.h"
#include "schemas/minigame_saves.h"
#include "support/draw_helpers.h"

// Gives the board puzzles their common work on the template game's element list: writing
// positions, angles or first states to text, reading positions and angles back, finding an element
// and drawing it. Saved values are matched to elements by their place in the list, so the order
// must be the same at saving and loading. Loading a description sets the clock to 0 that
// PastStartGuard then counts up. The two element-only render passes go through DrawElement, which
// skips an element without a picture.
bool CBoardPuzzle::LoadDescription(const std::string& file) {
    sinceLoad = 0.0f;
    return CTemplateMiniGame::LoadDescription(file);
}

void CBoardPuzzle::Render() {
    CFieldMiniGame::Render();
    CTemplateMiniGame::Render();
}

// Each call adds dt, so call it once a frame; a second call would make the guard run out early.
// With a guard of 0.5 and frames of 0.2 the third call is the first to answer true, at 0.6.
bool CBoardPuzzle::PastStartGuard(float dt, float guard) {
    sinceLoad += dt;
    return sinceLoad >= guard;
}

void CBoardPuzzle::ShowHintForSolved() {
    SetHintButtonState(solved ? 0 : 4);
}

std::string CBoardPuzzle::SerializeElementPositions(const std::vector<float>& angles,
                                                    const std::vector<int>& numbers) {
    TBoardPositionsSave record;
    for (const TTemplateElement& element : elements)
        record.qel_vec_array.push_back(element.position);
    record.float_array = angles;
    record.int_array = numbers;
    return SerializeRecord(record);
}

bool CBoardPuzzle::DeserializeElementPositions(const std::string& text, bool moveHome, const char* who,
                                               TBoardPositionsSave* out) {
    TBoardPositionsSave record;
    if (!DeserializeRecord(text, record, who))
        return false;
    for (size_t k = 0; k < record.qel_vec_array.size() && k < elements.size(); ++k) {
        elements[k].position = record.qel_vec_array[k];
        if (moveHome)
            elements[k].homePosition = record.qel_vec_array[k];
    }
    // Handed over only after the loop, because the move may leave the record's lists empty.
    if (out)
        *out = std::move(record);
    return true;
}

std::string CBoardPuzzle::SerializeElementAngles() {
    TSerializeFloatArray record;
    for (const TTemplateElement& element : elements)
        record.float_array.push_back(element.current_angle);
    return SerializeRecord(record);
}

bool CBoardPuzzle::DeserializeElementAngles(const std::string& text, const char* who) {
    TSerializeFloatArray record;
    if (!DeserializeRecord(text, record, who))
        return false;
    for (size_t k = 0; k < record.float_array.size() && k < elements.size(); ++k)
        elements[k].current_angle = record.float_array[k];
    return true;
}

std::string CBoardPuzzle::SerializeElementFirstStates() {
    TSerializeIntArray record;
    for (const TTemplateElement& element : elements)
        record.int_array.push_back(element.first_state);
    return SerializeRecord(record);
}

int CBoardPuzzle::ShowElementState(TTemplateElement* element, int n) {
    if (!element)
        return 0;
    const int count = static_cast<int>(element->sprites.size());
    // A number out of range still gets the count, so a caller can pass -1 just to ask for it. With
    // 3 pictures, 0 to 2 are shown.
    if (n < 0 || n >= count)
        return count;
    SetElementState(*element, n);
    return count;
}

TTemplateElement* CBoardPuzzle::KindElementAtPoint(const qelVector& point) {
    // The render passes draw from first to last, so a later element lies on top; searching
    // backwards picks the one the player sees.
    for (auto it = elements.rbegin(); it != elements.rend(); ++it)
        if (it->mutex != 0 && ElementAtPoint(point, &*it))
            return &*it;
    return nullptr;
}

qelSprite* CBoardPuzzle::ShownSprite(const TTemplateElement& element) {
    return element.sprites.empty() ? nullptr : element.sprites.front();
}

void CBoardPuzzle::DrawElement(TTemplateElement& element, float angle, float scale) {
    qelSprite* sprite = ShownSprite(element);
    if (!sprite)
        return;
    // Element positions are relative to the board, so the origin is added only for drawing and the
    // saved positions do not depend on where the board lies.
    const qelVector at = BoardOrigin() + element.position;
    const uint32_t colour = MiniWindowColour(MiniWindowAlpha());
    DrawSpriteEx(sprite, at.x, at.y, angle, scale, scale, &colour);
}

void CBoardPuzzle::RenderTurnedElements() {
    for (TTemplateElement& element : elements)
        DrawElement(element, element.current_angle, element.scale);
}

void CBoardPuzzle::RenderShownElements() {
    for (TTemplateElement& element : elements)
        if (element.visible)
            DrawElement(element, 0.0f, 1.0f);
}

// Finds the element by its address, not its contents: a copy of an element gives -1. Pointers
// taken before the list grew or was rebuilt are no longer valid here.
int CBoardPuzzle::IndexOf(const TTemplateElement* element) const {
    if (!element || elements.empty() || element < elements.data() ||
        element >= elements.data() + elements.size())
        return -1;
    return static_cast<int>(element - elements.data());
}
