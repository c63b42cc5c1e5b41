// CHintObjectDialog: the short description balloon of an object ("hint_obj_dialog"). It reads a "Desc"
// file, picks one of its texts at random, flies in from its start position to its view position, stays
// for a time that grows with the text's length, and flies back out. It never takes the mouse.
#pragma once

#include "gui/xdialog.h"
#include "schemas/conversations.h"

#include <memory>
#include <string>
#include <vector>

class qelResourceManager;
class qelSprite;

class CHintObjectDialog : public CXDialog {
public:
    enum : int { BalloonIdle = 0, BalloonFlyingIn = 1, BalloonShowing = 2, BalloonFlyingOut = 3 };

    CHintObjectDialog();
    CHintObjectDialog(const CHintObjectDialog&) = delete;
    CHintObjectDialog& operator=(const CHintObjectDialog&) = delete;
    ~CHintObjectDialog() override;

    bool HitTest(float x, float y) override;
    // The flight and the showing time run with the widgets' effects, every frame, whatever dialog is on
    // top: the balloon keeps the place it flies to.
    void UpdateEffects(float dt) override;
    bool Init() override;
    void Open() override;
    bool IsModeless() override;
    bool PlaysOpenSound() override;

    // Reads a balloon file (a path inside the data folder, root "Desc") and starts the flight in; false,
    // with the text lists emptied and nothing else changed, when it cannot be read or has another root.
    bool LoadDescription(const std::string& path);
    // The showing time for a text: its length times the game's seconds per character (0.1 when unset).
    void SetViewTimeForText(const std::wstring& text);

    TDialogHintObj desc;
    std::unique_ptr<qelResourceManager> resources;
    qelSprite* backSprite = nullptr;
    std::vector<std::string> spriteNames;
    int balloonState = BalloonIdle;
    float viewTime = 0.0f;
    float remaining = 0.0f;
    qelVector layoutPos;
    bool wasDown = false;
};
