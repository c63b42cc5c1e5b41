// The list of the current sub-location's games: its location games on the left, the games reachable from
// the chosen one on the right with their kind; a click on a right row starts that game, or opens a
// mini-game in its window. Only its own button closes it.
#pragma once

#include "gui/xdialog.h"
#include "media/black_blender.h"

#include <map>
#include <string>

class qelFont;
struct TSubLocation;

struct TShowAllEntry {
    enum : int { KindNone = 0, KindQuest = 1, KindHidden = 2, KindMini = 3 };
    int number = -1;
    int kind = KindNone;
    std::map<int, TShowAllEntry> subEntries;
    std::wstring text;
};

struct TShowAllRow {
    int number = -1;
    std::wstring text;
};

class CShowAllGameDialog : public CXDialog {
public:
    CShowAllGameDialog();
    CShowAllGameDialog(const CShowAllGameDialog&) = delete;
    CShowAllGameDialog& operator=(const CShowAllGameDialog&) = delete;
    ~CShowAllGameDialog() override;

    void Release() override;
    void Render() override;
    void Update(float dt) override;
    bool Init() override;
    // Closes only when the dialog itself asks for it (its button or a chosen game).
    void Close(bool ok) override;
    void Open() override;

    // Lists the games of the current sub-location of the current location.
    void BuildList();
    // Fills the list from a sub-location's game records.
    void BuildListOf(const TSubLocation& sub);
    // The right rows of a left row's top entry; false when the row has none.
    bool ChooseLeftRow(int row);
    // Starts the game of a right row; false when nothing was started.
    bool ChooseRightRow(int row);

    CBlackBlender blender;
    qelFont* font = nullptr;
    bool mayClose = false;
    float areaWidth = 0.0f;
    float areaHeight = 0.0f;
    float rowHeight = 0.0f;
    float leftMargin = 20.0f;
    float topMargin = 8.0f;
    std::map<int, TShowAllEntry> games;
    std::map<int, TShowAllRow> leftRows;
    std::map<int, TShowAllRow> rightRows;

private:
    void CloseWithOk();
};
