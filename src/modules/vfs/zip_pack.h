// Reading single entries of zip packs: the engine's attached packs and the file-system module's pack.
#pragma once

#include <cstdint>
#include <string>

// Largest entry a pack read hands out: a bound against sizes a damaged or hostile directory declares.
constexpr uint32_t kMaxPackEntryBytes = 256u * 1024u * 1024u;

// Bytes the traditional zip encryption puts before an entry's data.
constexpr uint32_t kPackEncryptionHeaderBytes = 12;
// Most bytes deflate makes of one compressed byte.
constexpr uint64_t kMaxDeflateRatio = 1032;

// True when an entry's sizes from the pack's directory can be real: the compressed data fits in the
// pack, a stored entry holds exactly its declared bytes, a deflated one expands no more than deflate
// can, and nothing declares more than the bound. Checked before any buffer is sized from them.
bool PackEntrySizesPlausible(uint64_t compressed, uint64_t declared, int method, bool encrypted,
                             uint64_t packLength);
// What is wrong with sizes PackEntrySizesPlausible refuses, in words for a log; empty when they can be real.
std::string PackEntrySizeProblem(uint64_t compressed, uint64_t declared, int method, bool encrypted,
                                 uint64_t packLength);

// A pack entry name as packs compare names: ASCII upper case, every '/' turned into '\'.
std::string PackEntryKey(const std::string& name);

// True when the file opens as a zip archive.
bool IsZipPack(const std::string& path);

enum class PackReadResult { Found, Missing, Failed };

// Looks for the first entry whose key equals the given key, walking the directory from its first entry,
// and reads it whole into a new buffer from malloc. Missing when the pack has no such entry (or does not
// open); Failed when the entry is there but cannot be read completely and intact (wrong password,
// damaged data, size over the bound, no memory), with what is wrong in problem when one is given.
PackReadResult ReadPackEntry(const std::string& packPath, const std::string& key, const std::string& password,
                             void** buffer, uint32_t* size, std::string* problem = nullptr);

// Reads the entry an open pack (a minizip handle) stands on, with the same checks as ReadPackEntry: for
// callers that find their entries themselves. packLength is the pack file's size in bytes. Found or
// Failed; the pack stays open.
PackReadResult ReadOpenPackEntry(void* pack, uint64_t packLength, const std::string& password, void** buffer,
                                 uint32_t* size, std::string* problem = nullptr);
