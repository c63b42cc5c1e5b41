// The play screen's notepad.
#include "dialogs/notepad_dialog.h"

#include "controller/game_controller.h"
#include "engine/qel_sprite.h"
#include "games/find_object.h"
#include "gui/gui_env.h"
#include "gui/gui_event_registry.h"
#include "gui/gui_interface.h"
#include "gui/gui_manager.h"
#include "media/animation_manager.h"
#include "media/sound_manager.h"
#include "platform/data_paths.h"
#include "profiles/profile.h"
#include "profiles/profile_manager.h"
#include "scenes/hiding_objects_scene.h"
#include "scenes/scene_manager.h"
#include "schemas/game_params.h"
#include "support/data_xml.h"
#include "support/motion.h"

#include <tinyxml.h>

#include <cmath>
#include <cstdlib>

namespace {

// Runs a three-tab notepad whose pages, tasks and object pictures come from data files and whose
// progress lives in the current profile. Init loads the files, lays the saved progress over them
// and wires the buttons. Clicks reach Next, Previous, SelectTab and RequestClose through small
// callbacks. Update moves the animations and the page fade on, takes in newly found objects and
// carries out a requested close. Render draws the current tab by hand. It also records where the
// next page of tasks starts, which Next relies on.
const char* ChildText(const TiXmlElement* parent, const char* name) {
    const TiXmlElement* child = parent->FirstChildElement(name);
    return child ? child->GetText() : nullptr;
}

// Turns a missing child and an element without text alike into an empty string, because a
// std::string must not be built from a null pointer.
std::string ChildString(const TiXmlElement* parent, const char* name) {
    const char* text = ChildText(parent, name);
    return text ? text : "";
}

// A missing or unreadable number gives 0, since atof returns 0 for text it cannot convert.
float ChildFloat(const TiXmlElement* parent, const char* name) {
    return static_cast<float>(std::atof(ChildString(parent, name).c_str()));
}

int ChildInt(const TiXmlElement* parent, const char* name) {
    return std::atoi(ChildString(parent, name).c_str());
}

// The root of a data file, or null when it is missing, does not parse or has another root.
const TiXmlElement* LoadRoot(const char* path, TiXmlDocument& document, const char* rootName) {
    if (!path || !*path || !LoadXmlData(path, document))
        return nullptr;
    const TiXmlElement* root = document.RootElement();
    // The returned element belongs to the document, so the caller has to keep the document alive
    // for as long as it walks the tree.
    return root && root->ValueStr() == rootName ? root : nullptr;
}

void ShowButton(CBaseGui* button, bool on) {
    if (button) {
        button->SetVisible(on);
        button->SetEnabled(on);
    }
}

// Null without a current profile, so callers test the result. They ask again each time instead of
// keeping the pointer, which lets them follow a change of profile.
TPlayerProgress* Progress() {
    TProfile* profile = g_ProfileManager.GetCurrentProfile();
    return profile ? &profile->progress : nullptr;
}

// The cast is right only because Init registers this as a CGlobalHelpDialog pointer. Registering a
// pointer to a base class could give a different address.
CGlobalHelpDialog* Self(void* dialog) {
    return static_cast<CGlobalHelpDialog*>(dialog);
}

void OnNext(void*, void* d) {
    Self(d)->Next();
}
void OnPrev(void*, void* d) {
    Self(d)->Previous();
}
void OnCloseButton(void*, void* d) {
    Self(d)->RequestClose();
}
void OnBookTab(void*, void* d) {
    Self(d)->SelectTab(CGlobalHelpDialog::TabBook);
}
void OnTaskTab(void*, void* d) {
    Self(d)->SelectTab(CGlobalHelpDialog::TabTasks);
}
void OnObjectTab(void*, void* d) {
    Self(d)->SelectTab(CGlobalHelpDialog::TabObjects);
}

// The play screen's controller, when the adventure scene runs.
CGameController* Controller() {
    // The cast gives null both for no scene and for a scene of another type, so callers need only
    // one test.
    auto* scene = dynamic_cast<CHidingObjectsScene*>(g_SceneManager.GetCurrentScene());
    return scene ? scene->controller.get() : nullptr;
}

CBaseGui* RightMenuChild(const char* name) {
    CBaseGui* menu = g_GuiManager.FindWidget(GUI_LAYER_ADVENTURE, "right_menu");
    return menu ? menu->FindChild(name) : nullptr;
}

} // namespace

// The registry holds this dialog's raw pointer as user data for the button callbacks, so it has to
// go before the object does.
CGlobalHelpDialog::~CGlobalHelpDialog() {
    g_GuiEventRegistry.UnregisterUserData(this);
    g_AnimationManager.DeleteAnimation(&openAnimation, false);
    g_AnimationManager.DeleteAnimation(&closeAnimation, false);
}

void CGlobalHelpDialog::Release() {
    CXDialog::Release();
    // The page, turn and part pointers were taken from the resource manager, so they are dropped
    // before the manager itself is reset.
    pageSprites.clear();
    previousPage = nullptr;
    objects.clear();
    resources.reset();
    taskFont.reset();
}

bool CGlobalHelpDialog::LoadPages(const char* path) {
    // Both hold sprites of the current manager, which is replaced further down. Clearing them
    // first also leaves the page list empty on every early return, while the old manager stays in
    // place for the parts.
    pageSprites.clear();
    previousPage = nullptr;
    TiXmlDocument document;
    const TiXmlElement* root = LoadRoot(path, document, "pages");
    if (!root)
        return false;
    const std::string script = ChildString(root, "resources");
    // The script is named by data: it is read only from inside the data root.
    if (script.empty() || !platform::IsDataPath(script))
        return false;
    resources = std::make_unique<qelResourceManager>(script.c_str());
    for (const TiXmlElement* page = root->FirstChildElement("page"); page;
         page = page->NextSiblingElement("page")) {
        const std::string name = ChildString(page, "name");
        if (qelSprite* sprite = name.empty() ? nullptr : resources->GetSprite(name.c_str()))
            pageSprites.push_back(sprite);
    }
    // The objects' sprites come from the manager as well: the new one gives them again.
    ResolvePartSprites();
    return true;
}

// Looks every part up again by its stored names. An empty name, or no manager at all, gives a null
// sprite, which Render copes with. It has to run after each change of the manager or of the object
// list.
void CGlobalHelpDialog::ResolvePartSprites() {
    auto sprite = [this](const std::string& name) -> qelSprite* {
        return resources && !name.empty() ? resources->GetSprite(name.c_str()) : nullptr;
    };
    for (auto& object : objects)
        for (TPart& part : object) {
            part.visibleSprite = sprite(part.visibleName);
            part.invisibleSprite = sprite(part.invisibleName);
        }
}

bool CGlobalHelpDialog::LoadTasks(const char* path) {
    tasks.clear();
    taskFont.reset();
    TiXmlDocument document;
    const TiXmlElement* root = LoadRoot(path, document, "tasks");
    if (!root)
        return false;
    const std::string font = ChildString(root, "font");
    // Without a usable font taskFont stays null: Render then draws no task text but still counts
    // the lines for paging.
    if (!font.empty() && platform::IsDataPath(font))
        taskFont = std::make_unique<qelFont>(font.c_str());
    taskX = ChildFloat(root, "coord_x");
    taskY = ChildFloat(root, "coord_y");
    linesPerPage = ChildInt(root, "simbol_column");
    lineHeight = ChildInt(root, "indent");
    for (const TiXmlElement* task = root->FirstChildElement("task"); task;
         task = task->NextSiblingElement("task")) {
        std::vector<std::string> lines;
        for (const TiXmlElement* line = task->FirstChildElement("text"); line;
             line = line->NextSiblingElement("text"))
            if (const char* text = line->GetText(); text && *text)
                lines.emplace_back(text);
        // A task without any lines is stored too, because progress refers to tasks by their
        // position in this list and skipping one would shift the numbers after it.
        tasks.push_back(std::move(lines));
    }
    return true;
}

bool CGlobalHelpDialog::LoadObjects(const char* path) {
    objects.clear();
    TiXmlDocument document;
    const TiXmlElement* root = LoadRoot(path, document, "objects");
    if (!root)
        return false;
    // The manager made by LoadPages is shared if there is one. The script named in the objects
    // file is used only when no manager exists yet.
    if (!resources) {
        const std::string script = ChildString(root, "resources");
        if (!script.empty() && platform::IsDataPath(script))
            resources = std::make_unique<qelResourceManager>(script.c_str());
    }
    for (const TiXmlElement* object = root->FirstChildElement("object"); object;
         object = object->NextSiblingElement("object")) {
        std::vector<TPart> parts;
        for (const TiXmlElement* sub = object->FirstChildElement("subobject"); sub;
             sub = sub->NextSiblingElement("subobject")) {
            TPart part;
            part.name = ChildString(sub, "name");
            part.visibleName = ChildString(sub, "sprite_visible");
            part.invisibleName = ChildString(sub, "sprite_invisible");
            part.x = ChildFloat(sub, "x");
            part.y = ChildFloat(sub, "y");
            parts.push_back(std::move(part));
        }
        objects.push_back(std::move(parts));
    }
    ResolvePartSprites();
    return true;
}

// Only a number closed by a bar counts, and empty entries are skipped. For example, "3|7||12"
// gives 3 and 7: the gap between the two bars adds nothing and 12 has no bar after it.
std::vector<int> CGlobalHelpDialog::ReadTaskList(const std::string& text) {
    std::vector<int> list;
    std::size_t start = 0;
    for (std::size_t bar = text.find('|'); bar != std::string::npos; bar = text.find('|', start)) {
        const std::string number = text.substr(start, bar - start);
        if (!number.empty())
            list.push_back(std::atoi(number.c_str()));
        start = bar + 1;
    }
    return list;
}

// The order matters: the tasks must be loaded before the open list is checked against them, and
// the objects before their found flags are set. Without a current profile it returns false before
// any animation is created or button wired.
bool CGlobalHelpDialog::Init() {
    CXDialog::Init();
    fade.ClearAlpha();
    LoadTasks(kTasksFile);
    LoadPages(kPagesFile);
    LoadObjects(kObjectsFile);
    TPlayerProgress* progress = Progress();
    if (!progress)
        return false;
    // The pages of the player block in play.
    LoadPages(progress->player_index == 1 ? kPagesFileSecond : kPagesFile);
    // The saved text has one character per part, counted straight through all objects. With
    // objects of 2 and 3 parts, "01001" marks the second part of the first object and the third
    // part of the second. Parts beyond the end of a shorter text stay not found.
    std::size_t flag = 0;
    for (auto& object : objects)
        for (TPart& part : object) {
            if (flag < progress->notepad_text_a.size())
                part.found = progress->notepad_text_a[flag] == '1';
            ++flag;
        }
    // Task numbers the tasks file has no task for are left out: they have no lines to show.
    openTasks.clear();
    // TaskLines and Render index the task list with these numbers without checking them, so this
    // filter is what keeps them in range.
    for (int task : ReadTaskList(progress->notepad_text_b))
        if (task >= 0 && task < static_cast<int>(tasks.size()))
            openTasks.push_back(task);
    // An id of -1 stands for no animation. Open and RequestClose test for a negative id and then
    // skip straight to the result.
    openAnimation = g_GameParams.animation_open_notepad.empty()
                        ? -1
                        : g_AnimationManager.CreateAnimation(g_GameParams.animation_open_notepad.c_str());
    closeAnimation = g_GameParams.animation_close_notepad.empty()
                         ? -1
                         : g_AnimationManager.CreateAnimation(g_GameParams.animation_close_notepad.c_str());
    // A button the layout lacks is simply not wired. The dialog itself goes in as user data, which
    // is what Self casts back.
    auto wire = [this](const char* name, TGuiCallbackFn callback) {
        if (CBaseGui* button = FindChild(name))
            g_GuiEventRegistry.Register(GUI_CHANNEL_WIDGETS, GUI_EVENT_CLICK, button, this, callback);
    };
    wire("button_next", &OnNext);
    wire("button_prev", &OnPrev);
    wire("button_ok", &OnCloseButton);
    wire("button_notepad", &OnCloseButton);
    wire("button_book", &OnBookTab);
    wire("button_task", &OnTaskTab);
    wire("button_object", &OnObjectTab);
    menuButton = FindChild("button_menu");
    wired = true;
    return true;
}

// Gives the list inside the profile, not a copy, chosen by the player block in play. The pointer
// should be used at once and not stored.
std::vector<int>* CGlobalHelpDialog::Collected() const {
    TPlayerProgress* progress = Progress();
    return progress ? &progress->notepad_pages[progress->player_index] : nullptr;
}

bool CGlobalHelpDialog::MarkPartFound(const std::string& name) {
    for (auto& object : objects)
        for (TPart& part : object)
            if (part.name == name) {
                part.found = true;
                // The flags are written to progress on each find, so nothing has to be saved when
                // the dialog closes.
                WritePartFlags();
                return true;
            }
    return false;
}

// Rebuilds the whole text in the same object and part order that Init reads it in. The two loops
// must stay in step, or saved finds would land on other parts.
void CGlobalHelpDialog::WritePartFlags() const {
    TPlayerProgress* progress = Progress();
    if (!progress)
        return;
    std::string flags;
    for (const auto& object : objects)
        for (const TPart& part : object)
            flags += part.found ? '1' : '0';
    progress->notepad_text_a = flags;
}

void CGlobalHelpDialog::Open() {
    CXDialog::Open();
    std::vector<int>* collected = Collected();
    if (!collected)
        return;
    // A page collected since the last close is the one shown.
    const int count = static_cast<int>(collected->size());
    // pagesSeen was noted at the last close. If it was 3 and there are 5 pages now, currentPage
    // becomes 4, the newest. With an equal count the page left open last time stays.
    if (count != pagesSeen)
        currentPage = count - 1;
    if (openAnimation < 0) {
        ShowContent();
        return;
    }
    // While this state is set Render draws only the animation. Update calls ShowContent once it
    // has stopped playing.
    animState = AnimOpening;
    g_AnimationManager.RewindAnimation(openAnimation);
    g_AnimationManager.PlayAnimation(openAnimation);
}

// Goes through two lists: currentPage is a place in the collected list, and the number found there
// picks the sprite. With 4, 0, 7 collected and currentPage 1, sprite 0 is shown. If either index
// is out of range the widget keeps its picture.
void CGlobalHelpDialog::ShowPage() {
    CBaseGui* main = FindChild("MainBackGround");
    std::vector<int>* collected = Collected();
    if (!main || !collected || currentPage < 0 || currentPage >= static_cast<int>(collected->size()))
        return;
    const int page = (*collected)[static_cast<std::size_t>(currentPage)];
    if (page < 0 || page >= static_cast<int>(pageSprites.size()))
        return;
    // The old picture is removed before the new one is added, so the widget holds a single sprite
    // and frame 0 is the page wanted.
    main->ClearAnimations();
    main->AddSprite(pageSprites[static_cast<std::size_t>(page)]);
    main->currentFrame = 0;
}

void CGlobalHelpDialog::ShowContent() {
    ShowPage();
    UpdateNextPrev();
    for (const char* name : {"button_book", "button_task", "button_object"})
        ShowButton(FindChild(name), true);
    contentVisible = true;
    ShowButton(FindChild("button_notepad"), contentVisible);
}

// Does not close by itself. It either allows the close at once or starts the animation, and Update
// calls Close when closeAllowed is set.
void CGlobalHelpDialog::RequestClose() {
    if (closeAnimation < 0) {
        closeAllowed = true;
        return;
    }
    animState = AnimClosing;
    g_AnimationManager.RewindAnimation(closeAnimation);
    g_AnimationManager.PlayAnimation(closeAnimation);
}

// The argument is ignored: closeAllowed alone decides, so a call from elsewhere has no effect
// before RequestClose has run its course.
void CGlobalHelpDialog::Close(bool) {
    if (!closeAllowed)
        return;
    CXDialog::Close(true);
    if (CBaseGui* button = RightMenuChild("NotepadBtn")) {
        button->drawSwitch = false;
        ShowButton(button, false);
    }
    // Taken at closing time so that Open can tell whether pages were added while the notepad was
    // shut.
    if (std::vector<int>* collected = Collected())
        pagesSeen = static_cast<int>(collected->size());
    closeAllowed = false;
    // The tasks start from their first page next time, whereas the tab and the current object are
    // kept.
    firstTask = 0;
    contentVisible = false;
    animState = AnimNone;
    g_AnimationManager.StopAnimation(openAnimation);
    g_AnimationManager.StopAnimation(closeAnimation);
    if (CGameController* controller = Controller())
        controller->ShowNotepadReadingButton();
}

void CGlobalHelpDialog::SelectTab(int newTab) {
    tab = newTab;
    UpdateNextPrev();
}

// Takes a place in the open list, not a task number, and does not check it: callers must stay
// below the size of openTasks.
int CGlobalHelpDialog::TaskLines(int openIndex) const {
    const int task = openTasks[static_cast<std::size_t>(openIndex)];
    return static_cast<int>(tasks[static_cast<std::size_t>(task)].size());
}

// Each task takes its lines plus one blank line, but the blank after the last one need not fit.
// With 10 lines a page and tasks of 4, 4 and 3 lines, the first two use 10 and the result is 2.
// Tasks of 4 and 5 lines also share a page, since 4 + 1 + 5 is 10.
int CGlobalHelpDialog::TaskPageEnd(int first) const {
    int used = 0;
    int index = std::max(first, 0);
    for (; index < static_cast<int>(openTasks.size()); ++index) {
        const int lines = TaskLines(index);
        if (lines > linesPerPage - used)
            break;
        used += lines + 1;
    }
    return index;
}

void CGlobalHelpDialog::Flip(bool forward) {
    std::vector<int>* collected = Collected();
    // A turn is ignored while the previous one is still fading, because previousPage and flipAlpha
    // can hold only one fade.
    if (flipAlpha > 0.0f || pageSprites.empty() || !collected || collected->empty())
        return;
    // Open leaves currentPage at -1 when the collected list has become empty, so it is raised to a
    // valid place before indexing.
    currentPage = std::max(currentPage, 0);
    const int last = static_cast<int>(collected->size()) - 1;
    if (currentPage <= last) {
        const int page = (*collected)[static_cast<std::size_t>(currentPage)];
        if (page >= 0 && page < static_cast<int>(pageSprites.size())) {
            flipAlpha = 255.0f;
            // The outgoing sprite has to be remembered before currentPage changes. DrawLayer then
            // fades it out over the page that ShowPage sets.
            previousPage = pageSprites[static_cast<std::size_t>(page)];
        }
    }
    if (forward && currentPage < last)
        ++currentPage;
    else if (!forward && currentPage > 0)
        --currentPage;
    ShowPage();
}

void CGlobalHelpDialog::Next() {
    g_SoundManager.PlaySound("notebook_pages", false);
    if (tab == TabBook)
        Flip(true);
    else if (tab == TabTasks)
        firstTask = nextPageTask;
    else if (currentObject + 1 < static_cast<int>(objects.size()))
        ++currentObject;
    UpdateNextPrev();
}

void CGlobalHelpDialog::Previous() {
    g_SoundManager.PlaySound("notebook_pages", false);
    if (tab == TabBook) {
        Flip(false);
    } else if (tab == TabTasks) {
        // Back while the tasks from there up to the old first one still make one page.
        int first = firstTask;
        // With 10 lines a page, tasks of 4, 4 and 3 lines and firstTask 2, a page from task 1 ends
        // at 3 and a page from task 0 ends at 2. Both reach the old start, so the view goes back
        // to 0.
        while (first > 0 && TaskPageEnd(first - 1) >= firstTask)
            --first;
        firstTask = first;
    } else if (currentObject > 0) {
        --currentObject;
    }
    UpdateNextPrev();
}

void CGlobalHelpDialog::UpdateNextPrev() {
    if (tab == TabBook) {
        std::vector<int>* collected = Collected();
        const int last = collected ? static_cast<int>(collected->size()) - 1 : -1;
        nextAllowed = currentPage < last;
        prevAllowed = currentPage > 0;
    } else if (tab == TabTasks) {
        // Starting at -1 cancels the blank line after the last task, which matches TaskPageEnd.
        // Tasks of 4 and 5 lines add up to 10 and need no next page when 10 lines fit.
        int lines = -1;
        for (int i = std::max(firstTask, 0); i < static_cast<int>(openTasks.size()); ++i)
            lines += TaskLines(i) + 1;
        nextAllowed = lines > linesPerPage;
        prevAllowed = firstTask != 0;
    } else {
        const int count = static_cast<int>(objects.size());
        nextAllowed = count >= 2 && currentObject < count - 1;
        prevAllowed = currentObject > 0;
    }
    ShowButton(FindChild("button_next"), nextAllowed);
    ShowButton(FindChild("button_prev"), prevAllowed);
}

void CGlobalHelpDialog::Update(float dt) {
    CXDialog::Update(dt);
    fade.Update(dt);
    // Once the fade has run out the old sprite is let go, and Flip accepts a new turn.
    if (flipAlpha > 0.0f && !MoveFloatTowards(&flipAlpha, 0.0f, kFlipSpeed))
        previousPage = nullptr;
    // The objects the hidden-object game noted as clicked are found.
    for (const std::string& name : g_notepadObjectNotes)
        MarkPartFound(name);
    g_notepadObjectNotes.clear();
    ShowButton(FindChild("button_notepad"), contentVisible);
    // The animations are moved on before the checks below, so one that ends in this step is
    // handled in the same step.
    for (int id : {openAnimation, closeAnimation})
        if (id >= 0)
            g_AnimationManager.UpdateAnimation(id, dt);
    if (animState == AnimOpening && !g_AnimationManager.IsAnimationPlaying(openAnimation)) {
        animState = AnimNone;
        g_AnimationManager.StopAnimation(openAnimation);
        ShowContent();
    } else if (animState == AnimClosing && !g_AnimationManager.IsAnimationPlaying(closeAnimation)) {
        animState = AnimNone;
        g_AnimationManager.StopAnimation(closeAnimation);
        closeAllowed = true;
    }
    if (closeAllowed)
        Close(true);
}

void CGlobalHelpDialog::DrawLayer(CBaseGui* layer, const qelVector& origin) {
    if (!layer || !layer->visible)
        return;
    const qelVector saved = layer->position;
    // The layer is drawn at its place plus the dialog's origin. The stored position is put back at
    // the end, otherwise the layer would drift further with every frame.
    layer->position = saved + origin;
    layer->Render();
    if (layer == FindChild("MainBackGround") && previousPage && flipAlpha > 0.0f) {
        // The page turned away from fades out over the new one.
        const auto a = static_cast<uint32_t>(std::lround(flipAlpha * static_cast<float>(alpha) / 255.0f));
        previousPage->SetColor((a << 24) | 0x00FFFFFFu);
        previousPage->Render(layer->position.x, layer->position.y);
        // The same sprite may be shown again as a current page, so it goes back to opaque white
        // after the fade.
        previousPage->SetColor(0xFFFFFFFFu);
    }
    layer->position = saved;
}

void CGlobalHelpDialog::Render() {
    if (animState == AnimOpening) {
        const qelVector& at = g_GameParams.animation_open_notepad_pos;
        g_AnimationManager.RenderAnimation(openAnimation, at.x, at.y, 0.0f);
        return;
    }
    if (animState == AnimClosing) {
        const qelVector& at = g_GameParams.animation_close_notepad_pos;
        g_AnimationManager.RenderAnimation(closeAnimation, at.x, at.y, 0.0f);
        return;
    }
    // tabDrawn starts at -1, so the first draw also brings the next and previous buttons up to
    // date.
    if (tab != tabDrawn) {
        tabDrawn = tab;
        UpdateNextPrev();
    }
    qelVector origin = position;
    if (CInterface* child = GetChildInterface())
        origin = origin + child->position;
    DrawLayer(FindChild("BgBackGround"), origin);
    if (tab == TabBook) {
        DrawLayer(FindChild("MainBackGround"), origin);
    } else if (tab == TabTasks) {
        DrawLayer(FindChild("Back_Task"), origin);
        int line = 0;
        // Must follow the same fitting rule as TaskPageEnd, or Previous would step back to pages
        // that differ from those drawn here.
        int remaining = linesPerPage;
        int index = std::max(firstTask, 0);
        for (; index < static_cast<int>(openTasks.size()); ++index) {
            const int lines = TaskLines(index);
            if (lines > remaining)
                break;
            if (taskFont)
                for (const std::string& text :
                     tasks[static_cast<std::size_t>(openTasks[static_cast<std::size_t>(index)])]) {
                    const std::wstring wide(text.begin(), text.end());
                    gui::DrawText(taskFont.get(), origin.x + taskX,
                                  origin.y + taskY + static_cast<float>(line * lineHeight), 0, wide.c_str());
                    ++line;
                }
            else
                line += lines;
            ++line;
            remaining -= lines + 1;
        }
        nextPageTask = index;
    } else {
        DrawLayer(FindChild("Back_Object"), origin);
        if (currentObject >= 0 && currentObject < static_cast<int>(objects.size()))
            for (const TPart& part : objects[static_cast<std::size_t>(currentObject)]) {
                // A part without its visible sprite is not drawn in either state, even if the
                // other sprite exists.
                if (!part.visibleSprite)
                    continue;
                qelSprite* sprite = part.found ? part.visibleSprite : part.invisibleSprite;
                if (sprite)
                    gui::DrawSpriteEx(sprite, origin.x + part.x, origin.y + part.y, 0.0f, 1.0f, 1.0f,
                                      nullptr);
            }
    }
    // The picture layers were drawn by hand, by tab: the dialog's own pass leaves them out.
    CBaseGui* layers[] = {FindChild("BgBackGround"), FindChild("MainBackGround"), FindChild("Back_Task"),
                          FindChild("Back_Object")};
    // The earlier visibility is remembered and put back after the base pass. If the layers stayed
    // hidden, DrawLayer would skip them in the next frame.
    bool shown[4] = {};
    for (int i = 0; i < 4; ++i)
        if (layers[i]) {
            shown[i] = layers[i]->visible;
            layers[i]->visible = false;
        }
    CXDialog::Render();
    for (int i = 0; i < 4; ++i)
        if (layers[i])
            layers[i]->visible = shown[i];
    // Drawn last so that the fade lies over the pages, the text and the buttons.
    fade.Render();
}
