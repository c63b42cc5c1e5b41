// Stream output of CompactText.
#include "xmlbind/compact_text.h"

#include <ostream>

std::ostream& operator<<(std::ostream& out, const CompactText& text) {
    return out << text.str();
}
