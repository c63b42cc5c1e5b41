// Zip pack entry reads over minizip, with the zip format's traditional encryption decoded here.
#include "modules/vfs/zip_pack.h"

#include <minizip/unzip.h>
#include <zlib.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

// Entries are judged by the sizes in the pack's directory before any buffer is made, then read
// whole, decrypted and inflated as needed, and handed out only when the checksum agrees.
// ReadPackEntry opens a pack and walks it to a key, while ReadOpenPackEntry starts from the entry
// where an open handle stands; both end in ReadCurrentEntry. That function picks the plain path,
// where minizip inflates and tests, or the encrypted path, where raw bytes pass through ZipCipher
// and zlib here. The minizip handle carries the current entry as shared state, so it must be
// positioned before a read.
std::string PackEntryKey(const std::string& name) {
    std::string key = name;
    // Bytes outside ASCII pass unchanged, so the key does not depend on the locale: "data/a.txt"
    // becomes "DATA\A.TXT".
    for (char& c : key) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - ('a' - 'A'));
        else if (c == '/')
            c = '\\';
    }
    return key;
}

// The rules run in a fixed order that PackEntrySizeProblem repeats; change both together, or a
// refused entry may be logged with an empty reason.
bool PackEntrySizesPlausible(uint64_t compressed, uint64_t declared, int method, bool encrypted,
                             uint64_t packLength) {
    if (declared > kMaxPackEntryBytes || compressed > packLength)
        return false;
    uint64_t header = encrypted ? kPackEncryptionHeaderBytes : 0;
    // Without this test the unsigned subtraction below would wrap: 5 compressed bytes less a
    // 12-byte header would become a huge body.
    if (compressed < header)
        return false;
    uint64_t body = compressed - header;
    // An encrypted stored entry of 112 compressed bytes must therefore declare exactly 100.
    if (method == 0)
        return body == declared;
    // The added ratio leaves slack for very small entries: a body of 10 bytes may declare up to 10
    // * 1032 + 1032 = 11352.
    if (method == Z_DEFLATED)
        return declared <= body * kMaxDeflateRatio + kMaxDeflateRatio;
    // Other methods cannot be read anyway; their sizes are not trusted either.
    return false;
}

std::string PackEntrySizeProblem(uint64_t compressed, uint64_t declared, int method, bool encrypted,
                                 uint64_t packLength) {
    const std::string d = std::to_string(declared), c = std::to_string(compressed);
    if (declared > kMaxPackEntryBytes)
        return "it declares " + d + " bytes, more than the " + std::to_string(kMaxPackEntryBytes) +
               " an entry may hold";
    if (compressed > packLength)
        return "its " + c + " compressed bytes do not fit in the pack's " + std::to_string(packLength);
    uint64_t header = encrypted ? kPackEncryptionHeaderBytes : 0;
    if (compressed < header)
        return "its " + c + " compressed bytes cannot hold its encryption header";
    uint64_t body = compressed - header;
    if (method == 0 && body != declared)
        return "it is stored in " + std::to_string(body) + " bytes but declares " + d;
    if (method == Z_DEFLATED && declared > body * kMaxDeflateRatio + kMaxDeflateRatio)
        return "it declares " + d + " bytes, more than its " + std::to_string(body) +
               " compressed bytes hold";
    if (method != 0 && method != Z_DEFLATED)
        return "it is compressed by method " + std::to_string(method) + ", which is not read";
    return {};
}

// Opening makes minizip find the archive's directory; no entry's data is read, so true does not
// promise that entries are intact.
bool IsZipPack(const std::string& path) {
    unzFile zip = unzOpen(path.c_str());
    if (!zip)
        return false;
    unzClose(zip);
    return true;
}

namespace {

constexpr uint32_t kEncryptionHeaderBytes = kPackEncryptionHeaderBytes;

// The traditional zip cipher: three keys stirred by the password and then by every plain byte.
class ZipCipher {
public:
    // The table belongs to zlib and is never freed here. Feeding the password leaves the keys
    // ready for the first header byte.
    explicit ZipCipher(const std::string& password) : table_(get_crc_table()) {
        for (char c : password)
            Update(static_cast<unsigned char>(c));
    }
    // Each decoded byte changes the keys for the next one, so bytes must be passed in order, once
    // each, starting with the encryption header.
    unsigned char Decode(unsigned char cipher) {
        // Keeping 16 bits lets the product below fit in 32. A key ending in 0x7890 gives 0x7892,
        // and 0x7892 * 0x7893 has 0xAB as its second byte, which is the value XORed in.
        unsigned temp = (keys_[2] | 2u) & 0xFFFFu;
        auto plain =
            static_cast<unsigned char>(cipher ^ static_cast<unsigned char>((temp * (temp ^ 1u)) >> 8));
        Update(plain);
        return plain;
    }

private:
    // One table step of CRC-32 without the inversions zlib's crc32() applies before and after, so
    // that function cannot stand in for it.
    uint32_t Crc(uint32_t crc, unsigned char byte) const {
        return static_cast<uint32_t>(table_[(crc ^ byte) & 0xFFu]) ^ (crc >> 8);
    }
    // The order matters: the new first key feeds the second, and the new second key's top byte
    // feeds the third. The multiplication relies on 32-bit wraparound.
    void Update(unsigned char byte) {
        keys_[0] = Crc(keys_[0], byte);
        keys_[1] = (keys_[1] + (keys_[0] & 0xFFu)) * 134775813u + 1u;
        keys_[2] = Crc(keys_[2], static_cast<unsigned char>(keys_[1] >> 24));
    }
    const z_crc_t* table_;
    uint32_t keys_[3] = {0x12345678u, 0x23456789u, 0x34567890u};
};

// Reads the open entry's remaining bytes into data (exactly count of them); false when fewer arrive.
bool ReadExactly(unzFile zip, char* data, uint32_t count) {
    uint32_t total = 0;
    // A read may return fewer bytes than asked, so the loop goes on from where it stopped. A count
    // of zero succeeds without reading.
    while (total < count) {
        int got = unzReadCurrentFile(zip, data + total, count - total);
        if (got <= 0)
            return false;
        total += static_cast<uint32_t>(got);
    }
    return true;
}

// A plain entry: minizip inflates and, once the end is read, tests the checksum (reported by the close).
bool ReadPlainEntry(unzFile zip, char* data, uint32_t declared) {
    if (unzOpenCurrentFile(zip) != UNZ_OK)
        return false;
    char probe;
    // The extra one-byte read must return 0, which shows that the entry does not go on past its
    // declared size.
    bool complete = ReadExactly(zip, data, declared) && unzReadCurrentFile(zip, &probe, 1) == 0;
    // The close runs even after a failed read, so the handle is not left with an open entry.
    bool intact = unzCloseCurrentFile(zip) == UNZ_OK;
    return complete && intact;
}

// An encrypted entry: its raw bytes are decoded with the password, inflated when compressed, and
// checked against the entry's checksum here.
bool ReadEncryptedEntry(unzFile zip, const unz_file_info& info, const std::string& password, char* data,
                        uint32_t declared) {
    // The compressed size was checked against the pack's length and the declared size before this.
    if (password.empty() || info.compressed_size < kEncryptionHeaderBytes)
        return false;
    int method = 0;
    int level = 0;
    // The last argument asks for raw mode: minizip hands over the stored bytes, neither decrypted
    // nor inflated, and reports the method.
    if (unzOpenCurrentFile2(zip, &method, &level, 1) != UNZ_OK)
        return false;
    std::vector<char> raw(info.compressed_size);
    char probe;
    bool complete = ReadExactly(zip, raw.data(), static_cast<uint32_t>(raw.size())) &&
                    unzReadCurrentFile(zip, &probe, 1) == 0;
    // The result is not used because a raw read gets no checksum test from minizip; the CRC at the
    // end of this function does that work.
    unzCloseCurrentFile(zip);
    if (!complete || (method != 0 && method != Z_DEFLATED))
        return false;

    ZipCipher cipher(password);
    // The 12 header bytes are decoded along with the data, since they also advance the keys.
    for (char& c : raw)
        c = static_cast<char>(cipher.Decode(static_cast<unsigned char>(c)));
    // The header's last byte repeats the checksum's top byte (or the time's, for entries whose sizes
    // follow their data): a quick test of the password.
    auto check = static_cast<unsigned char>(raw[kEncryptionHeaderBytes - 1]);
    // With flag bit 3 clear, a checksum of 0xA1B2C3D4 expects 0xA1; with it set, the low half of
    // dosDate holds the time, and its upper byte is expected.
    unsigned char expected = (info.flag & 8) ? static_cast<unsigned char>((info.dosDate >> 8) & 0xFF)
                                             : static_cast<unsigned char>((info.crc >> 24) & 0xFF);
    // One byte lets about 1 in 256 wrong passwords through, so the final checksum is still needed.
    if (check != expected)
        return false;
    const auto* body = reinterpret_cast<Bytef*>(raw.data() + kEncryptionHeaderBytes);
    uint32_t bodySize = static_cast<uint32_t>(raw.size()) - kEncryptionHeaderBytes;

    if (method == 0) {
        if (bodySize != declared)
            return false;
        std::copy(body, body + bodySize, reinterpret_cast<Bytef*>(data));
    } else {
        z_stream stream{};
        // Negative window bits select raw deflate, as zip entries carry no zlib header. The zeroed
        // stream makes zlib use its default allocator.
        if (inflateInit2(&stream, -MAX_WBITS) != Z_OK)
            return false;
        stream.next_in = const_cast<Bytef*>(body);
        stream.avail_in = bodySize;
        stream.next_out = reinterpret_cast<Bytef*>(data);
        stream.avail_out = declared;
        // One call is enough because all input and the full output space are present. Data that
        // inflates past the declared size runs out of space and never reaches Z_STREAM_END;
        // shorter data fails the total_out test.
        int result = inflate(&stream, Z_FINISH);
        bool whole = result == Z_STREAM_END && stream.total_out == declared;
        inflateEnd(&stream);
        if (!whole)
            return false;
    }
    return crc32(0L, reinterpret_cast<const Bytef*>(data), declared) == info.crc;
}

// The buffer and size are written only on Found, and the caller then owns the malloc buffer. On
// Failed they keep their earlier values.
PackReadResult ReadCurrentEntry(unzFile zip, const unz_file_info& info, const std::string& password,
                                uint64_t packLength, void** buffer, uint32_t* size, std::string* problem) {
    // Nothing is allocated for sizes the pack cannot hold: a damaged directory costs no memory.
    if (!PackEntrySizesPlausible(info.compressed_size, info.uncompressed_size,
                                 static_cast<int>(info.compression_method), (info.flag & 1) != 0,
                                 packLength)) {
        if (problem)
            *problem = PackEntrySizeProblem(info.compressed_size, info.uncompressed_size,
                                            static_cast<int>(info.compression_method), (info.flag & 1) != 0,
                                            packLength);
        return PackReadResult::Failed;
    }
    // The cast loses nothing, since the check above bounds the size at 256 MiB.
    auto declared = static_cast<uint32_t>(info.uncompressed_size);
    // An empty entry still gets one byte, because malloc(0) may return null and would look like a
    // lack of memory.
    char* data = static_cast<char*>(std::malloc(declared ? declared : 1));
    if (!data) {
        if (problem)
            *problem = "no memory for its " + std::to_string(declared) + " bytes";
        return PackReadResult::Failed;
    }
    // Every declared byte must arrive intact: a short or damaged entry never hands back its buffer.
    bool read = (info.flag & 1) ? ReadEncryptedEntry(zip, info, password, data, declared)
                                : ReadPlainEntry(zip, data, declared);
    if (!read) {
        std::free(data);
        if (problem)
            *problem = (info.flag & 1) ? "its password does not open it, or its data is damaged"
                                       : "its data is short of its declared size or fails its checksum";
        return PackReadResult::Failed;
    }
    *buffer = data;
    *size = declared;
    return PackReadResult::Found;
}

} // namespace

PackReadResult ReadOpenPackEntry(void* pack, uint64_t packLength, const std::string& password, void** buffer,
                                 uint32_t* size, std::string* problem) {
    unzFile zip = static_cast<unzFile>(pack);
    unz_file_info info;
    if (unzGetCurrentFileInfo(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
        if (problem)
            *problem = "its directory record does not read";
        return PackReadResult::Failed;
    }
    return ReadCurrentEntry(zip, info, password, packLength, buffer, size, problem);
}

// The key must already be in PackEntryKey form, since only the names from the directory are
// converted here.
PackReadResult ReadPackEntry(const std::string& packPath, const std::string& key, const std::string& password,
                             void** buffer, uint32_t* size, std::string* problem) {
    unzFile zip = unzOpen(packPath.c_str());
    if (!zip)
        return PackReadResult::Missing;
    std::error_code error;
    uint64_t packLength = std::filesystem::file_size(packPath, error);
    // With a length of 0, an entry that has any compressed bytes is refused as not fitting, so an
    // unknown pack size ends in Failed.
    if (error)
        packLength = 0;
    PackReadResult result = PackReadResult::Missing;
    for (int step = unzGoToFirstFile(zip); step == UNZ_OK; step = unzGoToNextFile(zip)) {
        unz_file_info info;
        char name[1024];
        if (unzGetCurrentFileInfo(zip, &info, name, sizeof(name), nullptr, 0, nullptr, 0) != UNZ_OK)
            break;
        // minizip adds no terminator when a name fills the buffer, so a long name is cut to 1023
        // characters before it is compared.
        name[sizeof(name) - 1] = '\0';
        if (PackEntryKey(name) != key)
            continue;
        // The first match decides: if it fails to read, a later entry of the same name is not
        // tried.
        result = ReadCurrentEntry(zip, info, password, packLength, buffer, size, problem);
        break;
    }
    unzClose(zip);
    return result;
}
