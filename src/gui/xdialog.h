// CXDialog: the window class of the GUI. Its content is its child interface; it joins the open-dialog
// list when it opens, can pop in with a zoom and fade or fade in alone, carries particle effects, closes
// on its OK or cancel button or on Enter, and announces opening and closing (events 6 to 9).
#pragma once

#include "gui/base_gui.h"

#include <vector>

enum : int { DIALOG_OPEN_FROM_LOAD = 0, DIALOG_NORMAL = 1, DIALOG_ZOOMING = 2, DIALOG_SETTLING = 3 };

class CXDialog : public CBaseGui {
public:
    CXDialog() = default;
    CXDialog(const CXDialog&) = default;
    CXDialog& operator=(const CXDialog&) = default;
    ~CXDialog() override;

    void Render() override;
    void Update(float dt) override;
    bool Init() override;
    void OnChar(int ch) override;
    virtual void Close(bool ok);
    virtual void Open();
    virtual bool IsModeless();
    virtual bool ContainsPoint(const qelVector& point);
    virtual bool PlaysOpenSound();
    virtual void CloneDialog(const char* name, CBaseGui** out);
    virtual void GetBackgroundRect(TGuiRect* out);

    int state = DIALOG_NORMAL;
    int previousState = DIALOG_NORMAL;
    int okId = -1;
    int cancelId = -1;
    bool zoomEffect = false;
    bool fadeEffect = false;
    float zoom = 100.0f;
    float dialogAlpha = 255.0f;
    std::vector<int> emitters;
    qelVector particleAnchor;
    float particleAlpha = 0.0f;
    float particleTimer = 0.0f;
    float particleTime = 0.0f;
    qelVector particleOffset;
    // The effect the emitters were made from, so that a copy can make its own.
    std::string particleName;
    // When the dialog last opened, counted over the run (0: never, or shown by its layout from the start):
    // a dialog opened later is drawn over it.
    unsigned openStamp = 0;

private:
    static void OnOkClicked(void* source, void* dialog);
    static void OnCancelClicked(void* source, void* dialog);
};
