// CEditField: beginning and ending an edit, typed characters with the accepted set and the limit, and the
// caret keys.
#include "gui/edit_field.h"

#include "gui/gui_env.h"
#include "gui/gui_event_registry.h"
#include "gui/gui_manager.h"
#include "support/text_format.h"
#include "support/view_transform.h"

#include <algorithm>
#include <utility>

// Edits a text that holds its own caret: while an edit runs, a "|" stands in the string at index
// caret. BeginEdit puts it there, the keys move it, and EndEdit, Enter or Escape take it out.
// Lengths in the key handlers therefore count one character more than the player typed. Any change
// to the text during an edit must keep the index and the "|" in step, since EraseCaret deletes by
// index.
bool CEditField::Init() {
    if (!CText::Init())
        return false;
    if (const std::string v = GetProperty("auto_edit"); !v.empty())
        autoEdit = gui::ToInt(v) != 0;
    if (const std::string v = GetProperty("char_count"); !v.empty())
        charLimit = gui::ToInt(v);
    if (const std::string v = GetProperty("available_chars"); !v.empty()) {
        std::wstring chars;
        Utf8ToWide(v, chars);
        // The configured set replaces the earlier one. While the set is empty, no typed character
        // is accepted.
        accepted.clear();
        accepted.insert(chars.begin(), chars.end());
    }
    return true;
}

void CEditField::BeginEdit() {
    if (!text.empty()) {
        // Old carets go first, so beginning again during an edit still leaves one: "abc" becomes
        // "abc|" with caret 3.
        text.erase(std::remove(text.begin(), text.end(), L'|'), text.end());
        caret = static_cast<int>(text.size());
        text.push_back(L'|');
    } else {
        text = L"|";
        caret = 0;
    }
    editing = 1;
    SetFocus();
}

void CEditField::EraseCaret() {
    if (caret >= 0 && caret < static_cast<int>(text.size()))
        text.erase(static_cast<size_t>(caret), 1);
}

// Fires no event itself; Update reports the end after calling it.
void CEditField::EndEdit() {
    if (!editing)
        return;
    editing = 0;
    ClearFocus();
    EraseCaret();
}

// Drops the "|", so the text can be read in the middle of an edit.
std::wstring CEditField::GetText() const {
    std::wstring result = text;
    result.erase(std::remove(result.begin(), result.end(), L'|'), result.end());
    return result;
}

void CEditField::Update(float dt) {
    CBaseGui::Update(dt);
    if (g_GuiManager.Mouse().Down()) {
        float mx = 0.0f, my = 0.0f;
        g_GuiManager.Mouse().GetPointer(&mx, &my);
        const bool inside = HitTest(mx, my);
        if (autoEdit && !editing && inside)
            BeginEdit();
        if (!inside && editing && endOnOutsidePress) {
            EndEdit();
            FireEvent(GUI_EVENT_EDIT_DONE);
        }
    }
    CText::Update(dt);
}

void CEditField::OnChar(int ch) {
    CBaseGui::OnChar(ch);
    if (editing != 1)
        return;
    const int length = static_cast<int>(text.size());
    switch (ch) {
    case 13:
        // The caret is gone before the event, so a handler finds the plain text. Escape does the
        // same and does not bring back the earlier text; the event tells the two apart.
        editing = 0;
        EraseCaret();
        FireEvent(GUI_EVENT_EDIT_DONE);
        ClearFocus();
        return;
    case 27:
        editing = 0;
        EraseCaret();
        FireEvent(GUI_EVENT_EDIT_ESCAPE);
        ClearFocus();
        return;
    case 8:
        // A length of 2 means one character beside the caret. "ab|c" with caret 2 becomes "a|c"
        // with caret 1.
        if (length >= 2 && caret > 0 && caret <= length) {
            text.erase(static_cast<size_t>(caret) - 1, 1);
            caret -= 1;
            FireEvent(GUI_EVENT_EDIT_BACKSPACE);
        }
        return;
    default:
        break;
    }
    const wchar_t c = static_cast<wchar_t>(ch);
    if (!accepted.count(c))
        return;
    // The extra 1 is the caret: with a limit of 8, eight letters make a length of 9 and the next
    // is refused. A limit of -1 means none.
    if (charLimit != -1 && length >= charLimit + 1)
        return;
    text.insert(static_cast<size_t>(std::clamp(caret, 0, length)), 1, c);
    caret += 1;
    FireEvent(GUI_EVENT_EDIT_CHAR);
}

void CEditField::OnKeyDown(int key) {
    CBaseGui::OnKeyDown(key);
    if (editing != 1)
        return;
    const int length = static_cast<int>(text.size());
    // The cases below index the text by caret without further checks.
    if (caret < 0 || caret >= length)
        return;
    switch (key) {
    case VK_GUI_END:
        if (length > 1 && caret != length - 1) {
            // Appending first leaves the old index valid: "a|bc" becomes "a|bc|", then "abc|" with
            // caret 3.
            text.push_back(L'|');
            EraseCaret();
            caret = static_cast<int>(text.size()) - 1;
            FireEvent(GUI_EVENT_EDIT_CARET);
        }
        break;
    case VK_GUI_HOME:
        if (length > 1 && caret != 0) {
            // Here the old caret must go first, because inserting at the front would shift it and
            // EraseCaret would delete a letter.
            EraseCaret();
            text.insert(text.begin(), L'|');
            caret = 0;
            FireEvent(GUI_EVENT_EDIT_CARET);
        }
        break;
    case VK_GUI_LEFT:
        if (caret > 0) {
            // Swapping the caret with its neighbour moves it one place: "ab|c" becomes "a|bc".
            std::swap(text[static_cast<size_t>(caret)], text[static_cast<size_t>(caret) - 1]);
            caret -= 1;
            FireEvent(GUI_EVENT_EDIT_CARET);
        }
        break;
    case VK_GUI_RIGHT:
        if (caret < length - 1) {
            std::swap(text[static_cast<size_t>(caret)], text[static_cast<size_t>(caret) + 1]);
            caret += 1;
            FireEvent(GUI_EVENT_EDIT_CARET);
        }
        break;
    case VK_GUI_DELETE:
        if (caret < length - 1)
            text.erase(static_cast<size_t>(caret) + 1, 1);
        break;
    default:
        break;
    }
}

void CEditField::Clone(const char* cloneName, CBaseGui** out) {
    if (!out)
        return;
    // An object already in out is kept and passed on to the base; a new one is made just for a
    // null, and the caller then holds it.
    if (!*out) {
        auto* copy = new CEditField(*this);
        copy->emitter = -1;
        copy->name = cloneName ? cloneName : "";
        *out = copy;
    }
    CText::Clone(cloneName, out);
}
