// CMultiElement: a strip of pictured elements in equal segments along one axis, with arrow buttons, a
// limited number of visible elements, an animated scroll, hover, captions, a pulsing hint, particle
// effects, drag and drop of an element out of the strip and the fade of combined elements.
#pragma once

#include "gui/base_gui.h"
#include "media/sprite_effect.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CText;

// One picture layer of an element.
struct TMultiElementFrame {
    qelSprite* normal = nullptr;
    // Owned by the frame together with its own texture (see ReleaseHover).
    qelSprite* hover = nullptr;
    qelSprite* highlight = nullptr;
    std::wstring caption;
    float captionX = 0.0f;
    float captionY = 0.0f;
    float highlightAlpha = 0.0f;
    int effect = -1;
    float effectTime = 0.0f;
    float effectX = 0.0f;
    float effectY = 0.0f;

    // Frees the hover sprite and its texture.
    void ReleaseHover();
};

// One element of the strip.
struct TMultiElementItem {
    std::vector<TMultiElementFrame> frames;
    std::string name;
    std::string group;
    std::string descKey;
    int count = 1;
    TMultiElementFrame baseFrame;
    qelSprite* dragSprite = nullptr;
    qelSprite* backSprite = nullptr;
    bool draggable = true;
    int effect = -1;
    bool stack = true;

    void ReleaseHovers();
};

// Drag states.
enum : int { DRAG_IDLE = 0, DRAG_DRAGGING = 1, DRAG_RELEASED = 2, DRAG_RETURNING = 3 };

class CMultiElement : public CBaseGui {
public:
    CMultiElement() = default;
    CMultiElement(const CMultiElement& other);
    CMultiElement& operator=(const CMultiElement&) = delete;
    ~CMultiElement() override;

    void Render() override;
    void Update(float dt) override;
    bool Init() override;
    CBaseGui* CreateCopy() override;
    void UpdateEffects(float dt) override;

    virtual void RenderDragItem();
    virtual void ClearElements();
    virtual void RebuildItems();
    virtual void GetElementPosByName(qelVector* out, const std::string& elementName, bool current);
    virtual void EndDrag(bool silent);
    virtual int GetMaxVisible();
    virtual void GetTargetHotSpot(qelVector* out);
    virtual int GetScrollIndex();
    virtual void GetSegmentSize(qelVector* out);
    virtual void CompleteSlots();
    virtual bool CanDragElement(int index);
    virtual float GetElementFillPercent(int index);
    virtual void GetElementOffset(int index, qelVector* out);
    virtual void RenderElementInfo(int index, qelVector pos);
    virtual void RenderDragEffect(qelVector pos);
    virtual void RenderElementParticles();
    // Whether the strip's drops go to a match-3 board (which ends a drag at its release and shows the
    // counts of the elements): the running game is one.
    virtual bool ServesMatch3Board();

    void AddElement(TMultiElementFrame frame, const std::string& elementName, int slot,
                    const std::string& group, const std::string& descKey, int count, bool draggable,
                    bool withParticle, int gameKind, int gameNumber);
    void RemoveElement(const std::string& elementName);
    void RemoveElementsOfGroup(const std::string& group);
    void RemoveCurrentElement();
    int GetElementCount() const;
    std::string GetElementName(int n) const;
    std::string GetSelectedName() const;
    int FindElementIndex(const std::string& elementName) const;
    TMultiElementItem* FindElement(const std::string& elementName);
    TMultiElementItem* GetCurrentElement();
    qelSprite* GetSelectedSprite();
    void SetSelectedIndex(int n) { selectedIndex = n; }
    void SetScrollIndex(int n);
    void Scroll(int delta);
    void GetElementPos(qelVector* out, int index, bool current);
    int GetElementAtMouse();
    // The visible element whose picture covers the point, -1 for none.
    int GetElementAtPoint(const qelVector& point);
    qelVector GetElementCentre(const std::string& elementName);
    qelVector GetDragPos();
    void RememberElementAlpha(int n);
    void SetCombineResult(const std::string& objectName, int n);
    void CreateHintEffect();
    bool IsHintActive() const;
    bool IsOverToolbarButtons();
    void AddExtraName(const std::string& extraName, int index) { extraNames.emplace_back(extraName, index); }

    static void OnLeftArrowClick(void* source, void* userData);
    static void OnRightArrowClick(void* source, void* userData);

    // Elements.
    std::vector<TMultiElementItem> elements;
    std::vector<std::pair<std::string, int>> extraNames;
    std::map<std::string, float> rememberedAlphas;
    std::string currentName;
    // Layout.
    float segmentWidth = 0.0f;
    float segmentHeight = 0.0f;
    qelVector hotSpot;
    qelVector hotSpot2;
    float clipWidth = 0.0f;
    float clipHeight = 0.0f;
    bool horizontal = false;
    int maxVisible = 1;
    float captionX = 0.0f;
    float captionY = 0.0f;
    CText* captionTemplate = nullptr;
    CBaseGui* leftButton = nullptr;
    CBaseGui* rightButton = nullptr;
    // Scrolling.
    int scrollIndex = 0;
    qelVector scrollOffset;
    int arrowScrollIndex = 0;
    // Input and selection.
    bool draggableStrip = false;
    bool selectable = false;
    bool hoverFirst = false;
    int pressedIndex = -1;
    int selectedIndex = -1;
    bool heldLastFrame = false;
    // Drag.
    int dragState = DRAG_IDLE;
    qelVector dragPos;
    qelVector grabOffset;
    float dragScaleX = 1.0f;
    float dragScaleY = 1.0f;
    bool returnRequested = false;
    bool dimDraggedSlot = true;
    std::string combiPartner;
    // Sounds.
    std::string scrollSound;
    std::string takeSound;
    std::string giveSound;
    // Effects.
    int returnEffect = -1;
    int hintEffects[2] = {-1, -1};
    float hintX = 0.0f;
    float hintY = 0.0f;
    int hintIndexes[2] = {-1, -1};
    float hintTime = 0.0f;
    float hintAlphaMin = 0.0f;
    float hintAlphaMax = 0.0f;
    float hintAlphaCoeff = 0.0f;
    std::unique_ptr<CWinkingEffect> winking;
    // Combination result.
    qelSprite* resultSprite = nullptr;
    std::string targetName;
    std::string resultObject;

protected:
    // Copies every field of other (the copy shares no effect handles or owned sprites).
    void CopyStripFrom(const CMultiElement& other);
    void ReleaseAllElements();
    void FadeCombinedElements();
    void StartCombineEffect(const std::string& objectName);
    void RenderOverlays();
    // The strip offset of index i from first along the axis (the layout rule of GetElementPos).
    qelVector StripOffset(int i, int first) const;
    bool UsesStripLayout() const;
};
