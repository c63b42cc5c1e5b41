// The window-size rule and the screen scale of full-screen mode.
#include "app/shell.h"

#include "app/shell_services.h"
#include "engine/engine_ref.h"
#include "engine/qel.h"
#include "media/particle_manager.h"
#include "platform/desktop_size.h"
#include "platform/window.h"
#include "schemas/game_params.h"
#include "support/shell_state.h"

#include <cstdlib>

namespace {

// A picture size of 0 from the parameters would divide by zero in the scale: the logical size stands in.
int OrDefault(int value, int fallback) {
    // Negative sizes are replaced as well as 0.
    return value > 0 ? value : fallback;
}

} // namespace

// Gives 0 by 0 without a profile. Wide screen ignores the parameters; otherwise each side falls
// back on its own, so 0 by 600 becomes 1024 by 600.
TWindowSize PictureSize(bool haveProfile, bool wideScreen, int paramWidth, int paramHeight) {
    if (!haveProfile)
        return {0, 0};
    if (wideScreen)
        return {1280, 800};
    return {OrDefault(paramWidth, 1024), OrDefault(paramHeight, 768)};
}

// Only a profile in windowed mode gets the picture size; full screen, or no profile at all, gets
// the desktop size passed in.
TWindowSize WindowSizeRule(bool haveProfile, bool fullScreen, bool wideScreen, int paramWidth,
                           int paramHeight, int desktopWidth, int desktopHeight) {
    if (haveProfile && !fullScreen)
        return PictureSize(haveProfile, wideScreen, paramWidth, paramHeight);
    return {desktopWidth, desktopHeight};
}

// Wide screens, with an aspect above 1.5, keep the picture's proportions and get side bars; others
// stretch each axis separately without bars. A 1024 by 768 picture on 1280 by 1024 gets scales
// 1.25 and 1.333. Any size of zero or less returns the default result, which also avoids dividing
// by zero.
TFullScreenScale ComputeFullScreenScale(float pw, float ph, float sw, float sh) {
    TFullScreenScale result;
    if (pw <= 0.0f || ph <= 0.0f || sw <= 0.0f || sh <= 0.0f)
        return result;
    const float aspect = sw / sh;
    const float dw = sw - pw;
    const float dh = sh - ph;
    // The axis with fewer spare pixels sets the scale. For 1024 by 768 on 1920 by 1080 the spares
    // are 896 and 312, so r is 312 / 768 = 0.40625 and s is 1.40625.
    const float r = dh > dw ? dw / pw : dh / ph;
    const float s = 1.0f + r;
    if (aspect > 1.5f) {
        result.scaleX = result.scaleY = s;
        const float bar = (sw - s * pw) / 2.0f;
        // Bars are in picture units, hence the division by s: in the same example bar is (1920 -
        // 1440) / 2 = 240 screen pixels, or about 170.67 units. The left bar lies at negative x,
        // just outside the picture.
        result.leftBar = {-bar / s, 0.0f, 0.0f, 1024.0f};
        result.rightBar = {pw, 0.0f, pw + bar / s, 1024.0f};
        result.dx = bar;
    } else {
        result.scaleX = sw / pw;
        result.scaleY = sh / ph;
    }
    return result;
}

// Either pointer may be null. Without a profile both sizes come out as 0, unlike the picture size
// kept by ApplyScreenScale.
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

// Starts from the stored desktop size and prefers the window's client area once a window exists
// and the engine is not in windowed mode.
TWindowSize FullScreenArea() {
    TWindowSize area{g_shell.desktopWidth, g_shell.desktopHeight};
    EngineRef qel;
    const auto* window = static_cast<const platform::Window*>(qel->System_GetStateHwnd(QEL_HWND));
    if (window && !qel->System_GetStateBool(QEL_WINDOWED)) {
        const int w = window->ClientWidth(), h = window->ClientHeight();
        // An empty client area keeps the desktop size, so no zero size comes from the window.
        if (w > 0 && h > 0)
            area = {w, h};
    }
    return area;
}

void ApplyWindowSize() {
    TShellProfile profile;
    const bool have = ShellProfiles().Current(&profile);
    const TWindowSize area = FullScreenArea();
    const TWindowSize size =
        WindowSizeRule(have, profile.fullScreen, profile.wideScreen, g_GameParams.default_window_width,
                       g_GameParams.default_window_height, area.width, area.height);
    EngineRef qel;
    qel->System_SetStateInt(QEL_SCREENWIDTH, size.width);
    qel->System_SetStateInt(QEL_SCREENHEIGHT, size.height);
    g_screenWidth = size.width;
    g_screenHeight = size.height;
    // Comes after both sizes are set, so the projection is rebuilt for the new ones.
    qel->Gfx_ResetProjection();
}

// ApplyWindowSize must run first, because it sets the g_screenWidth and g_screenHeight copied
// right after it.
void ApplyScreenScale() {
    ApplyWindowSize();
    g_viewTransform.width = g_screenWidth;
    g_viewTransform.height = g_screenHeight;
    g_viewTransform.effectsWidth = static_cast<float>(g_screenWidth);
    // Cleared before the windowed return below, so windowed mode leaves scales of 0, not 1, and no
    // bars from an earlier full-screen mode.
    g_screenScale.scaleX = g_screenScale.scaleY = 0.0f;
    g_screenScale.leftBar = g_screenScale.rightBar = TBarRect();
    TShellProfile profile;
    const bool have = ShellProfiles().Current(&profile);
    g_screenScale.profilePresent = have;
    // The picture the game draws, whatever the window or desktop it is shown on; without a profile the
    // game parameters' size.
    const TWindowSize picture =
        PictureSize(true, have && profile.wideScreen, g_GameParams.default_window_width,
                    g_GameParams.default_window_height);
    g_screenScale.pictureWidth = static_cast<float>(picture.width);
    g_screenScale.pictureHeight = static_cast<float>(picture.height);
    g_particleManager.SetScreenSize(g_screenWidth, g_screenHeight);
    EngineRef qel;
    if (qel->System_GetStateBool(QEL_WINDOWED)) {
        // No offset and a scale of 1 undo any full-screen transform.
        qel->Gfx_SetTransform(0, 0, 0, 0, 0, 1, 1);
        return;
    }
    // Without a profile the picture size of the last full-screen pass is used again.
    float pw = g_screenScale.lastPictureWidth, ph = g_screenScale.lastPictureHeight;
    if (have) {
        const TWindowSize picture = PictureSize(true, profile.wideScreen, g_GameParams.default_window_width,
                                                g_GameParams.default_window_height);
        pw = static_cast<float>(picture.width);
        ph = static_cast<float>(picture.height);
    }
    // Reached when there is neither a profile nor an earlier full-screen pass to supply a size.
    if (pw <= 0.0f || ph <= 0.0f) {
        pw = 1024.0f;
        ph = 768.0f;
    }
    const TWindowSize area = FullScreenArea();
    const TFullScreenScale scale =
        ComputeFullScreenScale(pw, ph, static_cast<float>(area.width), static_cast<float>(area.height));
    g_screenScale.scaleX = scale.scaleX;
    g_screenScale.scaleY = scale.scaleY;
    g_screenScale.leftBar = scale.leftBar;
    g_screenScale.rightBar = scale.rightBar;
    qel->Gfx_SetTransform(0, 0, scale.dx, 0, 0, scale.scaleX, scale.scaleY);
    // Stored only on the full-screen path, for a later call made without a profile.
    g_screenScale.lastPictureWidth = pw;
    g_screenScale.lastPictureHeight = ph;
}

// Accepts text such as 800x600. The outputs are written only on success, so a caller's values
// survive a bad word.
bool ReadSizeWord(const char* text, int* width, int* height) {
    if (!text)
        return false;
    const std::string word(text);
    const size_t x = word.find('x');
    if (x == std::string::npos)
        return false;
    auto number = [](const std::string& digits, int* value) {
        // Digits only, which turns away signs, spaces and a second x, as in 800x600x2. Five digits
        // at most keep atoi within the range of int.
        if (digits.empty() || digits.size() > 5 ||
            digits.find_first_not_of("0123456789") != std::string::npos)
            return false;
        *value = std::atoi(digits.c_str());
        return *value >= 1 && *value <= 16384;
    };
    int w = 0, h = 0;
    if (!number(word.substr(0, x), &w) || !number(word.substr(x + 1), &h))
        return false;
    *width = w;
    *height = h;
    return true;
}

// Stops at the first bad variable and returns false, with the message in error unless that is
// null. The desktop size is applied before the window size is read, so it stays set when the
// second one fails.
bool ReadRunDisplaySizes(std::string* error) {
    struct Entry {
        const char* variable;
        void (*apply)(int, int);
    };
    const Entry entries[] = {{"QEL_DESKTOP_SIZE", &platform::SetDesktopSizeOverride},
                             {"QEL_WINDOW_SIZE", &platform::SetWindowSizeOverride}};
    for (const Entry& entry : entries) {
        const char* value = std::getenv(entry.variable);
        int w = 0, h = 0;
        if (value && *value && !ReadSizeWord(value, &w, &h)) {
            if (error)
                *error = std::string(entry.variable) + "='" + value +
                         "': a size is two whole numbers from 1 to 16384 as <width>x<height>";
            return false;
        }
        // An unset or empty variable passes 0 by 0 here.
        entry.apply(w, h);
    }
    return true;
}
