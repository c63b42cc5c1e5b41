// Whole-file reads with a size limit and file replacement that never leaves a half-written file: the new
// content goes to a temporary file beside the old one, is synced and then renamed over it.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

// Reads a regular file whole. False when it is missing, not a regular file, larger than maxBytes or
// cannot be read completely.
bool ReadFileLimited(const std::filesystem::path& path, std::size_t maxBytes, std::string& bytes);

// Replaces the file with body. When headerLast is not empty it is written over the first bytes of the
// body after the body itself, so that a reader of the temporary file sees the header only once the rest
// is complete. Every write is checked, the data synced and the temporary file renamed over the old one;
// on any failure the temporary file is removed, the old file is left as it was, and false is returned.
bool WriteFileReplacing(const std::filesystem::path& path, const std::string& body,
                        const std::string& headerLast = std::string());

// Moves a file the game cannot read to "<file>.bad" (replacing an older one), where no later read or write
// of the game takes it. The path it was kept at, or an empty path when it could not be moved.
std::filesystem::path SetFileAside(const std::filesystem::path& file);
