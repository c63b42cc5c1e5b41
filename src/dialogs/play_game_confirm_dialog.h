// The question the main menu asks when Play finds a saved adventure: the picture of the last saved scene,
// and either "new game" or "restart" with its warning, by whether the adventure was started. The menu
// wires the buttons; the dialog prepares the picture and which buttons show.
#pragma once

#include "engine/qel_sprite.h"
#include "engine/qel_types.h"
#include "gui/xdialog.h"

#include <memory>

class CPlayGameConfirmDialog : public CXDialog {
public:
    CPlayGameConfirmDialog() = default;
    CPlayGameConfirmDialog(const CPlayGameConfirmDialog&) = delete;
    CPlayGameConfirmDialog& operator=(const CPlayGameConfirmDialog&) = delete;
    ~CPlayGameConfirmDialog() override;

    bool Init() override;
    void Close(bool ok) override;
    void Open() override;

    // Drops the picture: the sprite, the texture and the picture widget's animations.
    void ReleasePicture();

    HTEXTURE screenshotTexture = nullptr;
    std::unique_ptr<qelSprite> screenshotSprite;
};
