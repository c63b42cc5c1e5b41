// The title card of a game: a title and a text over a darkened screen, shown when a game starts and
// hidden while any other dialog is open with it.
#pragma once

#include "gui/xdialog.h"
#include "media/black_blender.h"

#include <string>

class CText;
struct TGame;

class CTitleGame : public CXDialog {
public:
    CTitleGame();
    CTitleGame(const CTitleGame&) = default;
    CTitleGame& operator=(const CTitleGame&) = default;
    ~CTitleGame() override;

    void Release() override;
    void Render() override;
    void Update(float dt) override;
    bool Init() override;
    void Close(bool ok) override;
    void Open() override;

    // Texts in UTF-8; nothing happens without the child that shows them.
    void SetTitle(const std::string& utf8);
    void SetText(const std::string& utf8);

    CBlackBlender blender;
    CText* titleWidget = nullptr;
    CText* textWidget = nullptr;
};

// A starting game's title card: when the play screen has "title_game_dialog" and the record's
// "title_game" is not empty, the card shows that title and the record's "declaration_game" and opens.
// True when it opened.
bool ShowGameTitleCard(const TGame& record);
