// The splash scene.
#include "scenes/splash_scene.h"

#include "engine/engine_ref.h"
#include "engine/qel.h"
#include "engine/qel_sprite.h"
#include "gui/gui_layer.h"
#include "platform/data_paths.h"
#include "scenes/scene_host.h"
#include "scenes/scene_manager.h"
#include "schemas/game_params.h"
#include "support/cursor_set.h"
#include "support/draw_helpers.h"
#include "support/motion.h"
#include "support/shell_state.h"

#include <string>
#include <vector>

// Shows the pictures one at a time beneath a black layer that thins as the picture brightens. Init
// loads what the folder offers, Update moves splashState from start to showing to leaving, and
// within showing it takes imagePhase through 0, 2 and 1 for each picture. imageAlpha ties the
// drawing together: RenderMiddle uses it for the picture and RenderFront uses 255 minus it for the
// black.
CSplashScene::~CSplashScene() {
    // Release frees the pictures; a scene destroyed without it must not keep them.
    Release();
}

bool CSplashScene::Init(const char* resourceScript) {
    if (!CBaseScene::Init(resourceScript) || !g_pResourceManager)
        return false;
    if (g_sceneServices.gui)
        g_sceneServices.gui->LoadLayer(GUI_LAYER_SPLASH);
    const std::string folder =
        g_GameParams.branding_folder.empty() ? "branding" : g_GameParams.branding_folder;
    EngineRef qel;
    for (const std::string& path : BrandingFiles(folder)) {
        // The listing takes files of any kind, so one that does not open as a texture is passed
        // over; with no pictures at all Init still succeeds and Update goes straight to the menu.
        HTEXTURE texture = qel->Texture_Open(path.c_str());
        if (!texture)
            continue;
        const float width = static_cast<float>(qel->Texture_GetWidth(&texture, true));
        const float height = static_cast<float>(qel->Texture_GetHeight(&texture, true));
        images.push_back(new qelSprite(texture, 0.0f, 0.0f, width, height));
    }
    return true;
}

std::vector<std::string> CSplashScene::BrandingFiles(const std::string& folder) {
    std::vector<std::string> paths;
    EngineRef qel;
    if (!platform::IsDataPath(folder)) {
        qel->System_WriteLog("Branding folder outside the data refused: %s", folder.c_str());
    } else {
        // The first call starts the search with the pattern, and calls with null continue it until
        // no name is left.
        for (const char* name = qel->Resource_FindFiles((folder + "/*.*").c_str()); name;
             name = qel->Resource_FindFiles(nullptr))
            paths.push_back(folder + "/" + name);
    }
    return paths;
}

void CSplashScene::Update(float, TFrameInput& input) {
    g_CursorSet.SelectCursor(-1);
    if (g_sceneServices.gui)
        g_sceneServices.gui->SetWidgetShown(GUI_LAYER_SPLASH, "ButtonSkip", false, false);
    const bool clicked = input.pressed;
    // A click starts the fade-out from the alpha reached so far: from 100 at rate 500 it takes 0.2
    // instead of the full 0.51. In state 0 the phase is reset below, so a click in that update has
    // no effect.
    if (clicked)
        imagePhase = 1;
    switch (splashState) {
    case 0:
        imagePhase = 0;
        imageAlpha = 0.0f;
        splashState = images.empty() ? 6 : 1;
        break;
    case 1:
        if (imagePhase == 0) {
            const float target = 255.0f;
            if (!MoveValueTowards(imageAlpha, target, 500.0f)) {
                holdTimer = 4.0f;
                imagePhase = 2;
            }
        } else if (imagePhase == 2) {
            const float target = 0.0f;
            if (!MoveValueTowards(holdTimer, target, 1.0f))
                imagePhase = 1;
        } else if (imagePhase == 1) {
            const float target = 0.0f;
            if (!MoveValueTowards(imageAlpha, target, 500.0f)) {
                imagePhase = 0;
                ++imageIndex;
                // After the last picture imageAlpha is 0, so the screen stays black until the menu
                // replaces this scene.
                if (imageIndex >= static_cast<int>(images.size()))
                    splashState = 6;
            }
        }
        break;
    case 6:
        g_SceneManager.ChangeScene(SCENE_MAIN_MENU, false);
        break;
    default:
        break;
    }
}

void CSplashScene::RenderMiddle() {
    if (splashState != 1 || imageIndex < 0 || imageIndex >= static_cast<int>(images.size()))
        return;
    qelSprite* image = images[static_cast<size_t>(imageIndex)];
    const float w =
        static_cast<float>(g_GameParams.default_window_width ? g_GameParams.default_window_width : 1024);
    const float h =
        static_cast<float>(g_GameParams.default_window_height ? g_GameParams.default_window_height : 768);
    // The alpha goes into the top byte over white, which leaves the picture's own colours: 127.5
    // becomes 0x7FFFFFFF.
    const uint32_t color = (static_cast<uint32_t>(static_cast<int>(imageAlpha) & 0xFF) << 24) | 0x00FFFFFFu;
    // Each axis is scaled on its own to fill the window: a 512 by 768 picture in 1024 by 768 gets
    // 2 and 1, so proportions are not kept.
    const float xScale = image->width > 0.0f ? w / image->width : 1.0f;
    const float yScale = image->height > 0.0f ? h / image->height : 1.0f;
    DrawSpriteEx(image, 0.0f, 0.0f, 0.0f, xScale, yScale, &color);
}

void CSplashScene::RenderFront() {
    if (!g_blackScreenSprite)
        return;
    const float alpha = 255.0f - imageAlpha;
    const uint32_t color = static_cast<uint32_t>(static_cast<int>(alpha) & 0xFF) << 24;
    DrawSpriteEx(g_blackScreenSprite, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, &color);
}

void CSplashScene::Release() {
    // The manager's Release is followed by the destructor's, so the base part runs only while
    // resources exist, and the emptied list keeps the pictures from being freed twice.
    if (resources)
        CBaseScene::Release();
    EngineRef qel;
    for (qelSprite* image : images) {
        qel->Texture_Release(image->quad.tex);
        delete image;
    }
    images.clear();
}
