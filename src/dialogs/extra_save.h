// Saving a picture or a music track of the extras gallery into the player's documents: the folder named
// by the game, a file name taken from the data only as a plain base name of safe characters, and a file
// that never replaces one already there.
#pragma once

#include <string>

// The base name kept from a name read from data: letters, digits, ' ', '.', '-' and '_' only (others
// dropped). Empty (refused) for a name with a path separator ('/' or '\'), a ".." anywhere, or nothing
// left that does not begin with '.'.
std::string SafeExtraFileName(const std::string& requested);

// The folder the gallery saves into: the documents folder and the game's safe technical name; empty when
// that name is refused.
std::string ExtraSaveFolder(const std::string& documentsFolder, const std::string& gameTechName);

// Writes the bytes as a new file in the folder (made when missing). The name is SafeExtraFileName of the
// requested one; when a file of that name exists, " (2)", " (3)", ... goes before its extension. The file
// is created exclusively, never through a link, and must resolve inside the folder. The path written goes
// to *written. False (nothing left behind) when the name is refused or any step fails.
bool SaveExtraFile(const std::string& folder, const std::string& requestedName, const std::string& bytes,
                   std::string* written);
