// The one read of the game's XML: every data file and saved text is read and parsed here. The text is
// checked first, so no file can make the recursive parser run out of stack or read past its buffer.
#pragma once

#include <string>
#include <string_view>

class TiXmlDocument;

// Elements may nest this deep in a data file or saved text; deeper documents are refused unparsed.
constexpr int kMaxXmlNesting = 256;

// The deepest nesting of elements the parser can reach in the text (an element alone is 1), counted
// without recursion: comments, CDATA sections, declarations, quoted attribute values and end tags outside
// any element open nothing, and an empty element closes at once. Never less than what the parser reaches on
// text that is valid UTF-8; counting stops as soon as it passes limit.
int XmlNestingDepth(std::string_view text, int limit);

// Parses the bytes (no terminator needed) into the document, which is cleared first. Bytes that are not
// valid UTF-8 are replaced by U+FFFD as written texts are; text nested deeper than kMaxXmlNesting is
// refused before the parser sees it; the parser reads a copy followed by zero padding, so nothing it
// skips over can take it past the end. False, with a log line naming the source, when the text is
// refused or does not parse; the document then holds no node.
bool ParseXmlData(std::string_view bytes, const std::string& source, TiXmlDocument& document);

// Reads a whole data file: the name on disk as given (absolute, or from the working folder), else
// through the file-system module (its pack and the data folders under the program's folder), else
// through a load hook installed in the engine. False when none has it. Names that come from data are checked
// by the caller (IsDataPath).
bool ReadDataBytes(const std::string& path, std::string& bytes);

// ReadDataBytes, then ParseXmlData under the file's name. False when the file is missing, refused or
// does not parse (the document then holds no node), and for a null path.
bool LoadXmlData(const std::string& path, TiXmlDocument& document);
bool LoadXmlData(const char* path, TiXmlDocument& document);

// LoadXmlData for a file whose name was read from data (a child layout, a palette, a catalogue's group, a
// description): a name that is not a data path (platform::IsDataPath) is refused unread, with a log line
// naming it and what named it (namedBy), and the document then holds no node.
bool LoadNamedXmlData(const std::string& name, const std::string& namedBy, TiXmlDocument& document);
