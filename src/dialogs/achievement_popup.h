// The achievement pop-ups of the play screen: CAchievementDialog (clones of the layout's template
// "achiev_dialog") and the one queue that shows at most two of them and keeps the rest waiting.
#pragma once

#include "gui/xdialog.h"

#include <set>
#include <string>
#include <vector>

struct TAchievementDesc;

class CAchievementDialog : public CXDialog {
public:
    CAchievementDialog();
    CAchievementDialog(const CAchievementDialog&) = default;
    CAchievementDialog& operator=(const CAchievementDialog&) = default;
    ~CAchievementDialog() override;

    void Render() override;
    bool Init() override;
    // The pop-up's timing runs in the per-frame effects pass of the GUI manager.
    void UpdateEffects(float dt) override;
    void Open() override;
    bool IsModeless() override { return true; }
    void CloneDialog(const char* name, CBaseGui** out) override;

    float timer = 0.0f;
    float lifeTime = 0.0f;
    bool isTemplate = true;
};

class CAchievementPopupQueue {
public:
    void Enqueue(const TAchievementDesc* achievement);
    bool ShowPopup(const TAchievementDesc* achievement);
    void Update(float dt);
    void Clear();
    void OnPopupFinished(CAchievementDialog* dialog);
    void ClosePopup(CAchievementDialog* dialog);
    void Forget(CAchievementDialog* dialog);
    void SlidePopups(float dt);
    // Back to the starting state (the pop-ups themselves belong to the GUI layer and are not touched).
    void Reset();

    int createdCount = 0;
    std::vector<CAchievementDialog*> open;
    std::vector<CAchievementDialog*> closed;
    int maxOpen = 2;
    // The achievements waiting for a pop-up, by name: the manager may load its list again meanwhile, so
    // each is looked up when its turn comes (and dropped when the list no longer has it).
    std::vector<std::string> pending;
    bool sliding = false;
    float slideSpeed = 800.0f;
};

extern CAchievementPopupQueue g_AchievementPopupQueue;

// The text of an achievement's counter line: the data's text with the value when it holds exactly one
// integer placeholder ("%d" or "%i") and no other conversion; otherwise the text unchanged (logged).
std::wstring FormatCounterText(const std::wstring& format, int value);
