// CEditField: a text the player can edit, with a caret character "|", typed characters from a configured
// set, Backspace, Delete, Home, End and the arrow keys, ended by Enter, Escape or a press outside; every
// change fires an event (10 to 14).
#pragma once

#include "gui/text.h"

#include <set>

enum : int {
    VK_GUI_END = 0x23,
    VK_GUI_HOME = 0x24,
    VK_GUI_LEFT = 0x25,
    VK_GUI_RIGHT = 0x27,
    VK_GUI_DELETE = 0x2E
};

class CEditField : public CText {
public:
    CEditField() = default;
    CEditField(const CEditField&) = default;
    CEditField& operator=(const CEditField&) = default;
    ~CEditField() override = default;

    using CText::SetText;
    void Update(float dt) override;
    bool Init() override;
    void Clone(const char* name, CBaseGui** out) override;
    void OnChar(int ch) override;
    void OnKeyDown(int key) override;
    virtual std::wstring GetText() const;
    virtual void SetEndOnOutsidePress(bool on) { endOnOutsidePress = on; }
    virtual bool GetEndOnOutsidePress() const { return endOnOutsidePress; }
    virtual void SetSpareFlag(bool on) { spareFlag = on; }

    void BeginEdit();
    void EndEdit();

    int editing = 0;
    int caret = 0;
    bool autoEdit = false;
    int charLimit = -1;
    std::set<wchar_t> accepted;
    bool endOnOutsidePress = true;
    bool spareFlag = false;

protected:
    void EraseCaret();
};
