// The collection of global objects: a background with the picture of every global object the current
// player has found, each at its own place, following the dialog's zoom.
#pragma once

#include "gui/xdialog.h"
#include "schemas/conversations.h"

#include <string>
#include <vector>

struct TPlayerProgress;

constexpr const char* kGlobalObjectCollectionFile = "Data/Scripts/Global_Object/Global_Object.xml";

class CGlobalObjectDialog : public CXDialog {
public:
    CGlobalObjectDialog() = default;
    CGlobalObjectDialog(const CGlobalObjectDialog&) = default;
    CGlobalObjectDialog& operator=(const CGlobalObjectDialog&) = default;
    ~CGlobalObjectDialog() override;

    void Render() override;
    bool Init() override;
    void Open() override;

    // Reads the collection (root "Global_Object"); a missing file or another root leaves it as it was.
    bool LoadDescription(const char* path);

    struct TShown {
        const TImage* image = nullptr;
        qelSprite* sprite = nullptr;
    };
    // The pictures drawn, in the order of the collection.
    std::vector<TShown> shown;
    TGlobalObjectStr description;

private:
    static void OnMenu(void* source, void* dialog);
};

// Whether the player has found the global-object part of that name.
bool IsGlobalObjectPartFound(const TPlayerProgress& progress, const std::string& partName);
