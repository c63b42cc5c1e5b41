// CompactList and CompactSet: the list and set members of bound records, one pointer wide and with
// nothing allocated while empty, read like a std::vector or a std::set by their users.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <set>
#include <utility>
#include <vector>

// What CompactList and CompactSet share: the one pointer to the container, made when the first item
// arrives and freed when the last one goes, with copies and assignments that keep an empty member
// without allocation. Derived names the member type, so assignments return it.
template <class Derived, class Container> class CompactHolder {
public:
    using Items = Container;
    using size_type = typename Items::size_type;

    CompactHolder() noexcept = default;
    CompactHolder(const CompactHolder& other) : items_(Make(other.Held())) {}
    CompactHolder(CompactHolder&& other) noexcept = default;
    CompactHolder(const Items& items) : items_(Make(items)) {}
    CompactHolder(Items&& items) : items_(Adopt(std::move(items))) {}
    CompactHolder(std::initializer_list<typename Items::value_type> items) : items_(Adopt(Items(items))) {}
    ~CompactHolder() = default;

    CompactHolder& operator=(const CompactHolder& other) {
        if (this != &other) {
            items_ = Make(other.Held());
        }
        return *this;
    }
    CompactHolder& operator=(CompactHolder&& other) noexcept = default;
    Derived& operator=(const Items& items) {
        items_ = Make(items);
        return Self();
    }
    Derived& operator=(Items&& items) {
        items_ = Adopt(std::move(items));
        return Self();
    }
    Derived& operator=(std::initializer_list<typename Items::value_type> items) {
        items_ = Adopt(Items(items));
        return Self();
    }

    operator const Items&() const noexcept { return Held(); }
    // True while the member holds no allocation (exactly when it is empty).
    bool IsUnallocated() const noexcept { return items_ == nullptr; }
    size_type size() const noexcept { return items_ ? items_->size() : 0; }
    bool empty() const noexcept { return items_ == nullptr; }
    void clear() noexcept { items_.reset(); }
    void swap(Derived& other) noexcept { items_.swap(other.items_); }

    friend bool operator==(const Derived& a, const Derived& b) { return a.Held() == b.Held(); }
    friend bool operator==(const Derived& a, const Items& b) { return a.Held() == b; }

protected:
    // The items; a shared empty container while nothing is held.
    const Items& Held() const noexcept { return items_ ? *items_ : EmptyItems(); }
    static const Items& EmptyItems() noexcept {
        static const Items empty;
        return empty;
    }
    Items& Mutable() {
        if (!items_) {
            items_ = std::make_unique<Items>();
        }
        return *items_;
    }
    void ReleaseIfEmpty() noexcept {
        if (items_ && items_->empty()) {
            items_.reset();
        }
    }

    std::unique_ptr<Items> items_;

private:
    static std::unique_ptr<Items> Make(const Items& items) {
        return items.empty() ? nullptr : std::make_unique<Items>(items);
    }
    static std::unique_ptr<Items> Adopt(Items&& items) {
        return items.empty() ? nullptr : std::make_unique<Items>(std::move(items));
    }
    Derived& Self() noexcept { return static_cast<Derived&>(*this); }
};

// Records such as games and object states hold many lists of which most stay empty for the whole
// location; a std::vector costs 24 bytes even when empty, this costs 8. The items live in a heap vector
// made when the first item arrives and freed when the last one goes, so a held list costs 16 bytes
// more than a plain vector: use it where most records leave the list empty. Readers get a
// const std::vector<T>& (a shared empty vector while nothing is held), so code that takes lists by
// reference keeps working.
template <class T> class CompactList : public CompactHolder<CompactList<T>, std::vector<T>> {
    using Base = CompactHolder<CompactList<T>, std::vector<T>>;
    using Base::EmptyItems;
    using Base::items_;
    using Base::Mutable;
    using Base::ReleaseIfEmpty;

public:
    using typename Base::Items;
    using typename Base::size_type;
    using value_type = T;
    using difference_type = typename Items::difference_type;
    using reference = T&;
    using const_reference = const T&;
    using iterator = typename Items::iterator;
    using const_iterator = typename Items::const_iterator;

    using Base::Base;
    using Base::operator=;

    // The items; a shared empty vector while nothing is held.
    const Items& vec() const noexcept { return this->Held(); }

    const T& operator[](size_type index) const { return (*items_)[index]; }
    T& operator[](size_type index) { return (*items_)[index]; }
    const T& at(size_type index) const { return vec().at(index); }
    T& at(size_type index) {
        if (!items_) {
            return const_cast<T&>(EmptyItems().at(index));
        }
        return items_->at(index);
    }
    const T& front() const { return items_->front(); }
    T& front() { return items_->front(); }
    const T& back() const { return items_->back(); }
    T& back() { return items_->back(); }
    const T* data() const noexcept { return items_ ? items_->data() : nullptr; }
    T* data() noexcept { return items_ ? items_->data() : nullptr; }

    const_iterator begin() const noexcept { return vec().begin(); }
    const_iterator end() const noexcept { return vec().end(); }
    const_iterator cbegin() const noexcept { return begin(); }
    const_iterator cend() const noexcept { return end(); }
    // While empty both are the same singular iterator, which compare equal.
    iterator begin() noexcept { return items_ ? items_->begin() : iterator(); }
    iterator end() noexcept { return items_ ? items_->end() : iterator(); }

    // Room for more items only while some are held: an empty list stays without allocation.
    void reserve(size_type count) {
        if (items_) {
            items_->reserve(count);
        }
    }
    void resize(size_type count) {
        if (count == 0) {
            this->clear();
        } else {
            Mutable().resize(count);
        }
    }
    void push_back(const T& item) { Mutable().push_back(item); }
    void push_back(T&& item) { Mutable().push_back(std::move(item)); }
    template <class... A> T& emplace_back(A&&... args) {
        return Mutable().emplace_back(std::forward<A>(args)...);
    }
    void pop_back() {
        items_->pop_back();
        ReleaseIfEmpty();
    }
    iterator insert(const_iterator pos, const T& item) {
        difference_type index = IndexOf(pos);
        return Mutable().insert(items_->begin() + index, item);
    }
    iterator insert(const_iterator pos, T&& item) {
        difference_type index = IndexOf(pos);
        return Mutable().insert(items_->begin() + index, std::move(item));
    }
    template <class It> iterator insert(const_iterator pos, It first, It last) {
        difference_type index = IndexOf(pos);
        Items& items = Mutable();
        iterator result = items.insert(items.begin() + index, first, last);
        if (items.empty()) {
            items_.reset();
            return iterator();
        }
        return result;
    }
    iterator erase(const_iterator pos) { return erase(pos, pos + 1); }
    iterator erase(const_iterator first, const_iterator last) {
        iterator result = items_->erase(first, last);
        if (items_->empty()) {
            items_.reset();
            return iterator();
        }
        return result;
    }

private:
    difference_type IndexOf(const_iterator pos) const { return items_ ? pos - items_->cbegin() : 0; }
};

// The same for a set: 8 bytes instead of 48 while empty, the items in a heap std::set while any are held.
template <class K> class CompactSet : public CompactHolder<CompactSet<K>, std::set<K>> {
    using Base = CompactHolder<CompactSet<K>, std::set<K>>;
    using Base::EmptyItems;
    using Base::items_;
    using Base::Mutable;
    using Base::ReleaseIfEmpty;

public:
    using typename Base::Items;
    using typename Base::size_type;
    using value_type = K;
    using key_type = K;
    using iterator = typename Items::const_iterator;
    using const_iterator = typename Items::const_iterator;

    using Base::Base;
    using Base::operator=;

    // The items; a shared empty set while nothing is held.
    const Items& set() const noexcept { return this->Held(); }

    template <class Q> size_type count(const Q& key) const { return items_ ? items_->count(key) : 0; }
    template <class Q> bool contains(const Q& key) const { return items_ && items_->contains(key); }
    template <class Q> const_iterator find(const Q& key) const {
        return items_ ? items_->find(key) : EmptyItems().end();
    }
    const_iterator begin() const noexcept { return set().begin(); }
    const_iterator end() const noexcept { return set().end(); }
    const_iterator cbegin() const noexcept { return begin(); }
    const_iterator cend() const noexcept { return end(); }

    std::pair<const_iterator, bool> insert(const K& key) { return Mutable().insert(key); }
    std::pair<const_iterator, bool> insert(K&& key) { return Mutable().insert(std::move(key)); }
    template <class... A> std::pair<const_iterator, bool> emplace(A&&... args) {
        return Mutable().emplace(std::forward<A>(args)...);
    }
    size_type erase(const K& key) {
        if (!items_) {
            return 0;
        }
        size_type erased = items_->erase(key);
        ReleaseIfEmpty();
        return erased;
    }
};

static_assert(sizeof(CompactList<int>) == sizeof(void*), "an empty list costs one pointer");
static_assert(sizeof(CompactSet<int>) == sizeof(void*), "an empty set costs one pointer");
