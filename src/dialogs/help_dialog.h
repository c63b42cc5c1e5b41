// The help book: full-picture pages from "Data/Scripts/Help/pages.xml" turned with next and previous
// buttons; the page turned away from fades out over the new one.
#pragma once

#include "engine/qel_resource_manager.h"
#include "gui/xdialog.h"

#include <memory>
#include <vector>

class qelSprite;

class CHelpDialog : public CXDialog {
public:
    static constexpr const char* kPagesFile = "Data/Scripts/Help/pages.xml";
    // Alpha units a second of a page turn.
    static constexpr float kTurnSpeed = 500.0f;

    CHelpDialog() = default;
    CHelpDialog(const CHelpDialog&) = delete;
    CHelpDialog& operator=(const CHelpDialog&) = delete;
    ~CHelpDialog() override;

    void Release() override;
    void Render() override;
    void Update(float dt) override;
    bool Init() override;
    // Always closes with OK.
    void Close(bool ok) override;
    void Open() override;

    // Reads the pages file: root "pages" with the resource script in "resources" and one "page" per
    // picture, named by its "name" child. A name the script lacks is left out. False (and no pages) for
    // an empty name, a missing file or a file without "pages" or "resources".
    bool LoadPages(const char* file);
    // Turns one page forward or back; nothing while a turn runs or at either end.
    void TurnPage(bool forward);
    void ShowPage();
    void UpdateButtons();

    std::unique_ptr<qelResourceManager> resources;
    std::vector<qelSprite*> pages;
    int pageIndex = 0;
    qelSprite* turnedPage = nullptr;
    float turnAlpha = 0.0f;
};
