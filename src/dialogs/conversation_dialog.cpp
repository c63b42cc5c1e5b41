// The character conversation: reading its file, the scene and line state machine, its fades, buttons and
// timed pictures.
#include "dialogs/conversation_dialog.h"

#include "controller/controller_callbacks.h"
#include "dialogs/achievement_popup.h"
#include "engine/qel_resource_manager.h"
#include "engine/qel_sprite.h"
#include "gui/gui_env.h"
#include "gui/gui_event_registry.h"
#include "gui/gui_manager.h"
#include "gui/gui_services.h"
#include "gui/text.h"
#include "media/animation_manager.h"
#include "media/movie_manager.h"
#include "media/movie_player.h"
#include "media/particle_manager.h"
#include "media/sound_manager.h"
#include "platform/data_paths.h"
#include "profiles/profile_manager.h"
#include "schemas/game_params.h"
#include "support/localization.h"
#include "support/motion.h"
#include "support/shell_state.h"
#include "support/view_transform.h"
#include "support/xml_loader.h"

#include <map>
#include <utility>

namespace {

// The alpha of a fully opaque animation draw.
const float kOpaque = 255.0f;

// Speed of the black drawn between lines, alpha units a second.
constexpr float kBlackSpeed = 300.0f;
// A first scene that starts without the black fade clears the screen at this speed.
constexpr float kClearAtOnceSpeed = 10000.0f;
// Set once the buttons have shown, so that they show once per conversation.
constexpr float kButtonsDone = 10000.0f;

// Plays a conversation read from an XML file: scenes made of timed lines, with pictures,
// particles, animations, movies and sounds. Start loads the file and either calls Begin directly
// or waits for the fade's black event, which reaches Begin through Finish. From then on Update
// drives the state machine: a line runs out or is clicked away, the screen may darken, and Advance
// picks the next line or scene, which LoadScene and ShowLine set up. Past the last scene Close
// starts the final fade and Finish ends the dialog. Items are either static, lasting the whole
// conversation, or belong to the current line.
enum EDrawKind : int {
    DrawStaticImage = 0,
    DrawStaticParticle = 1,
    DrawStaticAnimation = 2,
    DrawLineImage = 3,
    DrawLineParticle = 4,
    DrawFadingParticle = 5,
    DrawLineAnimation = 6,
    DrawMovie = 7,
};

bool HasProfile() {
    return g_ProfileManager.GetCurrentProfile() != nullptr;
}

// Visibility and enabling change together, so a hidden button is disabled too. Null is accepted
// because a layout may lack any of these widgets.
void ShowWidget(CBaseGui* widget, bool shown) {
    if (!widget)
        return;
    widget->SetVisible(shown);
    widget->SetEnabled(shown);
}

uint32_t WhiteWithAlpha(float alpha) {
    // The clamp keeps the shift within the top byte: 300 becomes 255, whereas unclamped it would
    // wrap to 44 and draw almost transparent.
    const int a = alpha < 0.0f ? 0 : alpha > 255.0f ? 255 : static_cast<int>(alpha);
    return (static_cast<uint32_t>(a) << 24) | 0x00FFFFFFu;
}

} // namespace

CDialogsDialog::CDialogsDialog() {
    drawOrder = 70;
}

CDialogsDialog::~CDialogsDialog() {
    // The handlers were registered with a raw pointer to this dialog, so they go first, before
    // anything they use is torn down.
    g_GuiEventRegistry.UnregisterUserData(this);
    StopChannel(staticSoundChannel);
    StopChannel(sceneSoundChannel);
    StopChannel(lineSoundChannel);
    ReleaseItems(true);
}

bool CDialogsDialog::Init() {
    CXDialog::Init();
    allText = dynamic_cast<CText*>(FindChild("all_text"));
    persText = dynamic_cast<CText*>(FindChild("pers_text"));
    okButton = FindChild("button_ok");
    // The OK button ends the conversation; a layout that names it as the dialog's OK control has it wired
    // by the dialog base already.
    if (okButton && (okId == -1 || FindChildById(okId) != okButton))
        g_GuiEventRegistry.Register(
            GUI_CHANNEL_WIDGETS, GUI_EVENT_CLICK, okButton, this,
            [](void*, void* self) { static_cast<CDialogsDialog*>(self)->Close(true); });
    g_GuiEventRegistry.Register(CBlackBlender::kEventChannel, CBlackBlender::kEventBlack, &fade, this,
                                &CDialogsDialog::OnFadeBlack);
    skipButton = FindChild("button_skip_to_next");
    if (skipButton)
        g_GuiEventRegistry.Register(GUI_CHANNEL_WIDGETS, GUI_EVENT_CLICK, skipButton, this,
                                    &CDialogsDialog::OnSkipClicked);
    return true;
}

void CDialogsDialog::OnFadeBlack(void*, void* self) {
    auto* dialog = static_cast<CDialogsDialog*>(self);
    // Black matters at two moments: at the end of the opening fade, when Finish goes on to Begin,
    // and at the end of the closing one. A black event at another time, such as while a line runs,
    // is ignored.
    if (dialog->talkState == TalkClosing || dialog->waitingForBlack)
        dialog->Finish();
}

void CDialogsDialog::OnSkipClicked(void*, void* self) {
    static_cast<CDialogsDialog*>(self)->Advance();
}

void CDialogsDialog::SetDialogFile(const std::string& path) {
    filePath = path;
}

void CDialogsDialog::Open() {
    const std::string named = GetProperty("file");
    if (!named.empty()) {
        SetDialogFile(named);
        // The property is used once. If it stayed, it would override a path given later through
        // SetDialogFile.
        properties.erase("file");
    }
    Start(false);
}

bool CDialogsDialog::LastHasNoBlackBlender() const {
    return !desc.Dialogs.empty() && desc.Dialogs.back().no_black_blender;
}

// Gives null before the first scene, after the last and once Finish has set the index to -1. The
// pointer leads into the loaded record, so it must not be kept across LoadFile.
const TPersDialog* CDialogsDialog::CurrentScene() const {
    if (sceneIndex < 0 || sceneIndex >= static_cast<int>(desc.Dialogs.size()))
        return nullptr;
    return &desc.Dialogs[static_cast<size_t>(sceneIndex)];
}

qelSprite* CDialogsDialog::FindSprite(const std::string& name) const {
    return resources && !name.empty() ? resources->GetSprite(name.c_str()) : nullptr;
}

void CDialogsDialog::StopChannel(int& channel) {
    if (channel >= 0)
        g_SoundManager.StopChannel(channel);
    // Forgetting the handle makes a second call harmless, which matters because both Close and the
    // destructor stop the same channels.
    channel = -1;
}

void CDialogsDialog::HideButtons() {
    ShowWidget(okButton, false);
    ShowWidget(skipButton, false);
    buttonsShown = false;
}

bool CDialogsDialog::LoadFile() {
    // Starting from an empty record keeps the previous conversation's scenes and flags from
    // surviving a refused file name.
    desc = TPersDialogs();
    // The name comes from data (an object's state, a game record): it must stay inside the data folder.
    if (!platform::IsDataPath(filePath)) {
        gui::WriteLog("Conversation: refused the file name \"" + filePath +
                      "\": not a relative path inside the data folder");
        return false;
    }
    switch (LoadXmlRecord(filePath.c_str(), kConversationRoot, desc)) {
    case XmlLoadResult::Missing:
        gui::WriteLog("Conversation: cannot read \"" + filePath + "\"");
        return false;
    case XmlLoadResult::WrongRoot:
        gui::WriteLog("Conversation: refused \"" + filePath + "\": its root element is not \"" +
                      kConversationRoot + "\"");
        desc = TPersDialogs();
        return false;
    default:
        return true;
    }
}

void CDialogsDialog::Start(bool noBlackStart) {
    CXDialog::Open();
    ReleaseItems(true);
    g_AchievementPopupQueue.Clear();
    ShowWidget(allText, false);
    ShowWidget(persText, false);
    HideButtons();
    // Must be cleared before the check below: with the flag still set, Finish would call Begin for
    // a conversation that failed to load instead of closing.
    waitingForBlack = false;
    if (!LoadFile() || desc.Dialogs.empty() || desc.Dialogs.front().Conversations.empty()) {
        Finish();
        return;
    }
    const bool direct = noBlackStart || desc.Dialogs.front().no_black_start;
    if (HasProfile())
        for (const std::string& sound : desc.Static_Sound)
            staticSoundChannel = g_SoundManager.PlaySound(sound.c_str(), false);
    if (direct) {
        Begin();
        return;
    }
    fade.Start(false, false, false, nullptr);
    // From here on the black event carries the start: OnFadeBlack calls Finish, which sees this
    // flag and runs Begin.
    waitingForBlack = true;
    g_SoundManager.PlaySound("pers_dialog_active", false);
}

void CDialogsDialog::Begin() {
    // The script must be loaded before LoadScene, since FindSprite takes sprites only from it.
    // With no script or a refused one, images are left out while the text still runs.
    resources.reset();
    if (!desc.Resources.empty()) {
        if (platform::IsDataPath(desc.Resources))
            resources = std::make_unique<qelResourceManager>(desc.Resources.c_str());
        else
            gui::WriteLog("Conversation: refused the resource script \"" + desc.Resources + "\"");
    }
    buttonDelay = 0.0f;
    // Set before LoadScene, because that call may replace the state, for instance with TalkAdvance
    // when the first line cannot be shown.
    talkState = TalkLine;
    sceneIndex = 0;
    lineIndex = 0;
    LoadScene();

    for (const TImage& image : desc.Static_Images)
        if (qelSprite* sprite = FindSprite(image.sprite)) {
            TItem item;
            item.image = image;
            item.sprite = sprite;
            staticImages.push_back(item);
        }
    for (const TImage& image : desc.Static_Particles) {
        TItem item;
        item.image = image;
        item.emitter = g_particleManager.CreateEmitter(image.sprite.c_str());
        // Items whose emitter or animation could not be created are not stored, so the static
        // lists hold valid handles only.
        if (item.emitter != -1)
            staticParticles.push_back(item);
    }
    for (const TImage& image : desc.Static_Animations) {
        TItem item;
        item.image = image;
        item.animation = g_AnimationManager.CreateAnimation(image.sprite.c_str());
        if (item.animation != -1) {
            g_AnimationManager.PlayAnimation(item.animation);
            staticAnimations.push_back(item);
        }
    }
    for (TItem& item : staticMovies)
        g_VarlinMovieManager.CloseMovie(item.movie);
    staticMovies.clear();
    for (const TImage& image : desc.Static_Movies) {
        TItem item;
        item.image = image;
        item.movie = g_VarlinMovieManager.OpenMovie(image.sprite);
        staticMovies.push_back(item);
    }

    // Only the file's own flag selects the fast clearing. A caller that passed noBlackStart for a
    // file without the flag skips the darkening but still gets the normal lightening.
    const bool quiet = desc.Dialogs.front().no_black_start;
    const float clearAtOnce = kClearAtOnceSpeed;
    fade.Start(true, quiet, quiet, quiet ? &clearAtOnce : nullptr);
    wasDown = false;
}

// Runs for each new line, not just for each new scene: the items of all the scene's lines are
// released and made again, so their timers start over.
void CDialogsDialog::LoadScene() {
    // The previous line's effects die out on their own while the next line shows.
    for (TItem& item : lineParticles) {
        // Line emitters are made at their first draw, so one that was never drawn has nothing to
        // stop.
        if (item.emitter == -1)
            continue;
        g_particleManager.StopEmitter(item.emitter, false);
        fadingParticles.push_back(item);
    }
    // The emitters now belong to the fading list. Clearing this one first keeps ReleaseItems from
    // destroying them while they die out.
    lineParticles.clear();
    ReleaseItems(false);
    if (sceneIndex >= static_cast<int>(desc.Dialogs.size())) {
        talkState = TalkOver;
        return;
    }
    const TPersDialog* scene = CurrentScene();
    if (!scene)
        return;
    // The last scene changes lines without black because the closing fade darkens the end. With
    // three scenes this holds for index 2, as 2 + 1 equals 3.
    switchWithoutBlack = scene->no_black_blender || sceneIndex + 1 == static_cast<int>(desc.Dialogs.size());
    for (const TConversation& line : scene->Conversations) {
        if (qelSprite* sprite = FindSprite(line.image.sprite)) {
            TItem item;
            item.image = line.image;
            item.sprite = sprite;
            lineImages.push_back(item);
        }
        for (const TImage& image : line.Images)
            if (qelSprite* sprite = FindSprite(image.sprite)) {
                TItem item;
                item.image = image;
                item.sprite = sprite;
                lineImages.push_back(item);
                // Started on the stored copy, since that is the one Update advances and
                // ReleaseItems stops.
                lineImages.back().image.sound.Start();
            }
        for (const TImage& image : line.Particles) {
            // The emitter stays unset here; DrawItems creates it and Update starts it when its
            // time comes.
            TItem item;
            item.image = image;
            lineParticles.push_back(item);
        }
        for (const TImage& image : line.Animations) {
            TItem item;
            item.image = image;
            item.animation = g_AnimationManager.CreateAnimation(image.sprite.c_str());
            if (item.animation != -1) {
                g_AnimationManager.PlayAnimation(item.animation);
                lineAnimations.push_back(item);
            }
        }
        for (const TImage& image : line.Movies) {
            TItem item;
            item.image = image;
            item.movie = g_VarlinMovieManager.OpenMovie(image.sprite);
            lineMovies.push_back(item);
        }
        if (HasProfile() && !line.sound.empty())
            lineSoundChannel = g_SoundManager.PlaySound(line.sound.c_str(), false);
    }
    ShowLine();
}

void CDialogsDialog::ShowLine() {
    const TPersDialog* scene = CurrentScene();
    if (!scene) {
        // Reached when Advance has run past the last scene. The next Update then closes the
        // dialog.
        talkState = TalkOver;
        for (CText* text : {allText, persText})
            if (text) {
                text->SetText(L"");
                ShowWidget(text, false);
            }
        return;
    }
    StopChannel(sceneSoundChannel);
    if (!scene->sound.empty())
        sceneSoundChannel = g_SoundManager.PlaySound(scene->sound.c_str(), false);
    if (lineIndex < 0 || lineIndex >= static_cast<int>(scene->Conversations.size())) {
        // A scene without lines is not an error: the next Update advances past it.
        talkState = TalkAdvance;
        return;
    }
    const TConversation& line = scene->Conversations[static_cast<size_t>(lineIndex)];
    // Type 1 speaks through one text widget and type 0 through the other. Any other type hides
    // both, yet its time still runs, which makes a pause without text.
    ShowWidget(allText, line.type == 1);
    ShowWidget(persText, line.type == 0);
    for (CText* text : {allText, persText})
        if (text) {
            text->SetText(L"");
            text->alignment = line.align;
        }
    lineTime = static_cast<float>(line.time);
    CText* shown = line.type == 1 ? allText : line.type == 0 ? persText : nullptr;
    if (shown) {
        shown->SetText(g_Localization.GetText(line.speech.c_str()));
        shown->MoveTo(line.talk_pos.x, line.talk_pos.y);
    }
}

void CDialogsDialog::Advance() {
    // After Finish the index is -1, so a late click on the skip button does nothing.
    if (sceneIndex < 0)
        return;
    if (sceneIndex >= static_cast<int>(desc.Dialogs.size())) {
        talkState = TalkOver;
        return;
    }
    // Set before the loading calls below, which may replace it with TalkAdvance or TalkOver.
    talkState = TalkLine;
    // Time is left only when a click brought us here, so a line that ran out by itself goes
    // straight on. With a movie of 10 seconds at second 6, the click updates it by 4 and keeps the
    // line for 4 more; another click then finds the movie finished and advances.
    if (desc.Click_to_continue && !staticMovies.empty() && staticMovies.front().movie && lineTime > 0.0f) {
        CVarlinMovie* movie = staticMovies.front().movie;
        if (!movie->IsFinished()) {
            // The click plays the movie to its end; the line stays while what is left of it runs.
            const float left = movie->GetLifeTime() - movie->GetClock();
            movie->Update(left > 0.0f ? left : 0.0f);
            lineTime = left;
            return;
        }
    }
    // With two lines in the first scene and one in the second, the pairs of scene and line run
    // 0/0, 0/1, 1/0 and then 2/0, where ShowLine finds no scene and ends the talk.
    ++lineIndex;
    const TPersDialog* scene = CurrentScene();
    if (scene && lineIndex < static_cast<int>(scene->Conversations.size())) {
        LoadScene();
        return;
    }
    ++sceneIndex;
    lineIndex = 0;
    if (sceneIndex < static_cast<int>(desc.Dialogs.size())) {
        LoadScene();
        return;
    }
    ShowLine();
}

void CDialogsDialog::Update(float dt) {
    CXDialog::Update(dt);
    fade.Update(dt);
    if (talkState == TalkLine) {
        // The delay is counted only while a line is running. After the buttons have shown, the
        // value jumps to kButtonsDone, so this block never shows them again in the same
        // conversation.
        if (buttonDelay < g_GameParams.delay_skip) {
            buttonDelay += dt;
        } else if (buttonDelay < kButtonsDone) {
            const int which = desc.Show_button_dialog;
            // Value 1 shows the OK button, 2 the skip button, 3 both, and any other value none.
            ShowWidget(okButton, which == 1 || which == 3);
            ShowWidget(skipButton, which == 2 || which == 3);
            buttonsShown = skipButton && skipButton->visible;
            buttonDelay = kButtonsDone;
        }
    }
    bool down = false;
    if (buttonsShown) {
        down = g_GuiManager.Mouse().Down();
        if (down && skipButton) {
            float mx = 0.0f, my = 0.0f;
            g_GuiManager.Mouse().GetPointer(&mx, &my);
            const qelVector at = skipButton->GetScreenPos(true);
            // A press on the skip button is left to its own click handler. Counted here as well,
            // one click could advance the talk twice.
            if (mx >= at.x && my >= at.y && mx < at.x + static_cast<float>(skipButton->rect.width) &&
                my < at.y + static_cast<float>(skipButton->rect.height))
                down = false;
        }
    }
    switch (talkState) {
    case TalkLine: {
        lineTime -= dt;
        // The click counts on release, so holding the button down does not run through several
        // lines.
        const bool released = wasDown && !down;
        const bool clicked = released && desc.Click_to_continue && skipButton && skipButton->visible;
        if (lineTime < 0.0f || clicked)
            talkState = switchWithoutBlack ? TalkAdvance : TalkDarkening;
        break;
    }
    case TalkAdvance:
        Advance();
        break;
    case TalkOver:
        // Close empties the item lists, so the loops further down find nothing to update in this
        // frame.
        Close(true);
        break;
    case TalkDarkening:
        // At 300 units a second the full 255 takes 0.85 seconds. Advancing waits for that, so the
        // pictures change behind the black.
        if (!MoveValueTowards(blackAlpha, 255.0f, kBlackSpeed, &dt))
            talkState = TalkAdvance;
        break;
    default:
        break;
    }
    // In every other state the black recedes at the same speed, which uncovers the next line after
    // a darkening.
    if (talkState != TalkDarkening)
        MoveValueTowards(blackAlpha, 0.0f, kBlackSpeed, &dt);
    wasDown = down;

    for (TItem& item : lineImages)
        item.image.sound.Update(dt);
    for (TItem& item : lineParticles) {
        item.timer += dt;
        // Needs an emitter, which exists only after the first draw, and a timer past the start
        // time. The flag keeps it from being started again every frame.
        if (item.emitter != -1 && !item.started && item.image.start_time < item.timer) {
            g_particleManager.StartEmitter(item.emitter);
            item.started = true;
        }
        if (item.emitter != -1)
            g_particleManager.UpdateEmitter(dt, item.emitter);
    }
    for (size_t i = 0; i < fadingParticles.size();) {
        TItem& item = fadingParticles[i];
        g_particleManager.UpdateEmitter(dt, item.emitter);
        // A stopped emitter stays until its last particles are gone. Erasing moves the next item
        // into this place, so the index advances only when nothing was erased.
        if (!g_particleManager.IsEmitterActive(item.emitter)) {
            g_particleManager.DestroyEmitter(item.emitter);
            fadingParticles.erase(fadingParticles.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    for (TItem& item : lineAnimations)
        g_AnimationManager.UpdateAnimation(item.animation, dt);
    for (std::vector<TItem>* movies : {&lineMovies, &staticMovies})
        for (TItem& item : *movies)
            if (item.movie)
                item.movie->Update(dt);
    for (TItem& item : staticParticles)
        if (item.image.start_time < item.timer)
            g_particleManager.UpdateEmitter(dt, item.emitter);
    for (TItem& item : staticAnimations)
        g_AnimationManager.UpdateAnimation(item.animation, dt);
    for (TItem& item : lineImages) {
        item.timer += dt;
        if (item.image.start_time > item.timer)
            continue;
        const float speed = item.image.coeff_int;
        // A life time of 0 or less means no end. With a start of 1 and a life of 3, the image
        // brightens from second 1 and fades after second 4; its looping sound stops once the alpha
        // has reached 0.
        if (item.image.life_time > 0.0f && item.image.life_time < item.timer - item.image.start_time) {
            if (!MoveValueTowards(item.alpha, 0.0f, speed, &dt))
                item.image.sound.StopLoop(false);
        } else {
            MoveValueTowards(item.alpha, 255.0f, speed, &dt);
        }
    }
}

void CDialogsDialog::Close(bool) {
    // A second call during the closing fade must not start that fade again.
    if (talkState == TalkClosing)
        return;
    // The items point at sprites taken from the resource manager, so they are dropped before it
    // is.
    ReleaseItems(true);
    resources.reset();
    // Set before the fade starts, because OnFadeBlack calls Finish only in this state or while the
    // opening waits.
    talkState = TalkClosing;
    StopChannel(staticSoundChannel);
    StopChannel(sceneSoundChannel);
    StopChannel(lineSoundChannel);
    HideButtons();
    if (LastHasNoBlackBlender())
        Finish();
    else
        fade.Start(false, false, false, nullptr);
}

void CDialogsDialog::Finish() {
    if (waitingForBlack) {
        // Cleared before Begin, whose own fade may raise a black event: with the flag still set,
        // OnFadeBlack would enter Begin again.
        waitingForBlack = false;
        Begin();
        return;
    }
    const bool keepPicture = LastHasNoBlackBlender();
    CXDialog::Close(true);
    sceneIndex = -1;
    talkState = TalkIdle;
    // Passes the screen on to the controller: overlay 255 when the talk ended in black, 0 when the
    // last scene asks for no black, so the picture carries over.
    ControllerUi().SetRenderOverlay(keepPicture ? 0 : 255);
    ReleaseItems(true);
    resources.reset();
}

// With false, as LoadScene calls it, only the current line's items go; the static ones and the
// particles still dying out remain. Every list is cleared after its handles are released, so
// repeated calls are harmless.
void CDialogsDialog::ReleaseItems(bool all) {
    for (TItem& item : lineImages)
        item.image.sound.StopLoop(false);
    lineImages.clear();
    for (TItem& item : lineParticles)
        g_particleManager.DestroyEmitter(item.emitter);
    lineParticles.clear();
    for (TItem& item : lineAnimations)
        g_AnimationManager.DeleteAnimation(&item.animation, true);
    lineAnimations.clear();
    for (TItem& item : lineMovies)
        if (item.movie)
            g_VarlinMovieManager.CloseMovie(item.movie);
    lineMovies.clear();
    if (!all)
        return;
    for (TItem& item : fadingParticles)
        g_particleManager.DestroyEmitter(item.emitter);
    fadingParticles.clear();
    for (TItem& item : staticImages)
        item.image.sound.StopLoop(false);
    staticImages.clear();
    for (TItem& item : staticParticles)
        g_particleManager.DestroyEmitter(item.emitter);
    staticParticles.clear();
    for (TItem& item : staticAnimations)
        g_AnimationManager.DeleteAnimation(&item.animation, true);
    staticAnimations.clear();
    for (TItem& item : staticMovies)
        if (item.movie)
            g_VarlinMovieManager.CloseMovie(item.movie);
    staticMovies.clear();
}

void CDialogsDialog::DrawItems() {
    // Lower layers are drawn first. Within one layer a multimap keeps the order of insertion, so
    // the calls below decide ties: static images lie at the bottom and movies on top. The stored
    // pointers are valid because no item vector changes size during drawing.
    std::multimap<int, std::pair<TItem*, int>> list;
    auto add = [&list](std::vector<TItem>& items, int kind) {
        for (TItem& item : items)
            list.emplace(item.image.draw_layer, std::make_pair(&item, kind));
    };
    add(staticImages, DrawStaticImage);
    add(staticParticles, DrawStaticParticle);
    add(staticAnimations, DrawStaticAnimation);
    add(lineImages, DrawLineImage);
    add(lineParticles, DrawLineParticle);
    add(fadingParticles, DrawFadingParticle);
    add(lineAnimations, DrawLineAnimation);
    add(lineMovies, DrawMovie);
    add(staticMovies, DrawMovie);
    for (auto& [layer, entry] : list) {
        TItem& item = *entry.first;
        const qelVector& pos = item.image.pos;
        switch (entry.second) {
        case DrawStaticImage:
            gui::DrawSpriteEx(item.sprite, pos.x, pos.y, 0.0f, 1.0f, 1.0f, nullptr);
            break;
        case DrawStaticParticle:
        case DrawFadingParticle:
            g_particleManager.SetEmitterPosition(item.emitter, pos, false);
            g_particleManager.RenderEmitter(item.emitter, nullptr, false);
            break;
        case DrawStaticAnimation:
        case DrawLineAnimation:
            g_AnimationManager.RenderAnimation(item.animation, pos.x, pos.y, 0.0f, nullptr, &kOpaque);
            break;
        case DrawLineImage: {
            if (item.image.start_time > item.timer)
                break;
            const bool lifeLeft = item.image.life_time <= 0.0f || item.timer <= item.image.life_time;
            // An image present from the start of its line follows the text's alpha, so both appear
            // together. Once its life is over, or when it starts later, the alpha computed in
            // Update is used.
            const float alpha = item.image.start_time == 0.0f && lifeLeft
                                    ? (persText ? static_cast<float>(persText->GetAlpha()) : 255.0f)
                                    : item.alpha;
            const uint32_t colour = WhiteWithAlpha(alpha);
            gui::DrawSpriteEx(item.sprite, pos.x, pos.y, 0.0f, 1.0f, 1.0f, &colour);
            break;
        }
        case DrawLineParticle:
            if (item.emitter == -1)
                item.emitter = g_particleManager.CreateEmitter(item.image.sprite.c_str());
            g_particleManager.SetEmitterPosition(item.emitter, pos, false);
            g_particleManager.RenderEmitter(item.emitter, nullptr, false);
            break;
        case DrawMovie:
            if (item.movie)
                item.movie->Render();
            break;
        default:
            break;
        }
    }
}

// The order makes the layers: items, the dialog's widgets, the black between lines, the two
// buttons once more so that they stay visible above it, and the fade over everything.
void CDialogsDialog::Render() {
    DrawItems();
    CXDialog::Render();
    const int black = static_cast<int>(blackAlpha);
    if (black != 0 && g_blackScreenSprite) {
        // The black sprite stretched over the whole screen.
        const uint32_t saved = g_blackScreenSprite->quad.v[0].col;
        g_blackScreenSprite->SetColor(static_cast<uint32_t>(black & 0xFF) << 24, -1);
        const float w = static_cast<float>(g_screenWidth > 0 ? g_screenWidth : 1024);
        const float h = static_cast<float>(g_screenHeight > 0 ? g_screenHeight : 768);
        g_blackScreenSprite->RenderStretch(0.0f, 0.0f, w, h);
        g_blackScreenSprite->SetColor(saved, -1);
        // The overlay is only ever raised here, so a darker value set elsewhere in the frame
        // survives.
        if (black > g_frameOverlayAlpha)
            g_frameOverlayAlpha = black;
    }
    for (CBaseGui* button : {okButton, skipButton})
        if (button && button->visible) {
            const qelVector saved = button->position;
            // The button's position is relative to the dialog. Drawn outside the dialog's own
            // pass, it needs the dialog's position added for the draw and removed afterwards, or
            // it would drift every frame.
            button->position = button->position + position;
            button->Render();
            button->position = saved;
        }
    fade.Render();
}
