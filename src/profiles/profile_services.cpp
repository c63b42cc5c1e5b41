// The installed profile interfaces and the log hook.
#include "profiles/profile_services.h"

namespace {
IProfileGameFlow* g_flow = nullptr;
IProfileSettingsOutput* g_output = nullptr;
ProfileLogSink g_logSink = nullptr;
} // namespace

void SetProfileGameFlow(IProfileGameFlow* flow) {
    g_flow = flow;
}
IProfileGameFlow* GetProfileGameFlow() {
    return g_flow;
}
void SetProfileSettingsOutput(IProfileSettingsOutput* output) {
    g_output = output;
}
IProfileSettingsOutput* GetProfileSettingsOutput() {
    return g_output;
}
void SetProfileLogSink(ProfileLogSink sink) {
    g_logSink = sink;
}

void ProfileLog(const std::string& line) {
    if (g_logSink != nullptr) {
        g_logSink(line);
    }
}

bool IsFreeSearchModeOn() {
    return g_flow != nullptr && g_flow->IsFreeSearchMode();
}

int CurrentPlayerIndexOr(int fallback) {
    return g_flow != nullptr ? g_flow->GetCurrentPlayerIndex() : fallback;
}
