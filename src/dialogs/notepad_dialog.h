// The play screen's notepad: the book of story pages the player has collected in this part of the game,
// the tasks the game has opened and the pictures of the collectable objects (coloured once found). It
// opens and closes through optional animations, pages each tab with next and previous buttons and keeps
// its state in the player's progress.
#pragma once

#include "engine/qel_font.h"
#include "engine/qel_resource_manager.h"
#include "gui/xdialog.h"
#include "media/black_blender.h"

#include <memory>
#include <string>
#include <vector>

class qelSprite;
struct TPlayerProgress;

class CGlobalHelpDialog : public CXDialog {
public:
    static constexpr const char* kPagesFile = "Data/Scripts/Notepad/pages.xml";
    static constexpr const char* kPagesFileSecond = "Data/Scripts/Notepad2/pages.xml";
    static constexpr const char* kTasksFile = "Data/Scripts/Notepad/task.xml";
    static constexpr const char* kObjectsFile = "Data/Scripts/Notepad/object.xml";
    // Alpha units a second of a page turn.
    static constexpr float kFlipSpeed = 500.0f;
    enum : int { TabBook = 0, TabTasks = 1, TabObjects = 2 };
    enum : int { AnimNone = 0, AnimOpening = 1, AnimClosing = 2 };

    struct TPart {
        std::string name;
        std::string visibleName;
        std::string invisibleName;
        qelSprite* visibleSprite = nullptr;
        qelSprite* invisibleSprite = nullptr;
        float x = 0.0f;
        float y = 0.0f;
        bool found = false;
    };

    CGlobalHelpDialog() = default;
    CGlobalHelpDialog(const CGlobalHelpDialog&) = delete;
    CGlobalHelpDialog& operator=(const CGlobalHelpDialog&) = delete;
    ~CGlobalHelpDialog() override;

    void Release() override;
    void Render() override;
    void Update(float dt) override;
    bool Init() override;
    // Closes only once a close was asked for (and its animation, if any, has played).
    void Close(bool ok) override;
    void Open() override;

    // Reads a pages file: root "pages", the resource script in "resources" (made anew), one "page" per
    // picture named by its "name" child; names the script lacks are left out. False (pages empty) for an
    // empty name, a missing file, a missing root or "resources", or a script name outside the data root.
    bool LoadPages(const char* path);
    // Reads the tasks file: font, first line's place, lines per page, line height and the tasks' lines.
    bool LoadTasks(const char* path);
    // Reads the objects file: each object's parts with their names, sprites and places.
    bool LoadObjects(const char* path);
    int GetPageCount() const { return static_cast<int>(pageSprites.size()); }
    // Marks the first part of that name found and rewrites the progress's part flags; false when no part
    // has the name.
    bool MarkPartFound(const std::string& name);
    // The open task list of a progress text: every number followed by "|", in order.
    static std::vector<int> ReadTaskList(const std::string& text);

    void SelectTab(int newTab);
    void Next();
    void Previous();
    void RequestClose();
    void ShowContent();
    void UpdateNextPrev();
    // The first open task (index into the open list) that does not fit the page starting at first.
    int TaskPageEnd(int first) const;

    // The collected page list of the current player block (null without a profile).
    std::vector<int>* Collected() const;

    CBlackBlender fade;
    std::unique_ptr<qelResourceManager> resources;
    std::vector<qelSprite*> pageSprites;
    std::vector<std::vector<std::string>> tasks;
    std::vector<std::vector<TPart>> objects;

    int currentPage = 0;
    int pagesSeen = 0;
    float flipAlpha = 0.0f;
    qelSprite* previousPage = nullptr;

    int tab = TabBook;
    int tabDrawn = -1;

    std::unique_ptr<qelFont> taskFont;
    float taskX = 0.0f;
    float taskY = 0.0f;
    int linesPerPage = 0;
    int lineHeight = 0;
    int firstTask = 0;
    int nextPageTask = 0;
    std::vector<int> openTasks;

    int currentObject = 0;

    bool nextAllowed = false;
    bool prevAllowed = false;

    int openAnimation = -1;
    int closeAnimation = -1;
    bool closeAllowed = false;
    CBaseGui* menuButton = nullptr;
    int animState = AnimNone;
    bool contentVisible = false;
    bool wired = false;

private:
    void Flip(bool forward);
    void ShowPage();
    int TaskLines(int openIndex) const;
    void WritePartFlags() const;
    // Takes the parts' sprites from the resource manager by their names.
    void ResolvePartSprites();
    void DrawLayer(CBaseGui* layer, const qelVector& origin);
};
