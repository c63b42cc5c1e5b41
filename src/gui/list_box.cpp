// CBaseListBox: rows, their drawing through the template, selection, double click, editing, dragging,
// scrolling and the relays from the second-level list.
#include "gui/list_box.h"

#include "engine/qel_font.h"
#include "engine/qel_resource_manager.h"
#include "engine/qel_sprite.h"
#include "gui/button.h"
#include "gui/edit_field.h"
#include "gui/gui_env.h"
#include "gui/gui_event_registry.h"
#include "gui/gui_manager.h"
#include "gui/gui_services.h"
#include "gui/rich_text.h"
#include "gui/text.h"
#include "gui/xdialog.h"
#include "media/animation_manager.h"
#include "media/particle_manager.h"
#include "support/text_format.h"
#include "support/view_transform.h"

#include <algorithm>
#include <cmath>

namespace {

// Shows a column or grid of rows, all drawn through one template text widget, and lets the user
// select, edit, scroll and drag them. Work is split between two passes: RenderRows finds the
// hovered row and handles clicks while drawing, and the next Update uses that result for tool
// tips, double clicks and the drag states. A list may own a second-level list, which is filled
// from the open row's sub-rows, drawn beneath that row and updated by the owner. The second list's
// row events are relayed, so listeners need only watch the owner.
constexpr float kDoubleClickTime = 0.35f;
// A second press counts as a double click when it comes less than 0.35 s after the first and less
// than 4 units away from it.
constexpr float kDoubleClickDistance = 4.0f;
constexpr float kDragDistance = 5.0f;
constexpr float kEdgeScrollZone = 80.0f;

float Distance(const qelVector& a, const qelVector& b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

} // namespace

// ---- rows ----

void CListBoxBaseElement::FillListBox(CBaseListBox* list) const {
    // Replaces the target's rows with copies of the sub-rows, so later changes to one set do not
    // reach the other. A null list is accepted, which lets RenderRows call this without a
    // second-level list.
    if (!list)
        return;
    list->Clear();
    for (const CListBoxBaseElement& row : subRows)
        list->AppendRow(row);
}

// The row is copied into subRows and the result points at that copy, so it must not be kept once
// the row has been erased. A null sprite adds nothing.
CListBoxBaseElement* CListBoxBaseElement::AddSubRow(qelSprite* subSprite, intptr_t subValue) {
    if (!subSprite)
        return nullptr;
    CListBoxBaseElement row;
    row.sprite = subSprite;
    row.value = subValue;
    subRows.push_back(row);
    return &subRows.back();
}

void CListBoxBaseElement::SetParticle(const char* effect) {
    emitter = g_particleManager.CreateEmitter(effect);
    g_particleManager.StartEmitter(emitter);
    // One step is run at once, so the effect has already begun when the row is next drawn. Render
    // then counts the 2 seconds down and stops the emitter.
    g_particleManager.UpdateEmitter(gui::TimerDelta(0), emitter);
    emitterLife = 2.0f;
}

void CListBoxBaseElement::SetAnimation(const char* name) {
    // The first animation stays: a later call does nothing while the row already has one.
    if (animation == -1)
        animation = g_AnimationManager.CreateAnimation(name);
}

// Draws one row and also advances its effects, so they stand still while the row is not drawn. The
// offset is the distance a dragged row has moved; it shifts the sprite, widget, icon and effects,
// while the text stays at the row's own place.
void CListBoxBaseElement::Render(CBaseListBox* list, CText* t, float x, float y, const qelVector* offset) {
    if (!list)
        return;
    const int listAlpha = list->GetAlpha();
    // An inactive row gets alpha 0, which hides its text and any widget it holds. Its sprite and
    // icon use the list's alpha instead.
    alpha = active ? static_cast<float>(listAlpha) : 0.0f;
    const float frame = gui::TimerDelta(0);
    emitterLife -= frame;
    if (emitterLife < 0.0f && emitter != -1) {
        g_particleManager.StopEmitter(emitter, true);
        g_particleManager.DestroyEmitter(emitter);
    }
    if (emitter != -1) {
        g_particleManager.UpdateEmitter(frame, emitter);
        if (!g_particleManager.IsEmitterActive(emitter))
            g_particleManager.DestroyEmitter(emitter);
    }
    // It is the inactive rows whose animation is played; finishAtOnce skips straight to its last
    // frame.
    if (!active) {
        g_AnimationManager.PlayAnimation(animation);
        if (finishAtOnce)
            g_AnimationManager.JumpToEnd(animation);
    }
    g_AnimationManager.UpdateAnimation(animation, frame);

    const float ox = offset ? offset->x : 0.0f;
    const float oy = offset ? offset->y : 0.0f;
    const uint32_t white = (static_cast<uint32_t>(listAlpha & 0xFF) << 24) | 0xFFFFFFu;
    if (t) {
        auto* rich = dynamic_cast<CRichText*>(t);
        bool numbered = false;
        std::wstring label;
        float labelX = x;
        // The test does work too: SetSpriteByName puts the tag's picture on the template even when
        // the row has no number and no label follows.
        if (!tag.empty() && rich && rich->SetSpriteByName(tag.c_str()) && number != -1) {
            numbered = true;
            label = FormatWString(L" \u2116%d", number);
            // Half the label's width is taken off x so that picture and label sit centred
            // together: a label 20 wide moves both 10 to the left, and the label starts where the
            // picture ends. The changed x also holds for everything drawn further down.
            if (qelFont* font = rich->GetFont())
                x -= font->GetStringWidth(label.c_str(), true) * 0.5f;
            labelX = x + (rich->picture ? rich->picture->width : 0.0f);
        }
        t->position = {x, y};
        t->textOffset = textOffset;
        t->SetAlpha(std::min(static_cast<int>(alpha), listAlpha));
        t->fontOverride = font;
        if (qelFont* shownFont = t->GetFont()) {
            t->SetText(text);
            // Update sets renderPass: 3 marks a list drawing its own rows, 0 a second-level list
            // drawn by its owner.
            if (list->renderPass == 3) {
                t->CAnimObject::Render();
                t->Render();
                // The template shows either the picture or the label, so the label needs a second
                // draw with the picture removed. Position and text are put back afterwards.
                if (numbered) {
                    rich->SetSprite(nullptr);
                    t->SetText(label);
                    t->position = {labelX, y};
                    t->Render();
                    t->position = {x, y};
                    t->SetText(text);
                }
            } else if (list->renderPass == 0) {
                t->CAnimObject::Render();
                // A second-level row drawn by its owner shows its picture too (the shop's articles are
                // known by theirs), its text beside the picture by the row's text offset.
                qelVector textAt = t->position;
                if (sprite) {
                    gui::DrawSpriteEx(sprite, x + ox, y + oy, 0.0f, 1.0f, 1.0f, &white);
                    textAt = {textAt.x + textOffset.x, textAt.y + textOffset.y};
                }
                gui::DrawText(shownFont, textAt.x, textAt.y, 0, text.c_str());
                const float animAlpha = static_cast<float>(listAlpha);
                g_AnimationManager.RenderAnimation(animation, x + 60.0f + ox, y + 10.0f + oy, 0.0f, nullptr,
                                                   &animAlpha);
                g_particleManager.SetEmitterPosition(emitter, qelVector(x + 60.0f + ox, y + 10.0f + oy),
                                                     true);
                g_particleManager.RenderEmitter(emitter, nullptr, false);
                // The template is shared by all rows, so this row's picture is removed before the
                // next row uses it. This branch has drawn all a second-level row shows, and the
                // widget and the open or close icon below are left out.
                if (rich)
                    rich->SetSprite(nullptr);
                return;
            }
        }
        if (rich)
            rich->SetSprite(nullptr);
    }
    if (widgetNumber != -1) {
        // The widget is looked up by number on each draw, so a row whose widget has gone from the
        // manager simply draws none.
        auto it = g_GuiManager.widgets.find(widgetNumber);
        if (it != g_GuiManager.widgets.end() && it->second) {
            CBaseGui* widget = it->second;
            // The alpha is only ever lowered here: a widget at 255 in a row at 128 drops to 128,
            // but one at 64 stays at 64.
            if (static_cast<int>(alpha) < widget->GetAlpha())
                widget->SetAlpha(static_cast<int>(alpha));
            const qelVector saved = widget->position;
            widget->position = {x + ox, y + oy};
            widget->Render();
            widget->position = saved;
        }
    }
    if (sprite)
        gui::DrawSpriteEx(sprite, x + ox, y + oy, 0.0f, 1.0f, 1.0f, &white);
    if (qelSprite* icon = open ? list->openIcon : list->closeIcon)
        gui::DrawSpriteEx(icon, x + list->ocDx + ox, y + list->ocDy + oy, 0.0f, 1.0f, 1.0f, &white);
    const float animAlpha = static_cast<float>(listAlpha);
    g_AnimationManager.RenderAnimation(animation, x + 60.0f + ox, y + 10.0f + oy, 0.0f, nullptr, &animAlpha);
    g_particleManager.SetEmitterPosition(emitter, qelVector(x + 60.0f + ox, y + 10.0f + oy), true);
    g_particleManager.RenderEmitter(emitter, nullptr, false);
}

// ---- list ----

CText* CBaseListBox::Template() {
    // Returns null when no id was set, no child has it or the child is of another type, so callers
    // have to test the result. The two lookups below work the same way.
    return textId != -1 ? dynamic_cast<CText*>(FindChildById(textId)) : nullptr;
}

CEditField* CBaseListBox::EditField() {
    return editId != -1 ? dynamic_cast<CEditField*>(FindChildById(editId)) : nullptr;
}

CBaseListBox* CBaseListBox::SubList() {
    return listboxId != -1 ? dynamic_cast<CBaseListBox*>(FindChildById(listboxId)) : nullptr;
}

// Static functions in the shape the event registry calls; Init registers the list itself as the
// second argument, which is why the cast back is valid.
void CBaseListBox::OnEditCommitCb(void*, void* list) {
    static_cast<CBaseListBox*>(list)->OnEditCommit();
}
void CBaseListBox::OnEditCancelCb(void*, void* list) {
    static_cast<CBaseListBox*>(list)->OnEditCancel();
}

// Passes a drop in the second-level list on as this list's own event. It reads draggedRow, so the
// sender has to fire before it clears that field.
void CBaseListBox::OnSubListDrop(void* source, void* listData) {
    auto* list = static_cast<CBaseListBox*>(listData);
    auto* sub = static_cast<CBaseListBox*>(source);
    list->FireRowEvent(GUI_EVENT_ROW_DROPPED, sub->GetRow(sub->draggedRow), true);
}

void CBaseListBox::OnSubListDrag(void* source, void* listData) {
    auto* list = static_cast<CBaseListBox*>(listData);
    auto* sub = static_cast<CBaseListBox*>(source);
    list->FireRowEvent(GUI_EVENT_ROW_DRAGGED, sub->GetRow(sub->draggedRow), true);
}

void CBaseListBox::OnSubListSelect(void* source, void* listData) {
    auto* list = static_cast<CBaseListBox*>(listData);
    auto* sub = static_cast<CBaseListBox*>(source);
    list->FireRowEvent(GUI_EVENT_ROW_CHOSEN, sub->GetRow(sub->selected), true);
}

// Listeners learn which row is meant from eventRow and eventValue, which are set for the duration
// of FireEvent. Clearing them afterwards matters because a listener may delete the row and leave
// the pointer stale.
void CBaseListBox::FireRowEvent(int event, CListBoxBaseElement* row, bool clearAfter) {
    eventRow = row;
    eventValue = row ? row->value : 0;
    FireEvent(event);
    if (clearAfter) {
        eventRow = nullptr;
        eventValue = 0;
    }
}

bool CBaseListBox::Init() {
    CBaseGui::Init();
    // Applies a property only when it is present, so a missing one leaves the member's default in
    // place.
    auto read = [this](const char* key, auto apply) {
        const std::string v = GetProperty(key);
        if (!v.empty())
            apply(v);
    };
    read("text_id", [this](const std::string& v) { textId = gui::ToInt(v); });
    read("edit_id", [this](const std::string& v) {
        editId = gui::ToInt(v);
        if (CBaseGui* edit = FindChildById(editId)) {
            g_GuiEventRegistry.Register(GUI_CHANNEL_WIDGETS, GUI_EVENT_EDIT_DONE, edit, this,
                                        &OnEditCommitCb);
            g_GuiEventRegistry.Register(GUI_CHANNEL_WIDGETS, GUI_EVENT_EDIT_ESCAPE, edit, this,
                                        &OnEditCancelCb);
        }
    });
    read("tool_tip_id", [this](const std::string& v) { toolTip = FindChildById(gui::ToInt(v)); });
    read("open_factor_spt",
         [this](const std::string& v) { openIcon = resources ? resources->GetSprite(v.c_str()) : nullptr; });
    read("close_factor_spt",
         [this](const std::string& v) { closeIcon = resources ? resources->GetSprite(v.c_str()) : nullptr; });
    read("oc_factor_dx", [this](const std::string& v) { ocDx = gui::ToFloat(v); });
    read("oc_factor_dy", [this](const std::string& v) { ocDy = gui::ToFloat(v); });
    read("button1", [this](const std::string& v) { button1 = gui::ToInt(v); });
    read("button2", [this](const std::string& v) { button2 = gui::ToInt(v); });
    read("listbox_id", [this](const std::string& v) {
        listboxId = gui::ToInt(v);
        auto* sub = dynamic_cast<CBaseListBox*>(FindChildById(listboxId));
        // When the id does not lead to a list box it is set back to -1, and the list goes on as a
        // single-level one.
        if (!sub) {
            listboxId = -1;
            return;
        }
        // Keeps the child's own Render from drawing its rows; the owner draws them under the open
        // row.
        sub->isSecondLevel = true;
        g_GuiEventRegistry.Register(GUI_CHANNEL_WIDGETS, GUI_EVENT_ROW_DROPPED, sub, this, &OnSubListDrop);
        g_GuiEventRegistry.Register(GUI_CHANNEL_WIDGETS, GUI_EVENT_ROW_DRAGGED, sub, this, &OnSubListDrag);
        g_GuiEventRegistry.Register(GUI_CHANNEL_WIDGETS, GUI_EVENT_ROW_CHOSEN, sub, this, &OnSubListSelect);
    });
    read("height_step", [this](const std::string& v) { heightStep = gui::ToFloat(v); });
    read("max_in_column", [this](const std::string& v) { maxInColumn = gui::ToInt(v); });
    read("max_visible", [this](const std::string& v) { maxVisible = gui::ToInt(v); });
    // Converted without the helper's test, so here a missing property does overwrite the member.
    widthStep = gui::ToFloat(GetProperty("width_step"));
    // A column size below one would divide by zero; one row per column is the nearest meaning.
    if (maxInColumn < 1)
        maxInColumn = 1;
    return true;
}

CBaseGui* CBaseListBox::CreateCopy() {
    return new CBaseListBox(*this);
}

void CBaseListBox::ResetContent() {
    Clear();
}

bool CBaseListBox::HitTest(float x, float y) {
    // The base test works on position, so the parent's offset is added for the call and removed
    // again. Callers pass screen coordinates.
    const qelVector saved = position;
    position = position + parentOffset;
    const bool hit = CAnimObject::HitTest(x, y);
    position = saved;
    return hit;
}

// A row needs some text; an empty one is refused with null. The result points at the stored row
// and must not be used once that row is gone.
CListBoxBaseElement* CBaseListBox::AddRow(const std::wstring& rowText, intptr_t rowValue, qelFont* rowFont) {
    if (rowText.empty())
        return nullptr;
    CListBoxBaseElement row;
    row.text = rowText;
    row.value = rowValue;
    row.font = rowFont;
    rows.push_back(row);
    return &rows.back();
}

CListBoxBaseElement* CBaseListBox::AddRowWithTag(const std::wstring& rowText, intptr_t rowValue,
                                                 qelFont* rowFont, int rowNumber) {
    CListBoxBaseElement* row = AddRow(rowText, rowValue, rowFont);
    if (!row || !rowValue)
        return row;
    const std::string tagName = gui::GetWorldObjectTagName(rowValue);
    if (tagName.empty())
        return row;
    row->tag = tagName;
    // A single item shows no number. With rowNumber 3 and a tag picture, Render adds the label for
    // 3 behind the picture.
    if (rowNumber != 1)
        row->number = rowNumber;
    return row;
}

void CBaseListBox::AppendRow(const CListBoxBaseElement& row) {
    rows.push_back(row);
}

// Puts an empty row at the top and asks for editing; the next Update sees the request and calls
// BeginEdit. Its zero value marks it as a new entry, and EndEdit removes it on that ground.
void CBaseListBox::AddBlankRow() {
    rows.push_front(CListBoxBaseElement());
    selected = 0;
    state = LIST_EDIT_REQUESTED;
}

CListBoxBaseElement* CBaseListBox::GetRow(int index) {
    if (index < 0 || index >= static_cast<int>(rows.size()))
        return nullptr;
    return &rows[static_cast<size_t>(index)];
}

CListBoxBaseElement* CBaseListBox::FindRowByText(const std::wstring& rowText) {
    for (CListBoxBaseElement& row : rows)
        if (row.text == rowText)
            return &row;
    return nullptr;
}

void CBaseListBox::RemoveRow(int index) {
    if (GetRow(index)) {
        // Listeners are told while the row is still there. They may shorten the list themselves,
        // so the index is checked again before erasing.
        FireEvent(GUI_EVENT_ROW_REMOVING);
        if (index < static_cast<int>(rows.size()))
            rows.erase(rows.begin() + index);
    }
    // The selection is dropped even when the index was out of range.
    selected = -1;
}

void CBaseListBox::RemoveSelectedRow() {
    if (selected >= 0)
        RemoveRow(selected);
}

// Unlike RemoveRow this fires no event and keeps the index, so the following row becomes selected.
// With three rows and row 1 selected, the old row 2 is selected next; erasing the last row leaves
// -1.
void CBaseListBox::EraseSelectedRow() {
    if (GetRow(selected))
        rows.erase(rows.begin() + selected);
    if (!GetRow(selected))
        selected = -1;
}

void CBaseListBox::ClearSelectedRowText() {
    CListBoxBaseElement* row = GetRow(selected);
    CEditField* edit = EditField();
    if (!row || !edit)
        return;
    row->text.clear();
    edit->SetText(L"");
}

std::wstring CBaseListBox::GetEditText() {
    CEditField* edit = EditField();
    return edit ? edit->GetText() : std::wstring();
}

void CBaseListBox::Clear() {
    rows.clear();
    selected = -1;
    state = LIST_IDLE;
    // The second-level list loses its selection and any drag in progress, but its rows stay until
    // FillListBox replaces them.
    if (CBaseListBox* sub = SubList()) {
        sub->state = LIST_IDLE;
        sub->selected = -1;
        sub->draggedRow = -1;
    }
}

// Sums the height that open rows add above a given row, or up to and including it. If row 1 is
// open with 3 sub-rows of step 20, row 1 gets 0 exclusive and 60 inclusive, and row 2 gets 60.
// Without a second-level list it is 0.
float CBaseListBox::ExtraHeight(int row, bool inclusive) {
    CBaseListBox* sub = SubList();
    if (!sub)
        return 0.0f;
    float extra = 0.0f;
    const int end = inclusive ? row + 1 : row;
    for (int i = 0; i < end && i < static_cast<int>(rows.size()); ++i)
        if (rows[static_cast<size_t>(i)].open)
            extra += static_cast<float>(rows[static_cast<size_t>(i)].subRows.size()) * sub->heightStep;
    return extra;
}

float CBaseListBox::ContentHeight() {
    CText* t = Template();
    const float templateHeight = t ? static_cast<float>(t->rect.height) : 0.0f;
    if (rows.empty())
        return templateHeight;
    // The last row takes the template's height and each one before it a step: 5 rows, a step of 40
    // and a template 30 high give 30 + 160 = 190, plus the open sub-rows.
    return templateHeight + static_cast<float>(rows.size() - 1) * heightStep +
           ExtraHeight(static_cast<int>(rows.size()), false);
}

// A positive delta scrolls towards the top. Update calls this on each pass, with 0 when no scroll
// button is in use, so the offset is also brought back into range after rows have gone.
void CBaseListBox::ScrollBy(float delta) {
    scrollOffset -= delta;
    const float content = ContentHeight();
    const float height = static_cast<float>(rect.height);
    if (scrollOffset < 0.0f)
        scrollOffset = 0.0f;
    // Stops at the last row: with content 500 and height 300, an offset of 250 becomes 200.
    // Content shorter than the list would give a negative offset here, so the next test has to
    // come after this one and sets it to 0.
    if (content < height + scrollOffset)
        scrollOffset = content - height;
    if (content < height)
        scrollOffset = 0.0f;
    if (delta != 0.0f)
        if (CBaseListBox* sub = SubList(); sub && sub->state == LIST_DRAGGING)
            sub->pressPosition.y += delta;
}

// Walks the rows from the top, adding the height of open sub-rows as it goes, and returns the
// first whose template-sized box holds the point. The point is in screen coordinates; -1 means no
// row, a miss of the whole list or no template.
int CBaseListBox::HitTestRow(float x, float y) {
    CText* t = Template();
    if (!t || !HitTest(x, y))
        return -1;
    const float px = x - parentOffset.x;
    const float py = y - parentOffset.y;
    CBaseListBox* sub = SubList();
    float extra = 0.0f;
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        const float left = position.x;
        const float top = position.y + extra + static_cast<float>(i) * heightStep - scrollOffset;
        if (left <= px && px <= left + static_cast<float>(t->rect.width) && top <= py &&
            py <= top + static_cast<float>(t->rect.height))
            return i;
        if (sub && rows[static_cast<size_t>(i)].open)
            extra += static_cast<float>(rows[static_cast<size_t>(i)].subRows.size()) * sub->heightStep;
    }
    return -1;
}

// Gives the middle of the row's column and the row's height on the screen, for the first shown row
// whose object has this name. A result of 0, 0 means none was found. Rows from maxVisible on are
// not considered, and -1 there means no limit.
qelVector CBaseListBox::GetRowPosByObjectName(const std::string& objectName) {
    CText* t = Template();
    const qelVector origin = GetScreenPos(true);
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        if (maxVisible != -1 && i >= maxVisible)
            break;
        const CListBoxBaseElement& row = rows[static_cast<size_t>(i)];
        if (!row.value || gui::GetWorldObjectName(row.value) != objectName)
            continue;
        // Rows fill one column after another: with maxInColumn 4, row 5 is in column 1 at place 1.
        const int column = i / maxInColumn;
        const int inColumn = i - column * maxInColumn;
        const float x = (t ? t->position.x : 0.0f) + origin.x + static_cast<float>(column) * widthStep;
        const float y = origin.y + ExtraHeight(i, true) + static_cast<float>(inColumn) * heightStep * scale -
                        scrollOffset;
        return {x + widthStep / 2.0f, y};
    }
    return {0.0f, 0.0f};
}

// Finds the box around all shown rows with the tag. Two matches 100 by 30 in one column, 80 apart,
// give a size of 100 by 110. Either output may be null, and both are left untouched when nothing
// matches and false is returned.
bool CBaseListBox::GetRowsExtentByTag(const std::string& wanted, qelVector* topLeft, qelVector* size) {
    CText* t = Template();
    const qelVector origin = GetScreenPos(true);
    const float width = t ? static_cast<float>(t->rect.width) : 0.0f;
    const float height = t ? static_cast<float>(t->rect.height) : 0.0f;
    bool any = false;
    qelVector low, high;
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        if (maxVisible != -1 && i >= maxVisible)
            break;
        if (rows[static_cast<size_t>(i)].tag != wanted)
            continue;
        const int column = maxInColumn > 0 ? i / maxInColumn : 0;
        const int inColumn = i - column * maxInColumn;
        const float x = (t ? t->position.x : 0.0f) + origin.x + static_cast<float>(column) * widthStep;
        const float y = origin.y + ExtraHeight(i, false) + static_cast<float>(inColumn) * heightStep * scale -
                        scrollOffset;
        if (!any) {
            low = {x, y};
            high = {x + width, y + height};
        } else {
            low = {std::min(low.x, x), std::min(low.y, y)};
            high = {std::max(high.x, x + width), std::max(high.y, y + height)};
        }
        any = true;
    }
    if (!any)
        return false;
    if (topLeft)
        *topLeft = low;
    if (size)
        *size = high - low;
    return true;
}

// Loads the selected row into the edit field and lays the field over it. If the row or the field
// is missing nothing changes, so a pending request stays pending and is tried again at the next
// Update.
void CBaseListBox::BeginEdit() {
    CListBoxBaseElement* row = GetRow(selected);
    CEditField* edit = EditField();
    if (state == LIST_EDITING || !row || !edit)
        return;
    edit->UsePrimaryFont(false);
    edit->SetText(row->text);
    edit->position = {position.x, position.y + heightStep * static_cast<float>(selected)};
    edit->BeginEdit();
    state = LIST_EDITING;
}

// Finishes editing. A cancelled edit leaves an existing row's text as it was, because the text is
// copied only on a commit, but a new row, known by its zero value, is removed.
void CBaseListBox::EndEdit(bool cancel) {
    state = LIST_IDLE;
    CEditField* edit = EditField();
    CListBoxBaseElement* row = GetRow(selected);
    if (!edit || !row)
        return;
    if (!cancel) {
        row->text = edit->GetText();
        // The index is kept because listeners may add or remove rows during the event; the row
        // pointer is not used after that.
        const int index = selected;
        FireEvent(GUI_EVENT_EDIT_DONE);
        // A blank row added for a new entry goes once its listeners have read it.
        if (CListBoxBaseElement* after = GetRow(index); after && after->value == 0 && index == selected)
            RemoveRow(index);
        return;
    }
    // A new entry that was cancelled has nothing worth keeping.
    if (row->value == 0)
        RemoveRow(selected);
}

// Scrolls, recognises double clicks and moves the drag state on by at most one step. It relies on
// hovered as the last RenderRows left it, so a list that is not being drawn reacts to no row.
void CBaseListBox::Update(float dt) {
    float mx = 0.0f, my = 0.0f;
    g_GuiManager.Mouse().GetPointer(&mx, &my);
    const qelVector mouse(mx, my);
    float direction = 0.0f;
    if (auto* up = dynamic_cast<CButton*>(FindChildById(button1)); up && (up->state == 2 || up->state == 3))
        direction = 1.0f;
    // Checked second, so button2 wins when both buttons are in these states.
    if (auto* down = dynamic_cast<CButton*>(FindChildById(button2));
        down && (down->state == 2 || down->state == 3))
        direction = -1.0f;
    ScrollBy(direction);
    CBaseGui::Update(dt);
    if (state == LIST_EDIT_REQUESTED)
        BeginEdit();

    const bool pressed = g_GuiManager.Mouse().pressed;
    const bool near = Distance(mouse, lastPress) < kDoubleClickDistance;
    const float now = gui::TimerTime(0);
    bool doubleClickInProgress = false;
    if (pressed) {
        // Presses at 1.00 and 1.20 on one spot differ by 0.20, under 0.35, and make a double
        // click; a second press at 1.50 would not.
        doubleClick = near && (now - lastPressTime) < kDoubleClickTime;
        lastPress = mouse;
        lastPressTime = now;
    } else if (!near) {
        lastPressTime = 0.0f;
        lastPress = {0.0f, 0.0f};
    } else {
        // The updates after the second press see the double click as in progress, until 0.35 s
        // have passed or the pointer moves off.
        doubleClickInProgress = doubleClick && (now - lastPressTime) < kDoubleClickTime;
    }

    // Hidden afresh on each pass and shown again below only while a row is hovered, so it vanishes
    // as soon as the pointer leaves.
    if (toolTip)
        toolTip->SetVisible(false);
    // The press goes on while the left button is held down.
    const bool pressContinues = g_GuiManager.Mouse().held;
    CBaseListBox* sub = SubList();
    switch (state) {
    case LIST_IDLE: {
        const int wasHovered = hovered;
        if (wasHovered != -1) {
            if (toolTip && toolTipsOn) {
                toolTip->SetVisible(true);
                // Listeners are told once for each newly hovered row, not on every pass. Leaving
                // the rows resets toolTipRow, so returning to the same row reports it again.
                if (wasHovered != toolTipRow) {
                    toolTipRow = wasHovered;
                    CListBoxBaseElement* row = GetRow(wasHovered);
                    eventValue = row ? row->value : 0;
                    FireEvent(GUI_EVENT_ROW_HOVERED);
                    eventValue = 0;
                    eventRow = nullptr;
                }
            }
        } else {
            toolTipRow = -1;
        }
        // The hover has been used up; the next RenderRows has to find it anew.
        hovered = -1;
        // It is the selected row that is reported, which the release of the first click has set,
        // not the hovered one.
        if (doubleClickInProgress && wasHovered != -1)
            FireRowEvent(GUI_EVENT_ROW_CHOSEN, GetRow(selected), true);
        // A press on an active row may become a drag, so only the candidate is noted for now.
        // While a sub-row is being dragged the press belongs to the second-level list.
        if (draggable && pressed && wasHovered != -1 && !(sub && sub->state == LIST_DRAGGING)) {
            CListBoxBaseElement* row = GetRow(wasHovered);
            if (row && row->active) {
                state = LIST_PRESSED;
                pressPosition = mouse;
                dragCandidate = wasHovered;
            }
        }
        if (sub && sub->state == LIST_DRAGGING) {
            if (position.x <= mx && mx <= position.x + static_cast<float>(rect.width)) {
                const float top = position.y;
                const float bottom = position.y + static_cast<float>(rect.height);
                // Scrolling at the edges waits until the pointer has been in the middle, so a drag
                // begun near an edge does not scroll at once. With the top at 100 and a height of
                // 400, the middle is between 180 and 420. A list no higher than 160 has no middle
                // and does not scroll this way.
                if (!edgeScrollArmed && my > top + kEdgeScrollZone && my < bottom - kEdgeScrollZone)
                    edgeScrollArmed = true;
                if (edgeScrollArmed) {
                    float step = 0.0f;
                    if (my < top + kEdgeScrollZone)
                        step = 1.0f;
                    if (my > bottom - kEdgeScrollZone)
                        step = -1.0f;
                    if (step != 0.0f)
                        ScrollBy(step);
                }
            }
        } else {
            edgeScrollArmed = false;
        }
        break;
    }
    case LIST_PRESSED:
        // Distance is tested before release, so a quick flick that is already let go still becomes
        // a drag and then a drop.
        if (Distance(mouse, pressPosition) >= kDragDistance) {
            state = LIST_DRAGGING;
            draggedRow = dragCandidate;
            dragCandidate = -1;
        } else if (!pressContinues) {
            state = LIST_IDLE;
            dragCandidate = -1;
        }
        break;
    case LIST_DRAGGING:
        if (pressContinues) {
            // Sent on each pass while the button is held. The event fields are left set, so the
            // dragged row can still be read between events.
            FireRowEvent(GUI_EVENT_ROW_DRAGGED, GetRow(draggedRow), false);
        } else {
            dragSprite = nullptr;
            state = LIST_DROPPED;
        }
        break;
    case LIST_DROPPED:
        // The event goes out one pass after the release and before draggedRow is cleared, because
        // the relays in the owning list read that field.
        FireRowEvent(GUI_EVENT_ROW_DROPPED, GetRow(draggedRow), true);
        draggedRow = -1;
        state = LIST_IDLE;
        break;
    default:
        break;
    }
    // The second-level list shows only while this list draws it under the open row, so the interface never
    // updates it: its rows are pressed, dragged and dropped through this update.
    if (sub && sub != this && !sub->visible && sub->enabled &&
        std::any_of(rows.begin(), rows.end(), [](const CListBoxBaseElement& row) { return row.open; }))
        sub->Update(dt);
    // Must come after the second-level list's own update, which ends by setting its pass to 3;
    // here the owner turns it back to 0.
    renderPass = 3;
    if (sub)
        sub->renderPass = 0;
}

void CBaseListBox::Render() {
    SetAlpha(alpha);
    CBaseGui::Render();
    // A second-level list skips its rows here, since its owner calls RenderRows on it with the
    // right place set.
    if (!isSecondLevel && !gui::IsSpotDifferenceGame())
        RenderRows();
    if (CBaseListBox* sub = SubList())
        sub->Render();
    if (toolTip && toolTip->visible) {
        float mx = 0.0f, my = 0.0f;
        g_GuiManager.Mouse().GetPointer(&mx, &my);
        toolTip->SetPosition(mx + 38.0f, my + 35.0f);
        toolTip->Render();
    }
}

// Draws the rows and in the same walk finds the hovered one and carries out a click, which takes
// effect when the button is released. Each open row is followed by its second-level list.
void CBaseListBox::RenderRows() {
    hovered = -1;
    const bool released = g_GuiManager.Mouse().released;
    CText* t = Template();
    if (t) {
        // The template is shown just for this walk and hidden at the end, so it does not appear as
        // a widget of its own.
        t->visible = true;
        const qelVector savedTemplate = t->position;
        float mx = 0.0f, my = 0.0f;
        g_GuiManager.Mouse().GetPointer(&mx, &my);
        CBaseListBox* sub = SubList();
        bool clickHandled = false;
        bool draggedPassed = false;
        qelVector draggedAt;
        float extra = 0.0f;
        for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
            if (maxVisible != -1 && i >= maxVisible)
                break;
            t->UsePrimaryFont(!rows[static_cast<size_t>(i)].open);
            // Rows do not react while a sub-row is dragged or has just been dropped, so the
            // release that ends a drag is not taken as a click.
            if (HitTest(mx, my) && !(sub && (sub->state == LIST_DRAGGING || sub->state == LIST_DROPPED))) {
                hovered = HitTestRow(mx, my);
                CXDialog* top = GetTopDialog();
                // With this dialog on top, rows ignore clicks until the button has been released,
                // which clears the flag at the end of the method.
                if (top && top->name == "new_profile_dialog")
                    clickSuppressed = true;
            }
            // Opening or closing a row moves those below it, and the hover is tested again for
            // each row, so clickHandled keeps one release from acting on two rows.
            if (hovered == i && !clickSuppressed && released && !clickHandled && selectable) {
                clickHandled = true;
                const int previous = selected;
                // Choosing another row drops an edit that is open or pending, without committing
                // its text.
                if (previous != i && (state == LIST_EDITING || state == LIST_EDIT_REQUESTED))
                    state = LIST_IDLE;
                selected = i;
                CListBoxBaseElement* r = GetRow(i);
                if (previous != i) {
                    if (r && sub) {
                        // In a two-level list a row with nothing beneath it cannot be selected,
                        // and the earlier selection stays. Otherwise the second-level list is
                        // filled and the previous row closes, so a click leaves one group open.
                        if (r->subRows.empty()) {
                            selected = previous;
                        } else {
                            r->FillListBox(sub);
                            r->open = true;
                        }
                    }
                    if (CListBoxBaseElement* p = GetRow(previous); p && !(r && r->subRows.empty()))
                        p->open = false;
                } else if (r) {
                    // A click on the selected row toggles it, and a row without sub-rows ends up
                    // closed. When it closes in a two-level list the selection is dropped, so the
                    // next click counts as choosing it anew.
                    r->open = !r->open;
                    if (r->open && !r->subRows.empty())
                        r->FillListBox(sub);
                    else
                        r->open = false;
                    if (!r->open && sub)
                        selected = -1;
                }
                if (selected != i)
                    t->UsePrimaryFont(false);
            }
            CListBoxBaseElement& row = rows[static_cast<size_t>(i)];
            if (i == selected)
                t->UsePrimaryFont(false);
            const int column = i / maxInColumn;
            const int inColumn = i - column * maxInColumn;
            const float x = savedTemplate.x + position.x + static_cast<float>(column) * widthStep;
            const float y =
                position.y + extra + static_cast<float>(inColumn) * heightStep * scale - scrollOffset;
            const bool editedRow = i == selected && state == LIST_EDITING;
            // The dragged row is left out here and its place remembered; it is drawn after the
            // loop so that it lies over the others.
            if (i == draggedRow) {
                draggedPassed = true;
                draggedAt = {x, y};
            } else if (!editedRow) {
                row.Render(this, t, x, y, nullptr);
            }
            if (row.open && sub) {
                // The sub-rows are placed on the screen here already: they are hit where they are drawn.
                sub->parentOffset = qelVector();
                const qelVector subSaved = sub->position;
                const TGuiRect subRect = sub->rect;
                // The second-level list starts below the row: with y 100, a template 30 high and
                // its own y of 5, it goes to 135. Its height is cut at this list's bottom edge, so
                // with this list at 50 and 300 high, 215 remain. Position, size and visibility are
                // put back after drawing.
                sub->position = {subSaved.x + x, subSaved.y + y + static_cast<float>(t->rect.height)};
                sub->rect.height =
                    static_cast<int>(position.y + static_cast<float>(rect.height) - sub->position.y);
                sub->visible = true;
                sub->RenderRows();
                sub->rect = subRect;
                sub->position = subSaved;
                sub->visible = false;
                extra += static_cast<float>(row.subRows.size()) * sub->heightStep;
            }
            t->UsePrimaryFont(true);
        }
        // draggedPassed also shows that the index is valid, as the loop has just met that row.
        if (state == LIST_DRAGGING && draggedPassed) {
            CListBoxBaseElement& row = rows[static_cast<size_t>(draggedRow)];
            dragSprite = row.sprite;
            // The row moves as far as the pointer has since the press: pressed at 100, 100 and now
            // at 130, 90, it is shifted by 30, -10.
            const qelVector offset(mx - pressPosition.x, my - pressPosition.y);
            row.Render(this, t, draggedAt.x, draggedAt.y, &offset);
            dragPosition = draggedAt + offset;
        }
        t->position = savedTemplate;
        t->visible = false;
    }
    // The edit field takes the place of the edited row, which the loop did not draw.
    if (state == LIST_EDITING)
        if (CEditField* edit = EditField())
            edit->Render();
    if (released)
        clickSuppressed = false;
}
