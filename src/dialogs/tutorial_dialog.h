// CTutorialDialog: one explanatory card ("tutorial_splash", "tutorial_hint_splash"): a background picture,
// a caption, a text and a looping animation, chosen from the cards of "data/scripts/Game/tutorial.xml" by
// game type; and the rule that shows a game type's card once per player.
#pragma once

#include "gui/xdialog.h"
#include "schemas/conversations.h"

#include <string>
#include <vector>

class qelSprite;

// The tutorial cards file.
constexpr const char* kTutorialCardsFile = "data/scripts/Game/tutorial.xml";

class CTutorialDialog : public CXDialog {
public:
    CTutorialDialog() = default;
    CTutorialDialog(const CTutorialDialog&) = delete;
    CTutorialDialog& operator=(const CTutorialDialog&) = delete;
    ~CTutorialDialog() override;

    void Render() override;
    void Update(float dt) override;
    // Reads the cards of kTutorialCardsFile; the layout property "modeless" 1 lets the scene keep its
    // clicks while the card shows.
    bool Init() override;
    bool IsModeless() override;

    // Empties the cards, then reads them from the file (root "Tutorial_Desc") with each card's background
    // sprite from the game's resources and its animation started. False for a null path, a file that
    // cannot be read or another root.
    bool LoadCards(const char* path);
    // The first card of that game type becomes the shown card; false, with the card shown before kept,
    // when none matches.
    bool ShowForGameType(int type);
    // The first card of that inventory object (the name compared exactly) becomes the shown card; false,
    // with the card shown before kept, when none matches.
    bool ShowForInventoryObject(const std::string& name);

    TTutorialDesc cards;
    // Run-time part of each card, by index.
    std::vector<qelSprite*> backSprites;
    std::vector<int> animations;
    int current = -1;
    bool modeless = false;

private:
    void Fill(int index);
    void ReleaseCards();
};

// Shows the player the card of a game type the first time a game of that type starts: nothing without a
// current profile, with the profile's tutorial switched off (unless onlyWithTutorialOn is false), while
// the tutorial's balloon "hint_splash" is shown, or when the profile has had this type's card already;
// otherwise the type is noted in the profile and "tutorial_splash" of the play screen opens on its card.
// While the game's title card is up the card waits and opens once the title card has closed. True when the
// card opened.
bool ShowGameTypeTutorial(int type, bool onlyWithTutorialOn = true);
