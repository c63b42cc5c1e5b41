// CBackGround: the plain picture widget, with a click report based on the picture itself and an optional
// selectable mode that highlights the one selected background of the program.
#pragma once

#include "gui/base_gui.h"

class CBackGround;

// The background selected last; compared by identity only; cleared when that background is destroyed.
extern CBackGround* g_SelectedBackground;

class CBackGround : public CBaseGui {
public:
    CBackGround() = default;
    CBackGround(const CBackGround&) = default;
    CBackGround& operator=(const CBackGround&) = default;
    ~CBackGround() override;

    void Render() override;
    bool Swap(CAnimObject* other) override;
    void Update(float dt) override;
    bool Init() override;
    void Clone(const char* name, CBaseGui** out) override;
    virtual bool HitTestPixel(float x, float y, bool boundsOnly, int ignored, bool withOwner);
    virtual bool IsMouseOverSprite(float x, float y);

    bool selectable = false;
    int mutexGroup = -1;
    qelSprite* selectSprite = nullptr;
};
