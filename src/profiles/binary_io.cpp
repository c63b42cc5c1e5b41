// Little-endian writer and bounds-checked reader of the profile files.
#include "profiles/binary_io.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>

// Turns values into little-endian bytes and back, so files do not depend on the byte order of the
// machine. The multi-byte numbers go through WriteU32 and ReadU32: 0x01020304 is stored as 04 03
// 02 01. On the reading side bytes are consumed through Take or, for string contents, by
// ReadString itself, and one failure sets failed_, which stops all later reads.
void CByteWriter::WriteU32(uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes_.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

void CByteWriter::WriteFloat(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    WriteU32(bits);
}

// NaN is tested first because it fails both comparisons and its cast to an integer is undefined,
// as is that of an out-of-range value. The constant 2147483647.0f rounds to 2147483648, so each
// float reaching the last branch fits; -3.7 becomes -3.
void CByteWriter::WriteTrunc32(float value) {
    int32_t integer = 0;
    if (std::isnan(value)) {
        integer = 0;
    } else if (value >= 2147483647.0f) {
        integer = std::numeric_limits<int32_t>::max();
    } else if (value <= -2147483648.0f) {
        integer = std::numeric_limits<int32_t>::min();
    } else {
        integer = static_cast<int32_t>(value);
    }
    WriteI32(integer);
}

void CByteWriter::WriteString(const std::string& text) {
    WriteCount(text.size());
    bytes_ += text;
}

bool CByteReader::Take(void* out, std::size_t count) {
    // offset_ never passes size_, so the subtraction cannot wrap, whereas adding a huge count to
    // offset_ could.
    if (failed_ || count > size_ - offset_) {
        failed_ = true;
        return false;
    }
    std::memcpy(out, data_ + offset_, count);
    offset_ += count;
    return true;
}

bool CByteReader::ReadU32(uint32_t& value) {
    unsigned char raw[4];
    if (!Take(raw, sizeof raw)) {
        return false;
    }
    value = static_cast<uint32_t>(raw[0]) | static_cast<uint32_t>(raw[1]) << 8 |
            static_cast<uint32_t>(raw[2]) << 16 | static_cast<uint32_t>(raw[3]) << 24;
    return true;
}

bool CByteReader::ReadI32(int32_t& value) {
    uint32_t raw = 0;
    if (!ReadU32(raw)) {
        return false;
    }
    value = static_cast<int32_t>(raw);
    return true;
}

bool CByteReader::ReadByte(uint8_t& value) {
    return Take(&value, 1);
}

bool CByteReader::ReadFlag8(bool& value) {
    uint8_t raw = 0;
    if (!ReadByte(raw)) {
        return false;
    }
    value = raw != 0;
    return true;
}

bool CByteReader::ReadFlag32(bool& value) {
    uint32_t raw = 0;
    if (!ReadU32(raw)) {
        return false;
    }
    value = raw != 0;
    return true;
}

bool CByteReader::ReadFloat(float& value) {
    uint32_t bits = 0;
    if (!ReadU32(bits)) {
        return false;
    }
    std::memcpy(&value, &bits, sizeof value);
    return true;
}

bool CByteReader::ReadTrunc32(float& value) {
    int32_t integer = 0;
    if (!ReadI32(integer)) {
        return false;
    }
    value = static_cast<float>(integer);
    return true;
}

bool CByteReader::ReadString(std::string& text) {
    uint32_t length = 0;
    if (!ReadU32(length)) {
        return false;
    }
    if (length > Remaining()) {
        failed_ = true;
        return false;
    }
    std::string result;
    const char* start = data_ + offset_;
    // A zero byte cuts only its own piece. With length 5000 the pieces are 4096 and 904 bytes; a
    // zero at position 10 keeps 10 bytes, then copying resumes at 4096. The offset still moves by
    // the full 5000, which keeps the next field aligned.
    for (std::size_t done = 0; done < length; done += kStringPieceBytes) {
        std::size_t piece = std::min<std::size_t>(kStringPieceBytes, length - done);
        const char* zero = static_cast<const char*>(std::memchr(start + done, 0, piece));
        result.append(start + done,
                      zero != nullptr ? static_cast<std::size_t>(zero - (start + done)) : piece);
    }
    offset_ += length;
    text = std::move(result);
    return true;
}

bool CByteReader::ReadCount(uint32_t& count, std::size_t minEntryBytes, uint32_t maxEntries) {
    uint32_t value = 0;
    if (!ReadU32(value)) {
        return false;
    }
    // With 100 bytes left and entries of at least 8, a count of 12 passes and 13 fails. A
    // minEntryBytes of 0 skips the division, and the 64-bit running total keeps the sum from
    // wrapping.
    if (value > std::min(maxEntries, kMaxListEntries) ||
        (minEntryBytes > 0 && value > Remaining() / minEntryBytes) ||
        entriesCounted_ + value > kMaxFileEntries) {
        failed_ = true;
        return false;
    }
    entriesCounted_ += value;
    count = value;
    return true;
}
