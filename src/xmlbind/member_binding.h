// Record bindings: one holder per bound member, each reading and writing one child element in member
// order, and the value policies through which holders reach the members.
#pragma once

#include "xmlbind/binding.h"
#include "xmlbind/compact_list.h"
#include "xmlbind/compact_text.h"
#include "xmlbind/primitive_binding.h"
#include "xmlbind/read_lint.h"
#include "xmlbind/value_text.h"

#include <tinyxml.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

template <class T> class MemberTiXmlBinding;

template <class M> struct IsXmlVector : std::false_type {};
template <class X, class A> struct IsXmlVector<std::vector<X, A>> : std::true_type {};
template <class X> struct IsXmlVector<CompactList<X>> : std::true_type {};

// Equality of two bound values as the writer sees it: numbers by value (so a negative zero equals zero
// and a NaN equals nothing), texts by content, vectors by length and items, records by their bound
// members.
template <class M> bool XmlValuesEqual(const M& a, const M& b) {
    if constexpr (std::is_arithmetic_v<M> || std::is_same_v<M, std::string> ||
                  std::is_same_v<M, CompactText>) {
        return a == b;
    } else if constexpr (IsXmlVector<M>::value) {
        if (a.size() != b.size()) {
            return false;
        }
        for (std::size_t i = 0; i < a.size(); ++i) {
            if (!XmlValuesEqual(a[i], b[i])) {
                return false;
            }
        }
        return true;
    } else {
        return static_cast<const MemberTiXmlBinding<M>*>(BindingOf<M>())->MembersEqual(a, b);
    }
}

// True when value equals the default state of its type, which an optional member does not write.
template <class M> bool XmlIsDefaultValue(const M& value) {
    if constexpr (std::is_arithmetic_v<M>) {
        return value == M{};
    } else if constexpr (std::is_same_v<M, std::string> || std::is_same_v<M, CompactText> ||
                         IsXmlVector<M>::value) {
        return value.empty();
    } else {
        static const M defaultValue{};
        return XmlValuesEqual(value, defaultValue);
    }
}

// One bound member of a record of type T.
template <class T> class IMemberHolder {
public:
    virtual ~IMemberHolder() = default;
    // Tag 0 is the member's element name; tags 1 and 2 are carried along unread.
    virtual const char* Tag(int index) const { return tags.tag[index]; }
    // Reads the member from child; true when child was the member's element and its content was read.
    // A name mismatch resets an optional member; a failed nested read leaves the member as it was.
    virtual bool ReadMember(const TiXmlElement& child, T& record) = 0;
    // ReadMember for a child already known to be the member's element.
    virtual bool ReadMatchedMember(const TiXmlElement& child, T& record) = 0;
    // True when child is the member's element, whether or not its content can be read.
    bool IsMemberElement(const TiXmlElement& child) const { return IsMemberElementNamed(child.Value()); }
    // The same for a child element of the given name.
    bool IsMemberElementNamed(const char* childName) const { return XmlNamesEqual(childName, tags.tag[0]); }
    // Sets the member to the default state of its type.
    virtual void ResetMember(T& record) = 0;
    // Appends the member's element to parent; an optional member in its default state writes nothing.
    virtual bool WriteMember(TiXmlElement& parent, const T& record) = 0;
    // True for a holder that reads the record's own element instead of a child element.
    virtual bool UsesParentElement() const = 0;
    // Whether the member is equal in both records (used to find records in their default state).
    virtual bool MemberEquals(const T& a, const T& b) const = 0;

    bool IsOptional() const { return (flags & 1u) != 0; }

    // Bit 0: the member may be missing.
    uint32_t flags = 0;
    TBindingTags tags;
    // The tags handed to the member's binding, refreshed before every nested read or write.
    TBindingTags nestedTags;
};

// How a holder reaches its member inside a record.
template <class T, class M> class IMemberValuePolicy {
public:
    virtual ~IMemberValuePolicy() = default;
    virtual const M& GetValue(const T& record) const = 0;
    virtual void SetValue(T& record, const M& value) const = 0;
};

// Reaches the member through a pointer to a data member.
template <class T, class M> class MemberPtrHolder final : public IMemberValuePolicy<T, M> {
public:
    explicit MemberPtrHolder(M T::*member) : member_(member) {}
    const M& GetValue(const T& record) const override { return record.*member_; }
    void SetValue(T& record, const M& value) const override { record.*member_ = value; }
    // Replaces the member as a whole with a freshly read value without copying it again.
    void MoveValue(T& record, M&& value) const { record.*member_ = std::move(value); }

private:
    M T::*member_;
};

// The holder of a member of type M stored in one child element, read and written by BindingOf<M>.
template <class T, class M> class FromXmlChildElement final : public IMemberHolder<T> {
public:
    explicit FromXmlChildElement(M T::*member) : policy_(member) {}

    bool ReadMember(const TiXmlElement& child, T& record) override {
        if (!XmlNamesEqual(child.Value(), this->tags.tag[0])) {
            if (this->IsOptional()) {
                ResetMember(record);
            }
            return false;
        }
        return ReadMatchedMember(child, record);
    }

    bool ReadMatchedMember(const TiXmlElement& child, T& record) override {
        M value{};
        this->nestedTags = this->tags;
        if (!BindingOf<M>()->ReadElement(child, value, this->nestedTags)) {
            return false;
        }
        policy_.MoveValue(record, std::move(value));
        return true;
    }

    void ResetMember(T& record) override { policy_.MoveValue(record, M{}); }

    bool WriteMember(TiXmlElement& parent, const T& record) override {
        const M& value = policy_.GetValue(record);
        if (this->IsOptional() && XmlIsDefaultValue(value)) {
            return true;
        }
        auto element = std::make_unique<TiXmlElement>(this->tags.tag[0]);
        this->nestedTags = this->tags;
        if (!BindingOf<M>()->WriteElement(*element, value, this->nestedTags)) {
            return false;
        }
        parent.LinkEndChild(element.release());
        return true;
    }

    bool UsesParentElement() const override { return false; }

    bool MemberEquals(const T& a, const T& b) const override {
        return XmlValuesEqual(policy_.GetValue(a), policy_.GetValue(b));
    }

    const IMemberValuePolicy<T, M>& ValuePolicy() const { return policy_; }

private:
    MemberPtrHolder<T, M> policy_;
};

// A new holder for member, with empty tags; usable once MemberTiXmlBinding::AddMember has taken it.
template <class T, class M> FromXmlChildElement<T, M>* NewMemberHolder(M T::*member) {
    return new FromXmlChildElement<T, M>(member);
}

// The binding of a record: its members are the record element's child elements, in list order.
template <class T> class MemberTiXmlBinding final : public TiXmlBinding<T> {
public:
    // Takes the holder over, clears its flags, sets its tags and appends it; returns it so that the
    // caller can mark it optional.
    IMemberHolder<T>* AddMember(TBindingTags memberTags, IMemberHolder<T>* holder) {
        holder->flags = 0;
        holder->tags = memberTags;
        members_.emplace_back(holder);
        return holder;
    }

    bool IsEmpty() const { return members_.empty(); }
    std::size_t MemberCount() const { return members_.size(); }
    const IMemberHolder<T>& Member(std::size_t index) const { return *members_[index]; }

    // Members are matched by position: each holder sees only the current child element. An optional
    // member may be absent (it is then reset), but one whose element is there and cannot be read fails
    // the record, so a failure deep inside reaches the top. Children left over once every member has had
    // its turn (unknown, or out of order) are reported as skipped. Each child's name is compared once per
    // member: most members of a record are optional and absent.
    bool ReadElement(const TiXmlElement& element, T& out, const TBindingTags&) const override {
        const TiXmlElement* child = element.FirstChildElement();
        const char* childName = child ? child->Value() : nullptr;
        for (const auto& holder : members_) {
            if (holder->UsesParentElement()) {
                holder->ReadMember(element, out);
                continue;
            }
            if (child == nullptr) {
                if (holder->IsOptional()) {
                    continue;
                }
                return false;
            }
            if (!holder->IsMemberElementNamed(childName)) {
                if (!holder->IsOptional()) {
                    ReportMisplacedElement(element, *child, holder->Tag(0));
                    return false;
                }
                holder->ResetMember(out);
                continue;
            }
            if (!holder->ReadMatchedMember(*child, out)) {
                return false;
            }
            child = child->NextSiblingElement();
            childName = child ? child->Value() : nullptr;
        }
        if (child != nullptr) {
            ReportSkippedElements(element, child);
        }
        return true;
    }

    bool WriteElement(TiXmlElement& target, const T& value, const TBindingTags&) const override {
        for (const auto& holder : members_) {
            holder->WriteMember(target, value);
        }
        return true;
    }

    bool MembersEqual(const T& a, const T& b) const {
        for (const auto& holder : members_) {
            if (!holder->MemberEquals(a, b)) {
                return false;
            }
        }
        return true;
    }

private:
    std::vector<std::unique_ptr<IMemberHolder<T>>> members_;
};

// Makes the shared binding of a record type: declare fills the member list of a fresh binding. Used as
// the initialiser of the function-local static in BindingOf<T>, so the list is filled exactly once, even
// when several threads ask for the binding at the same time.
template <class T, class Declare> MemberTiXmlBinding<T> MakeMemberBinding(Declare declare) {
    MemberTiXmlBinding<T> binding;
    declare(binding);
    return binding;
}

// Declaration helpers: append a member that must be present, or one that may be missing.
template <class T, class M, class C>
IMemberHolder<T>* BindRequired(MemberTiXmlBinding<T>& binding, const char* element, M C::*member) {
    return binding.AddMember(TBindingTags{{element, nullptr, nullptr}},
                             NewMemberHolder<T, M>(static_cast<M T::*>(member)));
}

template <class T, class M, class C>
IMemberHolder<T>* BindOptional(MemberTiXmlBinding<T>& binding, const char* element, M C::*member) {
    IMemberHolder<T>* holder = BindRequired(binding, element, member);
    holder->flags |= 1u;
    return holder;
}
