// Input scripts of unattended runs: reading, expansion into single window events, and their delivery
// through the window's own event queue.
#include "trace/input_script.h"

#include "engine/engine_ref.h"
#include "engine/qel.h"
#include "platform/clock.h"
#include "platform/outside_end.h"
#include "platform/synthetic_input.h"
#include "platform/system.h"
#include "platform/window.h"
#include "support/view_transform.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>

namespace {

// Turns the lines of an input script into single steps and feeds them to the window, at most one
// per tick. ParseInputScriptLine makes an event of a line, AppendInputSteps expands events into
// steps in frame order, and CInputScriptPlayer hands each due step to a sink, which posts it as
// synthetic input. LoadRunInputScript comes first, then TickRunInputScript with the frame, while
// NoteRunTraceLine can end a wait or insert the steps of anchored events. In a followed run
// CFollowedInputScript reads lines added to the file, and the tick blocks until they let it go on.
// The run's state is in globals.
std::string Lower(std::string text) {
    // tolower is undefined for negative values, so each byte goes through unsigned char first.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// A whole non-negative decimal number (no sign, no trailing characters) below the limit.
bool ReadNumber(const std::string& word, long limit, long* value) {
    // Nine digits at most, 999999999, fit even a 32-bit long, so strtol cannot overflow.
    if (word.empty() || word.size() > 9)
        return false;
    for (char c : word)
        if (c < '0' || c > '9')
            return false;
    *value = std::strtol(word.c_str(), nullptr, 10);
    // The number is stored even when it reaches the limit; only the result tells the caller that
    // it is out of range.
    return *value < limit;
}

// Splits UTF-8 text into its characters; false for a malformed sequence.
bool SplitCharacters(const std::string& text, std::vector<std::string>* characters) {
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The high bits of the lead byte give the length: 0xC3 masked with 0xE0 is 0xC0, so two
        // bytes. A continuation byte in this place matches no pattern and gives 0.
        const size_t length = lead < 0x80             ? 1
                              : (lead & 0xE0) == 0xC0 ? 2
                              : (lead & 0xF0) == 0xE0 ? 3
                              : (lead & 0xF8) == 0xF0 ? 4
                                                      : 0;
        // The length is checked against the end of the text before the continuation bytes are
        // read. On failure the characters found so far stay in the list.
        if (length == 0 || i + length > text.size())
            return false;
        for (size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80)
                return false;
        characters->push_back(text.substr(i, length));
        i += length;
    }
    return true;
}

// Both limits are exclusive: the largest frame is 99999999 and the largest coordinate 9999.
constexpr long kMaxFrame = 100000000;
constexpr long kMaxCoordinate = 10000;

} // namespace

// Gives a Windows virtual-key code, or 0 for an unknown name, which callers treat as an error.
// Case is ignored. The table is tried first, then single letters and digits, then the function
// keys.
int InputKeyFromName(const std::string& name) {
    const std::string key = Lower(name);
    struct Named {
        const char* name;
        int vk;
    };
    static const Named named[] = {{"escape", 0x1B}, {"return", 0x0D}, {"enter", 0x0D},    {"backspace", 0x08},
                                  {"tab", 0x09},    {"space", 0x20},  {"delete", 0x2E},   {"home", 0x24},
                                  {"end", 0x23},    {"left", 0x25},   {"up", 0x26},       {"right", 0x27},
                                  {"down", 0x28},   {"pageup", 0x21}, {"pagedown", 0x22}, {"alt", 0x12},
                                  {"ctrl", 0x11},   {"shift", 0x10}};
    for (const Named& entry : named)
        if (key == entry.name)
            return entry.vk;
    // The virtual-key codes of letters are their capital ASCII codes, so "a" gives 0x41; digits
    // below are their own ASCII codes.
    if (key.size() == 1 && key[0] >= 'a' && key[0] <= 'z')
        return key[0] - 'a' + 'A';
    if (key.size() == 1 && key[0] >= '0' && key[0] <= '9')
        return key[0];
    // Two characters at least, as a lone "f" is the letter. The limit 13 is exclusive, so f1 to
    // f12 pass: f5 gives 0x70 + 5 - 1 = 0x74.
    if (key.size() >= 2 && key[0] == 'f') {
        long n = 0;
        if (ReadNumber(key.substr(1), 13, &n) && n >= 1)
            return 0x70 + static_cast<int>(n) - 1;
    }
    return 0;
}

namespace {

// "on <words> +N <verb> <arguments>": the words up to the first "+N", then an event of a relative frame.
bool ParseAnchoredLine(const std::string& line, TInputScriptEvent* event, bool* hasEvent,
                       std::string* error) {
    std::string anchor;
    size_t rest = std::string::npos;
    // The words after "on", each found where it stands in the line.
    size_t at = line.find("on") + 2;
    for (;;) {
        const size_t start = line.find_first_not_of(" \t", at);
        if (start == std::string::npos)
            break;
        // find_first_of gives npos for the last word of the line; the minimum turns that into the
        // line's end, so the length and the next start stay in range.
        const size_t end = std::min(line.find_first_of(" \t", start), line.size());
        const std::string word = line.substr(start, end - start);
        // A digit must follow the plus, so a word such as "+bonus" still belongs to the anchor.
        if (word.size() > 1 && word[0] == '+' && std::isdigit(static_cast<unsigned char>(word[1]))) {
            rest = start;
            break;
        }
        // Words are joined by one space whatever stood between them: "on money   50 +3 click 10
        // 20" gives the anchor "money 50" and leaves "+3 click 10 20" to be parsed.
        anchor += (anchor.empty() ? "" : " ") + word;
        at = end;
    }
    if (anchor.empty() || rest == std::string::npos) {
        *error = "'on' needs the words of a trace line and then '+N' and an event";
        return false;
    }
    // Parsing into a local keeps the caller's event untouched when a later test fails.
    TInputScriptEvent result;
    bool has = false;
    // The rest starts with "+" and a digit, so this call takes the relative-frame path and cannot
    // come back here.
    if (!ParseInputScriptLine(line.substr(rest), &result, &has, error))
        return false;
    if (result.verb == InputVerb::Wait) {
        *error = "an event that waits for a trace line cannot be a wait";
        return false;
    }
    // Set after the parse, because a successful parse overwrites the whole event.
    result.anchor = anchor;
    *event = result;
    *hasEvent = has;
    return true;
}

} // namespace

// Blank lines and lines starting with "#" succeed with hasEvent false. On failure the error holds
// the reason, hasEvent stays false and the event is left as it was.
bool ParseInputScriptLine(const std::string& rawLine, TInputScriptEvent* event, bool* hasEvent,
                          std::string* error) {
    *hasEvent = false;
    std::string line = rawLine;
    // getline leaves the "\r" of Windows line ends, which would otherwise become part of a typed
    // text.
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
        line.pop_back();
    const size_t first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#')
        return true;

    std::istringstream words(line);
    std::string frameWord, verbWord;
    words >> frameWord >> verbWord;
    if (frameWord == "on")
        return ParseAnchoredLine(line, event, hasEvent, error);
    long frame = 0;
    const bool relative = !frameWord.empty() && frameWord[0] == '+';
    // The comparison with 1 belongs to the absolute branch only, since || binds tighter than the
    // conditional. "+0" is therefore accepted, while "0" is refused.
    if (relative ? !ReadNumber(frameWord.substr(1), kMaxFrame, &frame)
                 : !ReadNumber(frameWord, kMaxFrame, &frame) || frame < 1) {
        *error = "the frame '" + frameWord + "' is neither a whole number of 1 or more nor +N";
        return false;
    }
    if (verbWord.empty()) {
        *error = "a verb must follow the frame";
        return false;
    }
    TInputScriptEvent result;
    result.frame = frame;
    result.relative = relative;
    const std::string verb = Lower(verbWord);
    if (verb == "end" || verb == "shot") {
        std::string extra;
        words >> extra;
        if (!extra.empty()) {
            *error = "unexpected '" + extra + "' after " + verb;
            return false;
        }
        result.verb = verb == "end" ? InputVerb::End : InputVerb::Shot;
    } else if (verb == "wait") {
        // Optionally the words a trace line starts with, everything after the verb and one space.
        const size_t verbAt = line.find(verbWord, line.find(frameWord) + frameWord.size());
        // Taken from the raw line, as reading words from the stream would lose the spacing. In "5
        // text  hi" one space is skipped and the text is " hi".
        const size_t textAt = verbAt + verbWord.size() + 1;
        result.verb = InputVerb::Wait;
        // For a bare "30 wait" the text would start at 8 in a line of 7 characters, where substr
        // throws; the test gives an empty text instead.
        result.text = textAt < line.size() ? line.substr(textAt) : std::string();
        // The words are compared with the start of a trace line, where a stray blank at the end
        // could prevent the match. The text verb keeps its trailing blanks, as they are to be
        // typed.
        while (!result.text.empty() && (result.text.back() == ' ' || result.text.back() == '\t'))
            result.text.pop_back();
    } else if (verb == "text") {
        // Everything after the verb and one space is the text, spaces included.
        const size_t verbAt = line.find(verbWord, line.find(frameWord) + frameWord.size());
        const size_t textAt = verbAt + verbWord.size() + 1;
        result.verb = InputVerb::Text;
        result.text = textAt < line.size() ? line.substr(textAt) : std::string();
        std::vector<std::string> characters;
        if (result.text.empty()) {
            *error = "text needs the text to type";
            return false;
        }
        // The characters are thrown away here; the check lets AppendInputSteps split the same text
        // later without testing the result.
        if (!SplitCharacters(result.text, &characters)) {
            *error = "the text is not valid UTF-8";
            return false;
        }
    } else if (verb == "move" || verb == "click" || verb == "rclick" || verb == "down" || verb == "up" ||
               verb == "tap") {
        std::string xWord, yWord, extra;
        words >> xWord >> yWord >> extra;
        long x = 0, y = 0;
        if (!ReadNumber(xWord, kMaxCoordinate, &x) || !ReadNumber(yWord, kMaxCoordinate, &y)) {
            *error = verb + " needs two whole coordinates from 0 to 9999";
            return false;
        }
        if (!extra.empty()) {
            *error = "unexpected '" + extra + "' after the coordinates";
            return false;
        }
        result.verb = verb == "move"    ? InputVerb::Move
                      : verb == "click" ? InputVerb::Click
                      : verb == "down"  ? InputVerb::Press
                      : verb == "up"    ? InputVerb::Release
                      : verb == "tap"   ? InputVerb::Tap
                                        : InputVerb::RightClick;
        result.x = static_cast<int>(x);
        result.y = static_cast<int>(y);
    } else if (verb == "key" || verb == "keytap") {
        std::string name, extra;
        words >> name >> extra;
        if (name.empty()) {
            *error = verb + " needs a key name";
            return false;
        }
        if (!extra.empty()) {
            *error = "unexpected '" + extra + "' after the key name";
            return false;
        }
        result.verb = verb == "key" ? InputVerb::Key : InputVerb::KeyTap;
        std::string keyName = name;
        // Only the first plus splits, and only if something follows it. "Ctrl+" is looked up whole
        // as a key name, and "Ctrl+Shift+a" looks up "Shift+a"; both end as unknown keys.
        if (const size_t plus = name.find('+'); plus != std::string::npos && plus + 1 < name.size()) {
            const std::string modifier = Lower(name.substr(0, plus));
            result.modifier = modifier == "alt"     ? 0x12
                              : modifier == "ctrl"  ? 0x11
                              : modifier == "shift" ? 0x10
                                                    : 0;
            if (result.modifier == 0) {
                *error = "unknown modifier '" + name.substr(0, plus) + "' (Alt, Ctrl or Shift)";
                return false;
            }
            keyName = name.substr(plus + 1);
        }
        result.key = InputKeyFromName(keyName);
        if (result.key == 0) {
            *error = "unknown key '" + keyName + "'";
            return false;
        }
    } else if (verb == "keydown" || verb == "keyup") {
        // A key held down over frames: it goes down on one line and up on another.
        std::string name, extra;
        words >> name >> extra;
        if (name.empty()) {
            *error = verb + " needs a key name";
            return false;
        }
        if (!extra.empty()) {
            *error = "unexpected '" + extra + "' after the key name";
            return false;
        }
        result.verb = verb == "keydown" ? InputVerb::KeyDown : InputVerb::KeyUp;
        // No modifier is split off here, so "keydown Ctrl+a" is an unknown key. A modifier is held
        // by its own "keydown ctrl" and "keyup ctrl" lines.
        result.key = InputKeyFromName(name);
        if (result.key == 0) {
            *error = "unknown key '" + name + "'";
            return false;
        }
    } else {
        *error = "unknown verb '" + verbWord + "'";
        return false;
    }
    *event = result;
    *hasEvent = true;
    return true;
}

// Stops at the first bad line and returns false, with the events before it still in the list. The
// list is not cleared when the file cannot be opened.
bool LoadInputScript(const std::string& path, std::vector<TInputScriptEvent>* events, std::string* error) {
    std::ifstream in(path);
    if (!in) {
        *error = "input script " + path + ": cannot be read";
        return false;
    }
    events->clear();
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        TInputScriptEvent event;
        bool hasEvent = false;
        std::string reason;
        if (!ParseInputScriptLine(line, &event, &hasEvent, &reason)) {
            *error = "input script " + path + " line " + std::to_string(number) + ": " + reason;
            return false;
        }
        if (hasEvent) {
            event.line = number;
            events->push_back(event);
        }
    }
    return true;
}

// Relative frames count from 0 here, so "+5" means frame 5.
std::vector<TInputStep> ExpandInputScript(const std::vector<TInputScriptEvent>& events) {
    std::vector<TInputStep> steps;
    AppendInputSteps(events, 0, &steps);
    return steps;
}

void AppendInputSteps(const std::vector<TInputScriptEvent>& events, long base, std::vector<TInputStep>* out) {
    // A copy, because relative frames are resolved in place and the caller's events must keep
    // theirs.
    std::vector<TInputScriptEvent> ordered = events;
    for (TInputScriptEvent& e : ordered)
        if (e.relative) {
            // Frames start at 1, so "+0" with base 0 becomes frame 1.
            e.frame = std::max(1L, base + e.frame);
            e.relative = false;
        }
    // The sort must be stable: a press and a release given for the same frame have to stay in the
    // order of their lines.
    std::stable_sort(
        ordered.begin(), ordered.end(),
        [](const TInputScriptEvent& a, const TInputScriptEvent& b) { return a.frame < b.frame; });
    std::vector<TInputStep>& steps = *out;
    // The pointer is where the last step that moved it or pressed a button left it.
    bool pointerKnown = false;
    int pointerX = 0, pointerY = 0;
    // The list may already hold steps, played ones included, when a followed run adds lines. The
    // search from the back finds where those steps leave the pointer.
    for (auto it = steps.rbegin(); it != steps.rend(); ++it)
        if (it->kind == TInputStep::Move || it->kind == TInputStep::ButtonDown ||
            it->kind == TInputStep::ButtonUp || it->kind == TInputStep::Tap) {
            pointerKnown = true;
            pointerX = it->x;
            pointerY = it->y;
            break;
        }
    // Clamping in numbers: a click for frame 10 makes a move at 9, a press at 10 and a release at
    // 11. A second click elsewhere, also for frame 10, then gets all three of its steps at 11,
    // behind that release. Tick still hands them out one by one.
    auto add = [&steps](long frame, TInputStep::Kind kind, int x, int y, int code, const std::string& text) {
        TInputStep step;
        // Steps keep the order of their lines: none is due before the one ahead of it.
        step.frame = steps.empty() ? frame : std::max(frame, steps.back().frame);
        step.kind = kind;
        step.x = x;
        step.y = y;
        step.code = code;
        step.text = text;
        steps.push_back(step);
    };
    for (const TInputScriptEvent& e : ordered) {
        // An anchored event has no frame of its own yet; the player keeps it and expands it when
        // its trace line comes.
        if (!e.anchor.empty())
            continue;
        switch (e.verb) {
        // A wait makes no step; CFollowedInputScript::ReadMore is what acts on it. The continue
        // leaves the whole loop body, so the event's coordinates do not reach the pointer update
        // below.
        case InputVerb::Wait:
            continue;
        case InputVerb::End:
            add(e.frame, TInputStep::End, 0, 0, 0, {});
            break;
        case InputVerb::Shot:
            add(e.frame, TInputStep::Shot, 0, 0, 0, {});
            break;
        case InputVerb::Move:
            add(e.frame, TInputStep::Move, e.x, e.y, 0, {});
            break;
        case InputVerb::Click:
        case InputVerb::RightClick: {
            const int button = e.verb == InputVerb::Click ? 1 : 2;
            // The move goes one frame ahead, so the pointer is in place before the press. At frame
            // 1 there is no earlier frame, and only the order of the steps keeps the move first.
            if (!pointerKnown || pointerX != e.x || pointerY != e.y)
                add(e.frame > 1 ? e.frame - 1 : 1, TInputStep::Move, e.x, e.y, 0, {});
            add(e.frame, TInputStep::ButtonDown, e.x, e.y, button, {});
            // The release is due a frame later, so the button is seen held in between; a tap is
            // the form without that gap.
            add(e.frame + 1, TInputStep::ButtonUp, e.x, e.y, button, {});
            break;
        }
        case InputVerb::Tap:
            if (!pointerKnown || pointerX != e.x || pointerY != e.y)
                add(e.frame > 1 ? e.frame - 1 : 1, TInputStep::Move, e.x, e.y, 0, {});
            add(e.frame, TInputStep::Tap, e.x, e.y, 1, {});
            break;
        case InputVerb::Press:
        case InputVerb::Release:
            // The pointer test makes drags work: "down 10 10" followed by "up 50 50" inserts a
            // move to 50 50 ahead of the release, while the button is held.
            if (!pointerKnown || pointerX != e.x || pointerY != e.y)
                add(e.frame > 1 ? e.frame - 1 : 1, TInputStep::Move, e.x, e.y, 0, {});
            add(e.frame, e.verb == InputVerb::Press ? TInputStep::ButtonDown : TInputStep::ButtonUp, e.x, e.y,
                1, {});
            break;
        case InputVerb::Key:
            // The modifier encloses the key over four frames: for frame 20 it goes down at 20, the
            // key goes down at 21 and up at 22, and the modifier goes up at 23.
            if (e.modifier != 0) {
                add(e.frame, TInputStep::KeyDown, 0, 0, e.modifier, {});
                add(e.frame + 1, TInputStep::KeyDown, 0, 0, e.key, {});
                add(e.frame + 2, TInputStep::KeyUp, 0, 0, e.key, {});
                add(e.frame + 3, TInputStep::KeyUp, 0, 0, e.modifier, {});
                break;
            }
            add(e.frame, TInputStep::KeyDown, 0, 0, e.key, {});
            add(e.frame + 1, TInputStep::KeyUp, 0, 0, e.key, {});
            break;
        case InputVerb::KeyDown:
        case InputVerb::KeyUp:
            add(e.frame, e.verb == InputVerb::KeyDown ? TInputStep::KeyDown : TInputStep::KeyUp, 0, 0, e.key,
                {});
            break;
        case InputVerb::KeyTap:
            add(e.frame, TInputStep::KeyTap, 0, 0, e.key, {});
            // add takes no modifier, so it is written into the step just appended.
            steps.back().modifier = e.modifier;
            break;
        case InputVerb::Text: {
            std::vector<std::string> characters;
            SplitCharacters(e.text, &characters);
            long frame = e.frame;
            // One character per frame: "abc" for frame 10 is typed at 10, 11 and 12.
            for (const std::string& character : characters)
                add(frame++, TInputStep::Text, 0, 0, 0, character);
            break;
        }
        }
        // Only events with a point may move the remembered pointer. A new verb without coordinates
        // must be added to this list, or the next click could lack its move or get a needless one.
        if (e.verb != InputVerb::Key && e.verb != InputVerb::Text && e.verb != InputVerb::End &&
            e.verb != InputVerb::KeyDown && e.verb != InputVerb::KeyUp && e.verb != InputVerb::Shot &&
            e.verb != InputVerb::KeyTap) {
            pointerKnown = true;
            pointerX = e.x;
            pointerY = e.y;
        }
    }
}

// Also drops the anchored events, so Anchor has to be called after Load, not before.
void CInputScriptPlayer::Load(std::vector<TInputStep> steps) {
    steps_ = std::move(steps);
    next_ = 0;
    anchored_.clear();
}

// New steps go behind those already in the list and none becomes due before the last of them. With
// the current frame as base, "+3" read at frame 200 is due at 203.
void CInputScriptPlayer::Extend(const std::vector<TInputScriptEvent>& events, long base) {
    AppendInputSteps(events, base, &steps_);
    Anchor(events);
}

void CInputScriptPlayer::Anchor(const std::vector<TInputScriptEvent>& events) {
    for (const TInputScriptEvent& e : events)
        if (!e.anchor.empty())
            anchored_.push_back(e);
}

// Works out the steps of each anchored event whose anchor starts the line and inserts them among
// the steps still to be played, with relative frames counted from the line's frame.
void CInputScriptPlayer::NoteTraceLine(const std::string& text, long frame) {
    // Each event is a copy, so clearing its anchor leaves the stored one intact, and it fires
    // again on every later line that matches.
    for (TInputScriptEvent e : anchored_) {
        if (text.rfind(e.anchor, 0) != 0)
            continue;
        // AppendInputSteps skips events that have an anchor, so it must be cleared before the
        // expansion.
        e.anchor.clear();
        // The event's own steps, the pointer taken as elsewhere (a click moves onto its point first).
        std::vector<TInputStep> more;
        AppendInputSteps({e}, frame, &more);
        // front() and back() below need at least one step.
        if (more.empty())
            continue;
        // In among the steps still due: after every one due on or before the first of them.
        auto at = std::upper_bound(steps_.begin() + static_cast<std::ptrdiff_t>(next_), steps_.end(),
                                   more.front().frame,
                                   [](long f, const TInputStep& step) { return f < step.frame; });
        // The steps after them were made with the pointer where the earlier steps left it (a click there
        // has no move of its own): the pointer goes back there once the event's steps are played.
        for (auto before = at; before != steps_.begin();) {
            --before;
            if (before->kind == TInputStep::Move || before->kind == TInputStep::ButtonDown ||
                before->kind == TInputStep::ButtonUp || before->kind == TInputStep::Tap) {
                // In numbers: "+3 click" on a line of frame 200 moves at 202, presses at 203 and
                // releases at 204, and this move back is due at 205. If no earlier step placed the
                // pointer, none is added.
                TInputStep back;
                back.kind = TInputStep::Move;
                back.frame = more.back().frame + 1;
                back.x = before->x;
                back.y = before->y;
                more.push_back(back);
                break;
            }
        }
        // The place is never ahead of next_, so that index stays right after the insertion. The
        // insertion comes last because it invalidates the iterator. Tick looks only at the step at
        // next_, so steps behind the inserted ones wait for them even when their own frame is
        // earlier.
        steps_.insert(at, more.begin(), more.end());
    }
}

// Delivers at most one step. A step is due one frame early, so one for frame 10 goes out in the
// tick of frame 9. Late steps are not dropped: they follow in order, one per tick, whenever the
// sink is not busy.
void CInputScriptPlayer::Tick(long frame, IInputStepSink& sink) {
    if (next_ >= steps_.size() || steps_[next_].frame > frame + 1 || sink.Busy())
        return;
    sink.Deliver(steps_[next_]);
    ++next_;
}

// --- the run's script ---

namespace {

// What a "shot" step does; installed by the shell.
void (*g_saveShot)() = nullptr;

// Steps into the engine's window: picture points go through the screen scale of full-screen mode and the
// engine's letterbox, as a real pointer's window pixels come the other way.
class CWindowStepSink final : public IInputStepSink {
public:
    // Events the window has not taken yet hold back the next step, so the input of two steps does
    // not pile up in the queue.
    bool Busy() override { return platform::WindowEventsPending(); }
    void Deliver(const TInputStep& step) override {
        EngineRef qel;
        auto* window = static_cast<platform::Window*>(qel->System_GetStateHwnd(QEL_HWND));
        // Without a window nothing is sent, yet the step is spent, as Tick moves on after Deliver.
        if (window) {
            int x = 0, y = 0;
            // Worked out for every kind of step, though only the mouse kinds use the result.
            ToWindow(qel.Get(), *window, step.x, step.y, &x, &y);
            switch (step.kind) {
            case TInputStep::Move:
                platform::SyntheticMouseMove(*window, x, y);
                break;
            case TInputStep::ButtonDown:
            case TInputStep::ButtonUp:
                platform::SyntheticMouseButton(*window, step.code, step.kind == TInputStep::ButtonDown, x, y);
                break;
            case TInputStep::Tap:
                // Both in the queue before the engine takes either: they reach the same frame.
                platform::SyntheticMouseButton(*window, step.code, true, x, y);
                platform::SyntheticMouseButton(*window, step.code, false, x, y);
                break;
            case TInputStep::KeyDown:
            case TInputStep::KeyUp:
                platform::SyntheticKey(*window, step.code, step.kind == TInputStep::KeyDown);
                break;
            case TInputStep::KeyTap:
                // All in the queue before the engine takes any: the key's press and release reach the same
                // frame, each carrying the modifier held around them.
                if (step.modifier != 0)
                    platform::SyntheticKey(*window, step.modifier, true);
                platform::SyntheticKey(*window, step.code, true);
                platform::SyntheticKey(*window, step.code, false);
                if (step.modifier != 0)
                    platform::SyntheticKey(*window, step.modifier, false);
                break;
            case TInputStep::Text:
                platform::SyntheticText(*window, step.text);
                break;
            case TInputStep::End:
                ended = true;
                break;
            case TInputStep::Shot:
                if (g_saveShot)
                    g_saveShot();
                break;
            }
        }
    }
    // Set by an End step, and by TickRunInputScript when a followed run breaks off;
    // RunInputScriptEnded reports it.
    bool ended = false;

private:
    // Two stages: from picture to screen by the full-screen scale, then from screen to window
    // pixel by the letterbox. Each stage is skipped where it does not apply.
    static void ToWindow(Qel* qel, const platform::Window& window, int px, int py, int* wx, int* wy) {
        float sx = static_cast<float>(px), sy = static_cast<float>(py);
        // The factors are 0 when windowed, and multiplying by them would put every point at 0.
        if (g_screenScale.profilePresent && !qel->System_GetStateBool(QEL_WINDOWED) &&
            g_screenScale.scaleX != 0.0f && g_screenScale.scaleY != 0.0f) {
            // The bar's edge is in picture coordinates, so it is subtracted before scaling: with
            // an edge of -100 and a factor of 1.5, x 200 becomes 300 * 1.5 = 450.
            sx = (sx - g_screenScale.leftBar.x1) * g_screenScale.scaleX;
            sy = sy * g_screenScale.scaleY;
        }
        const int frameW = qel->System_GetStateInt(QEL_SCREENWIDTH);
        const int frameH = qel->System_GetStateInt(QEL_SCREENHEIGHT);
        const int clientW = window.ClientWidth(), clientH = window.ClientHeight();
        int ox = 0, oy = 0, w = 0, h = 0;
        // Covers a client area of the frame's own size, where pixels match one to one, and a frame
        // without a size, which must not reach the divisions below.
        if (frameW <= 0 || frameH <= 0 || (clientW == frameW && clientH == frameH)) {
            *wx = static_cast<int>(std::floor(sx));
            *wy = static_cast<int>(std::floor(sy));
            return;
        }
        // In numbers: a frame 1024 wide shown 2048 wide with no offset puts x 10 at 10.5 * 2048 /
        // 1024 = 21, and halving 21 and rounding down gives 10 again.
        platform::FitPicture(frameW, frameH, clientW, clientH, &ox, &oy, &w, &h);
        // The window pixel under the picture pixel's centre maps back onto the same picture pixel.
        *wx = ox + static_cast<int>(std::floor((std::floor(sx) + 0.5) * w / frameW));
        *wy = oy + static_cast<int>(std::floor((std::floor(sy) + 0.5) * h / frameH));
    }
};

CInputScriptPlayer g_runScript;
CWindowStepSink g_windowSink;
// While this is false, ticks and trace lines are ignored, so a run without a script needs no other
// check.
bool g_runScriptLoaded = false;
CFollowedInputScript g_followed;
// The process that started a followed run: the run ends when it has gone, rather than wait for ever.
long g_follower = 0;

} // namespace

// With a null function, shot steps are played without effect.
void SetScriptShotSaver(void (*save)()) {
    g_saveShot = save;
}

// An unset or empty QEL_INPUT_SCRIPT is a success without a script. False means that a script was
// named but could not be read or parsed, with the reason in the error.
bool LoadRunInputScript(std::string* error) {
    const char* path = std::getenv("QEL_INPUT_SCRIPT");
    // Cleared before anything can fail, so a failed load does not leave an earlier script running.
    g_runScriptLoaded = false;
    if (!path || !*path)
        return true;
    std::vector<TInputScriptEvent> events;
    if (!LoadInputScript(path, &events, error))
        return false;
    g_runScript.Load(ExpandInputScript(events));
    // Expansion leaves anchored events out, so they are handed over separately, after Load has
    // emptied the player's list.
    g_runScript.Anchor(events);
    platform::ResetSyntheticInput();
    g_runScriptLoaded = true;
    g_windowSink.ended = false;
    // A fresh object drops the path, position and wait of an earlier run; only the value "1" below
    // turns following on.
    g_followed = CFollowedInputScript();
    const char* follow = std::getenv("QEL_INPUT_FOLLOW");
    if (follow && std::string(follow) == "1") {
        g_followed.Start(path);
        g_follower = platform::ParentProcessId();
    }
    return true;
}

void CFollowedInputScript::Start(const std::string& path) {
    path_ = path;
    runTo_ = 0;
    waitText_.clear();
    waitSeen_ = false;
    // Opened at its end, the file gives its length as the position. LoadInputScript has dealt with
    // the lines before it, so ReadMore starts behind them; binary mode keeps positions equal to
    // byte counts.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    read_ = in ? static_cast<std::streamoff>(in.tellg()) : 0;
}

// False only for a bad line. A file that cannot be opened, or one without a new whole line, is a
// success that leaves read false, so the caller simply tries again.
bool CFollowedInputScript::ReadMore(long frame, CInputScriptPlayer& player, std::string* error, bool* read) {
    if (read)
        *read = false;
    if (path_.empty())
        return true;
    // The file is opened anew for each read and continued from the stored position, which picks up
    // what has been added since.
    std::ifstream in(path_, std::ios::binary);
    if (!in)
        return true;
    in.seekg(read_);
    const std::string more((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Only whole lines: the rest of a line still being written waits for the next read.
    const size_t end = more.rfind('\n');
    if (end == std::string::npos)
        return true;
    // With "5 end\n7 cl" the newline is at 5, so the position moves on by 6 and "7 cl" waits until
    // it is complete. Moving on before parsing means that a bad line is not read twice.
    read_ += static_cast<std::streamoff>(end + 1);
    if (read)
        *read = true;
    std::vector<TInputScriptEvent> events;
    std::istringstream lines(more.substr(0, end + 1));
    bool good = true;
    for (std::string line; good && std::getline(lines, line);) {
        TInputScriptEvent event;
        bool hasEvent = false;
        std::string reason;
        if (!ParseInputScriptLine(line, &event, &hasEvent, &reason)) {
            *error = "input script " + path_ + " line '" + line + "': " + reason;
            good = false;
        } else if (hasEvent && event.verb == InputVerb::Wait) {
            // Of several waits the furthest frame counts, but only the last one's text. A relative
            // wait counts from the current frame.
            runTo_ = std::max(runTo_, event.relative ? frame + event.frame : event.frame);
            waitText_ = event.text;
            waitSeen_ = false;
        } else if (hasEvent) {
            events.push_back(event);
        }
    }
    // Events ahead of a bad line still reach the player.
    player.Extend(events, frame);
    return good;
}

// The run stands once the player is done and either the frame is reached or the awaited line has
// been seen. "+100 wait money" read at frame 50 holds at 150, or sooner after a line that starts
// with "money".
bool CFollowedInputScript::Holds(long frame, const CInputScriptPlayer& player) const {
    return player.Done() && (frame >= runTo_ || (!waitText_.empty() && waitSeen_));
}

// Drops what is left of a wait. If a trace line ended a wait for frame 150 at frame 80, the old
// 150 would otherwise win over a nearer frame in the next wait. With the current frame set, Holds
// stays true until new lines bring steps or a later wait.
void CFollowedInputScript::Settle(long frame) {
    runTo_ = frame;
    waitText_.clear();
    waitSeen_ = false;
}

void CFollowedInputScript::NoteTraceLine(const std::string& text) {
    // An empty text is the start of any line, so it must be ruled out first.
    if (!waitText_.empty() && text.rfind(waitText_, 0) == 0)
        waitSeen_ = true;
}

void TickRunInputScript(long frame) {
    if (!g_runScriptLoaded)
        return;
    if (g_followed.Following() && g_followed.Holds(frame, g_runScript)) {
        // The run stands here until the follower writes more: its lines are read at this frame whatever
        // the time it took to write them.
        g_followed.Settle(frame);
        // Reads before it sleeps, so lines already in the file are taken without delay. The frame
        // does not advance in this loop, which keeps relative frames independent of how fast the
        // follower writes.
        for (;;) {
            std::string error;
            bool read = false;
            if (!g_followed.ReadMore(frame, g_runScript, &error, &read)) {
                // A bad line ends the run, as it does in a script read at start-up.
                std::fprintf(stderr, "%s\n", error.c_str());
                g_windowSink.ended = true;
            }
            // Tells the follower that its lines were taken; without the flush the message could
            // stay in the buffer when the output is a pipe.
            if (read) {
                std::printf("script read (frame %ld)\n", frame);
                std::fflush(stdout);
            }
            // An end asked from outside (a termination signal, the display gone) is not kept waiting for
            // lines: the frame loop ends the run.
            if (g_windowSink.ended || !g_followed.Holds(frame, g_runScript) || platform::OutsideEndAsked())
                break;
            // On POSIX systems an orphaned process gets another parent, so a changed id means that
            // the process which started the run has gone.
            if (platform::ParentProcessId() != g_follower) {
                std::fprintf(stderr, "input script: the run's follower has gone\n");
                g_windowSink.ended = true;
                break;
            }
            platform::SystemClock().SleepMs(1);
        }
    }
    // Runs after the reading, so a step just read for this frame or the next can go out in the
    // same tick.
    g_runScript.Tick(frame, g_windowSink);
}

// A line can end a wait and set off anchored events at once. Holds also asks that the player be
// done, so those events are played before the run stands.
void NoteRunTraceLine(const std::string& text, long frame) {
    if (!g_runScriptLoaded)
        return;
    g_followed.NoteTraceLine(text);
    g_runScript.NoteTraceLine(text, frame);
}

bool RunInputScriptEnded() {
    return g_windowSink.ended;
}
