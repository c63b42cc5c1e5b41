// CBaseListBox: a vertical list of rows drawn through one child text widget used as a template, with
// scroll buttons, an edit field for renaming a row, a tool tip that follows the pointer and a second-level
// list for the sub-rows of the open row. Rows are selected, activated by a double click, edited in place
// and dragged out of the list. CCompositeListBox behaves exactly like it.
#pragma once

#include "gui/base_gui.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

class CBaseListBox;
class CEditField;
class CText;
class qelFont;

class CListBoxBaseElement {
public:
    CListBoxBaseElement() = default;
    CListBoxBaseElement(const CListBoxBaseElement&) = default;
    CListBoxBaseElement& operator=(const CListBoxBaseElement&) = default;
    virtual ~CListBoxBaseElement() = default;

    // Draws the row through the template; an offset moves everything drawn after the text.
    virtual void Render(CBaseListBox* list, CText* textTemplate, float x, float y, const qelVector* offset);

    void FillListBox(CBaseListBox* list) const;
    CListBoxBaseElement* AddSubRow(qelSprite* sprite, intptr_t value);
    void SetParticle(const char* effect);
    void SetAnimation(const char* animation);

    int widgetNumber = -1;
    std::wstring text;
    std::string tag;
    int number = -1;
    intptr_t value = 0;
    std::vector<CListBoxBaseElement> subRows;
    bool open = false;
    qelSprite* sprite = nullptr;
    void* object = nullptr;
    qelVector textOffset;
    bool active = true;
    bool finishAtOnce = false;
    float alpha = 255.0f;
    int emitter = -1;
    qelFont* font = nullptr;
    int animation = -1;
    float emitterLife = 0.0f;
};

enum : int {
    LIST_IDLE = 0,
    LIST_EDITING = 1,
    LIST_EDIT_REQUESTED = 2,
    LIST_PRESSED = 3,
    LIST_DRAGGING = 4,
    LIST_DROPPED = 5,
};

class CBaseListBox : public CBaseGui {
public:
    CBaseListBox() = default;
    CBaseListBox(const CBaseListBox&) = default;
    CBaseListBox& operator=(const CBaseListBox&) = default;
    ~CBaseListBox() override = default;

    bool HitTest(float x, float y) override;
    void Render() override;
    void Update(float dt) override;
    bool Init() override;
    CBaseGui* CreateCopy() override;
    void ResetContent() override;

    CListBoxBaseElement* AddRow(const std::wstring& text, intptr_t value, qelFont* font);
    CListBoxBaseElement* AddRowWithTag(const std::wstring& text, intptr_t value, qelFont* font, int number);
    void AppendRow(const CListBoxBaseElement& row);
    void AddBlankRow();
    CListBoxBaseElement* GetRow(int index);
    CListBoxBaseElement* FindRowByText(const std::wstring& text);
    qelVector GetRowPosByObjectName(const std::string& name);
    // The screen rectangle covering the shown rows (those below max_visible) whose tag is `tag`, each row a
    // box of the template's size at its draw position; false when no shown row has the tag.
    bool GetRowsExtentByTag(const std::string& tag, qelVector* topLeft, qelVector* size);
    void RemoveRow(int index);
    void RemoveSelectedRow();
    void EraseSelectedRow();
    void ClearSelectedRowText();
    std::wstring GetEditText();
    void Clear();
    void ScrollBy(float delta);
    int HitTestRow(float x, float y);
    float ContentHeight();
    void RenderRows();
    void BeginEdit();
    void EndEdit(bool cancel);
    void OnEditCommit() { EndEdit(false); }
    void OnEditCancel() { EndEdit(true); }

    CText* Template();
    CEditField* EditField();
    CBaseListBox* SubList();

    int renderPass = 0;
    int maxInColumn = 10000;
    float widthStep = 30.0f;
    bool toolTipsOn = true;
    qelVector parentOffset;
    int maxVisible = -1;
    bool selectable = true;
    bool isSecondLevel = false;
    int button1 = 0;
    int button2 = 0;
    qelVector dragPosition;
    qelSprite* dragSprite = nullptr;
    bool draggable = true;
    int textId = -1;
    int editId = -1;
    float heightStep = 10.0f;
    std::deque<CListBoxBaseElement> rows;
    bool clickSuppressed = false;
    int selected = -1;
    int hovered = -1;
    int state = LIST_IDLE;
    int listboxId = -1;
    float scrollOffset = 0.0f;
    qelVector pressPosition;
    int draggedRow = -1;
    int dragCandidate = -1;
    intptr_t eventValue = 0;
    CListBoxBaseElement* eventRow = nullptr;
    qelVector lastPress;
    bool doubleClick = false;
    float lastPressTime = 0.0f;
    bool edgeScrollArmed = false;
    qelSprite* openIcon = nullptr;
    qelSprite* closeIcon = nullptr;
    float ocDx = 0.0f;
    float ocDy = 0.0f;
    CBaseGui* toolTip = nullptr;
    int toolTipRow = -1;

private:
    // Fires an event about a row with the event fields set, clearing them afterwards when asked.
    void FireRowEvent(int event, CListBoxBaseElement* row, bool clearAfter);
    // The extra height of the open rows before a row (up to and including it with inclusive set).
    float ExtraHeight(int row, bool inclusive);
    static void OnEditCommitCb(void* source, void* list);
    static void OnEditCancelCb(void* source, void* list);
    static void OnSubListDrop(void* source, void* list);
    static void OnSubListDrag(void* source, void* list);
    static void OnSubListSelect(void* source, void* list);
};

class CCompositeListBox : public CBaseListBox {
public:
    CCompositeListBox() = default;
    void Render() override { CBaseListBox::Render(); }
    void Update(float dt) override { CBaseListBox::Update(dt); }
    bool Init() override { return CBaseListBox::Init(); }
};
