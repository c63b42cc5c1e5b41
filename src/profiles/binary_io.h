// The little-endian encodings of the profile files ("options.cfg", ".prf", ".save" and the mini-games
// file): one writer that builds a file in memory and one reader that checks every value against the
// bytes left.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Strings are read in pieces of this many bytes; each piece ends at its first zero byte.
constexpr std::size_t kStringPieceBytes = 4096;
// No list of a profile file holds more entries than this, and all lists of one file together no more than
// kMaxFileEntries: every entry becomes a record in memory many times the bytes it takes in the file, so the
// counts are bounded by sane maxima as well as by the bytes left.
constexpr uint32_t kMaxListEntries = 1u << 16;
constexpr uint32_t kMaxFileEntries = 1u << 18;

class CByteWriter {
public:
    void WriteU32(uint32_t value);
    void WriteI32(int32_t value) { WriteU32(static_cast<uint32_t>(value)); }
    void WriteByte(uint8_t value) { bytes_.push_back(static_cast<char>(value)); }
    void WriteFlag8(bool value) { WriteByte(value ? 1 : 0); }
    void WriteFlag32(bool value) { WriteU32(value ? 1 : 0); }
    void WriteFloat(float value);
    // A float stored as a 32-bit integer, truncated toward zero (clamped to the integer range).
    void WriteTrunc32(float value);
    // A 32-bit byte count followed by the bytes, no terminator.
    void WriteString(const std::string& text);
    void WriteCount(std::size_t count) { WriteU32(static_cast<uint32_t>(count)); }

    const std::string& Bytes() const { return bytes_; }
    std::size_t Size() const { return bytes_.size(); }

private:
    std::string bytes_;
};

// Every read fails, and leaves the value untouched, when the bytes left do not hold the whole value;
// after the first failure every further read fails too.
class CByteReader {
public:
    CByteReader(const char* data, std::size_t size) : data_(data), size_(size) {}
    explicit CByteReader(const std::string& bytes) : CByteReader(bytes.data(), bytes.size()) {}

    bool ReadU32(uint32_t& value);
    bool ReadI32(int32_t& value);
    bool ReadByte(uint8_t& value);
    bool ReadFlag8(bool& value);
    bool ReadFlag32(bool& value);
    bool ReadFloat(float& value);
    bool ReadTrunc32(float& value);
    // Reads a string; each 4096-byte piece is taken up to its first zero byte.
    bool ReadString(std::string& text);
    // Reads a list count and checks, before anything is made for the entries, that the bytes left can hold
    // that many entries of at least minEntryBytes each, that it is no more than maxEntries (at most
    // kMaxListEntries) and that the counts read so far stay within kMaxFileEntries.
    bool ReadCount(uint32_t& count, std::size_t minEntryBytes, uint32_t maxEntries = kMaxListEntries);

    std::size_t Remaining() const { return failed_ ? 0 : size_ - offset_; }
    std::size_t Offset() const { return offset_; }
    bool AtEnd() const { return offset_ == size_; }
    bool Failed() const { return failed_; }

private:
    bool Take(void* out, std::size_t count);

    const char* data_;
    std::size_t size_;
    std::size_t offset_ = 0;
    uint64_t entriesCounted_ = 0;
    bool failed_ = false;
};

// The two directions of one field list. A file format names each of its fields once, in a routine
// templated on the archive: over a CWritingArchive it writes the fields (from a const record), over a
// CReadingArchive it reads them back in the same order. Each call answers whether the archive is still
// good; the writing archive always is.
class CWritingArchive {
public:
    static constexpr bool kReading = false;

    explicit CWritingArchive(CByteWriter& writer) : w_(writer) {}

    bool I32(const int32_t& value) { return w_.WriteI32(value), true; }
    bool Byte(const uint8_t& value) { return w_.WriteByte(value), true; }
    bool Flag8(const bool& value) { return w_.WriteFlag8(value), true; }
    bool Flag32(const bool& value) { return w_.WriteFlag32(value), true; }
    bool Float(const float& value) { return w_.WriteFloat(value), true; }
    bool Trunc32(const float& value) { return w_.WriteTrunc32(value), true; }
    bool String(const std::string& text) { return w_.WriteString(text), true; }
    // A list count: written as it is; read, checked as CByteReader::ReadCount checks it.
    bool Count(uint32_t& count, std::size_t, uint32_t = kMaxListEntries) { return w_.WriteU32(count), true; }
    // A condition the values read so far must meet; writing checks nothing.
    bool Check(bool) { return true; }
    // Whether a field added at the end of the format follows: when writing it always does.
    bool More() const { return true; }
    // From here on the data read may end between two fields; writing writes every field.
    void MayEndBetweenFields() {}
    bool Good() const { return true; }

private:
    CByteWriter& w_;
};

class CReadingArchive {
public:
    static constexpr bool kReading = true;

    explicit CReadingArchive(CByteReader& reader) : r_(reader) {}

    bool I32(int32_t& value) {
        return Field([&] { return r_.ReadI32(value); });
    }
    bool Byte(uint8_t& value) {
        return Field([&] { return r_.ReadByte(value); });
    }
    bool Flag8(bool& value) {
        return Field([&] { return r_.ReadFlag8(value); });
    }
    bool Flag32(bool& value) {
        return Field([&] { return r_.ReadFlag32(value); });
    }
    bool Float(float& value) {
        return Field([&] { return r_.ReadFloat(value); });
    }
    bool Trunc32(float& value) {
        return Field([&] { return r_.ReadTrunc32(value); });
    }
    bool String(std::string& text) {
        return Field([&] { return r_.ReadString(text); });
    }
    bool Count(uint32_t& count, std::size_t minEntryBytes, uint32_t maxEntries = kMaxListEntries) {
        count = 0;
        return Good() && r_.ReadCount(count, minEntryBytes, maxEntries);
    }
    bool Check(bool condition) {
        refused_ = refused_ || !condition;
        return Good();
    }
    bool More() const { return Good() && !r_.AtEnd(); }
    // From here on the data may end between two fields (a file written before the later fields were
    // stored): each field after the end keeps its value and reads as good. Data that ends inside a field
    // still fails.
    void MayEndBetweenFields() { mayEnd_ = true; }
    bool Good() const { return !refused_ && !r_.Failed(); }

private:
    template <class Read> bool Field(Read read) {
        if (!Good()) {
            return false;
        }
        if (mayEnd_ && r_.AtEnd()) {
            return true;
        }
        return read();
    }

    CByteReader& r_;
    bool refused_ = false;
    bool mayEnd_ = false;
};
