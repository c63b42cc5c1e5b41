// Achievement pop-ups: the clones of the template, their timing and clicks, and the queue that opens,
// closes, slides and deletes them.
#include "dialogs/achievement_popup.h"

#include "gui/gui_env.h"
#include "gui/gui_interface.h"
#include "gui/gui_manager.h"
#include "gui/text.h"
#include "profiles/achievements.h"
#include "schemas/game_params.h"
#include "support/motion.h"
#include "support/text_format.h"
#include "support/view_transform.h"

#include <algorithm>

// Shows achievements as a stack of pop-ups cloned from one template dialog in the adventure layer.
// Enqueue opens a clone at once or, when that fails, stores the achievement's name. A clone counts
// its own time in UpdateEffects and reports to OnPopupFinished when it expires or is clicked,
// which only moves it from the open list to the closed one. Update then deletes the closed clones,
// slides the others up, and offers free places to the waiting names once the slide has ended.
CAchievementPopupQueue g_AchievementPopupQueue;

// Works in two passes: the first checks every percent sign, the second builds the text, so bad
// data never reaches a formatting call. With value 3, "%d of 10%%" gives "3 of 10%", while "%d/%d"
// has two placeholders and comes back unchanged. A lone percent sign at the end also makes the
// text invalid.
std::wstring FormatCounterText(const std::wstring& format, int value) {
    int placeholders = 0;
    bool ok = true;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != L'%')
            continue;
        if (i + 1 < format.size() && format[i + 1] == L'%') {
            ++i;
            continue;
        }
        if (i + 1 < format.size() && (format[i + 1] == L'd' || format[i + 1] == L'i')) {
            ++placeholders;
            ++i;
            continue;
        }
        ok = false;
    }
    if (!ok || placeholders != 1) {
        gui::WriteLog("achievement counter text without exactly one integer placeholder shown as it is");
        return format;
    }
    std::wstring out;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == L'%' && i + 1 < format.size()) {
            if (format[i + 1] == L'%')
                out += L'%';
            else
                out += std::to_wstring(value);
            ++i;
            continue;
        }
        out += format[i];
    }
    return out;
}

CAchievementDialog::CAchievementDialog() : lifeTime(g_GameParams.achiev_dlg_life_time) {}

CAchievementDialog::~CAchievementDialog() {
    g_AchievementPopupQueue.Forget(this);
}

void CAchievementDialog::Render() {
    if (!isTemplate)
        CXDialog::Render();
}

bool CAchievementDialog::Init() {
    CXDialog::Init();
    return true;
}

void CAchievementDialog::UpdateEffects(float dt) {
    if (isTemplate)
        return;
    CXDialog::Update(dt);
    // A press on the pop-up ends it early. While the press is reported, the timer stands still,
    // wherever the pointer is.
    if (g_GuiManager.Mouse().pressed) {
        float x = 0.0f, y = 0.0f;
        g_GuiManager.Mouse().GetPointer(&x, &y);
        if (HitTest(x, y))
            g_AchievementPopupQueue.OnPopupFinished(this);
        return;
    }
    timer += dt;
    if (lifeTime <= timer)
        g_AchievementPopupQueue.OnPopupFinished(this);
}

void CAchievementDialog::Open() {
    timer = 0.0f;
    CXDialog::Open();
}

void CAchievementDialog::CloneDialog(const char* cloneName, CBaseGui** out) {
    if (!out)
        return;
    if (!*out) {
        auto* copy = new CAchievementDialog(*this);
        // The member-wise copy also took the template's emitter handles. They are cleared so that
        // two dialogs never hold the same emitter.
        for (int& handle : copy->emitters)
            handle = -1;
        copy->name = cloneName ? cloneName : "";
        *out = copy;
    }
    CXDialog::CloneDialog(cloneName, out);
}

namespace {

int HeightOf(const CBaseGui* w) {
    return w->rect.height;
}

void SetChildText(CBaseGui* dialog, const char* child, const std::wstring& text) {
    if (auto* w = dynamic_cast<CText*>(dialog->FindChild(child)))
        w->SetText(text);
}

} // namespace

bool CAchievementPopupQueue::ShowPopup(const TAchievementDesc* achievement) {
    if (!achievement || static_cast<int>(open.size()) >= maxOpen)
        return false;
    auto* templ =
        dynamic_cast<CAchievementDialog*>(g_GuiManager.FindWidget(GUI_LAYER_ADVENTURE, "achiev_dialog"));
    CInterface* layer = g_GuiManager.layers[GUI_LAYER_ADVENTURE];
    if (!templ || !layer)
        return false;
    CBaseGui* made = nullptr;
    // The counter makes each clone's name differ, which the lists and the layer rely on because
    // they look pop-ups up by name. It advances even when the clone turns out unusable.
    templ->CloneDialog(FormatString("%s_%d", templ->name.c_str(), createdCount), &made);
    ++createdCount;
    auto* clone = dynamic_cast<CAchievementDialog*>(made);
    if (!clone) {
        delete made;
        return false;
    }
    // The copy inherits the template flag, and with it set the clone would neither draw nor count
    // its time.
    clone->isTemplate = false;
    layer->controls.push_back(clone);
    float x = g_GameParams.achiev_dlg_pos.x;
    // Each open pop-up takes one step of offset plus height. With a start of 100, an offset of 10
    // and a height of 80, the second pop-up goes to 190.
    float y = g_GameParams.achiev_dlg_pos.y +
              static_cast<float>(open.size()) *
                  static_cast<float>(g_GameParams.achiev_dlg_y_offset + HeightOf(clone));
    SetChildText(clone, "rich_text_name", achievement->desc_name);
    if (auto* desc = dynamic_cast<CText*>(clone->FindChild("rich_text_desc"))) {
        desc->SetText(achievement->desc);
        // The achievement's own spacing, also when it is 0 and the template's layout asks for more.
        desc->SetLineSpacing(achievement->delta_h);
    }
    if (!achievement->text_parts.empty())
        SetChildText(clone, "rich_text_extra",
                     FormatCounterText(achievement->text_parts,
                                       g_AchievementManager.GetAchievementValue(achievement->name)));
    if (CBaseGui* icon = clone->FindChild("icon"))
        icon->SetSprite(achievement->sprite_icon);
    clone->MoveTo(x, y);
    clone->Open();
    open.push_back(clone);
    return true;
}

void CAchievementPopupQueue::Enqueue(const TAchievementDesc* achievement) {
    if (!ShowPopup(achievement) && achievement)
        pending.push_back(achievement->name);
}

void CAchievementPopupQueue::OnPopupFinished(CAchievementDialog* dialog) {
    if (!dialog)
        return;
    ClosePopup(dialog);
    sliding = true;
}

void CAchievementPopupQueue::ClosePopup(CAchievementDialog* dialog) {
    if (!dialog)
        return;
    // The object must outlive this call, since it may come from the dialog's own UpdateEffects.
    // Deletion is left to Update.
    dialog->Close(true);
    auto it = std::find_if(open.begin(), open.end(),
                           [dialog](CAchievementDialog* d) { return d->name == dialog->name; });
    if (it != open.end())
        open.erase(it);
    // The closed pop-ups are a set keyed by name: a pop-up closed twice is deleted once.
    if (std::none_of(closed.begin(), closed.end(),
                     [dialog](CAchievementDialog* d) { return d == dialog || d->name == dialog->name; }))
        closed.push_back(dialog);
}

// Called from the destructor, so neither list keeps a pointer to a dialog deleted elsewhere. For a
// dialog deleted by Update it finds nothing, as both lists have dropped it already.
void CAchievementPopupQueue::Forget(CAchievementDialog* dialog) {
    auto byName = [dialog](CAchievementDialog* d) { return d == dialog || d->name == dialog->name; };
    if (auto it = std::find_if(open.begin(), open.end(), byName); it != open.end())
        open.erase(it);
    if (auto it = std::find_if(closed.begin(), closed.end(), byName); it != closed.end())
        closed.erase(it);
}

void CAchievementPopupQueue::Update(float dt) {
    while (!closed.empty()) {
        CAchievementDialog* dialog = closed.front();
        closed.erase(closed.begin());
        if (CInterface* layer = g_GuiManager.layers[GUI_LAYER_ADVENTURE]) {
            // The layer must lose its pointer before the delete below, or it would go on using a
            // destroyed widget.
            auto it = std::find_if(layer->controls.begin(), layer->controls.end(),
                                   [dialog](CBaseGui* w) { return w && w->name == dialog->name; });
            if (it != layer->controls.end())
                layer->controls.erase(it);
        }
        dialog->DestroyChildren();
        delete dialog;
    }
    if (!sliding)
        return;
    SlidePopups(dt);
    if (sliding)
        return;
    // Reached only in the frame a slide ends. Names are tried in order of arrival; those that find
    // no place stay for the next slide, and erasing keeps the index on the following name.
    for (size_t i = 0; i < pending.size();) {
        const TAchievementDesc* achievement = g_AchievementManager.FindAchievement(pending[i]);
        if (!achievement || ShowPopup(achievement))
            pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(i));
        else
            ++i;
    }
}

void CAchievementPopupQueue::SlidePopups(float) {
    // The target is the final place of each pop-up in turn, and pop-ups only move up to it. With
    // places at 100 and 190, closing the first sends the second from 190 to 100. With nothing open
    // the slide ends at once.
    int target = static_cast<int>(g_GameParams.achiev_dlg_pos.y);
    bool moving = false;
    for (CAchievementDialog* d : open) {
        if (static_cast<float>(target) < d->position.y) {
            float y = d->position.y;
            float goal = static_cast<float>(target);
            if (MoveValueTowards(y, goal, slideSpeed))
                moving = true;
            d->MoveTo(d->position.x, y);
        }
        target += g_GameParams.achiev_dlg_y_offset + HeightOf(d);
    }
    sliding = moving;
}

void CAchievementPopupQueue::Clear() {
    while (!open.empty())
        ClosePopup(open.front());
    pending.clear();
}

void CAchievementPopupQueue::Reset() {
    createdCount = 0;
    open.clear();
    closed.clear();
    pending.clear();
    sliding = false;
}
