// Values the application shell keeps for the whole game and every subsystem reads: the main resource
// manager, the screen size, the full-screen black sprite and the frame's darkest overlay.
#pragma once

class qelResourceManager;
class qelSprite;

// The game-wide named resources of "Data/main.res"; null before start-up made them and after shutdown.
extern qelResourceManager* g_pResourceManager;
// The back-buffer size last given to the engine.
extern int g_screenWidth;
extern int g_screenHeight;
// The desktop size the shell found at start-up (1024 x 768 until then).
extern int g_desktopWidth;
extern int g_desktopHeight;
// A game was saved: the shell keeps the next picture as the current profile's screenshot ("screen" in its
// folder), which the question before a saved adventure shows.
extern bool g_profileScreenshotRequest;
// The full-screen black sprite "spt_black" of the main resources (null until the run started).
extern qelSprite* g_blackScreenSprite;
// The highest black-overlay alpha drawn in the current picture; the render callback sets it to 0 first.
extern int g_frameOverlayAlpha;
