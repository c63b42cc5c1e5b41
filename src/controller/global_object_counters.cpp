// Loading, counting and storing the global-object counters.
#include "controller/global_object_counters.h"

#include "engine/qel_font.h"
#include "support/text_format.h"
#include "support/xml_loader.h"

#include <cstdlib>

namespace {

// Reads a list of counted objects from XML, counts finds by name and turns the counts into text
// and back. The text holds numbers only, matched to entries by position, so it fits only a list
// with the same accepted objects in the same order. Load builds the entries first and then applies
// the stored text to them.
std::string ChildText(const TiXmlElement& parent, const char* name) {
    const TiXmlElement* child = parent.FirstChildElement(name);
    const char* text = child ? child->GetText() : nullptr;
    return text ? text : "";
}

// Text without a leading number gives 0, and "12abc" gives 12. A value beyond the int range
// becomes 0, not a cut-off number.
int WholeNumber(const std::string& text) {
    const long value = std::strtol(text.c_str(), nullptr, 10);
    return value > INT32_MAX || value < INT32_MIN ? 0 : static_cast<int>(value);
}

} // namespace

bool CGlobalObjectCounters::Load(const char* path, const std::string& counterText) {
    // A null path leaves the old entries in place; any later failure leaves the list empty, as it
    // is cleared first.
    if (!path)
        return false;
    entries.clear();
    TiXmlDocument document;
    if (!LoadXmlData(path, document))
        return false;
    const TiXmlElement* list = document.FirstChildElement("Global_Objects");
    if (!list)
        return false;
    bool result = true;
    for (const TiXmlElement* object = list->FirstChildElement("Object"); object;
         object = object->NextSiblingElement("Object")) {
        TGlobalObjectCounter entry;
        entry.name = ChildText(*object, "name");
        // A name that cannot be converted is emptied, so the check below rejects the object.
        if (!Utf8ToWide(ChildText(*object, "name_render"), entry.displayName))
            entry.displayName.clear();
        const std::string font = ChildText(*object, "font");
        if (!font.empty())
            entry.font = std::make_unique<qelFont>(font.c_str());
        entry.x = std::strtof(ChildText(*object, "pos_x").c_str(), nullptr);
        entry.y = std::strtof(ChildText(*object, "pos_y").c_str(), nullptr);
        // One incomplete object makes the result false, but the others are still loaded and given
        // their counts.
        if (entry.name.empty() || entry.displayName.empty() || !entry.font) {
            result = false;
            continue;
        }
        entries.push_back(std::move(entry));
    }
    ApplyCounterText(counterText);
    return result;
}

void CGlobalObjectCounters::ApplyCounterText(const std::string& text) {
    std::size_t start = 0;
    for (TGlobalObjectCounter& entry : entries) {
        const std::size_t bar = text.find('|', start);
        // A number counts only when a bar follows it: "5|7" sets the first entry to 5 and leaves
        // the second as it was.
        if (bar == std::string::npos)
            break;
        entry.count = WholeNumber(text.substr(start, bar - start));
        start = bar + 1;
    }
}

// The last count gets its bar too, as ApplyCounterText needs it: counts 3, 0 and 12 give
// "3|0|12|".
std::string CGlobalObjectCounters::CounterText() const {
    std::string text;
    for (const TGlobalObjectCounter& entry : entries)
        text += std::to_string(entry.count) + "|";
    return text;
}

// Entries sharing the name are all raised; an unknown name changes nothing.
void CGlobalObjectCounters::CountFind(const std::string& name) {
    for (TGlobalObjectCounter& entry : entries)
        if (entry.name == name)
            ++entry.count;
}
