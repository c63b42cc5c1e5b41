// Reading XML data files through the engine's file reader (load hook, attached packs, data folders).
#pragma once

class TiXmlDocument;

// Reads the whole file through the engine's resource reader and parses it into the document. False for
// a null path, a file the reader does not have, or text that does not parse.
bool LoadXmlThroughEngine(const char* path, TiXmlDocument& document);
