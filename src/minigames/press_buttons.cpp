// The press-buttons game: the order shown, pressed back, and a wrong sequence flashed.
#include "minigames/press_buttons.h"

#include "games/trace_sink.h"
#include "media/particle_manager.h"
#include "minigame_core/mini_game_env.h"
#include "minigame_core/progress_text.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

// A decimal number as the descriptions write it; 0 when none stands there.
int DecimalOrZero(const std::string& text) {
    // strtol stops at the first character that does not fit, so "12a" reads 12 and "x" reads 0.
    return static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
}

// The handle -1 stands for a board without that emitter.
void StopEmitter(int emitter, bool immediately) {
    if (emitter != -1)
        g_particleManager.StopEmitter(emitter, immediately);
}

} // namespace

std::vector<int> ParsePressSequence(const std::string& text) {
    std::vector<int> steps;
    size_t from = 0;
    // For "3 1" the space at 1 yields 3 and moves the start to 2, leaving "1" for the tail. Two
    // spaces in a row enclose an empty piece, which reads as step 0.
    for (size_t space = text.find(' '); space != std::string::npos; space = text.find(' ', from)) {
        steps.push_back(DecimalOrZero(text.substr(from, space - from)));
        from = space + 1;
    }
    // The tail is added even when empty, so the order has at least one step.
    steps.push_back(DecimalOrZero(text.substr(from)));
    return steps;
}

bool CPressButtonsGame::Init() {
    return CFieldMiniGame::Init();
}

void CPressButtonsGame::ParseSequence(const std::string& text) {
    requiredSequence = ParsePressSequence(text);
    pressedSequence.clear();
}

bool CPressButtonsGame::LoadDescription(const std::string& file) {
    bool loaded = CBoardPuzzle::LoadDescription(file);
    ParseSequence(words.words);
    // An order that names a button the board does not have could never be pressed back.
    const int buttons = static_cast<int>(elements.size());
    // Steps count from 0: a board of 5 buttons takes 0 to 4. A board that failed to load has its
    // own result already, hence the test of loaded before the message.
    const auto missing = std::find_if(requiredSequence.begin(), requiredSequence.end(),
                                      [&](int step) { return step < 0 || step >= buttons; });
    if (loaded && missing != requiredSequence.end()) {
        MiniGameLog("The press order \"" + words.words + "\" of \"" + file + "\" names the button " +
                    std::to_string(*missing) + ", which its board of " + std::to_string(buttons) +
                    " buttons does not have; it is not loaded");
        elements.clear();
        loaded = false;
    }
    mode = ModeWaitDemo;
    // Without the demonstration the wait is 0, and Update passes through the demo mode straight to
    // input.
    demoStartTimer = words.type_no_demo ? 0.0f : words.pause_time;
    demoStep = 0;
    return loaded;
}

void CPressButtonsGame::ShowDemoStep(int n) {
    if (n < 0 || n >= static_cast<int>(requiredSequence.size()))
        return;
    const int index = requiredSequence[static_cast<size_t>(n)];
    if (index < 0 || index >= static_cast<int>(elements.size()))
        return;
    TTemplateElement& e = elements[static_cast<size_t>(index)];
    // A finished button keeps its look but still gets the timer and the sound, so the rhythm of
    // the order is kept.
    if (e.press_state != kPressFinished) {
        // A button shown twice running may still be pressed. Storing that state would make it the
        // one to return to, so the earlier state is kept.
        if (e.press_state != kPressPressed)
            e.prev_press_state = e.press_state;
        e.press_state = kPressPressed;
        e.alpha = 0.0f;
    }
    e.press_timer = words.wait_press_demo;
    PlayMiniGameSound(e.press_sound);
}

bool CPressButtonsGame::CheckSolved() {
    // The loop below indexes the order by the presses, so there must not be more presses than
    // steps. OnElementActivated trims the list before it calls this.
    if (pressedSequence.size() < requiredSequence.size())
        return false;
    for (size_t k = 0; k < pressedSequence.size(); ++k)
        if (pressedSequence[k] != requiredSequence[k])
            return false;
    solved = true;
    return true;
}

void CPressButtonsGame::OnElementActivated(int index) {
    pressedSequence.push_back(index);
    // Dropping the oldest press makes the list a window as long as the order. For the order 1 2 3
    // and no demonstration, the presses 1 1 2 3 leave 1 2 3 after the fourth and solve the game.
    if (pressedSequence.size() > requiredSequence.size())
        pressedSequence.erase(pressedSequence.begin());
    TTemplateElement* pressed = ElementAt(index);
    if (CheckSolved()) {
        // Both effects are cut off first so that a success and an error effect do not overlap.
        // Emitter 1 marks success and emitter 0 an error; Update ends them when effectTimer runs
        // out.
        StopEmitter(userEmitters[0], true);
        StopEmitter(userEmitters[1], true);
        if (userEmitters[1] != -1)
            g_particleManager.StartEmitter(userEmitters[1]);
        // This branch needs a full list and a demonstration to repeat. Otherwise the presses stay,
        // as a short list or as the window for the next press.
        effectTimer = 2.0f;
    } else if (pressedSequence.size() == requiredSequence.size() && !words.type_no_demo) {
        StopEmitter(userEmitters[0], true);
        StopEmitter(userEmitters[1], true);
        pressedSequence.clear();
        mode = ModeError;
        errorPhase = 0;
        demoStep = 0;
        if (pressed && !pressed->sprites_error.empty()) {
            pressed->prev_press_state = kPressError;
            pressed->alpha = 0.0f;
            pressed->press_state = kPressNormal;
        }
        if (userEmitters[0] != -1)
            g_particleManager.StartEmitter(userEmitters[0]);
        effectTimer = 2.0f;
    }
    if (pressed)
        PlayMiniGameSound(pressed->press_sound);
}

void CPressButtonsGame::Update(float dt) {
    ShowHintForSolved();
    // An open dialog freezes the demonstration, the mask and the effect timer, as they all advance
    // below.
    if (IsAnyDialogOpen())
        return;
    ApplyElementCursor(ElementAtPoint(ReadMiniGameInput().mouse, nullptr));
    effectTimer -= dt;
    if (effectTimer <= 0.0f) {
        StopEmitter(userEmitters[0], false);
        StopEmitter(userEmitters[1], false);
    }
    switch (mode) {
    case ModeWaitDemo:
        demoStartTimer -= dt;
        if (demoStartTimer <= 0.0f)
            mode = ModeDemo;
        break;
    case ModeDemo:
        // After an error the order is shown again only when the error effect has died away.
        if (userEmitters[0] != -1 && g_particleManager.IsEmitterActive(userEmitters[0]))
            break;
        if (words.type_no_demo) {
            mode = ModeInput;
            break;
        }
        demoStepTimer -= dt;
        // The timer starts at 0, so the first step shows at once, and the last step gets its full
        // wait before input opens. With three steps and a wait of 0.5, they show at 0, 0.5 and 1
        // second, and input opens at 1.5.
        if (demoStepTimer <= 0.0f) {
            if (demoStep < static_cast<int>(requiredSequence.size())) {
                demoStepTimer = words.wait_demo_step;
                ShowDemoStep(demoStep);
                ++demoStep;
            } else {
                mode = ModeInput;
                demoStep = 0;
            }
        }
        break;
    case ModeError:
        if (words.type_no_demo) {
            mode = ModeInput;
        } else if (errorPhase == 0) {
            // The mask rises to 255 and then falls to 0 at 500 a second, about half a second each
            // way, before the demonstration returns.
            if (!StepValueTowards(maskAlpha, 255.0f, 500.0f, dt))
                errorPhase = 1;
        } else if (!StepValueTowards(maskAlpha, 0.0f, 500.0f, dt)) {
            errorPhase = 0;
            mode = ModeDemo;
        }
        break;
    default:
        break;
    }
    // The base runs after the switch, so IsInputEnabled already answers for the mode reached in
    // this frame.
    CTemplateMiniGame::Update(dt);
}

void CPressButtonsGame::Render() {
    CFieldMiniGame::Render();
    CTemplateMiniGame::Render();
    const int alpha = MiniWindowAlpha();
    const qelVector at = BoardOrigin() + words.user_particle_fx_delta;
    for (int emitter : userEmitters) {
        if (emitter == -1)
            continue;
        // The place is set anew for each drawing, so the effects follow the board's origin.
        g_particleManager.SetEmitterPosition(emitter, at, true);
        g_particleManager.RenderEmitter(emitter, &alpha, false);
    }
}

// The run trace's line: the mode (0 waiting, 1 input, 2 showing the order, 3 error) and the presses kept.
void CPressButtonsGame::DescribeProgress(ITraceSink& sink) const {
    std::string text = "mode " + std::to_string(mode) + " pressed";
    for (int k : pressedSequence) {
        text += ' ';
        text += std::to_string(k);
    }
    sink.Progress("press", text + progress_text::Hint());
}
