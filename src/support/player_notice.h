// Short messages to the player while the game runs (a save that failed, a location that would not load):
// any layer calls ShowPlayerNotice; the shell installs the sink that shows them on screen. The text always
// goes to the engine log as well, so a run without a sink still keeps it.
#pragma once

#include <string>

class IPlayerNoticeSink {
public:
    virtual ~IPlayerNoticeSink() = default;
    virtual void ShowNotice(const std::string& text) = 0;
};

// The sink that shows notices; null (the default) keeps them in the log only.
void SetPlayerNoticeSink(IPlayerNoticeSink* sink);

// Tells the player a short message (UTF-8, one or a few lines) without stopping the game.
void ShowPlayerNotice(const std::string& text);
