// The skipped-element report's sink and its walk over the skipped siblings.
#include "xmlbind/read_lint.h"

#include <tinyxml.h>

#include <atomic>

namespace {
std::atomic<XmlSkippedElementSink> g_skippedSink{nullptr};
}

void SetXmlSkippedElementSink(XmlSkippedElementSink sink) {
    g_skippedSink.store(sink);
}

void ReportSkippedElements(const TiXmlElement& record, const TiXmlElement* first) {
    const XmlSkippedElementSink sink = g_skippedSink.load();
    if (sink == nullptr)
        return;
    for (const TiXmlElement* child = first; child != nullptr; child = child->NextSiblingElement())
        sink(record, *child, nullptr);
}

void ReportMisplacedElement(const TiXmlElement& record, const TiXmlElement& found, const char* needed) {
    const XmlSkippedElementSink sink = g_skippedSink.load();
    if (sink != nullptr)
        sink(record, found, needed);
}
