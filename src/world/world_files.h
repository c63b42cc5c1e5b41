// Reading the world's data files: through the engine's file reader (data folders and attached packs),
// else through the file-system plug-in; names that come from data must stay inside the data root.
#pragma once

#include <string>

class TiXmlDocument;

// Whether a path named by data stays inside the data root: not empty, relative, no drive letter and no
// ".." part (either separator).
bool IsSafeDataPath(const std::string& path);
// Reads the whole file; false when neither reader has it.
bool ReadWorldFile(const std::string& path, std::string& bytes);
// Whether either reader has the file.
bool WorldFileExists(const std::string& path);
// Reads and parses the file; false when it cannot be read (a parse error leaves the document empty).
bool LoadWorldXml(const std::string& path, TiXmlDocument& document);
