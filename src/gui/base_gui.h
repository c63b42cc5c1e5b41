// CBaseGui: the base widget. Name, id and type index; visible, enabled and manual flags; a child interface
// loaded from the widget's own layout file; the layout properties; sounds, particles, movies and an overlay
// animation; slide and fade; draw passes; and the event every widget fires through the registry.
#pragma once

#include "gui/anim_object.h"
#include "schemas/scene_layout.h"
#include "schemas/shared_values.h"

#include <map>
#include <string>
#include <vector>

class CInterface;
class CVarlinMovie;

// Type indices of the type-word table.
enum : int {
    GUI_TYPE_BACKGROUND = 0,
    GUI_TYPE_BUTTON = 1,
    GUI_TYPE_DIALOG = 2,
    GUI_TYPE_CHECKBOX = 3,
    GUI_TYPE_STATUSCHECK = 4,
    GUI_TYPE_TEXT = 5,
    GUI_TYPE_LISTBOX = 6,
    GUI_TYPE_EDIT = 7,
    GUI_TYPE_RICHTEXT = 8,
    GUI_TYPE_MULTIELEMENT = 9,
    GUI_TYPE_PALETTE = 10,
};

class CBaseGui : public CAnimObject {
public:
    CBaseGui();
    CBaseGui(const CBaseGui&) = default;
    CBaseGui& operator=(const CBaseGui&) = default;
    ~CBaseGui() override;

    void Release() override;
    void Render() override;
    void SetAlpha(int a) override;
    void SetScale(float s) override;
    bool Swap(CAnimObject* other) override;
    void Update(float dt) override;

    virtual bool Init();
    virtual CBaseGui* CreateCopy();
    virtual void Clone(const char* name, CBaseGui** out);
    virtual int GetMutexGroup();
    virtual int GetDrawOrder();
    virtual bool IsLowerDrawPass();
    virtual bool IsTopDrawPass();
    virtual void ResetContent();
    virtual void DestroyChildren();
    virtual void OnChar(int ch);
    virtual void OnKeyDown(int key);
    virtual void SetDrawOrder(int order);
    virtual void SetLowerDrawPass(bool on);
    virtual void SetTopDrawPass(bool on);
    virtual void SetVisible(bool on);
    virtual void SetEnabled(bool on);
    virtual void UpdateEffects(float dt);
    virtual bool IsInRestState();

    void FireEvent(int event);
    CInterface* GetChildInterface();
    CBaseGui* FindChild(const char* name);
    CBaseGui* FindChildById(int id);
    int GetChildIdByName(const char* name);
    void SetChildState(int n);
    std::string GetProperty(const std::string& name) const;
    void SetProperty(const char* name, const char* text);
    void SetFocus();
    void ClearFocus();
    bool HasFocus() const;
    void SlideTo(bool toSecond, bool stepNow);
    bool IsAtSecondPos() const;
    void StartFade(bool show, bool keepAlpha);
    qelVector GetScreenPos(bool withOwner);
    qelVector GetCenter() const;
    void StopSounds();
    void UpdateSounds();
    void RenderMovies();
    void RenderParticles();
    void CopyFrom(const CBaseGui& other) { *this = other; }
    // Sets the child interface (id and cache) of a widget.
    void AttachChildInterface(int id, CInterface* iface);

    CInterface* childCache = nullptr;
    // The owner CGuiManager::FindOwnerOf last found for this widget, good while GuiOwnersEpoch() is still
    // ownerEpoch and ownerFoundFor is this widget (a copy of a widget carries the fields of its source).
    CBaseGui* ownerFound = nullptr;
    const CBaseGui* ownerFoundFor = nullptr;
    unsigned long long ownerEpoch = 0;
    bool lowerPass = false;
    bool topPass = false;
    qelVector home;
    TSoundArray soundSet;
    std::string name;
    std::string uniqueName;
    int gameType = 0;
    std::map<std::string, std::string> properties;
    int typeIndex = -1;
    int id = -1;
    bool enabled = true;
    bool visible = true;
    bool manualRender = false;
    int childId = -1;
    int number = -1;
    bool manualUpdate = false;
    bool tutorialIgnore = false;
    int timerId = 0;
    float fadeValue = 255.0f;
    std::string cursor;
    qelVector secondOffset;
    float slideSpeed = 10000.0f;
    std::vector<TMagicParticleDescStruct> particles;
    bool drawSwitch = true;
    std::vector<CVarlinMovie*> movies;
    int fadeState = 0;
    int slideState = 0;
    int overlayAnim = -1;
    qelVector overlayOffset;
    float overlayAlpha = 0.0f;
    int drawOrder = -1;
    float fadeSpeed = 10000.0f;
    int lightEmission = 1;
    qelVector lockOffset;
};
