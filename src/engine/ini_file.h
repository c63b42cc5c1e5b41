// Ini files: sections in square brackets, one "key=value" per line; names compared ignoring ASCII case.
#pragma once

#include <string>

// Reads the value of a key; false when the file, the section or the key is missing.
bool IniReadValue(const std::string& path, const std::string& section, const std::string& key,
                  std::string* value);

// Sets a key, adding the section and the key when missing and creating the file when needed. A value is
// kept to its first line; names that would change the file's structure (line breaks, '=' in a key, ']' in
// a section) are refused. False when refused or when the file cannot be written.
bool IniWriteValue(const std::string& path, const std::string& section, const std::string& key,
                   const std::string& value);
