// Loaders of the two configuration files read at start-up: the display configuration
// ("resources/xml/drawing_params.xml") and the game parameters ("Data/Game_Param.xml").
#pragma once

struct TGameParams;

// The display configuration; start-up keeps it as a local and nothing decides on it.
struct TDisplayParams {
    bool windowed = true;
    int antialiasing = 0;
    bool hardwareVertexProcessing = false;
};

// Reads the "Window" elements of the drawing-parameters file from disk into params. False when the file
// cannot be loaded (params unchanged); true otherwise, also when the expected elements are missing.
bool LoadDrawingParams(const char* path, TDisplayParams& params);

// Reads the game parameters into the global g_GameParams (or into params). True when the document's root
// element is exactly "Game_Params", whatever the reading of its members reports; false for a missing
// file, a document without an element or another root name, which read nothing.
bool LoadGameParams(const char* path);
bool LoadGameParams(const char* path, TGameParams& params);
