// The report of child elements a record's read passed over: elements no member takes, or that stand out
// of the order the record's members are read in (the read matches members by position, so such an element
// is skipped and the optional members before its place are reset). The read goes on as before; a sink
// installed above (null until then) tells someone.
#pragma once

class TiXmlElement;

// Called once for each child element of `record` that its read skipped; `needed` names the required member
// whose place the element took (the read then fails), null for an element passed over by a read that went on.
using XmlSkippedElementSink = void (*)(const TiXmlElement& record, const TiXmlElement& skipped,
                                       const char* needed);

void SetXmlSkippedElementSink(XmlSkippedElementSink sink);

// Hands every element from `first` to the last sibling to the sink, if one is installed.
void ReportSkippedElements(const TiXmlElement& record, const TiXmlElement* first);

// Hands the sink the element that stands where the required member `needed` must come.
void ReportMisplacedElement(const TiXmlElement& record, const TiXmlElement& found, const char* needed);
