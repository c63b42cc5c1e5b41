// Input scripts of unattended runs: reading lines, expanding events into single window events, and handing
// them over one a frame.
#include "trace/input_script.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

TEST(InputScriptLine, GoodLinesGiveTheirEvent) {
    struct Case {
        const char* line;
        long frame;
        InputVerb verb;
        int x, y, key;
        const char* text;
        int modifier = 0;
    };
    const Case cases[] = {
        {"12 move 100 200", 12, InputVerb::Move, 100, 200, 0, ""},
        {"  7   click 512 340  ", 7, InputVerb::Click, 512, 340, 0, ""},
        {"8 CLICK 0 0", 8, InputVerb::Click, 0, 0, 0, ""},
        {"9 rclick 1023 767\r", 9, InputVerb::RightClick, 1023, 767, 0, ""},
        {"9 down 40 50", 9, InputVerb::Press, 40, 50, 0, ""},
        {"9 UP 41 52", 9, InputVerb::Release, 41, 52, 0, ""},
        {"9 tap 42 53", 9, InputVerb::Tap, 42, 53, 0, ""},
        {"10 key Escape", 10, InputVerb::Key, 0, 0, 0x1B, ""},
        {"10 key return", 10, InputVerb::Key, 0, 0, 0x0D, ""},
        {"10 key Enter", 10, InputVerb::Key, 0, 0, 0x0D, ""},
        {"11 key Backspace", 11, InputVerb::Key, 0, 0, 0x08, ""},
        {"11 key F1", 11, InputVerb::Key, 0, 0, 0x70, ""},
        {"11 key f12", 11, InputVerb::Key, 0, 0, 0x7B, ""},
        {"11 key a", 11, InputVerb::Key, 0, 0, 'A', ""},
        {"11 key Z", 11, InputVerb::Key, 0, 0, 'Z', ""},
        {"11 key 7", 11, InputVerb::Key, 0, 0, '7', ""},
        {"12 key Alt+Return", 12, InputVerb::Key, 0, 0, 0x0D, "", 0x12},
        {"12 key ctrl+a", 12, InputVerb::Key, 0, 0, 'A', "", 0x11},
        {"12 key SHIFT+Tab", 12, InputVerb::Key, 0, 0, 0x09, "", 0x10},
        {"12 keydown Ctrl", 12, InputVerb::KeyDown, 0, 0, 0x11, ""},
        {"12 KEYUP ctrl", 12, InputVerb::KeyUp, 0, 0, 0x11, ""},
        {"12 keydown z", 12, InputVerb::KeyDown, 0, 0, 'Z', ""},
        {"12 key shift", 12, InputVerb::Key, 0, 0, 0x10, ""},
        {"12 keytap F", 12, InputVerb::KeyTap, 0, 0, 'F', ""},
        {"12 KEYTAP alt+f", 12, InputVerb::KeyTap, 0, 0, 'F', "", 0x12},
        {"13 text Anna", 13, InputVerb::Text, 0, 0, 0, "Anna"},
        {"13 text two words ", 13, InputVerb::Text, 0, 0, 0, "two words "},
        {"14 text \xC3\xA9t\xC3\xA9", 14, InputVerb::Text, 0, 0, 0, "\xC3\xA9t\xC3\xA9"},
        {"15 end", 15, InputVerb::End, 0, 0, 0, ""},
        {"+0 click 3 4", 0, InputVerb::Click, 3, 4, 0, ""},
        {"+25 END", 25, InputVerb::End, 0, 0, 0, ""},
        {"+3 shot", 3, InputVerb::Shot, 0, 0, 0, ""},
        {"+5 wait", 5, InputVerb::Wait, 0, 0, 0, ""},
        {"40 wait", 40, InputVerb::Wait, 0, 0, 0, ""},
        {"+300 WAIT dialog none  ", 300, InputVerb::Wait, 0, 0, 0, "dialog none"},
    };
    for (const Case& c : cases) {
        TInputScriptEvent event;
        bool hasEvent = false;
        std::string error;
        ASSERT_TRUE(ParseInputScriptLine(c.line, &event, &hasEvent, &error)) << c.line << ": " << error;
        ASSERT_TRUE(hasEvent) << c.line;
        EXPECT_EQ(event.frame, c.frame) << c.line;
        EXPECT_EQ(event.verb, c.verb) << c.line;
        EXPECT_EQ(event.x, c.x) << c.line;
        EXPECT_EQ(event.y, c.y) << c.line;
        EXPECT_EQ(event.key, c.key) << c.line;
        EXPECT_EQ(event.modifier, c.modifier) << c.line;
        EXPECT_EQ(event.text, c.text) << c.line;
        EXPECT_EQ(event.relative, c.line[0] == '+') << c.line;
    }
}

TEST(InputScriptLine, BlankAndCommentLinesHoldNoEvent) {
    for (const char* line : {"", "   ", "\t", "# a comment", "   # indented comment", "\r"}) {
        TInputScriptEvent event;
        bool hasEvent = true;
        std::string error;
        EXPECT_TRUE(ParseInputScriptLine(line, &event, &hasEvent, &error)) << "'" << line << "'";
        EXPECT_FALSE(hasEvent) << "'" << line << "'";
    }
}

TEST(InputScriptLine, BadLinesAreRefusedWithAReason) {
    struct Case {
        const char* line;
        const char* reason; // a part of the message
    };
    const Case cases[] = {
        {"click 10 10", "frame"},
        {"0 click 10 10", "frame"},
        {"-3 click 10 10", "frame"},
        {"1.5 click 10 10", "frame"},
        {"12", "verb"},
        {"12 jump 1 2", "unknown verb 'jump'"},
        {"12 click 10", "coordinates"},
        {"12 click ten 10", "coordinates"},
        {"12 click -1 10", "coordinates"},
        {"12 click 10 10000", "coordinates"},
        {"12 move 1 2 3", "unexpected '3'"},
        {"12 down 10", "coordinates"},
        {"12 up 1 2 3", "unexpected '3'"},
        {"12 key", "key name"},
        {"12 key Hyper", "unknown key 'Hyper'"},
        {"12 key F13", "unknown key"},
        {"12 key F0", "unknown key"},
        {"12 key Escape now", "unexpected 'now'"},
        {"12 key Hyper+Return", "unknown modifier 'Hyper'"},
        {"12 key Alt+Hyper", "unknown key 'Hyper'"},
        {"12 key Alt+", "unknown key 'Alt+'"},
        {"12 keytap", "keytap needs a key name"},
        {"12 keytap Alt+Hyper", "unknown key 'Hyper'"},
        {"12 keytap F now", "unexpected 'now'"},
        {"12 keydown", "key name"},
        {"12 keyup Hyper", "unknown key 'Hyper'"},
        {"12 keydown Ctrl now", "unexpected 'now'"},
        {"12 text", "text"},
        {"12 text \xC3", "UTF-8"},
        {"12 text a\xFF", "UTF-8"},
        {"+ click 10 10", "frame"},
        {"+-2 click 10 10", "frame"},
        {"++2 click 10 10", "frame"},
        {"12 end now", "unexpected 'now'"},
        {"12 shot 5", "unexpected '5' after shot"},
    };
    for (const Case& c : cases) {
        TInputScriptEvent event;
        bool hasEvent = false;
        std::string error;
        EXPECT_FALSE(ParseInputScriptLine(c.line, &event, &hasEvent, &error)) << c.line;
        EXPECT_FALSE(hasEvent) << c.line;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.line << " -> " << error;
    }
}

class InputScriptFile : public ::testing::Test {
protected:
    void SetUp() override {
        path = std::filesystem::temp_directory_path() /
               ("qel_input_script_" + std::to_string(::getpid()) + ".txt");
    }
    void TearDown() override { std::filesystem::remove(path); }
    void Write(const std::string& text) { std::ofstream(path) << text; }
    std::filesystem::path path;
};

TEST_F(InputScriptFile, ErrorNamesTheFileAndTheLine) {
    Write("# menu\n10 click 512 340\n\n12 clack 1 1\n13 key Escape\n");
    std::vector<TInputScriptEvent> events;
    std::string error;
    EXPECT_FALSE(LoadInputScript(path.string(), &events, &error));
    EXPECT_NE(error.find(path.string()), std::string::npos) << error;
    EXPECT_NE(error.find("line 4"), std::string::npos) << error;
    EXPECT_NE(error.find("clack"), std::string::npos) << error;

    Write("# menu\n10 click 512 340\n\n13 key Escape\n");
    ASSERT_TRUE(LoadInputScript(path.string(), &events, &error)) << error;
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].line, 2);
    EXPECT_EQ(events[1].line, 4);
    EXPECT_EQ(events[1].key, 0x1B);

    EXPECT_FALSE(LoadInputScript((path.string() + ".missing"), &events, &error));
    EXPECT_NE(error.find("cannot be read"), std::string::npos) << error;
}

TInputScriptEvent Event(long frame, InputVerb verb, int x = 0, int y = 0, int key = 0,
                        const char* text = "") {
    TInputScriptEvent e;
    e.frame = frame;
    e.verb = verb;
    e.x = x;
    e.y = y;
    e.key = key;
    e.text = text;
    return e;
}

TInputScriptEvent Modified(TInputScriptEvent e, int modifier) {
    e.modifier = modifier;
    return e;
}

std::string Describe(const std::vector<TInputStep>& steps) {
    static const char* const kinds[] = {"move", "down", "up",   "keydown", "keyup",
                                        "text", "end",  "shot", "tap",     "keytap"};
    std::string out;
    for (const TInputStep& s : steps) {
        out += std::to_string(s.frame) + ":" + kinds[s.kind];
        if (s.kind == TInputStep::Move || s.kind == TInputStep::ButtonDown ||
            s.kind == TInputStep::ButtonUp || s.kind == TInputStep::Tap)
            out += "(" + std::to_string(s.x) + "," + std::to_string(s.y) + ")";
        if (s.kind != TInputStep::Move && s.kind != TInputStep::Text && s.kind != TInputStep::End &&
            s.kind != TInputStep::Shot)
            out += "#" + std::to_string(s.code);
        if (s.modifier != 0)
            out += "+" + std::to_string(s.modifier);
        if (s.kind == TInputStep::Text)
            out += "'" + s.text + "'";
        out += " ";
    }
    return out;
}

TEST(InputScriptExpansion, EventsBecomeSingleWindowEventsInLineOrder) {
    struct Case {
        std::vector<TInputScriptEvent> events;
        const char* steps;
    };
    const Case cases[] = {
        // A click moves onto its point the frame before, presses on its frame and releases on the next.
        {{Event(10, InputVerb::Click, 5, 6)}, "9:move(5,6) 10:down(5,6)#1 11:up(5,6)#1 "},
        // No move when the pointer is already there; the right button is button 2.
        {{Event(3, InputVerb::Move, 5, 6), Event(10, InputVerb::RightClick, 5, 6)},
         "3:move(5,6) 10:down(5,6)#2 11:up(5,6)#2 "},
        // A drag: the button goes down on one point and comes up on another, held in between; no move
        // when the pointer is already where the button goes down or up.
        {{Event(10, InputVerb::Press, 5, 6), Event(14, InputVerb::Move, 50, 60),
          Event(20, InputVerb::Release, 80, 90)},
         "9:move(5,6) 10:down(5,6)#1 14:move(50,60) 19:move(80,90) 20:up(80,90)#1 "},
        {{Event(3, InputVerb::Move, 5, 6), Event(4, InputVerb::Press, 5, 6),
          Event(8, InputVerb::Release, 5, 6)},
         "3:move(5,6) 4:down(5,6)#1 8:up(5,6)#1 "},
        // A tap is the press and the release in one step on its frame, after the move; a click after it on
        // the same point does not move again.
        {{Event(10, InputVerb::Tap, 5, 6), Event(12, InputVerb::Click, 5, 6)},
         "9:move(5,6) 10:tap(5,6)#1 12:down(5,6)#1 13:up(5,6)#1 "},
        // A click on the first frame cannot move before it.
        {{Event(1, InputVerb::Click, 1, 2)}, "1:move(1,2) 1:down(1,2)#1 2:up(1,2)#1 "},
        {{Event(4, InputVerb::Key, 0, 0, 0x1B)}, "4:keydown#27 5:keyup#27 "},
        // A modifier is held around its key: down first, up last.
        {{Modified(Event(4, InputVerb::Key, 0, 0, 0x0D), 0x12)},
         "4:keydown#18 5:keydown#13 6:keyup#13 7:keyup#18 "},
        // A quick key is one step on its frame, its modifier (Alt) with it; the pointer stays, so a click
        // after it still moves first.
        {{Modified(Event(4, InputVerb::KeyTap, 0, 0, 'F'), 0x12), Event(5, InputVerb::KeyTap, 0, 0, 0x1B),
          Event(8, InputVerb::Click, 5, 6)},
         "4:keytap#70+18 5:keytap#27 7:move(5,6) 8:down(5,6)#1 9:up(5,6)#1 "},
        // A key held over frames goes down and up on its own lines; the pointer stays where it was, so a
        // click after it still moves first.
        {{Event(4, InputVerb::KeyDown, 0, 0, 0x11), Event(9, InputVerb::KeyUp, 0, 0, 0x11),
          Event(12, InputVerb::Click, 5, 6)},
         "4:keydown#17 9:keyup#17 11:move(5,6) 12:down(5,6)#1 13:up(5,6)#1 "},
        // Text is typed one character a frame, multi-byte characters whole.
        {{Event(4, InputVerb::Text, 0, 0, 0, "a\xC3\xA9z")}, "4:text'a' 5:text'\xC3\xA9' 6:text'z' "},
        // Lines in any order are played by frame; a step never comes before the one ahead of it, so a click
        // right behind another does not move before the first is released.
        {{Event(11, InputVerb::Click, 7, 7), Event(10, InputVerb::Click, 5, 6)},
         "9:move(5,6) 10:down(5,6)#1 11:up(5,6)#1 11:move(7,7) 11:down(7,7)#1 12:up(7,7)#1 "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Describe(ExpandInputScript(c.events)), c.steps);
}

TInputScriptEvent Relative(TInputScriptEvent e) {
    e.relative = true;
    return e;
}

TEST(InputScriptExpansion, LaterEventsFollowTheStepsAlreadyMade) {
    struct Case {
        std::vector<TInputScriptEvent> first;
        std::vector<TInputScriptEvent> later;
        long base;
        const char* steps;
    };
    const Case cases[] = {
        // Relative frames count from the base; the pointer is known from the earlier click, so a click on
        // the same point makes no move, and "end" comes on its frame.
        {{Event(10, InputVerb::Click, 5, 6)},
         {Relative(Event(3, InputVerb::Click, 5, 6)), Relative(Event(6, InputVerb::End))},
         40,
         "9:move(5,6) 10:down(5,6)#1 11:up(5,6)#1 43:down(5,6)#1 44:up(5,6)#1 46:end "},
        // A pointer elsewhere moves first; an absolute frame already passed comes right after the earlier
        // steps, never before them.
        {{Event(10, InputVerb::Move, 5, 6), Event(30, InputVerb::Key, 0, 0, 0x1B)},
         {Event(12, InputVerb::Click, 7, 8)},
         50,
         "10:move(5,6) 30:keydown#27 31:keyup#27 31:move(7,8) 31:down(7,8)#1 31:up(7,8)#1 "},
        // Keys and "end" leave the pointer where it was.
        {{Event(2, InputVerb::Move, 1, 1), Event(3, InputVerb::Key, 0, 0, 0x1B), Event(4, InputVerb::End)},
         {Relative(Event(0, InputVerb::Press, 1, 1))},
         7,
         "2:move(1,1) 3:keydown#27 4:keyup#27 4:end 7:down(1,1)#1 "},
        // A shot comes on its frame and leaves the pointer where it was.
        {{Event(2, InputVerb::Move, 1, 1)},
         {Relative(Event(1, InputVerb::Shot)), Relative(Event(2, InputVerb::Click, 1, 1))},
         5,
         "2:move(1,1) 6:shot 7:down(1,1)#1 8:up(1,1)#1 "},
        // A wait makes no step: it only tells a followed run how far to play.
        {{Event(2, InputVerb::Move, 1, 1)},
         {Relative(Event(20, InputVerb::Wait)), Relative(Event(1, InputVerb::Click, 1, 1))},
         5,
         "2:move(1,1) 6:down(1,1)#1 7:up(1,1)#1 "},
    };
    for (const Case& c : cases) {
        std::vector<TInputStep> steps = ExpandInputScript(c.first);
        AppendInputSteps(c.later, c.base, &steps);
        EXPECT_EQ(Describe(steps), c.steps);
    }
}

class RecordingSink final : public IInputStepSink {
public:
    bool Busy() override { return busy; }
    void Deliver(const TInputStep& step) override { delivered.push_back(step); }
    bool busy = false;
    std::vector<TInputStep> delivered;
};

TEST(InputScriptPlayer, OneStepAFrameNeverEarlyAndNotWhileTheQueueIsBusy) {
    CInputScriptPlayer player;
    player.Load(ExpandInputScript({Event(5, InputVerb::Click, 5, 6), Event(6, InputVerb::Key, 0, 0, 0x0D)}));
    RecordingSink sink;
    std::vector<std::pair<long, int>> handed; // frame after which a step went, its kind
    for (long frame = 0; frame < 12; ++frame) {
        sink.busy = frame == 5; // another window event waits after frame 5
        const size_t before = sink.delivered.size();
        player.Tick(frame, sink);
        ASSERT_LE(sink.delivered.size(), before + 1) << "frame " << frame;
        if (sink.delivered.size() > before) {
            // Handed over after frame f, a step is seen by frame f + 1, never before its own frame.
            EXPECT_GE(frame + 1, sink.delivered.back().frame);
            handed.emplace_back(frame, sink.delivered.back().kind);
        }
    }
    const std::vector<std::pair<long, int>> expected = {
        {3, TInputStep::Move},    {4, TInputStep::ButtonDown}, {6, TInputStep::ButtonUp},
        {7, TInputStep::KeyDown}, {8, TInputStep::KeyUp},
    };
    EXPECT_EQ(handed, expected);
    EXPECT_TRUE(player.Done());
}

// "on <words> +N <event>": the event waits for a trace line starting with the words.
TEST(InputScriptLine, AnEventCanWaitForATraceLine) {
    struct Case {
        const char* line;
        const char* anchor;
        long frame;
        InputVerb verb;
    };
    const Case cases[] = {
        {"on outro skip shown +2 click 945 734", "outro skip shown", 2, InputVerb::Click},
        {"on   scene\t4  +0 key Escape", "scene 4", 0, InputVerb::Key},
        {"on dialog none +10 end", "dialog none", 10, InputVerb::End},
    };
    for (const Case& c : cases) {
        TInputScriptEvent event;
        bool hasEvent = false;
        std::string error;
        ASSERT_TRUE(ParseInputScriptLine(c.line, &event, &hasEvent, &error)) << c.line << ": " << error;
        ASSERT_TRUE(hasEvent) << c.line;
        EXPECT_EQ(event.anchor, c.anchor) << c.line;
        EXPECT_EQ(event.frame, c.frame) << c.line;
        EXPECT_EQ(event.verb, c.verb) << c.line;
        EXPECT_TRUE(event.relative) << c.line;
    }
    const Case bad[] = {
        {"on +2 click 1 1", "words of a trace line", 0, InputVerb::Click},
        {"on scene 4", "words of a trace line", 0, InputVerb::Click},
        {"on scene 4 +2", "a verb must follow", 0, InputVerb::Click},
        {"on scene 4 +2 wait", "cannot be a wait", 0, InputVerb::Click},
        {"on scene 4 +2 click 1", "coordinates", 0, InputVerb::Click},
    };
    for (const Case& c : bad) {
        TInputScriptEvent event;
        bool hasEvent = false;
        std::string error;
        EXPECT_FALSE(ParseInputScriptLine(c.line, &event, &hasEvent, &error)) << c.line;
        EXPECT_FALSE(hasEvent) << c.line;
        EXPECT_NE(error.find(c.anchor), std::string::npos) << c.line << " -> " << error;
    }
}

// An event waiting for a trace line makes no step of its own; each trace line that starts with its words
// puts its steps, counted from that line's frame, in among the steps still due, and the pointer back where
// the script left it; other lines do nothing.
TEST(InputScriptPlayer, AnEventWaitingForATraceLinePlaysAfterEachSuchLine) {
    TInputScriptEvent skip = Event(2, InputVerb::Click, 90, 70);
    skip.relative = true;
    skip.anchor = "outro skip shown";
    const std::vector<TInputScriptEvent> events = {Event(5, InputVerb::Click, 10, 10), skip,
                                                   Event(30, InputVerb::Key, 0, 0, 0x0D)};
    CInputScriptPlayer player;
    player.Load(ExpandInputScript(events));
    player.Anchor(events);
    RecordingSink sink;
    for (long frame = 0; frame < 60; ++frame) {
        if (frame == 20) {
            player.NoteTraceLine("outro skip", frame);
            player.NoteTraceLine("intro skip shown", frame);
            player.NoteTraceLine("outro skip shown", frame);
        }
        if (frame == 40)
            player.NoteTraceLine("outro skip shown", frame);
        player.Tick(frame, sink);
    }
    // After the event's steps the pointer goes back where the script's own steps had left it.
    EXPECT_EQ(Describe(sink.delivered), "4:move(10,10) 5:down(10,10)#1 6:up(10,10)#1 "
                                        "21:move(90,70) 22:down(90,70)#1 23:up(90,70)#1 24:move(10,10) "
                                        "30:keydown#13 31:keyup#13 "
                                        "41:move(90,70) 42:down(90,70)#1 43:up(90,70)#1 44:move(10,10) ");
    EXPECT_TRUE(player.Done());
    // A player loaded anew forgets the waiting events.
    player.Load({});
    player.NoteTraceLine("outro skip shown", 50);
    EXPECT_TRUE(player.Done());
}

// A script file loaded and played, then followed for the lines written to it later.
class FollowedScriptFile : public InputScriptFile {
protected:
    // Writes the first lines, loads them into the player and starts following the file.
    void StartFollowing(const std::string& text) {
        Write(text);
        std::vector<TInputScriptEvent> events;
        ASSERT_TRUE(LoadInputScript(path.string(), &events, &error)) << error;
        player.Load(ExpandInputScript(events));
        followed.Start(path.string());
    }
    void Append(const std::string& text) { std::ofstream(path, std::ios::app) << text; }

    std::string error;
    CInputScriptPlayer player;
    CFollowedInputScript followed;
    RecordingSink sink;
};

TEST_F(FollowedScriptFile, AFollowedScriptPlaysTheWholeLinesWrittenLater) {
    ASSERT_NO_FATAL_FAILURE(StartFollowing("5 click 10 10\n"));
    ASSERT_TRUE(followed.Following());
    auto run = [&](long from, long to) {
        for (long frame = from; frame < to; ++frame) {
            ASSERT_TRUE(followed.ReadMore(frame, player, &error)) << error;
            player.Tick(frame, sink);
        }
    };
    run(0, 20);
    // The lines read at the start are not read again; a line not yet ended waits for its end.
    ASSERT_EQ(sink.delivered.size(), 3u);
    Append("+2 click 30 40\n+4 e");
    run(20, 30);
    Append("nd\n");
    bool read = true;
    ASSERT_TRUE(followed.ReadMore(30, player, &error, &read)) << error;
    EXPECT_TRUE(read);
    ASSERT_TRUE(followed.ReadMore(31, player, &error, &read)) << error;
    EXPECT_FALSE(read) << "nothing new";
    run(31, 40);
    EXPECT_EQ(Describe(sink.delivered),
              "4:move(10,10) 5:down(10,10)#1 6:up(10,10)#1 21:move(30,40) 22:down(30,40)#1 23:up(30,40)#1 "
              "34:end ");
    // A bad line is refused with the file named; the good lines before it are still played.
    Append("+1 move 1 2\n+1 jump\n");
    EXPECT_FALSE(followed.ReadMore(40, player, &error));
    EXPECT_NE(error.find(path.string()), std::string::npos) << error;
    EXPECT_NE(error.find("jump"), std::string::npos) << error;
    player.Tick(40, sink);
    EXPECT_EQ(sink.delivered.back().kind, TInputStep::Move);
    EXPECT_TRUE(player.Done());
    // Nothing new: nothing added.
    EXPECT_TRUE(followed.ReadMore(41, player, &error));
    EXPECT_TRUE(player.Done());
}

TEST_F(FollowedScriptFile, AFollowedRunStandsAfterItsLastStepUntilItsWriterLetsItGoOn) {
    ASSERT_NO_FATAL_FAILURE(StartFollowing("5 click 10 10\n"));
    // Plays frames from `from` as the shell does (a standing run reads what came, settles and goes on
    // only when the lines let it); the frame it stands at, or -1 when it still runs at `to`.
    auto playUntilHeld = [&](long from, long to) {
        for (long frame = from; frame < to; ++frame) {
            if (followed.Holds(frame, player))
                return frame;
            player.Tick(frame, sink);
        }
        return -1L;
    };
    // Lines written while the run plays are not read before it stands: the click's release comes at
    // frame 6, and the run stands there.
    Append("+2 click 30 40\n");
    EXPECT_EQ(playUntilHeld(0, 100), 6);
    followed.Settle(6);
    bool read = false;
    ASSERT_TRUE(followed.ReadMore(6, player, &error, &read)) << error;
    EXPECT_TRUE(read);
    EXPECT_EQ(playUntilHeld(6, 100), 9) << "the later click's release, counted from the read at 6";
    followed.Settle(9);
    // A comment alone is read and answered; the run still stands.
    Append("# where\n");
    ASSERT_TRUE(followed.ReadMore(9, player, &error, &read)) << error;
    EXPECT_TRUE(read);
    EXPECT_TRUE(followed.Holds(9, player));
    // A wait lets it play on that many frames; a wait together with steps lasts until both are over.
    Append("+4 wait\n");
    ASSERT_TRUE(followed.ReadMore(9, player, &error));
    EXPECT_EQ(playUntilHeld(9, 100), 13);
    followed.Settle(13);
    Append("+1 click 5 5\n+3 wait\n");
    ASSERT_TRUE(followed.ReadMore(13, player, &error));
    EXPECT_EQ(playUntilHeld(13, 100), 16) << "the wait ends at 16, after the release at 15";
    followed.Settle(16);
    // A wait for a trace line ends on the first line starting with its words, or at its last frame.
    Append("+50 wait dialog none\n");
    ASSERT_TRUE(followed.ReadMore(16, player, &error));
    EXPECT_EQ(playUntilHeld(16, 20), -1);
    followed.NoteTraceLine("dialog exit_splash");
    followed.NoteTraceLine("score 10");
    EXPECT_EQ(playUntilHeld(20, 25), -1) << "no such line yet";
    followed.NoteTraceLine("dialog none");
    EXPECT_EQ(playUntilHeld(25, 100), 25);
    followed.Settle(25);
    EXPECT_TRUE(followed.Holds(25, player)) << "the wait is over once the run stands";
    followed.NoteTraceLine("dialog none");
    Append("+5 wait dialog none\n");
    ASSERT_TRUE(followed.ReadMore(25, player, &error));
    EXPECT_EQ(playUntilHeld(25, 100), 30) << "a line before the read does not end the new wait";
    EXPECT_EQ(Describe(sink.delivered),
              "4:move(10,10) 5:down(10,10)#1 6:up(10,10)#1 7:move(30,40) 8:down(30,40)#1 9:up(30,40)#1 "
              "13:move(5,5) 14:down(5,5)#1 15:up(5,5)#1 ");
}

TEST(InputScriptKeys, NamesAndUnknownNames) {
    EXPECT_EQ(InputKeyFromName("ESCAPE"), 0x1B);
    EXPECT_EQ(InputKeyFromName("tab"), 0x09);
    EXPECT_EQ(InputKeyFromName("Space"), 0x20);
    EXPECT_EQ(InputKeyFromName("F10"), 0x79);
    EXPECT_EQ(InputKeyFromName("F"), 'F');
    EXPECT_EQ(InputKeyFromName("F1x"), 0);
    EXPECT_EQ(InputKeyFromName("Ctrl"), 0x11);
    EXPECT_EQ(InputKeyFromName("alt"), 0x12);
    EXPECT_EQ(InputKeyFromName("SHIFT"), 0x10);
    EXPECT_EQ(InputKeyFromName("ab"), 0);
    EXPECT_EQ(InputKeyFromName(""), 0);
}

} // namespace
