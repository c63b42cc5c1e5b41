// Bindings of the leaves: float, int, unsigned int, bool and string stored as an element's text, and
// CompactText read and written exactly as a string.
#pragma once

#include "xmlbind/binding.h"
#include "xmlbind/compact_text.h"
#include "xmlbind/value_text.h"

#include <string>

template <class T> class GenericTiXmlBinding final : public TiXmlBinding<T> {
public:
    // Parses the element's text; always true. Text that holds no value of T leaves out unchanged, and
    // an element without text reads as an empty string (the form an empty string is written in).
    bool ReadElement(const TiXmlElement& element, T& out, const TBindingTags& tags) const override;
    // Appends the formatted value as a text node; always true.
    bool WriteElement(TiXmlElement& target, const T& value, const TBindingTags& tags) const override;
};

// A CompactText member reads and writes the same element text as a std::string member.
class CompactTextTiXmlBinding final : public TiXmlBinding<CompactText> {
public:
    bool ReadElement(const TiXmlElement& element, CompactText& out, const TBindingTags& tags) const override;
    bool WriteElement(TiXmlElement& target, const CompactText& value,
                      const TBindingTags& tags) const override;
};

extern template class GenericTiXmlBinding<int>;
extern template class GenericTiXmlBinding<unsigned int>;
extern template class GenericTiXmlBinding<float>;
extern template class GenericTiXmlBinding<bool>;
extern template class GenericTiXmlBinding<std::string>;

template <> const TiXmlBinding<int>* BindingOf<int>();
template <> const TiXmlBinding<unsigned int>* BindingOf<unsigned int>();
template <> const TiXmlBinding<float>* BindingOf<float>();
template <> const TiXmlBinding<bool>* BindingOf<bool>();
template <> const TiXmlBinding<std::string>* BindingOf<std::string>();
template <> const TiXmlBinding<CompactText>* BindingOf<CompactText>();

template <> struct XmlItemTag<int> { static constexpr const char* value = "param"; };
template <> struct XmlItemTag<float> { static constexpr const char* value = "param"; };
template <> struct XmlItemTag<std::string> { static constexpr const char* value = "action"; };
