// The comic pages dialog.
#include "dialogs/comics_dialog.h"

#include "controller/game_controller.h"
#include "engine/qel_resource_manager.h"
#include "engine/qel_sprite.h"
#include "gui/gui_env.h"
#include "gui/gui_event_registry.h"
#include "scenes/base_scene.h"
#include "scenes/hiding_objects_scene.h"
#include "scenes/scene_manager.h"

namespace {

// Shows a list of page sprites one after another and closes behind a black fade. SetPages enters
// the showing state, and NextPage, called by the button or by the timer in Update, moves on until
// it marks the pages finished. The next Update starts the fade and goes idle, and only in that
// state does the black event close the dialog.
void OnOk(void*, void* dialog) {
    static_cast<CComicsDialog*>(dialog)->NextPage();
}

void OnBlack(void*, void* dialog) {
    static_cast<CComicsDialog*>(dialog)->OnFadeBlack();
}

// The current scene's own black fade, when it has one: the one it draws over everything, which for the
// adventure is its controller's.
CBlackBlender* SceneFade() {
    CBaseScene* scene = g_SceneManager.GetCurrentScene();
    if (auto* adventure = dynamic_cast<CHidingObjectsScene*>(scene); adventure && adventure->controller)
        return adventure->controller.get();
    return dynamic_cast<CBlackBlender*>(scene);
}

} // namespace

CComicsDialog::~CComicsDialog() {
    g_GuiEventRegistry.UnregisterUserData(this);
}

bool CComicsDialog::Init() {
    CXDialog::Init();
    g_GuiEventRegistry.Register(CBlackBlender::kEventChannel, CBlackBlender::kEventBlack, &fade, this,
                                &OnBlack);
    // Without this button, Update turns the pages by time instead.
    okButton = FindChild("button_ok");
    if (okButton)
        g_GuiEventRegistry.Register(GUI_CHANNEL_WIDGETS, GUI_EVENT_CLICK, okButton, this, &OnOk);
    return true;
}

void CComicsDialog::SetPages(const std::vector<std::string>& names, qelResourceManager* resources) {
    pages.clear();
    // Names without a sprite are dropped, so there may be fewer pages than names, and none at all
    // without a resource manager.
    for (const std::string& name : names)
        if (qelSprite* sprite = resources ? resources->GetSprite(name.c_str()) : nullptr)
            pages.push_back(sprite);
    currentPage = 0;
    comicsState = StateShowing;
}

void CComicsDialog::Open() {
    CXDialog::Open();
    pageTimer = 0.0f;
    // The opening fade fires its black moment at once (ignored while pages show) and lightens.
    fade.Start(true, false, false, nullptr);
    // The scene's own black is cleared here and set to full again in OnFadeBlack, so the scene is
    // black when the dialog goes away.
    if (CBlackBlender* scene = SceneFade())
        scene->alpha = 0.0f;
}

void CComicsDialog::Close(bool) {
    if (comicsState == StateIdle)
        return;
    fade.Start(false, false, false, nullptr);
    comicsState = StateIdle;
}

void CComicsDialog::NextPage() {
    // Once the pages are over a click changes nothing: the fade to black runs once.
    if (comicsState != StateShowing)
        return;
    pageTimer = 0.0f;
    // The size is cast before the subtraction: with no pages the limit is -1, so the first turn
    // finishes instead of wrapping to a huge number.
    if (currentPage < static_cast<int>(pages.size()) - 1)
        ++currentPage;
    else
        comicsState = StateFinished;
}

void CComicsDialog::OnFadeBlack() {
    if (comicsState != StateIdle)
        return;
    CXDialog::Close(true);
    if (CBlackBlender* scene = SceneFade())
        scene->alpha = 255.0f;
}

void CComicsDialog::Update(float dt) {
    CXDialog::Update(dt);
    fade.Update(dt);
    if (comicsState == StateShowing) {
        pageTimer += dt;
        if (pageTimer >= kPageTime && !okButton)
            NextPage();
    } else if (comicsState == StateFinished) {
        fade.Start(false, false, false, nullptr);
        comicsState = StateIdle;
    }
}

void CComicsDialog::Render() {
    // The index stays on the last page after the end, so that page remains visible under the
    // darkening fade.
    if (currentPage >= 0 && currentPage < static_cast<int>(pages.size()))
        gui::DrawSpriteEx(pages[static_cast<std::size_t>(currentPage)], 0.0f, 0.0f, 0.0f, 1.0f, 1.0f,
                          nullptr);
    CXDialog::Render();
    fade.Render();
}
