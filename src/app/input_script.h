// Input scripts of unattended runs: a text file of timed mouse and keyboard events that the shell feeds in
// where the windowing system's own events enter, one line an event: "<frame> <verb> <arguments>".
#pragma once

#include <string>
#include <vector>

enum class InputVerb { Move, Click, RightClick, Press, Release, Key, Text };

// One line of a script. Coordinates are in the game's picture; key is a virtual-key number.
struct TInputScriptEvent {
    int line = 0;
    long frame = 0;
    InputVerb verb = InputVerb::Move;
    int x = 0;
    int y = 0;
    int key = 0;
    // A key held around the key: Alt, Ctrl or Shift (virtual-key number); 0 none.
    int modifier = 0;
    std::string text;
};

// The virtual-key number of a key name ("Escape", "Return", "Backspace", "Tab", "Space", "F1".."F12",
// a letter or a digit; case does not matter); 0 for an unknown name.
int InputKeyFromName(const std::string& name);

// Reads one line. Blank lines and lines starting with '#' hold no event (true, *hasEvent false). False with
// a reason for a line that cannot be read.
bool ParseInputScriptLine(const std::string& line, TInputScriptEvent* event, bool* hasEvent,
                          std::string* error);
// Reads a whole script; the error names the file and the line.
bool LoadInputScript(const std::string& path, std::vector<TInputScriptEvent>* events, std::string* error);

// The single window events a script event becomes. A click is a move onto its point on the frame before
// (when the pointer is elsewhere), the press on its frame and the release on the next; "down" and "up"
// are the left button's press and release alone, each after a move onto its point on the frame before
// when the pointer is elsewhere (a drag: down, moves, up); a key goes down on
// its frame and up on the next; a key with a modifier ("Alt+Return") is the modifier going down on the
// frame, the key down and up on the two frames after and the modifier up on the next; text is typed one
// character a frame.
struct TInputStep {
    enum Kind { Move, ButtonDown, ButtonUp, KeyDown, KeyUp, Text };
    long frame = 0;
    Kind kind = Move;
    int x = 0;
    int y = 0;
    int code = 0; // button (1 left, 2 right) or virtual key
    std::string text;
};
std::vector<TInputStep> ExpandInputScript(const std::vector<TInputScriptEvent>& events);

// Where the player's steps go: the window's event queue in the program, a recorder in tests.
class IInputStepSink {
public:
    virtual ~IInputStepSink() = default;
    // Whether events still wait in the queue (the next step then waits a frame).
    virtual bool Busy() = 0;
    virtual void Deliver(const TInputStep& step) = 0;
};

// Feeds the steps in order. The engine takes one window event a frame, so at most one step is handed over
// for each frame, and only while nothing else waits: a step whose frame is taken by an earlier one comes
// on the next free frame, never before its own.
class CInputScriptPlayer {
public:
    void Load(std::vector<TInputStep> steps);
    // Called once a frame, after frame `frame` has been drawn: hands over the step due by the next frame.
    void Tick(long frame, IInputStepSink& sink);
    bool Done() const { return next_ >= steps_.size(); }

private:
    std::vector<TInputStep> steps_;
    size_t next_ = 0;
};

// The shell's script of this run (QEL_INPUT_SCRIPT): read at start-up; false with a message when the file
// cannot be read or holds a bad line. Without the variable there is no script and the result is true.
bool LoadRunInputScript(std::string* error);
// Hands the next due step of the run's script to the engine's window.
void TickRunInputScript(long frame);
