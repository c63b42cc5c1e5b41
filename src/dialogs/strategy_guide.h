// The strategy guide: a book of walkthrough pictures, two pages open side by side, each with a caption;
// the next and previous buttons turn one page; a click on a picture flies it to the middle of the book at
// double size and a click on it there flies it back.
#pragma once

#include "engine/qel_resource_manager.h"
#include "engine/qel_vector.h"
#include "gui/xdialog.h"
#include "media/black_blender.h"

#include <memory>
#include <vector>

class qelSprite;

struct TGuidePage {
    qelSprite* picture = nullptr;
    qelSprite* caption = nullptr;
    float scale = 1.0f;
    bool zoomed = false;
};

class CStrategyGuide : public CXDialog {
public:
    static constexpr const char* kPicturesFile = "Data/Scripts/StrategyGuide/pictures.xml";
    enum : int { PhaseIn = 0, PhaseOut = 1, PhaseRest = 2 };
    static constexpr float kZoomScale = 2.0f;
    static constexpr float kScaleSpeed = 4.0f;
    static constexpr float kFlySpeed = 700.0f;

    CStrategyGuide();
    CStrategyGuide(const CStrategyGuide&) = delete;
    CStrategyGuide& operator=(const CStrategyGuide&) = delete;
    ~CStrategyGuide() override;

    void Release() override;
    void Render() override;
    void Update(float dt) override;
    bool Init() override;
    void Close(bool ok) override;
    void Open() override;

    // Reads the pictures file; false (no pages) without its root, its resource script, or with a script
    // named outside the data root.
    bool LoadPictures(const char* path);
    void Next();
    void Previous();
    // The close button: a zoomed picture flies back first.
    void CloseRequest();
    // Starts the zoom of a page (index into pages).
    void ZoomPage(int index);

    CBlackBlender blender;
    std::unique_ptr<qelResourceManager> resources;
    std::vector<TGuidePage> pages;
    unsigned firstPage = 0;
    CBaseGui* nextButton = nullptr;
    CBaseGui* prevButton = nullptr;
    qelVector leftPosition;
    qelVector rightPosition;
    bool zooming = false;
    int zoomedPage = -1;
    // The middle of the background picture, from the dialog's corner.
    qelVector bookCentre;
    bool closeAfterZoom = false;
    qelVector zoomOrigin;
    qelVector zoomPosition;
    float captionDistance = 0.0f;
    int zoomPhase = PhaseRest;

private:
    void UpdateButtons();
    // The background's place on the screen.
    qelVector BookOrigin() const;
};
