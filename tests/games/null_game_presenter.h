// A presenter of the games' dialogs that has none of the optional dialogs: no second prompt, no found-object
// window effect, no conversation and no object hint. Test presenters derive from it and supply the prompt
// and the achievement queue themselves.
#pragma once

#include "games/base_game.h"

#include <string>

class NullGamePresenter : public IGamePresenter {
public:
    bool ShowClickPrompt(const TPromt&) override { return false; }
    void StartFoundWindowEffect(CBaseGui*, const std::string&, const qelVector&) override {}
    bool StartConversation(CBaseGui*, const std::string&) override { return false; }
    bool LoadObjectHint(CBaseGui*, const std::string&) override { return false; }
};
