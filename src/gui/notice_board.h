// The notice board: short messages to the player shown over everything for a few seconds each, one after
// another, without stopping the game or taking its input. The shell installs it as the player-notice sink,
// steps it every frame and draws it last.
#pragma once

#include "support/player_notice.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

class qelFont;

class CNoticeBoard : public IPlayerNoticeSink {
public:
    // Seconds a notice stays; it fades in and out at its ends.
    static constexpr float kShowSeconds = 5.0f;
    static constexpr float kFadeSeconds = 0.4f;
    // Notices waiting behind the one shown; later ones are dropped.
    static constexpr size_t kMaxWaiting = 4;
    // The band's least width, the room it leaves at the picture's sides and the room its text leaves
    // inside it (both sides together).
    static constexpr float kMinBandWidth = 320.0f;
    static constexpr float kSideMargin = 32.0f;
    static constexpr float kTextMargin = 48.0f;

    // Queues a notice; a text equal to the one shown or to the last waiting one is not repeated.
    void ShowNotice(const std::string& text) override;
    void Update(float dt);
    // Draws the shown notice centred across a picture of the given size, a third of the way down, clear
    // of the play screen's controls, on a band inside the picture that its lines are wrapped to.
    void Render(int pictureWidth, int pictureHeight);
    // Back to no notice and an empty queue (the font stays).
    void Reset();

    // The notice shown now; empty when none.
    const std::string& Current() const { return current; }
    // Its opacity, 0 to 1.
    float Opacity() const;
    size_t Waiting() const { return waiting.size(); }

    qelFont* font = nullptr;

private:
    std::string current;
    float shownFor = 0.0f;
    std::deque<std::string> waiting;
};

// A notice laid out in lines no wider than the width (as the function measures it): each of its own lines
// ('\n') is wrapped at its spaces as prose is; a word that alone is wider than the width (a long path) keeps
// its end, a file's name, behind a leading "...", from a '/' on where its end still fits.
std::vector<std::wstring> LayNoticeLines(const std::wstring& text, float maxWidth,
                                         const std::function<float(const std::wstring&)>& widthOf);

extern CNoticeBoard g_NoticeBoard;
