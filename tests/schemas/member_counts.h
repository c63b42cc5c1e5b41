// Counting the members of binding declarations: bound and optional members per record and over a set.
#pragma once

#include "xmlbind/xmlbind.h"

#include <cstddef>
#include <string>
#include <vector>

struct TDeclaredMembers {
    std::size_t bound = 0;
    std::size_t optional = 0;

    TDeclaredMembers& operator+=(const TDeclaredMembers& other) {
        bound += other.bound;
        optional += other.optional;
        return *this;
    }
    bool operator==(const TDeclaredMembers& other) const = default;
};

// The bound and optional members of T's declaration, read from its member list.
template <class T> TDeclaredMembers CountDeclaredMembers() {
    const auto* binding = static_cast<const MemberTiXmlBinding<T>*>(BindingOf<T>());
    TDeclaredMembers count;
    count.bound = binding->MemberCount();
    for (std::size_t i = 0; i < count.bound; ++i) {
        if (binding->Member(i).IsOptional()) {
            ++count.optional;
        }
    }
    return count;
}

// The element names of T's declaration, in order.
template <class T> std::vector<std::string> DeclaredElementNames() {
    const auto* binding = static_cast<const MemberTiXmlBinding<T>*>(BindingOf<T>());
    std::vector<std::string> names;
    for (std::size_t i = 0; i < binding->MemberCount(); ++i) {
        names.emplace_back(binding->Member(i).Tag(0));
    }
    return names;
}

// The sum over several declarations.
template <class... T> TDeclaredMembers CountDeclaredMembersOf() {
    TDeclaredMembers total;
    (total += ... += CountDeclaredMembers<T>());
    return total;
}

// One record's declared counts beside the counts its member table gives.
struct RecordCount {
    const char* record;
    TDeclaredMembers declared;
    TDeclaredMembers expected;
};

template <class T> RecordCount ExpectCounts(const char* record, std::size_t bound, std::size_t optional) {
    return {record, CountDeclaredMembers<T>(), {bound, optional}};
}
