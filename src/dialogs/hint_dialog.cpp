// The tutorial's balloon and the adapter through which the tutorial drives it.
#include "dialogs/hint_dialog.h"

#include "controller/hint_behavior_manager.h"
#include "engine/qel_sprite.h"
#include "gui/check_box.h"
#include "gui/gui_env.h"
#include "gui/gui_event_registry.h"
#include "gui/gui_factory.h"
#include "gui/gui_interface.h"
#include "gui/gui_manager.h"
#include "gui/text.h"
#include "profiles/profile.h"
#include "profiles/profile_manager.h"
#include "support/motion.h"
#include "support/view_transform.h"

namespace {

// The event the balloon fires on the game channel when it switches the tutorial off.
constexpr int kTutorialStoppedEvent = 7;

bool IsShown(const char* name) {
    CBaseGui* w = g_GuiManager.FindWidget(GUI_LAYER_ADVENTURE, name);
    return w && w->visible;
}

} // namespace

CHintDialog::CHintDialog() {
    drawOrder = 60;
}

// No point ever hits the balloon as a widget; the tutorial's adapter asks ContainsPoint instead,
// which tests the picture.
bool CHintDialog::HitTest(float, float) {
    return false;
}

bool CHintDialog::IsModeless() {
    return true;
}

// The balloon itself takes no mouse, but its buttons take their clicks where Render draws them: at the home
// position (moved with the view when the balloon follows it), from the frame the balloon is first drawn and
// not while a conversation hides it.
void CHintDialog::Update(float dt) {
    CInterface* children = GetChildInterface();
    if (!children || frameCount < 2 || IsShown("dialog_dialogs") || IsShown("dialog_dialogs_obj"))
        return;
    const qelVector saved = children->position;
    // The children are moved only for this update. Render shifts the dialog by the same homePos
    // and offset, so both must change together or the clicks miss the drawn buttons.
    children->position = saved + homePos + ScrollOffset();
    children->Update(dt);
    children->position = saved;
}

// The view offset enters x negated and y as it is: with offsetX 50 and offsetY 10, a following
// balloon at home (200, 100) is drawn at (150, 110).
qelVector CHintDialog::ScrollOffset() const {
    return followScroll ? qelVector(-g_viewTransform.offsetX, g_viewTransform.offsetY)
                        : qelVector(0.0f, 0.0f);
}

bool CHintDialog::Init() {
    CXDialog::Init();
    textWidget = dynamic_cast<CText*>(FindChild("text_desc"));
    return true;
}

void CHintDialog::Open() {
    CXDialog::Open();
    SetScale(0.0f);
    // Starts the wait anew: the next two Render calls that no conversation hides only count, and
    // until then Update passes nothing to the buttons.
    frameCount = 0;
}

void CHintDialog::Close(bool ok) {
    TProfile* profile = g_ProfileManager.GetCurrentProfile();
    if (!profile)
        return;
    CXDialog::Close(ok);
    // The tutorial is switched off in the profile before the event fires, so a listener already
    // finds tutorial_on false. The adapter's Reset and Hide come through here as well.
    auto* kill = dynamic_cast<CCheckBox*>(FindChild("ch_kill_tutorial"));
    if (kill && (kill->state == 2 || kill->state == 3)) {
        profile->progress.tutorial_on = false;
        g_GuiEventRegistry.Fire(GUI_CHANNEL_GAME, kTutorialStoppedEvent, this);
    }
}

void CHintDialog::GetBackgroundRect(TGuiRect* out) {
    if (!out)
        return;
    *out = TGuiRect();
    if (backSprite) {
        out->width = static_cast<int>(backSprite->width);
        out->height = static_cast<int>(backSprite->height);
    }
}

bool CHintDialog::ContainsPoint(const qelVector& point) {
    if (!backSprite)
        return false;
    const float lx = point.x - homePos.x;
    const float ly = point.y - homePos.y;
    if (lx < 0.0f || ly < 0.0f || lx >= backSprite->width || ly >= backSprite->height)
        return false;
    // tx and ty move the point to the sprite's place in its texture: a point at (230, 140) with
    // home (200, 100), tx 64 and ty 0 tests (94, 40).
    return gui::TestSpritePixelAt(backSprite, backSprite->tx + lx, backSprite->ty + ly, false);
}

void CHintDialog::Render() {
    if (IsShown("dialog_dialogs") || IsShown("dialog_dialogs_obj"))
        return;
    if (frameCount < 2) {
        ++frameCount;
        return;
    }
    const qelVector offset = ScrollOffset();
    const float z = zoom / 100.0f;
    // Keeps the middle in place while the balloon is scaled: at zoom 50 a 400 by 200 rectangle
    // starts (100, 50) in from homePos.
    const qelVector p = homePos + qelVector((1.0f - z) * static_cast<float>(rect.width) * 0.5f,
                                            (1.0f - z) * static_cast<float>(rect.height) * 0.5f);
    if (backSprite) {
        const qelVector at = p + offset;
        gui::DrawSpriteEx(backSprite, at.x, at.y, 0.0f, z, z, nullptr);
    }
    if (pictureSprite) {
        const qelVector at = p + pictureOffset + offset;
        gui::DrawSpriteEx(pictureSprite, at.x, at.y, 0.0f, z, z, nullptr);
    }
    // The arrow swings along its own direction, up to arrowAmplitude to either side of arrowBase:
    // amplitude 10 at angle 0 with base (300, 200) gives the turning points (310, 200) and (290,
    // 200). It turns round when MovePointTowards returns false. As this runs in Render, the arrow
    // stands still while a conversation hides the balloon.
    qelVector swing(arrowAmplitude, 0.0f);
    swing.Rotate(arrowAngle);
    const qelVector target = arrowOutward ? arrowBase + swing : arrowBase - swing;
    if (!MovePointTowards(&arrowPos, &target, arrowSpeed))
        arrowOutward = !arrowOutward;
    if (arrowSprite) {
        const qelVector at = arrowPos + offset;
        gui::DrawSpriteEx(arrowSprite, at.x, at.y, arrowAngle, 1.0f, 1.0f, nullptr);
    }
    const qelVector saved = position;
    // Lends the dialog the balloon's place for the base drawing alone; running last puts the text
    // and buttons over the pictures.
    position = homePos + offset;
    CXDialog::Render();
    position = saved;
}

void CHintDialog::MoveChildTo(const char* child, float x, float y) {
    if (CBaseGui* w = FindChild(child))
        w->MoveTo(x, y);
}

void CHintDialog::ShowChild(const char* child, bool shown) {
    if (CBaseGui* w = FindChild(child)) {
        w->SetVisible(shown);
        w->SetEnabled(shown);
    }
}

void CHintDialog::SetTextPosition(float x, float y) {
    if (textWidget)
        textWidget->MoveTo(x, y);
}

void CHintDialog::SetTextWidth(float w) {
    if (textWidget)
        textWidget->rect.width = static_cast<int>(w);
}

void CHintDialog::SetTextHeight(float h) {
    if (textWidget)
        textWidget->rect.height = static_cast<int>(h);
}

void CHintDialog::SetText(const std::wstring& text) {
    if (textWidget)
        textWidget->SetText(text);
}

void CHintDialog::SetTextFont(const std::string& font) {
    // An empty name keeps the font set before, which may be that of an earlier step.
    if (textWidget && !font.empty())
        textWidget->SetFontByName(font.c_str());
}

void CHintDialog::ResetArrow() {
    arrowOutward = true;
    arrowPos = arrowBase;
}

namespace {

// Searched anew at every call, so the adapter keeps no pointer that could outlive the dialog; null
// also when the widget has another class.
CHintDialog* Balloon() {
    return dynamic_cast<CHintDialog*>(g_GuiManager.FindWidget(GUI_LAYER_ADVENTURE, "hint_splash"));
}

// The tutorial's view of "hint_splash".
class CHintDialogBalloon : public ITutorialBalloon {
public:
    bool Exists() override { return Balloon() != nullptr; }
    void Reset() override {
        if (CHintDialog* b = Balloon()) {
            b->ResetArrow();
            b->Close(true);
        }
    }
    void Show(const THintStep& step, const std::wstring& text, bool waitsForButtons) override {
        CHintDialog* b = Balloon();
        if (!b)
            return;
        const THintDesc& d = step.desc.hint_desc;
        b->followScroll = d.global;
        b->upperGui = d.upper_gui;
        b->SetTopDrawPass(d.upper_gui);
        // Only the pointers are taken, so the step's sprites must live as long as the balloon
        // shows them.
        b->backSprite = step.backSprite;
        b->homePos = d.back_positions;
        b->pictureSprite = step.imageSprite;
        b->pictureOffset = d.image_local_pos;
        b->MoveChildTo("ch_kill_tutorial", d.check_positions.x, d.check_positions.y);
        b->SetTextPosition(d.text_local_pos.x, d.text_local_pos.y);
        b->SetTextWidth(d.text_width);
        b->SetTextHeight(d.text_height);
        b->SetTextFont(d.font);
        b->SetText(text);
        const struct {
            const char* name;
            bool shown;
            const qelVector& pos;
        } buttons[] = {{"button_no", d.no_button, d.no_button_pos},
                       {"button_yes", d.yes_button, d.yes_button_pos},
                       {"button_ok", d.ok_button, d.ok_button_pos},
                       {"button_skip", d.skip_button, d.skip_button_pos}};
        // Every button in the table is set either way, so one shown by an earlier step does not
        // linger.
        for (const auto& button : buttons) {
            b->ShowChild(button.name, button.shown);
            b->MoveChildTo(button.name, button.pos.x, button.pos.y);
        }
        b->arrowSprite = step.arrowSprite;
        b->arrowBase = d.array_pos;
        b->arrowPos = d.array_pos;
        b->arrowAngle = d.array_rotate;
        b->arrowAmplitude = d.range_arrow_modulations;
        b->arrowSpeed = d.coeff_speed_arrow_modulations;
        b->arrowOutward = true;
        b->waitsForButtons = waitsForButtons;
        // Comes last, so the window opens with everything of this step already set.
        b->Open();
    }
    void Hide() override {
        if (CHintDialog* b = Balloon())
            b->Close(true);
    }
    bool ContainsPoint(float x, float y) override {
        CHintDialog* b = Balloon();
        return b && b->ContainsPoint(qelVector(x, y));
    }
    bool IsControl(const CBaseGui* widget, const std::string& name) override {
        CHintDialog* b = Balloon();
        // The widget test matters: a null from FindChild for an unknown name would otherwise equal
        // a null widget.
        return b && widget && b->FindChild(name.c_str()) == widget;
    }
};

CHintDialogBalloon g_balloon;

CBaseGui* MakeHintDialog() {
    return new CHintDialog;
}

} // namespace

// Ties in both halves: the class name under which the GUI can make the dialog, and the adapter the
// tutorial calls. g_balloon is a static object, so its address stays good after this returns.
void RegisterHintDialog() {
    RegisterGuiClass("CHintDialog", &MakeHintDialog);
    SetTutorialBalloon(&g_balloon);
}
