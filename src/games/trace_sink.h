// Where a game tells the run trace what its player has done so far. The trace owns the sink and decides
// when to print: it compares what a game describes with the last frame's and prints a line on a change.
#pragma once

#include <string>

class ITraceSink {
public:
    virtual ~ITraceSink() = default;
    // The game's kind ("safe", "match3", ...) and its state in a few words. The trace prints
    // "<kind> <game> <text>" when the text changes; a game that describes nothing has no line of its own.
    virtual void Progress(const std::string& kind, const std::string& text) = 0;
};
