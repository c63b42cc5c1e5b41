// Full-screen comic pages between parts of the story: they fade in from black, turn with the OK button
// (or, without one, every eight seconds by themselves), and after the last page the screen fades to black
// and the dialog closes with OK while black, so the scene behind goes on from black.
#pragma once

#include "gui/xdialog.h"
#include "media/black_blender.h"
#include "scenes/authorize_dialogs.h"

#include <string>
#include <vector>

class qelResourceManager;
class qelSprite;

class CComicsDialog : public CXDialog, public IComicsPages {
public:
    enum : int { StateIdle = 0, StateShowing = 1, StateFinished = 2 };
    // Seconds a page shows before it turns by itself (layouts without "button_ok").
    static constexpr float kPageTime = 8.0f;

    CComicsDialog() = default;
    CComicsDialog(const CComicsDialog&) = delete;
    CComicsDialog& operator=(const CComicsDialog&) = delete;
    ~CComicsDialog() override;

    void Render() override;
    void Update(float dt) override;
    bool Init() override;
    // Skips the remaining pages: the fade to black starts (the dialog closes once black).
    void Close(bool ok) override;
    void Open() override;

    // The sprites of the names found in the resource manager, in order (the manager keeps them); the
    // first page shows next. Call before Open.
    void SetPages(const std::vector<std::string>& names, qelResourceManager* resources) override;
    // The OK button's turn: the next page, or after the last the end.
    void NextPage();
    // The fade's black moment: closes the dialog when the pages are over.
    void OnFadeBlack();

    CBlackBlender fade;
    std::vector<qelSprite*> pages;
    CBaseGui* okButton = nullptr;
    int comicsState = StateIdle;
    float pageTimer = 0.0f;
    int currentPage = 0;
};
