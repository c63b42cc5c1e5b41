// The abstract XML binding of one type, the shared-binding accessor and the top-level read and write.
#pragma once

class TiXmlElement;

// Tags a member holder hands down to the binding of its member; null at the top level.
struct TBindingTags {
    const char* tag[3] = {nullptr, nullptr, nullptr};
};

// Maps a value of type T to the content of one XML element (child elements or a text node).
template <class T> class TiXmlBinding {
public:
    virtual ~TiXmlBinding() = default;
    // Reads a value from element into out; false when a required part is missing or unreadable.
    virtual bool ReadElement(const TiXmlElement& element, T& out, const TBindingTags& tags) const = 0;
    // Appends the value's representation to target, which the caller has created, named and owns.
    virtual bool WriteElement(TiXmlElement& target, const T& value, const TBindingTags& tags) const = 0;
};

// Class-level access to shared bindings; specialised for std::vector (vector_binding.h).
template <class T> struct TBindingFor;

// The one shared binding of T, alive until the program exits. Records declare an explicit
// specialisation next to their struct (see src/schemas); primitives and vectors are provided here.
template <class T> const TiXmlBinding<T>* BindingOf() {
    return TBindingFor<T>::Get();
}

// Element name of the items of a bound vector of T: each item type specialises it with
// `static constexpr const char* value`.
template <class T> struct XmlItemTag;

// Reads any bound type from a document's root element (record or vector) with empty tags.
template <class T> bool ReadXmlStruct(const TiXmlElement& root, T& record) {
    return BindingOf<T>()->ReadElement(root, record, TBindingTags{});
}

// Writes any bound type into an element the caller has created (a document's root, for example).
template <class T> bool WriteXmlStruct(TiXmlElement& root, const T& record) {
    return BindingOf<T>()->WriteElement(root, record, TBindingTags{});
}
