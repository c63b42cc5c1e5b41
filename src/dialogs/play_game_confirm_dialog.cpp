// The play confirmation dialog.
#include "dialogs/play_game_confirm_dialog.h"

#include "engine/engine_ref.h"
#include "engine/qel.h"
#include "engine/qel_sprite.h"
#include "profiles/profile.h"
#include "profiles/profile_manager.h"
#include "support/text_format.h"

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// A screenshot larger than this is not a picture the shell wrote; it is left out.
constexpr std::streamoff kMaxScreenshotBytes = 64 * 1024 * 1024;

// Reads the whole file "screen" of the current profile into bytes. The file is opened at its end,
// so tellg gives the size and it can be judged before anything is allocated. The early refusals
// leave bytes alone, but a failed read comes after the resize, so the contents count only when
// true is returned.
bool ReadScreenshot(std::vector<char>* bytes) {
    std::string folder;
    WideToUtf8(g_ProfileManager.GetCurrentProfileFolder(), folder);
    // Without a folder the path would be plain "screen", looked up in the working directory.
    if (folder.empty())
        return false;
    std::ifstream in(folder + "screen", std::ios::binary | std::ios::ate);
    if (!in)
        return false;
    const std::streamoff size = in.tellg();
    if (size <= 0 || size > kMaxScreenshotBytes)
        return false;
    in.seekg(0);
    bytes->resize(static_cast<size_t>(size));
    return static_cast<bool>(in.read(bytes->data(), size));
}

void Show(CBaseGui* widget, bool on) {
    if (widget)
        widget->SetVisible(on);
}

} // namespace

CPlayGameConfirmDialog::~CPlayGameConfirmDialog() {
    ReleasePicture();
}

bool CPlayGameConfirmDialog::Init() {
    return CXDialog::Init();
}

void CPlayGameConfirmDialog::ReleasePicture() {
    // The widget was given a bare pointer to the sprite, so its frames go first, then the sprite,
    // then the texture the sprite draws. With no sprite made, the layout's own picture stays.
    if (CBaseGui* image = FindChild("screen_image"); image && screenshotSprite)
        image->ClearAnimations();
    screenshotSprite.reset();
    if (screenshotTexture) {
        EngineRef engine;
        if (engine)
            engine->Texture_Release(screenshotTexture);
        screenshotTexture = nullptr;
    }
}

void CPlayGameConfirmDialog::Open() {
    // A second Open without a Close between them would otherwise overwrite the texture handle
    // while it is still held.
    ReleasePicture();
    std::vector<char> bytes;
    EngineRef engine;
    if (engine && ReadScreenshot(&bytes)) {
        qelImageInfo info{};
        screenshotTexture = engine->Texture_CreateFromMemory(
            bytes.data(), static_cast<uint32_t>(bytes.size()), &info, "TEST_SCREENSHOT");
        CBaseGui* image = FindChild("screen_image");
        // The size test keeps the divisions below from dividing by zero. A texture that gets no
        // sprite is still held and goes with the next ReleasePicture.
        if (screenshotTexture && image && info.width > 0 && info.height > 0) {
            const float w = static_cast<float>(info.width);
            const float h = static_cast<float>(info.height);
            screenshotSprite = std::make_unique<qelSprite>(screenshotTexture, 0.0f, 0.0f, w, h);
            // Each axis has its own scale: an 800x600 picture in a 200x150 widget gets 0.25 both
            // ways, in a 400x150 widget 0.5 and 0.25.
            screenshotSprite->scaleX = static_cast<float>(image->rect.width) / w;
            screenshotSprite->scaleY = static_cast<float>(image->rect.height) / h;
            // The picture becomes the widget's only frame (a widget the layout gave no picture has no frame
            // selected); the widget covers the whole texture, which the sprite's scale fits into the
            // widget's former rectangle.
            image->ClearAnimations();
            image->AddSprite(screenshotSprite.get());
            image->currentFrame = 0;
        }
    }
    TProfile* profile = g_ProfileManager.GetCurrentProfile();
    const bool started = profile && profile->progress.game_started_flag;
    // The two buttons are swapped only when the layout has the restart button; without it
    // "button_new_game" keeps the state it had.
    if (CBaseGui* restart = FindChild("button_restart_ok")) {
        Show(restart, started);
        Show(FindChild("button_new_game"), !started);
    }
    Show(FindChild("restart_game_text"), started);
    CXDialog::Open();
}

void CPlayGameConfirmDialog::Close(bool ok) {
    CXDialog::Close(ok);
    ReleasePicture();
}
