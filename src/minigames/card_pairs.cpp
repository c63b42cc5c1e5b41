// The card pairs: turning cards two at a time, matched pairs shrinking away.
#include "minigames/card_pairs.h"

#include "gui/hint_button.h"
#include "minigame_core/mini_game_env.h"

// Turns picked cards through a queue of flip jobs and removes matching pairs. A press queues a job
// that ends in state 3; once two cards are picked and the queue is empty, Update compares their
// kinds and either lists both for removal or queues jobs back to state 1. While the removing flag
// is set, Update only shrinks the listed cards and moves them off the board. Render clears that
// flag when the list is empty and judges the game there, so play depends on both being called.
CGameCard::~CGameCard() {
    SetHintButtonState(0);
}

void CGameCard::RunFlipJobs(float dt) {
    // Scale changes by 5 a second: growing from 1 to 1.3 takes about 0.06 seconds, shrinking to 0
    // about 0.26 and growing back 0.2.
    const float speed = dt * 5.0f;
    for (size_t k = 0; k < flips.size(); ++k) {
        TFlipJob& job = flips[k];
        TTemplateElement& card = elements[static_cast<size_t>(job.element)];
        switch (job.phase) {
        case kFlipGrow:
            if (card.scale >= 1.3f)
                job.phase = kFlipShrink;
            else
                card.scale += speed;
            break;
        case kFlipShrink:
            if (card.scale <= 0.0f) {
                // The picture changes only once the card has shrunk to nothing, between the two
                // halves of the turn.
                ShowElementState(&card, job.show);
                job.phase = kFlipGrowBack;
            } else {
                card.scale -= speed;
            }
            break;
        case kFlipGrowBack:
            if (card.scale >= 1.0f) {
                // Removes the overshoot of the last step, so repeated turns do not drift.
                card.scale = 1.0f;
                job.phase = kFlipDone;
            } else {
                card.scale += speed;
            }
            break;
        default:
            // One finished job leaves per update.
            flips.erase(flips.begin() + static_cast<long>(k));
            // The erase shifts the later jobs and invalidates the reference, so the loop must end;
            // those jobs resume next update.
            return;
        }
    }
}

bool CGameCard::AllCardsGone() const {
    // A removed card is known only by having left its home position, which is also what the saved
    // positions bring back.
    for (const TTemplateElement& e : elements)
        if (e.position == e.homePosition)
            return false;
    return true;
}

void CGameCard::Update(float dt) {
    if (!IsAnyDialogOpen() && PastStartGuard(dt, 0.3f)) {
        const TMiniGameInput input = ReadMiniGameInput();
        TTemplateElement* under = ElementAtPoint(input.mouse, nullptr);
        ApplyElementCursor(under);
        const int at = IndexOf(under);
        // Hovering moves between states 1 and 2 only; a card already at 3 is turned and keeps its
        // face.
        if (under && under->mutex != 0 && under->shownState < 2)
            ShowElementState(under, 2);
        if (hovered != -1 && hovered != at && elements[static_cast<size_t>(hovered)].shownState < 3)
            ShowElementState(&elements[static_cast<size_t>(hovered)], 1);
        hovered = at;
        if (!removing) {
            if (input.pressed && under && under->mutex != 0) {
                if (firstPick == -1) {
                    firstPick = at;
                    flips.push_back({kFlipGrow, at, 3});
                } else if (secondPick == -1 && at != firstPick) {
                    secondPick = at;
                    flips.push_back({kFlipGrow, at, 3});
                }
            }
            // Waiting for an empty queue lets both cards finish turning before they are compared.
            if (firstPick != -1 && secondPick != -1 && flips.empty()) {
                if (elements[static_cast<size_t>(firstPick)].mutex ==
                    elements[static_cast<size_t>(secondPick)].mutex) {
                    removing = true;
                    removal.push_back(firstPick);
                    removal.push_back(secondPick);
                } else {
                    flips.push_back({kFlipGrow, firstPick, 1});
                    flips.push_back({kFlipGrow, secondPick, 1});
                }
                firstPick = secondPick = -1;
            }
            RunFlipJobs(dt);
        } else {
            for (size_t k = 0; k < removal.size(); ++k) {
                TTemplateElement& card = elements[static_cast<size_t>(removal[k])];
                if (card.scale <= 0.0f) {
                    card.position = qelVector(1500.0f, 1500.0f);
                    removal.erase(removal.begin() + static_cast<long>(k));
                    // The indices after the erased one have shifted, so the other card waits for
                    // the next update.
                    break;
                }
                card.scale -= dt * 5.0f;
            }
        }
    }
    ShowHintForSolved();
}

void CGameCard::Render() {
    CFieldMiniGame::Render();
    for (TTemplateElement& e : elements)
        DrawElement(e, e.current_angle, e.scale);
    if (removal.empty()) {
        removing = false;
        solved = AllCardsGone();
    }
}
