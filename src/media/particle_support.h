// Engine services the effects share. Data files (declarations, effect files, light and wind files) are
// read through the one data reader; their names come from data, so a name that is not a data path
// (platform::IsDataPath) is refused.
#pragma once

#include <string>

class TiXmlDocument;

// The whole file into text; false when the path is refused or nothing can be read.
bool ReadEffectDataFile(const std::string& path, std::string* text);
// The file read and parsed by LoadXmlData; false when it is refused, cannot be read, does not parse or
// holds no element.
bool LoadEffectXml(const std::string& path, TiXmlDocument& document);
// Writes one line to the engine's log (nothing without an engine).
void EffectLog(const char* format, const char* argument, const char* second = "");
// The engine's random numbers (min without an engine).
float EffectRandomFloat(float min, float max);
int EffectRandomInt(int min, int max);
