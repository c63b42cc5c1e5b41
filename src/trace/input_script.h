// Input scripts of unattended runs: a text file of timed mouse and keyboard events that the shell feeds in
// where the windowing system's own events enter, one line an event: "<frame> <verb> <arguments>".
#pragma once

#include <ios>
#include <string>
#include <vector>

enum class InputVerb {
    Move,
    Click,
    RightClick,
    Press,
    Release,
    Key,
    Text,
    End,
    KeyDown,
    KeyUp,
    Shot,
    Tap,
    Wait,
    KeyTap
};

// One line of a script. Coordinates are in the game's picture; key is a virtual-key number.
struct TInputScriptEvent {
    int line = 0;
    long frame = 0;
    // Written "+N": the frame counts from the frame the line was read on (0 for the script read at start).
    bool relative = false;
    InputVerb verb = InputVerb::Move;
    int x = 0;
    int y = 0;
    int key = 0;
    // A key held around the key: Alt, Ctrl or Shift (virtual-key number); 0 none.
    int modifier = 0;
    std::string text;
    // Written "on <words> +N <verb> ...": the event waits for a trace line that starts with the words and is
    // played N frames after each such line; empty for an event of its own frame.
    std::string anchor;
};

// The virtual-key number of a key name ("Escape", "Return", "Backspace", "Tab", "Space", "F1".."F12",
// a letter or a digit; case does not matter); 0 for an unknown name.
int InputKeyFromName(const std::string& name);

// Reads one line ("<frame> <verb> <arguments>", the frame a number of 1 or more or "+N"; or "on <words> +N
// <verb> <arguments>", an event played N frames after each trace line starting with the words, which takes
// no "wait"). Blank lines and lines starting with '#' hold no event (true, *hasEvent false). False with a
// reason for a line that cannot be read.
bool ParseInputScriptLine(const std::string& line, TInputScriptEvent* event, bool* hasEvent,
                          std::string* error);
// Reads a whole script; the error names the file and the line.
bool LoadInputScript(const std::string& path, std::vector<TInputScriptEvent>* events, std::string* error);

// The single window events a script event becomes. A click is a move onto its point on the frame before
// (when the pointer is elsewhere), the press on its frame and the release on the next; a tap is the same
// move and then the press and the release together on its frame, as a touchpad tap or a click faster
// than the frames arrives (both are taken before the next frame); "down" and "up"
// are the left button's press and release alone, each after a move onto its point on the frame before
// when the pointer is elsewhere (a drag: down, moves, up); a key goes down on
// its frame and up on the next; a key with a modifier ("Alt+Return") is the modifier going down on the
// frame, the key down and up on the two frames after and the modifier up on the next; a quick key ("keytap")
// is one step on its frame that puts the key's press and release (with its modifier, "Alt+F", pressed
// before and let go after) into the queue together, as a key struck faster than the frames arrives; text
// is typed one character a frame.
struct TInputStep {
    enum Kind { Move, ButtonDown, ButtonUp, KeyDown, KeyUp, Text, End, Shot, Tap, KeyTap };
    long frame = 0;
    Kind kind = Move;
    int x = 0;
    int y = 0;
    int code = 0;     // button (1 left, 2 right) or virtual key
    int modifier = 0; // a quick key's modifier (virtual key), 0 none
    std::string text;
};
// "end" ends the run on its frame; "shot" saves the picture of its frame (see SetScriptShotSaver); "wait"
// makes no step (it tells a followed script how far to run, see CFollowedInputScript); nor does an event
// that waits for a trace line (CInputScriptPlayer::NoteTraceLine makes its steps).
std::vector<TInputStep> ExpandInputScript(const std::vector<TInputScriptEvent>& events);
// Appends the steps of more events after the steps already made: a relative frame counts from `base`, the
// pointer is where the earlier steps left it, and no new step is due before the last earlier one.
void AppendInputSteps(const std::vector<TInputScriptEvent>& events, long base,
                      std::vector<TInputStep>* steps);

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
    // Adds the steps of events read later (relative frames count from `base`); of the events that wait for
    // a trace line it keeps the events.
    void Extend(const std::vector<TInputScriptEvent>& events, long base);
    // Keeps the events among these that wait for a trace line (Load forgets them).
    void Anchor(const std::vector<TInputScriptEvent>& events);
    // A trace line printed on the frame: the steps of each kept event waiting for a line that starts like
    // it are put in among the steps still due, in the order of their frames (counted from this frame), and
    // then the pointer moves back where the steps before them left it.
    void NoteTraceLine(const std::string& text, long frame);
    // Called once a frame, after frame `frame` has been drawn: hands over the step due by the next frame.
    void Tick(long frame, IInputStepSink& sink);
    bool Done() const { return next_ >= steps_.size(); }

private:
    std::vector<TInputStep> steps_;
    size_t next_ = 0;
    std::vector<TInputScriptEvent> anchored_;
};

// A script file followed as it grows, in step with the one who writes it: the run plays the steps it has,
// and once every step is handed over and the last "wait" is over it stands still until more whole lines
// come. Only then is the file read: each read takes the whole lines written since the last one (a line
// still being written waits) and adds their steps to the player, relative frames counted from the frame
// of the read. So what the writer sees at a read and where its answer lands are the same frames however
// fast either side runs.
class CFollowedInputScript {
public:
    // Follows the file from its present end on.
    void Start(const std::string& path);
    bool Following() const { return !path_.empty(); }
    // False with a message naming the file and the line for a line that cannot be read (what came before
    // it in the same read is still added). *read tells whether whole lines were read (comments count).
    bool ReadMore(long frame, CInputScriptPlayer& player, std::string* error, bool* read = nullptr);
    // Whether the run stands at this frame for more lines: every step handed over, and the frame of the
    // last wait reached or the trace line it waits for printed.
    bool Holds(long frame, const CInputScriptPlayer& player) const;
    // The run stands at this frame: the wait that brought it here is over.
    void Settle(long frame);
    // A trace line printed: ends a wait for a line starting with its words.
    void NoteTraceLine(const std::string& text);

private:
    std::string path_;
    std::streamoff read_ = 0;
    // The frame the last wait runs to, and the start of the trace line that ends it sooner ("" none).
    long runTo_ = 0;
    std::string waitText_;
    bool waitSeen_ = false;
};

// The shell's script of this run (QEL_INPUT_SCRIPT): read at start-up; false with a message when the file
// cannot be read or holds a bad line. Without the variable there is no script and the result is true.
// With QEL_INPUT_FOLLOW=1 the file is followed as it grows (CFollowedInputScript): the run stands still
// after its last step until more lines come, so a test can answer what the trace shows. Each read prints
// "script read (frame F)" on standard output: the frame its relative frames count from, and the frame the
// trace before it has reached. "+N wait" lets the run go on N frames; "+N wait <words>" until a trace line
// starting with the words is printed, N frames at most. A run whose starter has ended ends too.
bool LoadRunInputScript(std::string* error);
// What a script's "shot" does, which only the shell can do: save the picture the next frame draws (the
// shell's SaveScriptShot). The shell installs it before the script is read; without it a shot does nothing.
void SetScriptShotSaver(void (*save)());
// Hands the next due step of the run's script to the engine's window; a followed script that has no step
// left waits here for more lines.
void TickRunInputScript(long frame);
// Called with every line of the progress trace (without its frame) and the frame it was printed on: a
// followed script's wait may be for it, and events of the script may wait for it.
void NoteRunTraceLine(const std::string& text, long frame);
// Whether the script's "end" was played: the run ends through the frame loop.
bool RunInputScriptEnded();
