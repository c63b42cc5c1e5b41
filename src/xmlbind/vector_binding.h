// Bindings of std::vector and CompactList: one child element per item and the item count in the attribute
// "size".
#pragma once

#include "xmlbind/binding.h"
#include "xmlbind/compact_list.h"
#include "xmlbind/value_text.h"

#include <tinyxml.h>

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

template <class T, class C = std::vector<T>> class StlContainerTiXmlBinding final : public TiXmlBinding<C> {
public:
    // itemTag names written items when useItemTag is set (else they take the container's name);
    // countAttribute, when not null, carries the item count on writing.
    StlContainerTiXmlBinding(const char* itemTag, bool useItemTag, const char* countAttribute)
        : itemTag_(itemTag), useItemTag_(useItemTag), countAttribute_(countAttribute),
          writtenItemTag_(TrimBlanks(itemTag)) {}

    const char* ItemTag() const { return itemTag_; }
    // The name items are written under: the item tag without surrounding blanks, which no XML name
    // may hold (data that carries such a tag is still read, since items are read whatever their name).
    const char* WrittenItemTag() const { return writtenItemTag_.c_str(); }
    const char* CountAttribute() const { return countAttribute_; }

    // Replaces out by one item per child element, whatever the child's name; the count attribute is not
    // used. An item that fails is still appended, and the read stops there with false.
    bool ReadElement(const TiXmlElement& element, C& out, const TBindingTags& tags) const override {
        out.clear();
        // Room for exactly the items there are: the records a location holds stay alive for the whole
        // location, and a list grown item by item would keep up to twice its size.
        std::size_t count = 0;
        for (const TiXmlElement* child = element.FirstChildElement(); child != nullptr;
             child = child->NextSiblingElement()) {
            ++count;
        }
        out.reserve(count);
        const TiXmlBinding<T>* itemBinding = BindingOf<T>();
        for (const TiXmlElement* child = element.FirstChildElement(); child != nullptr;
             child = child->NextSiblingElement()) {
            T item{};
            bool ok = itemBinding->ReadElement(*child, item, tags);
            out.push_back(std::move(item));
            if (!ok) {
                return false;
            }
        }
        return true;
    }

    // Sets the count attribute, then appends one element per item after any children target has.
    bool WriteElement(TiXmlElement& target, const C& value, const TBindingTags& tags) const override {
        if (countAttribute_ != nullptr) {
            unsigned int count = static_cast<unsigned int>(value.size());
            target.SetAttribute(countAttribute_, FormatValue<unsigned int>(count));
        }
        const TiXmlBinding<T>* itemBinding = BindingOf<T>();
        for (const T& item : value) {
            auto element =
                std::make_unique<TiXmlElement>(useItemTag_ ? writtenItemTag_.c_str() : target.Value());
            if (!itemBinding->WriteElement(*element, item, tags)) {
                return false;
            }
            target.LinkEndChild(element.release());
        }
        return true;
    }

private:
    static std::string TrimBlanks(const char* text) {
        std::string result = text != nullptr ? text : "";
        const char* blanks = " \t\r\n";
        std::size_t first = result.find_first_not_of(blanks);
        if (first == std::string::npos) {
            return std::string();
        }
        return result.substr(first, result.find_last_not_of(blanks) - first + 1);
    }

    const char* itemTag_;
    bool useItemTag_;
    const char* countAttribute_;
    std::string writtenItemTag_;
};

// The shared binding of every bound vector type: item tag from XmlItemTag<T>, count in "size".
template <class T> struct TBindingFor<std::vector<T>> {
    static const TiXmlBinding<std::vector<T>>* Get() {
        static const StlContainerTiXmlBinding<T> binding(XmlItemTag<T>::value, true, "size");
        return &binding;
    }
};

// A CompactList member reads and writes exactly the elements of a std::vector member of the same items.
template <class T> class CompactListTiXmlBinding final : public TiXmlBinding<CompactList<T>> {
public:
    bool ReadElement(const TiXmlElement& element, CompactList<T>& out,
                     const TBindingTags& tags) const override {
        std::vector<T> items;
        bool ok = BindingOf<std::vector<T>>()->ReadElement(element, items, tags);
        out = std::move(items);
        return ok;
    }

    bool WriteElement(TiXmlElement& target, const CompactList<T>& value,
                      const TBindingTags& tags) const override {
        return BindingOf<std::vector<T>>()->WriteElement(target, value.vec(), tags);
    }
};

template <class T> struct TBindingFor<CompactList<T>> {
    static const TiXmlBinding<CompactList<T>>* Get() {
        static const CompactListTiXmlBinding<T> binding;
        return &binding;
    }
};
