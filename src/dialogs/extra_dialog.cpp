// The extras gallery.
#include "dialogs/extra_dialog.h"

#include "controller/location_sequence.h"
#include "controller/play_state.h"
#include "dialogs/extra_save.h"
#include "engine/qel_resource_manager.h"
#include "engine/qel_sprite.h"
#include "gui/gui_env.h"
#include "gui/gui_event_registry.h"
#include "gui/gui_interface.h"
#include "gui/gui_manager.h"
#include "gui/status_check.h"
#include "gui/text.h"
#include "media/sound_manager.h"
#include "platform/data_paths.h"
#include "platform/system.h"
#include "profiles/extras_catalogue.h"
#include "profiles/profile.h"
#include "profiles/profile_manager.h"
#include "scenes/authorize_scene.h"
#include "scenes/scene_manager.h"
#include "schemas/game_params.h"
#include "support/data_xml.h"
#include "support/player_notice.h"
#include "support/text_format.h"

#include <algorithm>

namespace {

// The layout's panel of this name is a template. ShowMusicTab clones it once per track and names
// the clones with "_" and the element's id, the ending PanelOf searches for.
constexpr const char* kMusicPanel = "music_element_panel";
// Set on the buttons of each cloned panel, so that a click handler can tell which track its button
// belongs to.
constexpr const char* kElementIdProperty = "extra_element_id_param";
constexpr const char* kProgressBar = "music_progress_status_check";

// Turns a method without arguments into a registry callback; the method is a template argument, so
// nothing but the dialog pointer has to travel through the registration.
template <void (CExtraDialog::*M)()> void CallExtraDialog(void*, void* dialog) {
    (static_cast<CExtraDialog*>(dialog)->*M)();
}
template <int Tab> void Select(void*, void* dialog) {
    static_cast<CExtraDialog*>(dialog)->SelectTab(Tab);
}
// When the layout has a confirmation dialog, the click only opens it and the saving waits for its
// OK event in OnSaveConfirmed; otherwise the picture is saved at once.
void OnSave(void*, void* dialog) {
    auto* self = static_cast<CExtraDialog*>(dialog);
    if (self->currentTab != EXTRA_TAB_CONCEPT_ART && self->currentTab != EXTRA_TAB_WALLPAPERS)
        return;
    if (auto* confirm = dynamic_cast<CXDialog*>(self->FindChild("save_concept_confirm_dialog")))
        confirm->Open();
    else
        self->SavePicture();
}
void OnSaveConfirmed(void*, void* dialog) {
    static_cast<CExtraDialog*>(dialog)->SavePicture();
}
void OnPlayMusic(void* button, void* dialog) {
    static_cast<CExtraDialog*>(dialog)->PlayMusic(static_cast<CBaseGui*>(button));
}
void OnStopMusic(void* button, void* dialog) {
    static_cast<CExtraDialog*>(dialog)->StopMusic(static_cast<CBaseGui*>(button));
}
// Only the empty property is sorted out here; SaveMusic itself checks that the number lies inside
// the group.
void OnSaveMusic(void* button, void* dialog) {
    auto* self = static_cast<CExtraDialog*>(dialog);
    const std::string id = static_cast<CBaseGui*>(button)->GetProperty(kElementIdProperty);
    if (!id.empty())
        self->SaveMusic(gui::ToInt(id));
}

void ShowExtraWidget(CBaseGui* w, bool on) {
    if (w)
        w->SetVisible(on);
}
// A button of the owner and its caption, the text the layout writes over it ("<button>_caption"), shown or
// hidden together: two buttons that take turns at one place show only the caption of the one shown.
void ShowExtraButton(CBaseGui* owner, CBaseGui* button, bool on) {
    ShowExtraWidget(button, on);
    if (owner && button)
        ShowExtraWidget(owner->FindChild((button->name + "_caption").c_str()), on);
}
void ShowExtraButton(CBaseGui* owner, const char* name, bool on) {
    if (owner)
        ShowExtraButton(owner, owner->FindChild(name), on);
}
void Enable(CBaseGui* w, bool on) {
    if (w)
        w->SetEnabled(on);
}
void SetExtraText(CBaseGui* w, const std::wstring& text) {
    if (auto* t = dynamic_cast<CText*>(w))
        t->SetText(text);
}
// A null panel is allowed: the cast of a null pointer gives null and nothing happens, so callers
// may pass on the result of PanelOf unchecked.
void SetBar(CBaseGui* panel, float percent) {
    if (auto* bar = dynamic_cast<CStatusCheck*>(panel ? panel->FindChild(kProgressBar) : nullptr))
        bar->SetPercent(percent);
}

const char* TitleOf(int tab) {
    switch (tab) {
    case EXTRA_TAB_WALLPAPERS:
        return "title_wallpapers";
    case EXTRA_TAB_CONCEPT_ART:
        return "title_concept_art";
    case EXTRA_TAB_FREE_SEARCH:
        return "title_free_search";
    case EXTRA_TAB_PUZZLES:
        return "title_puzzles";
    default:
        return "title_music";
    }
}

// Gives -1 when the group has no enabled element, which ShowPictureTab takes as the sign to show
// the group's general picture instead.
int FirstEnabled(const TExtraGroup& group) {
    for (size_t i = 0; i < group.elements.size(); ++i)
        if (group.elements[i].enabled)
            return static_cast<int>(i);
    return -1;
}

// Reads a whole file named by data; false for a name that leaves the data root.
bool ReadNamedFile(const char* name, std::string& bytes) {
    // The order of the tests matters: a null name stops the chain before it reaches the path
    // check, and a rejected path is never read.
    return name && platform::IsDataPath(name) && ReadDataBytes(name, bytes);
}

} // namespace

// The button's id is used as a position in the group's list, so an element's id has to equal its
// index there. A missing, negative or too large id gives null. The pointer returned points into
// the group itself.
TExtraElement* ExtraElementOfButton(TExtraGroup* group, CBaseGui* button) {
    if (!group || !button)
        return nullptr;
    const std::string id = button->GetProperty(kElementIdProperty);
    if (id.empty())
        return nullptr;
    const int index = gui::ToInt(id);
    if (index < 0 || static_cast<size_t>(index) >= group->elements.size())
        return nullptr;
    return &group->elements[static_cast<size_t>(index)];
}

// Handlers are withdrawn first, so no event reaches a dialog that is half taken down. The panels
// are deleted here because this dialog owns its clones.
CExtraDialog::~CExtraDialog() {
    g_GuiEventRegistry.UnregisterUserData(this);
    if (musicChannel != -1)
        g_SoundManager.StopChannel(musicChannel);
    DestroyMusicPanels();
}

void CExtraDialog::Release() {
    if (musicChannel != -1) {
        g_SoundManager.StopChannel(musicChannel);
        // Forgetting the channel keeps the destructor, which runs the same steps, from stopping
        // that number a second time.
        musicChannel = -1;
    }
    // The panels go before the base class releases, since taking them out of the child interface
    // still needs that interface.
    DestroyMusicPanels();
    CXDialog::Release();
}

int CExtraDialog::GetDrawOrder() {
    return 50;
}

// Naming CXDialog calls the base Close directly and so passes by this class's override and its
// change of tab.
void CExtraDialog::OnFadeBlack(void*, void* dialog) {
    static_cast<CExtraDialog*>(dialog)->CXDialog::Close(true);
}

std::string CExtraDialog::SaveFolder() {
    return ExtraSaveFolder(platform::DocumentsFolder(), g_GameParams.game_tech_name);
}

bool CExtraDialog::Init() {
    CXDialog::Init();
    fade.ClearAlpha();
    g_GuiEventRegistry.Register(CBlackBlender::kEventChannel, CBlackBlender::kEventBlack, &fade, this,
                                &OnFadeBlack);
    CInterface* child = GetChildInterface();
    // The resources belong to the child interface and are only borrowed. Without a child the
    // pointer stays null, and ShowPicture then finds no sprite.
    pictureResources = child ? child->resources : nullptr;
    buttonLeft = FindChild("btn_left");
    buttonRight = FindChild("btn_right");
    buttonSet = FindChild("btn_set");
    buttonSave = FindChild("btn_save");
    buttonPlay = FindChild("btn_play");
    textCount = FindChild("text_count");
    // A button the layout lacks is passed over, so layouts with fewer tabs or actions still
    // initialise.
    auto on = [this](const char* name, TGuiCallbackFn fn) {
        if (CBaseGui* w = FindChild(name))
            g_GuiEventRegistry.Register(GUI_CHANNEL_WIDGETS, GUI_EVENT_CLICK, w, this, fn);
    };
    on("btn_wallpapers", &Select<EXTRA_TAB_WALLPAPERS>);
    on("btn_concept_art", &Select<EXTRA_TAB_CONCEPT_ART>);
    on("btn_music", &Select<EXTRA_TAB_MUSIC>);
    on("btn_free_search", &Select<EXTRA_TAB_FREE_SEARCH>);
    on("btn_puzzles", &Select<EXTRA_TAB_PUZZLES>);
    on("btn_left", &CallExtraDialog<&CExtraDialog::PreviousElement>);
    on("btn_right", &CallExtraDialog<&CExtraDialog::NextElement>);
    on("btn_save", &OnSave);
    on("btn_play", [](void*, void* dialog) { static_cast<CExtraDialog*>(dialog)->StartGame(); });
    if (CBaseGui* confirm = FindChild("save_concept_confirm_dialog"))
        g_GuiEventRegistry.Register(GUI_CHANNEL_WIDGETS, GUI_EVENT_DIALOG_OK, confirm, this,
                                    &OnSaveConfirmed);
    // Setting the desktop wallpaper has no common way on Linux desktops: its button stays disabled.
    Enable(buttonSet, false);
    // ShowPictureTab enables the play button later, once a free search or puzzle element is on
    // show.
    Enable(buttonPlay, false);
    if (CBaseGui* templ = FindChild(kMusicPanel))
        templ->SetVisible(false);
    return true;
}

void CExtraDialog::Open() {
    CXDialog::Open();
    SelectTab(EXTRA_TAB_WALLPAPERS);
}

// The argument is ignored and the dialog closes as accepted. Selecting no tab first stops a
// playing track, gives the game's music its channel back and deletes the cloned panels.
void CExtraDialog::Close(bool) {
    SelectTab(EXTRA_TAB_NONE);
    CXDialog::Close(true);
}

// An empty or unknown name clears the picture, which is how SelectTab wipes the previous tab's
// image. pictureName holds a name only while its sprite was found.
void CExtraDialog::ShowPicture(const std::string& spriteName) {
    CBaseGui* image = FindChild("image");
    if (!image)
        return;
    qelSprite* sprite =
        pictureResources && !spriteName.empty() ? pictureResources->GetSprite(spriteName.c_str()) : nullptr;
    image->ClearAnimations();
    pictureName = sprite ? spriteName : std::string();
    if (!sprite)
        return;
    image->SetSprite(sprite);
    image->SetAnimation(0);
    // A child made without a picture has no current frame, and taking a sprite keeps the frame as it was:
    // the picture's only frame becomes the current one, or the picture would never be drawn.
    image->currentFrame = 0;
    // The frame is the sprite's own area within its texture, starting at tx and ty; a texture may
    // hold more than this one picture.
    image->SetFramesRect(sprite->tx, sprite->ty, sprite->width, sprite->height);
    // The picture fills the child's rectangle.
    const float sx = sprite->width > 0 ? static_cast<float>(image->rect.width) / sprite->width : 1.0f;
    // One factor is taken from the widths alone: a child 400 wide with a sprite 800 wide gives
    // 0.5. The height follows the sprite's proportions, so the child should have the same ones.
    image->SetScale(sx);
}

// An index outside the group or a disabled element changes nothing, so the picture and counter
// stay with the element shown before.
void CExtraDialog::ShowElement(int index) {
    TExtraGroup* group = g_ExtrasCatalogue.FindGroup(currentTab);
    if (!group || index < 0 || static_cast<size_t>(index) >= group->elements.size())
        return;
    const TExtraElement& element = group->elements[static_cast<size_t>(index)];
    if (!element.enabled)
        return;
    currentElement = index;
    ShowPicture(element.spt_name);
    // The counter uses the place in the whole group, disabled elements included: index 2 of 5
    // reads "3 / 5" even if the first two are locked, so paging may skip numbers.
    SetExtraText(textCount, std::to_wstring(index + 1) + L" / " + std::to_wstring(group->elements.size()));
}

// Fills the replay record from the shown element's attributes and then starts the mode from the
// main menu. The checks come before the first write, so a refused start leaves the play state as
// it was.
bool CExtraDialog::StartGame() {
    if (g_SceneManager.GetCurrentType() != SCENE_MAIN_MENU ||
        (currentTab != EXTRA_TAB_FREE_SEARCH && currentTab != EXTRA_TAB_PUZZLES))
        return false;
    TExtraGroup* group = g_ExtrasCatalogue.FindGroup(currentTab);
    if (!group || currentElement < 0 || static_cast<size_t>(currentElement) >= group->elements.size())
        return false;
    const std::map<std::string, std::string>& at =
        group->elements[static_cast<size_t>(currentElement)].attributes;
    const auto location = at.find("location"), sub = at.find("sublocation"), game = at.find("game_n");
    // These three attributes are required together, while "parent_game" below is optional and
    // becomes -1 when absent.
    if (location == at.end() || sub == at.end() || game == at.end())
        return false;
    // Only a location of the game's own sequence is played.
    if (!g_LocationSequence.Find(location->second)) {
        gui::WriteLog("extras: \"" + location->second + "\" is no location of the game; nothing is replayed");
        return false;
    }
    const auto parent = at.find("parent_game");
    g_PlayState.extraReplay.location = location->second;
    g_PlayState.extraReplay.subLocation = std::atoi(sub->second.c_str());
    g_PlayState.extraReplay.game = std::atoi(game->second.c_str());
    g_PlayState.extraReplay.parentGame = parent == at.end() ? -1 : std::atoi(parent->second.c_str());
    // Both kinds start through the same menu call, so this number is what tells them apart: 1 for
    // free search, 2 for puzzles. It is set before that call, along with the record.
    g_PlayState.extraPlayMode = currentTab == EXTRA_TAB_FREE_SEARCH ? 1 : 2;
    if (auto* menu = dynamic_cast<CAuthorizeScene*>(g_SceneManager.GetCurrentScene()))
        menu->StartFreeSearchMode();
    return true;
}

// Steps back over disabled elements and stops at the first enabled one. There is no wrapping: at
// the front of the list, or with currentElement at -1, nothing changes.
void CExtraDialog::PreviousElement() {
    TExtraGroup* group = g_ExtrasCatalogue.FindGroup(currentTab);
    if (!group)
        return;
    for (int i = currentElement - 1; i >= 0; --i)
        if (group->elements[static_cast<size_t>(i)].enabled) {
            ShowElement(i);
            return;
        }
}

void CExtraDialog::NextElement() {
    TExtraGroup* group = g_ExtrasCatalogue.FindGroup(currentTab);
    if (!group)
        return;
    // With currentElement at -1 the search begins at index 0. When no enabled element follows, the
    // shown one stays.
    for (int i = currentElement + 1; i < static_cast<int>(group->elements.size()); ++i)
        if (group->elements[static_cast<size_t>(i)].enabled) {
            ShowElement(i);
            return;
        }
}

void CExtraDialog::SelectTab(int tab) {
    currentTab = tab;
    ShowPicture("");
    // Everything is hidden before the chosen tab is shown, because the tabs share the arrows, the
    // save button and the counter; hiding another tab afterwards would take them away again.
    for (int t : {EXTRA_TAB_WALLPAPERS, EXTRA_TAB_CONCEPT_ART, EXTRA_TAB_FREE_SEARCH, EXTRA_TAB_PUZZLES})
        ShowPictureTab(t, false);
    // Hiding the music tab also stops its track, so leaving the tab or pressing its button again
    // ends the playback.
    ShowMusicTab(false);
    if (tab == EXTRA_TAB_MUSIC)
        ShowMusicTab(true);
    else if (tab >= EXTRA_TAB_WALLPAPERS && tab <= EXTRA_TAB_PUZZLES)
        ShowPictureTab(tab, true);
}

void CExtraDialog::ShowPictureTab(int tab, bool show) {
    // Each tab has one action button in this role. Music never comes through here, so the last
    // case stands for free search and puzzles.
    CBaseGui* action = tab == EXTRA_TAB_WALLPAPERS    ? buttonSet
                       : tab == EXTRA_TAB_CONCEPT_ART ? buttonSave
                                                      : buttonPlay;
    ShowExtraWidget(FindChild(TitleOf(tab)), show);
    ShowExtraButton(this, buttonLeft, show);
    ShowExtraButton(this, buttonRight, show);
    ShowExtraButton(this, action, show);
    // A wallpaper cannot be made the desktop's here, but its picture is saved as a concept picture is: the
    // wallpapers tab shows the save button beside its disabled set button.
    const bool saved = tab == EXTRA_TAB_WALLPAPERS || tab == EXTRA_TAB_CONCEPT_ART;
    if (tab == EXTRA_TAB_WALLPAPERS)
        ShowExtraButton(this, buttonSave, show);
    const bool counted = tab == EXTRA_TAB_WALLPAPERS || tab == EXTRA_TAB_CONCEPT_ART;
    if (counted)
        ShowExtraWidget(textCount, false);
    // The buttons start disabled whether the tab is shown or hidden, so the early returns below
    // leave nothing clickable without an element behind it.
    Enable(action, false);
    if (saved)
        Enable(buttonSave, false);
    Enable(buttonLeft, false);
    Enable(buttonRight, false);
    if (!show)
        return;
    // The index belongs to the previous tab's group. Clearing it makes SavePicture and StartGame
    // refuse until ShowElement has chosen an element of this one.
    currentElement = -1;
    TExtraGroup* group = g_ExtrasCatalogue.FindGroup(tab);
    if (!group)
        return;
    // Three outcomes follow: a locked group shows its "disabled" picture, an open group with no
    // enabled element its "enabled" picture, and otherwise the first enabled element appears.
    if (!group->enabled) {
        ShowPicture(group->disabled_image_spt_name);
        return;
    }
    const int first = FirstEnabled(*group);
    if (first >= 0) {
        ShowElement(first);
        if (counted)
            ShowExtraWidget(textCount, true);
        // Saving a picture and replaying a scene or puzzle are offered; not setting the wallpaper.
        Enable(action, tab != EXTRA_TAB_WALLPAPERS);
        if (saved)
            Enable(buttonSave, true);
    } else {
        ShowPicture(group->enabled_image_spt_name);
    }
    const auto enabledCount = std::count_if(group->elements.begin(), group->elements.end(),
                                            [](const TExtraElement& e) { return e.enabled; });
    // Arrows need two enabled elements to move between: a group of five with one unlocked keeps
    // them off.
    const bool paged = group->elements.size() >= 2 && enabledCount >= 2;
    Enable(buttonLeft, paged);
    Enable(buttonRight, paged);
}

bool CExtraDialog::SaveBytes(const std::string& requestedName, const std::string& bytes) {
    std::string written;
    const std::string folder = SaveFolder();
    if (folder.empty() || !SaveExtraFile(folder, requestedName, bytes, &written)) {
        gui::WriteLog("extras: \"" + requestedName + "\" could not be saved into \"" + folder + "\"");
        ShowPlayerNotice("The file could not be saved.");
        return false;
    }
    // The path kept and shown is the one SaveExtraFile reports, not the requested name. It changes
    // only after a successful save.
    lastSavedPath = written;
    ShowPlayerNotice("Saved as " + written);
    return true;
}

bool CExtraDialog::SavePicture() {
    // Outside the wallpapers tab the concept art group is used, so callers have to limit the tabs,
    // as OnSave does before it opens the confirmation.
    TExtraGroup* group = g_ExtrasCatalogue.FindGroup(
        currentTab == EXTRA_TAB_WALLPAPERS ? EXTRA_TAB_WALLPAPERS : EXTRA_TAB_CONCEPT_ART);
    if (!group || currentElement < 0 || static_cast<size_t>(currentElement) >= group->elements.size())
        return false;
    const TExtraElement& element = group->elements[static_cast<size_t>(currentElement)];
    // What is saved is the sprite's texture file, byte for byte, with no new encoding and without
    // cutting out the sprite's area.
    const char* file =
        pictureResources ? pictureResources->GetSpriteTextureFile(element.spt_name.c_str()) : nullptr;
    std::string bytes;
    if (!ReadNamedFile(file, bytes)) {
        gui::WriteLog("extras: the picture \"" + element.spt_name + "\" has no readable file");
        ShowPlayerNotice("The file could not be saved.");
        return false;
    }
    return SaveBytes(element.save_filename, bytes);
}

// The number is used as an index into the group. Whether the element is enabled is not asked here;
// ShowMusicTab disables the buttons of locked tracks instead.
bool CExtraDialog::SaveMusic(int elementId) {
    TExtraGroup* group = g_ExtrasCatalogue.FindGroup(EXTRA_TAB_MUSIC);
    if (!group || elementId < 0 || static_cast<size_t>(elementId) >= group->elements.size())
        return false;
    const TExtraElement& element = group->elements[static_cast<size_t>(elementId)];
    const auto music = element.attributes.find("music_name");
    std::string bytes;
    // The attribute is tested first, as the second half reads through the iterator, which must not
    // happen at the end of the map.
    if (music == element.attributes.end() ||
        !ReadNamedFile(g_SoundManager.GetSoundFile(music->second.c_str()), bytes)) {
        gui::WriteLog("extras: the track of element " + std::to_string(elementId) + " has no readable file");
        ShowPlayerNotice("The file could not be saved.");
        return false;
    }
    return SaveBytes(element.save_filename, bytes);
}

// ---- the music tab ----

CBaseGui* CExtraDialog::PanelOf(int elementId) {
    // The underscore is part of the comparison so that ids cannot be confused: "_1" does not match
    // a panel ending in "_11", whose last two characters are "11".
    std::string suffix = "_";
    suffix += std::to_string(elementId);
    for (CBaseGui* panel : musicPanels)
        if (panel->name.size() >= suffix.size() &&
            panel->name.compare(panel->name.size() - suffix.size(), suffix.size(), suffix) == 0)
            return panel;
    return nullptr;
}

void CExtraDialog::DestroyMusicPanels() {
    CInterface* child = GetChildInterface();
    for (CBaseGui* panel : musicPanels) {
        for (const char* name : {"ButtonPlay", "ButtonStop", "ButtonSave"})
            if (CBaseGui* button = panel->FindChild(name))
                g_GuiEventRegistry.UnregisterUserData(button);
        // The child's control list and the widget registry both hold plain pointers to the panel.
        // It has to leave both before the delete, or they would keep a dead address.
        if (child)
            child->controls.Remove(panel);
        g_GuiManager.UnregisterWidget(panel->number);
        panel->DestroyChildren();
        delete panel;
    }
    musicPanels.clear();
}

void CExtraDialog::ShowMusicTab(bool show) {
    ShowExtraWidget(FindChild(TitleOf(EXTRA_TAB_MUSIC)), show);
    // This runs for showing as well as hiding, so a rebuilt tab starts with no track playing and
    // with the game's music channel switched back in after PlayMusic paused it.
    if (musicChannel != -1) {
        g_SoundManager.StopChannel(musicChannel);
        musicChannel = -1;
        currentElement = -1;
        g_SoundManager.SwitchMusicChannel(g_SoundManager.GetMusicChannel());
    }
    // Old clones go before new ones are made; otherwise showing the tab twice would leave two
    // panels with the same name.
    DestroyMusicPanels();
    if (!show)
        return;
    currentElement = -1;
    TExtraGroup* group = g_ExtrasCatalogue.FindGroup(EXTRA_TAB_MUSIC);
    if (!group)
        return;
    if (!group->enabled) {
        ShowPicture(group->disabled_image_spt_name);
        return;
    }
    // The template has to be a CXDialog, since CloneDialog is called on it; without it or the
    // child interface the tab stays empty.
    auto* templ = dynamic_cast<CXDialog*>(FindChild(kMusicPanel));
    CInterface* child = GetChildInterface();
    if (!templ || !child)
        return;
    for (const TExtraElement& element : group->elements) {
        CBaseGui* made = nullptr;
        const std::string name = std::string(kMusicPanel) + "_" + std::to_string(element.id);
        templ->CloneDialog(name.c_str(), &made);
        if (!made)
            continue;
        made->name = name;
        g_GuiManager.RegisterWidget(made);
        // The clone is listed twice: among the child's controls and in musicPanels, which is the
        // list used for drawing, searching and deleting. DestroyMusicPanels undoes both.
        child->controls.push_back(made);
        musicPanels.push_back(made);
        const auto x = element.attributes.find("pos_x");
        const auto y = element.attributes.find("pos_y");
        // The position is set only when both coordinates are given; with one missing, the clone is
        // left where cloning put it.
        if (x != element.attributes.end() && y != element.attributes.end())
            made->SetPosition(gui::ToFloat(x->second), gui::ToFloat(y->second));
        const auto title = element.attributes.find("title");
        if (title != element.attributes.end())
            SetExtraText(made->FindChild("Title"), WidenUtf8(title->second));
        const std::string id = std::to_string(element.id);
        const struct {
            const char* name;
            bool shown;
            TGuiCallbackFn fn;
        } buttons[] = {{"ButtonPlay", true, &OnPlayMusic},
                       {"ButtonStop", false, &OnStopMusic},
                       {"ButtonSave", true, &OnSaveMusic}};
        for (const auto& b : buttons)
            if (CBaseGui* button = made->FindChild(b.name)) {
                ShowExtraButton(made, button, b.shown);
                // A locked track still gets its panel, but with its buttons disabled.
                Enable(button, element.enabled);
                button->SetProperty(kElementIdProperty, id.c_str());
                g_GuiEventRegistry.Register(GUI_CHANNEL_WIDGETS, GUI_EVENT_CLICK, button, this, b.fn);
            }
        SetBar(made, 0.0f);
        // Init hides the template, so the clone is shown explicitly instead of depending on the
        // state it was cloned with.
        made->SetVisible(true);
        made->SetEnabled(true);
    }
}

void CExtraDialog::PlayMusic(CBaseGui* button) {
    // Only one gallery track plays at a time. The previous one is stopped and its panel put back
    // to "play" before currentElement, which is needed to find that panel, is cleared.
    if (musicChannel != -1) {
        g_SoundManager.StopChannel(musicChannel);
        musicChannel = -1;
        if (CBaseGui* panel = PanelOf(currentElement)) {
            SetBar(panel, 0.0f);
            ShowExtraButton(panel, "ButtonPlay", true);
            ShowExtraButton(panel, "ButtonStop", false);
        }
        currentElement = -1;
    }
    TExtraGroup* group = g_ExtrasCatalogue.FindGroup(EXTRA_TAB_MUSIC);
    TExtraElement* element = ExtraElementOfButton(group, button);
    TProfile* profile = g_ProfileManager.GetCurrentProfile();
    if (!element || !profile)
        return;
    const auto music = element->attributes.find("music_name");
    if (music == element->attributes.end())
        return;
    const int channel = g_SoundManager.PlaySound(music->second.c_str(), false);
    // Both -1 and 0 count as a failed start, and the method leaves before the game's music is
    // paused or a button swapped.
    if (channel == -1 || channel == 0)
        return;
    // The track is started through PlaySound, so the player's music volume is applied to its
    // channel by hand.
    g_SoundManager.SetChannelVolume(channel, profile->settings.music_volume);
    g_SoundManager.PauseChannel(g_SoundManager.GetMusicChannel());
    musicChannel = channel;
    // The button is hidden directly first, so this works even if no panel is found; the panel then
    // lets its caption follow and shows the stop button.
    ShowExtraWidget(button, false);
    if (CBaseGui* panel = PanelOf(element->id)) {
        ShowExtraButton(panel, button, false);
        ShowExtraButton(panel, "ButtonStop", true);
    }
    currentElement = element->id;
}

void CExtraDialog::StopMusic(CBaseGui* button) {
    if (musicChannel == -1)
        return;
    g_SoundManager.StopChannel(musicChannel);
    musicChannel = -1;
    currentElement = -1;
    g_SoundManager.SwitchMusicChannel(g_SoundManager.GetMusicChannel());
    // The panel is found through the clicked button rather than currentElement, which has just
    // been cleared.
    TExtraElement* element = ExtraElementOfButton(g_ExtrasCatalogue.FindGroup(EXTRA_TAB_MUSIC), button);
    ShowExtraWidget(button, false);
    if (CBaseGui* panel = element ? PanelOf(element->id) : nullptr) {
        ShowExtraButton(panel, button, false);
        ShowExtraButton(panel, "ButtonPlay", true);
        SetBar(panel, 0.0f);
    }
}

void CExtraDialog::UpdateMusicProgress() {
    if (musicChannel == -1)
        return;
    CBaseGui* panel = PanelOf(currentElement);
    const float percent = g_SoundManager.GetChannelProgress(musicChannel);
    // A track counts as finished at 100 percent or as soon as its channel no longer plays, so a
    // channel that ends early does not leave the stop button showing.
    const bool ended = percent >= 100.0f || !g_SoundManager.IsChannelPlaying(musicChannel);
    if (!ended) {
        SetBar(panel, percent);
        return;
    }
    // At the end the panel returns to its starting look, and the lines after it switch the game's
    // music back in even if no panel was found.
    if (panel) {
        ShowExtraButton(panel, "ButtonPlay", true);
        ShowExtraButton(panel, "ButtonStop", false);
        SetBar(panel, 0.0f);
    }
    musicChannel = -1;
    currentElement = -1;
    g_SoundManager.SwitchMusicChannel(g_SoundManager.GetMusicChannel());
}

void CExtraDialog::Render() {
    CXDialog::Render();
    // The music panels are dialogs among the dialog's own controls, which draw only their plain widgets:
    // each is drawn here, at its place in the dialog.
    if (CInterface* child = GetChildInterface()) {
        const qelVector origin = child->position + position;
        for (CBaseGui* panel : musicPanels)
            if (panel->visible) {
                // The panel's position is relative, so the origin is added only for the drawing: a
                // panel at (20, 30) with origin (110, 50) draws at (130, 80). Without the restore
                // it would drift further each frame.
                const qelVector saved = panel->position;
                panel->position = saved + origin;
                panel->Render();
                panel->position = saved;
            }
    }
    // The confirmation dialogs are drawn after the panels so that they lie on top, and the fade
    // comes last to cover everything.
    for (const char* name : {"set_wallpaper_confirm_dialog", "save_concept_confirm_dialog"})
        if (CBaseGui* confirm = FindChild(name))
            if (confirm->visible)
                confirm->Render();
    fade.Render();
}

void CExtraDialog::Update(float dt) {
    CXDialog::Update(dt);
    fade.Update(dt);
    // The end of a track is noticed by asking the channel on each update, so the progress bar and
    // the return of the game's music depend on this call.
    UpdateMusicProgress();
}
