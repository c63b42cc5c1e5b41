// CDialogsDialog: a scripted character conversation. Scenes of pictures, effects, animations and movies on
// draw layers, over which lines of text follow one another ("pers_text" for a character, "all_text" for
// the narrator) with their sounds, black fades between lines and scenes, and optional skip and OK buttons.
// The conversation is a "TPersDialogs" file named by the caller; the dialog closes with OK (event 7) when
// it is over, so the caller goes on.
#pragma once

#include "gui/xdialog.h"
#include "media/black_blender.h"
#include "schemas/conversations.h"

#include <memory>
#include <string>
#include <vector>

class CText;
class CVarlinMovie;
class qelResourceManager;
class qelSprite;

class CDialogsDialog : public CXDialog {
public:
    // The conversation's states.
    enum : int {
        TalkIdle = 0,
        TalkLine = 1,
        TalkAdvance = 3,
        TalkOver = 4,
        TalkClosing = 5,
        TalkDarkening = 6,
    };

    // A picture, effect, animation or movie of the conversation with its run-time part.
    struct TItem {
        TImage image;
        qelSprite* sprite = nullptr;
        int emitter = -1;
        int animation = -1;
        CVarlinMovie* movie = nullptr;
        float timer = 0.0f;
        float alpha = 0.0f;
        // An effect's emitter has been started.
        bool started = false;
    };

    CDialogsDialog();
    CDialogsDialog(const CDialogsDialog&) = delete;
    CDialogsDialog& operator=(const CDialogsDialog&) = delete;
    ~CDialogsDialog() override;

    void Render() override;
    void Update(float dt) override;
    bool Init() override;
    void Close(bool ok) override;
    // Opening the dialog starts the conversation of the file last set, or of the layout property "file"
    // when a caller that only knows the dialog by name set that.
    void Open() override;

    void DrawItems();
    // Stops and forgets the line items; with all, the conversation-wide ones as well.
    void ReleaseItems(bool all);

    // The conversation file the next Start reads (a path inside the data folder).
    void SetDialogFile(const std::string& path);
    // Reads the file and runs the conversation; without noBlackStart (and without the first scene's
    // "no_black_start") the screen first fades to black.
    void Start(bool noBlackStart);
    // Whether the loaded conversation has scenes and its last one has "no_black_blender".
    bool LastHasNoBlackBlender() const;
    // The skip button: the next line, or the next scene.
    void Advance();

    CBlackBlender fade;
    int talkState = TalkIdle;
    bool waitingForBlack = false;
    TPersDialogs desc;
    std::string filePath;
    CText* allText = nullptr;
    CText* persText = nullptr;
    CBaseGui* okButton = nullptr;
    CBaseGui* skipButton = nullptr;
    int sceneIndex = -1;
    int lineIndex = 0;
    std::vector<TItem> lineImages;
    std::vector<TItem> lineParticles;
    std::vector<TItem> fadingParticles;
    std::vector<TItem> lineAnimations;
    std::vector<TItem> lineMovies;
    std::vector<TItem> staticImages;
    std::vector<TItem> staticParticles;
    std::vector<TItem> staticAnimations;
    std::vector<TItem> staticMovies;
    int staticSoundChannel = -1;
    int sceneSoundChannel = -1;
    int lineSoundChannel = -1;
    std::unique_ptr<qelResourceManager> resources;
    float lineTime = 0.0f;
    bool wasDown = false;
    // The full-screen black drawn over the pictures while lines change.
    float blackAlpha = 0.0f;
    bool switchWithoutBlack = false;
    float buttonDelay = 0.0f;
    bool buttonsShown = false;

private:
    static void OnFadeBlack(void* source, void* self);
    static void OnSkipClicked(void* source, void* self);
    bool LoadFile();
    void Begin();
    void LoadScene();
    void ShowLine();
    void Finish();
    void HideButtons();
    const TPersDialog* CurrentScene() const;
    qelSprite* FindSprite(const std::string& name) const;
    void StopChannel(int& channel);
};

// The conversation file's root element.
constexpr const char* kConversationRoot = "TPersDialogs";
