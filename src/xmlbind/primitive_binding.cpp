// The five shared primitive bindings and the binding of CompactText.
#include "xmlbind/primitive_binding.h"

#include <tinyxml.h>

#include <type_traits>
#include <utility>

template <class T>
bool GenericTiXmlBinding<T>::ReadElement(const TiXmlElement& element, T& out, const TBindingTags&) const {
    const char* text = element.GetText();
    if constexpr (std::is_same_v<T, std::string>) {
        // An empty string is written as an element without a text node.
        if (text == nullptr) {
            out.clear();
            return true;
        }
    }
    ParseValue<T>(text, &out);
    return true;
}

template <class T>
bool GenericTiXmlBinding<T>::WriteElement(TiXmlElement& target, const T& value, const TBindingTags&) const {
    if constexpr (std::is_same_v<T, std::string>) {
        // Only valid UTF-8 is written, so that the document reads back under its UTF-8 declaration.
        target.LinkEndChild(new TiXmlText(ValidUtf8Text(value)));
    } else {
        target.LinkEndChild(new TiXmlText(FormatValue<T>(value)));
    }
    return true;
}

bool CompactTextTiXmlBinding::ReadElement(const TiXmlElement& element, CompactText& out,
                                          const TBindingTags& tags) const {
    std::string text = out;
    bool ok = BindingOf<std::string>()->ReadElement(element, text, tags);
    out = std::move(text);
    return ok;
}

bool CompactTextTiXmlBinding::WriteElement(TiXmlElement& target, const CompactText& value,
                                           const TBindingTags& tags) const {
    return BindingOf<std::string>()->WriteElement(target, value.str(), tags);
}

template class GenericTiXmlBinding<int>;
template class GenericTiXmlBinding<unsigned int>;
template class GenericTiXmlBinding<float>;
template class GenericTiXmlBinding<bool>;
template class GenericTiXmlBinding<std::string>;

template <> const TiXmlBinding<int>* BindingOf<int>() {
    static const GenericTiXmlBinding<int> binding;
    return &binding;
}

template <> const TiXmlBinding<unsigned int>* BindingOf<unsigned int>() {
    static const GenericTiXmlBinding<unsigned int> binding;
    return &binding;
}

template <> const TiXmlBinding<float>* BindingOf<float>() {
    static const GenericTiXmlBinding<float> binding;
    return &binding;
}

template <> const TiXmlBinding<bool>* BindingOf<bool>() {
    static const GenericTiXmlBinding<bool> binding;
    return &binding;
}

template <> const TiXmlBinding<std::string>* BindingOf<std::string>() {
    static const GenericTiXmlBinding<std::string> binding;
    return &binding;
}

template <> const TiXmlBinding<CompactText>* BindingOf<CompactText>() {
    static const CompactTextTiXmlBinding binding;
    return &binding;
}
