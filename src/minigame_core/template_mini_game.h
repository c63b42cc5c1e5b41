// CTemplateMiniGame: the base of the board puzzles described by a "TWordsDesc" file. Every entry of its
// "Sprites_Desc_States" list becomes an element of the board with its sprite lists, a press-state machine
// (normal, over, pressed, finished, hidden, held, error) with a cross-fade between states, a particle
// effect, and hooks through which a concrete game says what input means and when the board is solved.
#pragma once

#include "minigame_core/find_words.h"
#include "schemas/sprite_groups.h"

#include <vector>

class CBaseGui;

// One element of a template board: the description entry with the run-time values the games use.
struct TTemplateElement : TSpriteStates {
    qelVector startPosition;
    qelVector homePosition;
    int shownState = 0;
    float scale = 1.0f;
    float effectTime = 0.0f;
    bool glow = false;
    float targetAngle = 0.0f;
    std::vector<int> firstList;
    std::vector<int> secondList;
};

// Distance of an element from its wanted place.
float DistanceFromPlace(const TTemplateElement& element);

class CTemplateMiniGame : public CFindWords {
public:
    void DescribeProgress(ITraceSink& sink) const override;
    CTemplateMiniGame();
    ~CTemplateMiniGame() override;

    void Update(float dt) override;
    void Render() override;
    bool IsFinished() override { return solved; }
    bool IsCompleted() override { return solved; }
    bool GetTargetSprite(qelSprite** sprite, qelVector* position) override;
    void OnTemplateButton() override;
    bool LoadSavedState(TSavedGameState* state, bool fromOpening) override;
    bool ResetsCompletionOnOpen() override { return words.CheckButtonNeed; }
    bool LoadDescription(const std::string& file) override;

    // Hooks this class adds, in their order, with their defaults.
    virtual bool CheckSolved() = 0;
    virtual TTemplateElement* ElementAtPoint(const qelVector& point, TTemplateElement* element);
    virtual void UpdateElements(float dt);
    virtual void OnElementActivated(int) {}
    virtual bool CanCycleElement(TTemplateElement*) { return true; }
    virtual bool IsInputEnabled() { return true; }
    virtual bool IsElementHoverable(TTemplateElement*) { return true; }
    virtual bool CanPressElement(TTemplateElement*) { return true; }
    virtual bool DrawsStateAtHome() { return false; }
    virtual bool OnElementReleased(int) { return false; }
    virtual bool IsSingleSelection() { return false; }
    virtual bool DrawsElementState(TTemplateElement*) { return true; }
    virtual bool IsElementVisible(int) { return true; }

    // The board origin every element position is added to.
    qelVector BoardOrigin() const { return words.Puzzle.field_data.position; }
    // The sprite the hit test uses: the element's mask sprite, else its "States" sprite at its state.
    qelSprite* HitSprite(TTemplateElement& element);
    // The engine's pixel test of a sprite placed at the element (the element's hit sprite when none given).
    bool HitTest(TTemplateElement& element, const qelVector& point, qelSprite* sprite = nullptr);
    void SetElementState(TTemplateElement& element, int n);
    bool StartElementEffect(const qelVector& point, TTemplateElement& element);
    bool StartElementHighlightEffect(const qelVector& point, TTemplateElement& element);
    void ShowElementDialog(TTemplateElement& element);
    // Opens the play screen's object balloon with the balloon file given; nothing for an empty name or a
    // file the balloon cannot read.
    void ShowBalloon(const std::string& file);
    void ApplyElementCursor(TTemplateElement* element);
    TTemplateElement* ElementAt(int index);
    const TTemplateElement* ElementAt(int index) const;
    // Sets an element's press state, keeping the previous one and restarting the cross-fade.
    static void ChangePressState(TTemplateElement& element, int state);
    // Moves the running element effects on and forgets those whose emitter has finished.
    void AdvanceRunningEffects(float dt);
    // Counts down the element effects started by presses and stops each emitter whose time is over.
    void StepRunningEffects(float dt);

    std::vector<TTemplateElement> elements;
    float maskAlpha = 0.0f;
    CBaseGui* checkButton = nullptr;
    TTemplateElement* draggedElement = nullptr;
    TTemplateElement* forcedElement = nullptr;
    bool heldLastFrame = false;
    struct TRunningEffect {
        int emitter = -1;
        float remaining = 0.0f;
    };
    std::vector<TRunningEffect> runningEffects;
    int userEmitters[2] = {-1, -1};
    qelSprite* maskBoilerSprite = nullptr;
    qelSprite* overBackSprite = nullptr;

private:
    void RenderElement(TTemplateElement& element, bool secondPass, int alpha);
};
