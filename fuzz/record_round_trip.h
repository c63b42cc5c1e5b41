// The round trip of a bound record: what the game writes of a record it read reads back into the same
// record. Shared by the targets whose readers go through the XML bindings.
#pragma once

#include "fuzz_support.h"
#include "support/xml_loader.h"

#include <string>

namespace fuzz {

// Reads the record of that root from the bytes as a data file is read; when every member was read, the
// record is written, read back (again whole) and written once more: both writes give the same text.
template <class T> void CheckRecordRoundTrip(const std::string& bytes, const char* rootName) {
    T first;
    if (XmlRecordFromText(bytes, rootName, first) != XmlLoadResult::Complete)
        return;
    const std::string written = XmlRecordToText(first, rootName);
    T second;
    FUZZ_CHECK(XmlRecordFromText(written, rootName, second) == XmlLoadResult::Complete);
    FUZZ_CHECK(XmlRecordToText(second, rootName) == written);
}

} // namespace fuzz
