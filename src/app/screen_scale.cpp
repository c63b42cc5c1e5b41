// The window-size rule and the screen scale of full-screen mode.
#include "app/shell.h"

#include "app/shell_services.h"
#include "engine/qel.h"
#include "schemas/game_params.h"
#include "support/shell_state.h"

namespace {

// A picture size of 0 from the parameters would divide by zero in the scale: the logical size stands in.
int OrDefault(int value, int fallback) {
    return value > 0 ? value : fallback;
}

} // namespace

TWindowSize PictureSize(bool haveProfile, bool wideScreen, int paramWidth, int paramHeight) {
    if (!haveProfile)
        return {0, 0};
    if (wideScreen)
        return {1280, 800};
    return {OrDefault(paramWidth, 1024), OrDefault(paramHeight, 768)};
}

TWindowSize WindowSizeRule(bool haveProfile, bool fullScreen, bool wideScreen, int paramWidth,
                           int paramHeight, int desktopWidth, int desktopHeight) {
    if (haveProfile && !fullScreen)
        return PictureSize(haveProfile, wideScreen, paramWidth, paramHeight);
    return {desktopWidth, desktopHeight};
}

TFullScreenScale ComputeFullScreenScale(float pw, float ph, float sw, float sh) {
    TFullScreenScale result;
    if (pw <= 0.0f || ph <= 0.0f || sw <= 0.0f || sh <= 0.0f)
        return result;
    const float aspect = sw / sh;
    const float dw = sw - pw;
    const float dh = sh - ph;
    const float r = dh > dw ? dw / pw : dh / ph;
    const float s = 1.0f + r;
    if (aspect > 1.5f) {
        result.scaleX = result.scaleY = s;
        const float bar = (sw - s * pw) / 2.0f;
        result.leftBar = {-bar / s, 0.0f, 0.0f, 1024.0f};
        result.rightBar = {pw, 0.0f, pw + bar / s, 1024.0f};
        result.dx = bar;
    } else {
        result.scaleX = sw / pw;
        result.scaleY = sh / ph;
    }
    return result;
}

void GetDisplaySize(int* width, int* height) {
    TShellProfile profile;
    const bool have = ShellProfiles().Current(&profile);
    const TWindowSize size = PictureSize(have, profile.wideScreen, g_GameParams.default_window_width,
                                         g_GameParams.default_window_height);
    if (width)
        *width = size.width;
    if (height)
        *height = size.height;
}

void ApplyWindowSize() {
    TShellProfile profile;
    const bool have = ShellProfiles().Current(&profile);
    const TWindowSize size =
        WindowSizeRule(have, profile.fullScreen, profile.wideScreen, g_GameParams.default_window_width,
                       g_GameParams.default_window_height, g_shell.desktopWidth, g_shell.desktopHeight);
    Qel* qel = CreateEngine(QEL_VERSION);
    qel->System_SetStateInt(QEL_SCREENWIDTH, size.width);
    qel->System_SetStateInt(QEL_SCREENHEIGHT, size.height);
    g_screenWidth = size.width;
    g_screenHeight = size.height;
    qel->Gfx_ResetProjection();
    qel->Release();
}

void ApplyScreenScale() {
    ApplyWindowSize();
    g_viewTransform.width = g_screenWidth;
    g_viewTransform.height = g_screenHeight;
    g_viewTransform.effectsWidth = static_cast<float>(g_screenWidth);
    g_screenScale.scaleX = g_screenScale.scaleY = 0.0f;
    g_screenScale.leftBar = g_screenScale.rightBar = TBarRect();
    TShellProfile profile;
    const bool have = ShellProfiles().Current(&profile);
    g_screenScale.profilePresent = have;
    Qel* qel = CreateEngine(QEL_VERSION);
    if (qel->System_GetStateBool(QEL_WINDOWED)) {
        qel->Gfx_SetTransform(0, 0, 0, 0, 0, 1, 1);
        qel->Release();
        return;
    }
    float pw = g_screenScale.lastPictureWidth, ph = g_screenScale.lastPictureHeight;
    if (have) {
        const TWindowSize picture = PictureSize(true, profile.wideScreen, g_GameParams.default_window_width,
                                                g_GameParams.default_window_height);
        pw = static_cast<float>(picture.width);
        ph = static_cast<float>(picture.height);
    }
    if (pw <= 0.0f || ph <= 0.0f) {
        pw = 1024.0f;
        ph = 768.0f;
    }
    const TFullScreenScale scale = ComputeFullScreenScale(pw, ph, static_cast<float>(g_shell.desktopWidth),
                                                          static_cast<float>(g_shell.desktopHeight));
    g_screenScale.scaleX = scale.scaleX;
    g_screenScale.scaleY = scale.scaleY;
    g_screenScale.leftBar = scale.leftBar;
    g_screenScale.rightBar = scale.rightBar;
    qel->Gfx_SetTransform(0, 0, scale.dx, 0, 0, scale.scaleX, scale.scaleY);
    qel->Release();
    g_screenScale.lastPictureWidth = pw;
    g_screenScale.lastPictureHeight = ph;
}
