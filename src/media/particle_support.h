// Engine services the effects share. Data files (declarations, effect files, light and wind files) are
// read by a path relative to the data root, from disk first and else through the file-system plug-in;
// paths come from data, so one that is absolute or climbs out with ".." is refused.
#pragma once

#include <string>

class TiXmlDocument;

// The whole file into text; false when the path is refused or nothing can be read.
bool ReadEffectDataFile(const std::string& path, std::string* text);
// The file parsed as XML; false when it cannot be read or does not parse.
bool LoadEffectXml(const std::string& path, TiXmlDocument& document);
// Writes one line to the engine's log (nothing without an engine).
void EffectLog(const char* format, const char* argument, const char* second = "");
// The engine's random numbers (min without an engine).
float EffectRandomFloat(float min, float max);
int EffectRandomInt(int min, int max);
