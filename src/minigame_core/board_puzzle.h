// CBoardPuzzle: what the board puzzles built on the template game share: the solved flag as their
// answer to "is it solved", a start guard counted in the frames' time from the description's load, the
// hint button following the solved flag, the saved element positions, and plain element drawing.
#pragma once

#include "minigame_core/template_mini_game.h"

#include <string>
#include <vector>

struct TBoardPositionsSave;

class CBoardPuzzle : public CTemplateMiniGame {
public:
    bool CheckSolved() override { return solved; }
    bool LoadDescription(const std::string& file) override;
    // The board's back picture ("back_image"), then the template's elements.
    void Render() override;

    // Counts dt into the time since the load; false while that time is below the guard (in seconds).
    bool PastStartGuard(float dt, float guard);
    // The hint button: the unavailable look (4) while unsolved, 0 once solved.
    void ShowHintForSolved();

    // Every element's position, in element order, under "Serialize"; with the angles and numbers given
    // (empty lists are left out).
    std::string SerializeElementPositions(const std::vector<float>& angles = {},
                                          const std::vector<int>& numbers = {});
    // Reads a positions document; element k takes saved position k for k below both counts, and its home
    // position too when moveHome. The whole record (with its optional lists) is handed back through
    // out. False, with nothing changed, for a text that does not hold the record.
    bool DeserializeElementPositions(const std::string& text, bool moveHome, const char* who,
                                     TBoardPositionsSave* out = nullptr);

    // Every element's angle (radians), in element order, under "Serialize".
    std::string SerializeElementAngles();
    // Element k takes saved angle k for k below both counts; the others keep theirs. False, with nothing
    // changed, for a text that does not hold the angle list.
    bool DeserializeElementAngles(const std::string& text, const char* who);
    // Every element's first state, in element order, under "Serialize".
    std::string SerializeElementFirstStates();

    // Shows the element's picture n ("States" index, 0 being the shown slot); answers the picture count
    // (0 for no element) and changes nothing when n is past the pictures.
    int ShowElementState(TTemplateElement* element, int n);
    // The last element (tried from the last to the first) of a nonzero kind under the point.
    TTemplateElement* KindElementAtPoint(const qelVector& point);
    // Draws the element's shown picture at its position on the board, turned and scaled as given, at the
    // window's alpha.
    void DrawElement(TTemplateElement& element, float angle, float scale);
    // Only the elements, each with a shown picture drawn turned by its angle and scaled by its scale at the
    // window's alpha: no back picture, no state cross-fade, no effects.
    void RenderTurnedElements();
    // Only the elements that are drawn (not hidden), each with a shown picture, unturned at scale 1 at the
    // window's alpha.
    void RenderShownElements();
    // The element's shown picture (the first of its "States" sprites), null without one.
    static qelSprite* ShownSprite(const TTemplateElement& element);
    int IndexOf(const TTemplateElement* element) const;

    float sinceLoad = 0.0f;
};
