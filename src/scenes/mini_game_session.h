// The mini-games mode's play state: the levels of the mini-games list one after another (or the flagged
// levels of one key), a level prepared in the list and run with Go, stopped and rewound to the layout saved
// when it began, the level end with its score, the move to the next level, the help pages, the part map
// and the guide arrows.
#pragma once

#include <string>
#include <vector>

struct TMiniGameLevel;

// The level chosen in the mini-games menu (-1 and null: the whole list in order), and the level in play.
extern int g_miniGamesChoice;
extern TMiniGameLevel* g_miniGamesChosenLevel;
extern TMiniGameLevel* g_currentMiniGameLevel;

// What the mode asks of the level list, the profile, the screen and the world. The scene installs an
// implementation; tests install fakes.
class IMiniGameSessionHost {
public:
    virtual ~IMiniGameSessionHost() = default;

    // The level list.
    virtual TMiniGameLevel* FirstLevel() { return nullptr; }
    // The level the current player stands at in the whole list (the list's first level by default).
    virtual TMiniGameLevel* PlayerPlace() { return FirstLevel(); }
    virtual TMiniGameLevel* NextLevel(TMiniGameLevel* /*level*/, int /*key*/) { return nullptr; }
    virtual int IndexOf(TMiniGameLevel* /*level*/, bool /*skipFlagged*/) { return -1; }
    virtual int UnflaggedCount() { return 0; }
    // Opens the level's resources and applies its layout (layoutPath null: the level's own).
    virtual void LoadLevel(TMiniGameLevel* /*level*/, const std::string* /*layoutPath*/) {}
    virtual void ReleaseLevel(TMiniGameLevel* /*level*/) {}
    virtual int ScoreForLevel(TMiniGameLevel* /*level*/) { return 0; }
    virtual void AddLevelScore(TMiniGameLevel* /*level*/) {}
    virtual void ResetBonus() {}
    virtual void SetBonus(int /*bonus*/) {}
    virtual int Bonus() { return 0; }
    virtual int RemainingSeconds(TMiniGameLevel* /*level*/) { return 0; }
    // Takes dt seconds from the level's time; false once none is left.
    virtual bool SpendTime(TMiniGameLevel* /*level*/, float /*dt*/) { return true; }
    virtual std::wstring Title(TMiniGameLevel* /*level*/) { return {}; }

    // The profile.
    virtual bool HasProfile() { return false; }
    virtual bool RelaxMode() { return false; }
    virtual bool PlayBack() { return false; }
    virtual int ProfileScore() { return 0; }
    virtual void SaveSession(TMiniGameLevel* /*level*/) {}

    // Screen and world.
    virtual std::wstring Translate(const char* key) {
        return std::wstring(key, key + std::char_traits<char>::length(key));
    }
    virtual void SetWidget(const char* /*name*/, bool /*enabled*/, bool /*visible*/) {}
    virtual void SetButtonState(const char* /*name*/, int /*state*/) {}
    virtual void SetListInput(bool /*on*/) {}
    virtual void ClearList() {}
    virtual void SetText(const char* /*name*/, const std::wstring& /*text*/) {}
    virtual void OpenHelp(bool /*promptShown*/, bool /*open*/) {}
    virtual void OpenPartMap(int /*part*/, bool /*beginsPart*/) {}
    // The level-end window with the level's score, the time bonus its run counted and the seconds the level
    // was played.
    virtual bool ShowExitSplash(int /*score*/, int /*bonus*/, float /*seconds*/) { return false; }
    virtual bool IsDialogOpen() { return false; }
    virtual void SaveLayout(const std::string& /*path*/) {}
    virtual void ClearFreeAnimations() {}
    virtual void FreeParticleEntries() {}
    virtual void ChangeToMainMenu() {}

    // The run of the level's pieces: begun by Go, moved on in every update of a run; the outcome is
    // above 0 when the level's goal is reached, below 0 when the run failed, 0 while it goes on.
    virtual void BeginRun() {}
    virtual int AdvanceRun(float /*dt*/) { return 0; }
};

class CMiniGameSession {
public:
    enum : int { StatePlaying = 0, StateRewinding = 1, StateLevelEnd = 2, StateBonus = 3 };
    // The bonus of a level whose goal is reached: points for each whole second left.
    static constexpr int kBonusPerSecond = 10;

    // layoutPath: where the layout of a run's start is written and read back ("game.xml" in the user's
    // folder, never the program's).
    CMiniGameSession(IMiniGameSessionHost* host, std::string layoutPath);

    void Start();
    void StartLevel(TMiniGameLevel* level, bool showHelp, bool fromSavedLayout, bool fromStart);
    void Update(float dt);
    void UpdateState(float dt);
    // The score text: the profile's score and the points of this sitting's levels, plus the bonus counted so
    // far (only with a profile).
    void Render();
    void LevelEnd();
    void NextLevel();
    // The part of the list (of five) that the level begins; -1 when none is shown.
    int ShowPartMap(bool fromStart);
    void Release();

    void OnGo();
    void OnStop();
    void OnRefresh();

    bool running = false;
    bool won = false;
    float endDelay = 0.0f;
    float arrowTimer = 0.0f;
    bool rewindStarted = false;
    int state = StatePlaying;
    float rewindPos = -1.0f;
    int rewindFrame = -1;
    float displayedBonus = 0.0f;
    // The level being played and how long it has been played, its runs and rewinds included.
    TMiniGameLevel* timedLevel = nullptr;
    float playedSeconds = 0.0f;
    TMiniGameLevel* lastShownLevel = nullptr;
    // The points (level score and bonus) of the levels won since the mode began while one mini-game of the
    // menu is played: the profile's score does not take them, and the score text goes on from them.
    int sittingPoints = 0;
    // The recorded frames of a run (sprites, animation parts and particle systems per frame).
    std::vector<std::vector<int>> recordedFrames;

private:
    IMiniGameSessionHost& Host();
    // A run moved on: the goal reached counts the bonus before the level end; a failed run, or one whose
    // time ran out (never in relax mode), waits for a failed level end.
    void RunOn(float dt);
    IMiniGameSessionHost* host;
    std::string layoutPath;
};

// Where the mode reads its busy cursor: the data root's "AppStarting.ani" (found as any data path), and
// where it keeps the layout of a run's start: "game.xml" in the given user folder.
std::string MiniGamesCursorPath();
std::string MiniGamesLayoutPath(const std::string& userFolder);
