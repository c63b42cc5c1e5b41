// The energy chain: turned pieces pass the energy on through the connectors that touch them both.
#include "minigames/energy_chain.h"

#include "engine/qel_sprite.h"
#include "minigame_core/mini_game_env.h"
#include "minigame_core/mini_game_state.h"
#include "schemas/shared_values.h"
#include "support/pixel_mask.h"

#include <algorithm>
#include <cmath>

namespace {
// The element's current picture, or null without one.
qelSprite* CurrentSprite(TTemplateElement& e) {
    // The state is used as an index into the pictures, so one out of range counts as no picture
    // and Touch answers false for it.
    if (e.current_state < 0 || e.current_state >= static_cast<int>(e.sprites.size()))
        return nullptr;
    return e.sprites[static_cast<size_t>(e.current_state)];
}
} // namespace

bool CEnergyChain::LoadDescription(const std::string& file) {
    const bool loaded = CTemplateMiniGame::LoadDescription(file);
    for (TTemplateElement& e : elements)
        e.current_state = e.first_state;
    energized.assign(elements.size(), false);
    return loaded;
}

// Two elements touch when some board pixel is solid in both current pictures. Only the overlap of
// their rectangles is scanned: with spans 10 to 60 and 40 to 90, x runs from 40 to 59. Rectangles
// that lie apart give an empty range and false.
bool CEnergyChain::Touch(TTemplateElement* a, TTemplateElement* b) {
    if (!a || !b)
        return false;
    qelSprite* sa = CurrentSprite(*a);
    qelSprite* sb = CurrentSprite(*b);
    if (!sa || !sb)
        return false;
    // Each picture's rectangle on the board, from its element's position minus its hot spot.
    const float ax = a->position.x - sa->hotX, ay = a->position.y - sa->hotY;
    const float bx = b->position.x - sb->hotX, by = b->position.y - sb->hotY;
    const int left = static_cast<int>(std::floor(std::max(ax, bx)));
    const int top = static_cast<int>(std::floor(std::max(ay, by)));
    const int right = static_cast<int>(std::ceil(std::min(ax + sa->width, bx + sb->width)));
    const int bottom = static_cast<int>(std::ceil(std::min(ay + sa->height, by + sb->height)));
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) {
            // The board pixel is moved into each picture's own place in its texture, which begins
            // at tx, ty.
            const qelVector inA(static_cast<float>(x) - ax + sa->tx, static_cast<float>(y) - ay + sa->ty);
            const qelVector inB(static_cast<float>(x) - bx + sb->tx, static_cast<float>(y) - by + sb->ty);
            // Rounding the corner down can start a fraction before a picture: with ax 10.5 and x
            // 10 the offset is -0.5, outside its part of the texture.
            if (inA.x < sa->tx || inA.y < sa->ty || inB.x < sb->tx || inB.y < sb->ty)
                continue;
            if (TestSpritePixel(sa, inA, 0.0f, 0.0f, false) && TestSpritePixel(sb, inB, 0.0f, 0.0f, false))
                return true;
        }
    return false;
}

// The same connector has to touch both elements; the first such one in list order is taken.
TTemplateElement* CEnergyChain::FindConnector(TTemplateElement* a, TTemplateElement* b) {
    for (TTemplateElement& c : elements)
        if (c.mutex == kConnector && Touch(&c, a) && Touch(&c, b))
            return &c;
    return nullptr;
}

// Walks depth first from a. The next element must touch a directly and also share a connector with
// it. Marking a as visited before looking further keeps a ring of pieces from recursing forever.
// RecomputeEnergy must have sized visited and energized first.
void CEnergyChain::Spread(TTemplateElement* a) {
    // The index comes from pointer subtraction, so a has to point into elements.
    if (!a || elements.empty() || a < elements.data() || a >= elements.data() + elements.size())
        return;
    const long ia = a - elements.data();
    visited[static_cast<size_t>(ia)] = true;
    for (size_t p = 0; p < elements.size(); ++p) {
        TTemplateElement& next = elements[p];
        if ((next.mutex != kPiece && next.mutex != kTarget) || visited[p] || !Touch(a, &next))
            continue;
        TTemplateElement* c = FindConnector(a, &next);
        if (!c)
            continue;
        // State 1 is also the connector's picture index, so later Touch tests use that picture.
        c->current_state = 1;
        energized[p] = true;
        Spread(&next);
    }
}

// Works the whole chain out afresh from the first source in the list. Connectors go back to state
// 0 before spreading, or those lit earlier would stay lit after a piece is turned away. Without a
// source nothing is changed.
void CEnergyChain::RecomputeEnergy() {
    TTemplateElement* source = nullptr;
    for (TTemplateElement& e : elements)
        if (e.mutex == kSource) {
            source = &e;
            break;
        }
    if (!source)
        return;
    energized.assign(elements.size(), false);
    visited.assign(elements.size(), false);
    for (TTemplateElement& e : elements)
        if (e.mutex == kConnector)
            e.current_state = 0;
    Spread(source);
}

void CEnergyChain::Update(float dt) {
    if (IsAnyDialogOpen())
        return;
    COpenSafeGame::Update(dt);
    // Runs after the base update, so a state changed there counts in this same update.
    RecomputeEnergy();
    // One energized target is enough to solve the puzzle.
    for (size_t i = 0; i < elements.size(); ++i)
        if (elements[i].mutex == kTarget && i < energized.size() && energized[i])
            solved = true;
}

std::string CEnergyChain::SerializeState() {
    TSerializeIntArray record;
    // One value per element in list order, connectors included, so that DeserializeState can match
    // them by index.
    for (const TTemplateElement& e : elements)
        record.int_array.push_back(e.current_state);
    return SerializeRecord(record);
}

// Extra values are ignored, and elements beyond the end of a short list keep their current state.
bool CEnergyChain::DeserializeState(const std::string& text) {
    TSerializeIntArray record;
    if (!DeserializeRecord(text, record, "an energy chain"))
        return false;
    // Only the pieces' turns are taken back, each only when it names one of the piece's pictures; the
    // connectors follow from them on the next update.
    for (size_t i = 0; i < record.int_array.size() && i < elements.size(); ++i) {
        TTemplateElement& e = elements[i];
        const int value = record.int_array[i];
        if (e.mutex == kPiece && value >= 0 && value < static_cast<int>(e.sprites.size()))
            e.current_state = value;
    }
    return true;
}
