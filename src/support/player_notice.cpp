// The player-notice entry point: the log line and the installed sink.
#include "support/player_notice.h"

#include "engine/engine_ref.h"

namespace {

IPlayerNoticeSink* g_noticeSink = nullptr;

} // namespace

void SetPlayerNoticeSink(IPlayerNoticeSink* sink) {
    g_noticeSink = sink;
}

void ShowPlayerNotice(const std::string& text) {
    if (text.empty())
        return;
    if (EngineRef qel; qel)
        qel->System_WriteLog("Notice to the player: %s", text.c_str());
    if (g_noticeSink)
        g_noticeSink->ShowNotice(text);
}
