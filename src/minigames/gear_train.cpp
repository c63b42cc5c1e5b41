// The gear train: drops onto free spots that do not jam, and the meshing chain from the first spot.
#include "minigames/gear_train.h"

#include "engine/qel_sprite.h"
#include "gui/hint_button.h"
#include "minigame_core/mini_game_env.h"
#include "support/draw_helpers.h"

#include <algorithm>
#include <cmath>

namespace {
// Drags gears onto spots and decides whether those standing there form a running train. Update
// hides the gear picked up and remembers where it stood; on release TryDrop puts it on a spot or
// Update returns it, and IsChainComplete then searches the spots through Meshes. A gear counts as
// on a spot when the two positions are equal, and how deep two gears reach into each other comes
// from their picture widths and centre distance. Gears have mutex 0, spots 1.
float Width(const TTemplateElement& e) {
    const qelSprite* s = CBoardPuzzle::ShownSprite(e);
    return s ? s->width : 0.0f;
}
float GearDistance(const qelVector& a, const qelVector& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}
} // namespace

CGears::~CGears() {
    SetHintButtonState(0);
}

bool CGears::LoadDescription(const std::string& file) {
    if (!CBoardPuzzle::LoadDescription(file))
        return false;
    dragged = nullptr;
    state = kIdle;
    // Spot order is element order, and it matters: the chain must start at the first entry and end
    // at the last.
    if (spots.empty())
        for (size_t i = 0; i < elements.size(); ++i)
            if (elements[i].mutex == 1)
                spots.push_back(static_cast<int>(i));
    return true;
}

TTemplateElement* CGears::GearOnSpot(int i) {
    if (i < 0 || i >= static_cast<int>(spots.size()))
        return nullptr;
    const int spot = spots[static_cast<size_t>(i)];
    if (spot < 0 || spot >= static_cast<int>(elements.size()))
        return nullptr;
    // Exact comparison works because TryDrop copies the spot's position; the carried gear is
    // skipped as its position still names the place it left.
    for (TTemplateElement& e : elements)
        if (e.mutex == 0 && &e != dragged && e.position == elements[static_cast<size_t>(spot)].position)
            return &e;
    return nullptr;
}

float CGears::Overlap(const TTemplateElement& a, const TTemplateElement& b) {
    return Width(a) / 2.0f + Width(b) / 2.0f - GearDistance(a.position, b.position);
}

// Depth-first search from spot i: true once a gear that meshes stands on the last spot or leads to
// it. visited is shared by the whole search, so a ring of gears cannot loop forever and a dead end
// is entered once.
bool CGears::Meshes(int i, std::vector<bool>& visited) {
    const int count = static_cast<int>(spots.size());
    if (i < 0 || i >= count)
        return false;
    visited.resize(spots.size(), false);
    if (visited[static_cast<size_t>(i)])
        return false;
    visited[static_cast<size_t>(i)] = true;
    TTemplateElement* g = GearOnSpot(i);
    if (!g || words.points.empty())
        return false;
    const qelVector limits = words.points.front();
    for (int j = 0; j < count; ++j) {
        if (j == i || visited[static_cast<size_t>(j)])
            continue;
        TTemplateElement* s = GearOnSpot(j);
        if (!s)
            continue;
        // Widths 40 and 30 with centres 31 apart overlap by 20 + 15 - 31 = 4, which meshes under
        // limits 2 and 6; 28 apart gives 7, too deep.
        const float overlap = Overlap(*g, *s);
        if (limits.x <= overlap && overlap <= limits.y && (j == count - 1 || Meshes(j, visited)))
            return true;
    }
    return false;
}

bool CGears::IsChainComplete() {
    std::vector<bool> visited;
    return Meshes(0, visited);
}

bool CGears::TryDrop(const qelVector& mouse) {
    if (spots.empty() || !dragged)
        return false;
    const qelVector proposed = mouse - grabOffset - BoardOrigin();
    std::vector<std::pair<float, int>> free;
    for (int i = 0; i < static_cast<int>(spots.size()); ++i) {
        const int spot = spots[static_cast<size_t>(i)];
        if (spot < 0 || spot >= static_cast<int>(elements.size()) || GearOnSpot(i))
            continue;
        free.emplace_back(GearDistance(elements[static_cast<size_t>(spot)].position, proposed), spot);
    }
    // Nearest spot first, at any distance; equal distances keep spot order.
    std::stable_sort(free.begin(), free.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [distance, spot] : free) {
        const qelVector before = dragged->position;
        // The gear is moved for the trial because Overlap reads its position; a jam puts it back
        // before the next spot is tried.
        dragged->position = elements[static_cast<size_t>(spot)].position;
        if (words.points.empty())
            return true;
        bool jams = false;
        for (const TTemplateElement& other : elements)
            if (other.mutex == 0 && &other != dragged && Overlap(*dragged, other) > words.points.front().y)
                jams = true;
        if (!jams)
            return true;
        dragged->position = before;
    }
    return false;
}

void CGears::Update(float dt) {
    if (IsAnyDialogOpen())
        return;
    CTemplateMiniGame::Update(dt);
    const TMiniGameInput input = ReadMiniGameInput();
    TTemplateElement* under = ElementAtPoint(input.mouse, nullptr);
    if (under && under->mutex == 0)
        ApplyElementCursor(under);
    if (state == kDragging && dragged && input.released) {
        if (!TryDrop(input.mouse))
            dragged->position = grabPosition;
        dragged->visible = true;
        state = kIdle;
        // Cleared before the chain test, because GearOnSpot skips the dragged gear and would miss
        // the one just dropped.
        dragged = nullptr;
        solved = IsChainComplete();
    }
    if (state == kIdle && input.held && !dragged) {
        // The gear under the mouse, the hidden one dragged before never among them.
        TTemplateElement* gear = under && under->mutex == 0 && under->visible ? under : nullptr;
        if (gear) {
            dragged = gear;
            state = kDragging;
            grabOffset = input.mouse - gear->position - BoardOrigin();
            grabPosition = gear->position;
            gear->visible = false;
        }
    }
    // Render draws the carried gear at this point less grabOffset, which gives a place on the
    // screen.
    previousMouse = input.mouse;
}

void CGears::Render() {
    for (TTemplateElement& e : elements)
        if (e.visible)
            DrawElement(e, e.current_angle, e.scale);
    if (dragged) {
        if (qelSprite* sprite = ShownSprite(*dragged)) {
            const qelVector at = previousMouse - grabOffset;
            const uint32_t colour = MiniWindowColour(MiniWindowAlpha());
            DrawSpriteEx(sprite, at.x, at.y, 0.0f, 1.0f, 1.0f, &colour);
        }
    }
    // The spots go last, over the gears and the carried one, whether or not visible is set.
    for (int spot : spots)
        if (spot >= 0 && spot < static_cast<int>(elements.size()))
            DrawElement(elements[static_cast<size_t>(spot)], 0.0f, 1.0f);
}
