// The notepad's pages and buttons, and the flower painted in stages with the palette's brush and paint.
#include "minigames/notepad_games.h"

#include "gui/palette.h"
#include "media/particle_manager.h"
#include "minigame_core/mini_game_env.h"
#include "minigame_core/mini_game_state.h"
#include "schemas/minigame_saves.h"

#include <algorithm>
#include <limits>
#include <string>

namespace {

void StopEmitterNow(int emitter) {
    if (emitter != -1)
        g_particleManager.StopEmitter(emitter, true);
}

} // namespace

bool CNotePadGame::Init() {
    const bool ready = CPressButtonsGame::Init();
    UpdatePageButtons();
    return ready;
}

bool CNotePadGame::LoadDescription(const std::string& file) {
    const bool loaded = CPressButtonsGame::LoadDescription(file);
    pageIndex = 0;
    CollectPages();
    return loaded;
}

void CNotePadGame::CollectPages() {
    pages.clear();
    prevButton = nullptr;
    nextButton = nullptr;
    for (TTemplateElement& e : elements) {
        if (e.mutex == 0)
            pages.push_back(&e);
        else if (e.mutex == 1)
            prevButton = &e;
        else if (e.mutex == 2)
            nextButton = &e;
    }
}

void CNotePadGame::UpdatePageButtons() {
    if (prevButton)
        prevButton->press_state = pageIndex <= 0 ? kPressFinished : kPressNormal;
    if (nextButton)
        nextButton->press_state = pageIndex == PageCount() - 1 ? kPressFinished : kPressNormal;
}

void CNotePadGame::OnElementActivated(int index) {
    TTemplateElement* e = ElementAt(index);
    if (e && e->mutex == 1) {
        pageIndex = std::max(pageIndex - 1, 0);
        PlayMiniGameSound(e->user_sound1);
    } else if (e && e->mutex == 2) {
        pageIndex = std::max(std::min(pageIndex + 1, PageCount() - 1), 0);
        PlayMiniGameSound(e->user_sound1);
    }
    UpdatePageButtons();
}

bool CNotePadGame::IsElementVisible(int index) {
    TTemplateElement* e = ElementAt(index);
    if (!e)
        return false;
    if (e->mutex != 0)
        return true;
    return pageIndex >= 0 && pageIndex < PageCount() && pages[static_cast<size_t>(pageIndex)] == e;
}

TTemplateElement* CNotePadGame::ButtonAtPoint(const qelVector& point) {
    for (TTemplateElement& e : elements)
        if (e.mutex != 0 && ElementAtPoint(point, &e))
            return &e;
    return nullptr;
}

void CNotePadGame::Update(float dt) {
    if (IsAnyDialogOpen())
        return;
    CTemplateMiniGame::Update(dt);
    TTemplateElement* button = ButtonAtPoint(ReadMiniGameInput().mouse);
    if (button && button->visible)
        ApplyElementCursor(button);
}

void CNotePadGame::Render() {
    if (prevButton)
        prevButton->visible = pageIndex != 0;
    if (nextButton)
        nextButton->visible = pageIndex < PageCount() - 1;
    CTemplateMiniGame::Render();
}

bool CPaletteFlower::Init() {
    const bool ready = CPressButtonsGame::Init();
    if (!restoredFromSave)
        RebuildStage(-1);
    return ready;
}

bool CPaletteFlower::CanPressElement(TTemplateElement* element) {
    if (!element)
        return false;
    auto* palette = dynamic_cast<CXPalette*>(PlayWidget("main_palette"));
    if (!palette)
        return false;
    std::pair<int, int> held{-1, -1};
    palette->GetDragPair(&held);
    return element->brush == held.first && element->paint == held.second;
}

void CPaletteFlower::RebuildStage(int skip) {
    requiredSequence.clear();
    for (int i = 0; i < static_cast<int>(elements.size()); ++i) {
        if (i == skip)
            continue;
        TTemplateElement& e = elements[static_cast<size_t>(i)];
        if (e.mutex == stage) {
            e.press_state = kPressNormal;
            e.press_timer = 0.0f;
            requiredSequence.push_back(i);
        } else if (e.mutex < stage) {
            e.press_state = kPressFinished;
        } else {
            // Pressed down for good: the board lets a pressed element go when its press time runs out and
            // reports that as a press, which would count against the stage as a press out of order.
            e.press_state = kPressPressed;
            e.press_timer = std::numeric_limits<float>::infinity();
        }
    }
}

bool CPaletteFlower::CheckSolved() {
    // The board asks every frame; a finished flower stays at its last stage instead of moving on, which
    // past a gap in the stage numbers would open a stage again.
    if (solved && requiredSequence.empty())
        return true;
    if (pressedSequence.size() < requiredSequence.size())
        return false;
    for (size_t k = 0; k < pressedSequence.size(); ++k)
        if (pressedSequence[k] != requiredSequence[k])
            return false;
    ++stage;
    solved = true;
    pressedSequence.clear();
    RebuildStage(-1);
    if (!requiredSequence.empty())
        solved = false;
    return true;
}

void CPaletteFlower::OnElementActivated(int index) {
    TTemplateElement* pressed = ElementAt(index);
    if (!pressed)
        return;
    pressedSequence.push_back(index);
    if (pressedSequence.size() > requiredSequence.size())
        pressedSequence.erase(pressedSequence.begin());
    if (CheckSolved()) {
        StopEmitterNow(userEmitters[0]);
        StopEmitterNow(userEmitters[1]);
        if (userEmitters[1] != -1)
            g_particleManager.StartEmitter(userEmitters[1]);
        effectTimer = 2.0f;
    } else if (pressedSequence.size() == requiredSequence.size() && !words.type_no_demo) {
        StopEmitterNow(userEmitters[0]);
        StopEmitterNow(userEmitters[1]);
        pressedSequence.clear();
        mode = ModeError;
        errorPhase = 0;
        demoStep = 0;
        if (userEmitters[0] != -1)
            g_particleManager.StartEmitter(userEmitters[0]);
        effectTimer = 2.0f;
    }
    if (!pressedSequence.empty()) {
        const int painted = pressed->mutex <= stage ? kPressFinished : kPressPressed;
        pressed->press_state = painted;
        const size_t last = pressedSequence.size() - 1;
        if (last >= requiredSequence.size() || pressedSequence[last] != requiredSequence[last]) {
            // Out of order: the stage's other elements are unpainted and must be painted again in order;
            // the pressed one stays painted and leaves the order.
            for (TTemplateElement& e : elements)
                if (e.mutex == stage)
                    e.press_state = kPressNormal;
            pressed->press_state = painted;
            pressedSequence.clear();
            RebuildStage(index);
        }
    }
    PlayMiniGameSound(pressed->press_sound);
}

std::string CPaletteFlower::SerializeState() {
    TSerializePaletteFlower record;
    for (int i = 0; i < static_cast<int>(elements.size()); ++i) {
        const TTemplateElement& e = elements[static_cast<size_t>(i)];
        if (e.mutex == stage && e.press_state == kPressFinished)
            record.disabled.int_array.push_back(i);
    }
    record.current = stage;
    return SerializeRecord(record);
}

bool CPaletteFlower::DeserializeState(const std::string& text) {
    TSerializePaletteFlower record;
    if (!DeserializeRecord(text, record, "a palette flower"))
        return false;
    // The stages run from 0 up to the first number above 0 that no element has, where the flower is
    // finished; a stage outside them is damage (a stage past the end would restore a finished flower).
    // Stage 0 always counts: a flower without elements of stage 0 passes it at once and stands at stage 1.
    int end = 1;
    while (std::any_of(elements.begin(), elements.end(),
                       [&](const TTemplateElement& e) { return e.mutex == end; }))
        ++end;
    if (record.current < 0 || record.current > end) {
        MiniGameLog("The saved palette flower of \"" + descFile + "\" stands at stage " +
                    std::to_string(record.current) + ", outside its stages 0 to " + std::to_string(end) +
                    "; it is not loaded");
        return false;
    }
    stage = record.current;
    RebuildStage(-1);
    for (int i : record.disabled.int_array)
        if (TTemplateElement* e = ElementAt(i))
            e->press_state = kPressFinished;
    restoredFromSave = true;
    return true;
}
