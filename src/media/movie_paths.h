// The check movies apply to file and image names read from their declarations.
#pragma once

#include <string>

// Whether a name stays inside the data tree: not empty, not absolute and with no ".." part ('\' counts
// as a separator).
bool IsMovieDataPath(const std::string& name);
