// Storage of the shell's game-wide values.
#include "support/shell_state.h"

qelResourceManager* g_pResourceManager = nullptr;
int g_screenWidth = 0;
int g_desktopWidth = 1024;
int g_desktopHeight = 768;
bool g_profileScreenshotRequest = false;
int g_screenHeight = 0;
qelSprite* g_blackScreenSprite = nullptr;
int g_frameOverlayAlpha = 0;
