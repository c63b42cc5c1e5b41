// The main menu's achievements gallery: every achievement's picture at its place, in colour when the
// player has earned it and greyed when not, a tool tip over the picture under the mouse, and a close
// through a fade to black.
#pragma once

#include "gui/xdialog.h"
#include "media/black_blender.h"

#include <map>
#include <string>
#include <vector>

class CToolTip;
struct TAchievementDesc;

class CAchievementsDialog : public CXDialog {
public:
    CAchievementsDialog() = default;
    CAchievementsDialog(const CAchievementsDialog&) = default;
    CAchievementsDialog& operator=(const CAchievementsDialog&) = default;
    ~CAchievementsDialog() override;

    void Render() override;
    void Update(float dt) override;
    bool Init() override;
    // Starts the fade to black; the dialog closes (with OK) when the picture is black.
    void Close(bool ok) override;
    void Open() override;

    // The achievement whose picture (its mask when it has one) is set at the point: the earned ones
    // first, then every achievement in file order; null when none.
    TAchievementDesc* AchievementAt(float x, float y);

    struct TPicture {
        int earned = 0;
        TAchievementDesc* achievement = nullptr;
    };

    CBlackBlender fade;
    std::vector<TAchievementDesc*> earned;
    CToolTip* toolTip = nullptr;
    std::map<std::string, TPicture> pictures;

private:
    static void OnFadeBlack(void* source, void* dialog);
};

// The kind of an achievement's picture by its name: 1 a medal, 2 a statue, 3 a cup, 0 any other. In a run
// of names of one kind only the first picture shows when not earned.
int AchievementPictureKind(const std::string& name);
