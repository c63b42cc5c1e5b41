// CompactList and CompactSet: the list and set members of bound records, one pointer wide and with
// nothing allocated while empty, read like a std::vector or a std::set by their users.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <set>
#include <utility>
#include <vector>

// Records such as games and object states hold many lists of which most stay empty for the whole
// location; a std::vector costs 24 bytes even when empty, this costs 8. The items live in a heap vector
// made when the first item arrives and freed when the last one goes, so a held list costs 16 bytes
// more than a plain vector: use it where most records leave the list empty. Readers get a
// const std::vector<T>& (a shared empty vector while nothing is held), so code that takes lists by
// reference keeps working.
template <class T> class CompactList {
public:
    using Items = std::vector<T>;
    using value_type = T;
    using size_type = typename Items::size_type;
    using difference_type = typename Items::difference_type;
    using reference = T&;
    using const_reference = const T&;
    using iterator = typename Items::iterator;
    using const_iterator = typename Items::const_iterator;

    CompactList() noexcept = default;
    CompactList(const CompactList& other) : items_(Make(other.vec())) {}
    CompactList(CompactList&& other) noexcept = default;
    CompactList(const Items& items) : items_(Make(items)) {}
    CompactList(Items&& items) : items_(Adopt(std::move(items))) {}
    CompactList(std::initializer_list<T> items) : items_(Adopt(Items(items))) {}
    ~CompactList() = default;

    CompactList& operator=(const CompactList& other) {
        if (this != &other) {
            items_ = Make(other.vec());
        }
        return *this;
    }
    CompactList& operator=(CompactList&& other) noexcept = default;
    CompactList& operator=(const Items& items) {
        items_ = Make(items);
        return *this;
    }
    CompactList& operator=(Items&& items) {
        items_ = Adopt(std::move(items));
        return *this;
    }
    CompactList& operator=(std::initializer_list<T> items) {
        items_ = Adopt(Items(items));
        return *this;
    }

    // The items; a shared empty vector while nothing is held.
    const Items& vec() const noexcept { return items_ ? *items_ : EmptyItems(); }
    operator const Items&() const noexcept { return vec(); }
    // True while the list holds no allocation (exactly when it is empty).
    bool IsUnallocated() const noexcept { return items_ == nullptr; }

    size_type size() const noexcept { return items_ ? items_->size() : 0; }
    bool empty() const noexcept { return items_ == nullptr; }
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

    void clear() noexcept { items_.reset(); }
    // Room for more items only while some are held: an empty list stays without allocation.
    void reserve(size_type count) {
        if (items_) {
            items_->reserve(count);
        }
    }
    void resize(size_type count) {
        if (count == 0) {
            clear();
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
    void swap(CompactList& other) noexcept { items_.swap(other.items_); }

    friend bool operator==(const CompactList& a, const CompactList& b) { return a.vec() == b.vec(); }
    friend bool operator==(const CompactList& a, const Items& b) { return a.vec() == b; }

private:
    static const Items& EmptyItems() noexcept {
        static const Items empty;
        return empty;
    }
    static std::unique_ptr<Items> Make(const Items& items) {
        return items.empty() ? nullptr : std::make_unique<Items>(items);
    }
    static std::unique_ptr<Items> Adopt(Items&& items) {
        return items.empty() ? nullptr : std::make_unique<Items>(std::move(items));
    }
    Items& Mutable() {
        if (!items_) {
            items_ = std::make_unique<Items>();
        }
        return *items_;
    }
    difference_type IndexOf(const_iterator pos) const { return items_ ? pos - items_->cbegin() : 0; }
    void ReleaseIfEmpty() noexcept {
        if (items_ && items_->empty()) {
            items_.reset();
        }
    }

    std::unique_ptr<Items> items_;
};

// The same for a set: 8 bytes instead of 48 while empty, the items in a heap std::set while any are held.
template <class K> class CompactSet {
public:
    using Items = std::set<K>;
    using value_type = K;
    using key_type = K;
    using size_type = typename Items::size_type;
    using iterator = typename Items::const_iterator;
    using const_iterator = typename Items::const_iterator;

    CompactSet() noexcept = default;
    CompactSet(const CompactSet& other) : items_(Make(other.set())) {}
    CompactSet(CompactSet&& other) noexcept = default;
    CompactSet(const Items& items) : items_(Make(items)) {}
    CompactSet(Items&& items) : items_(Adopt(std::move(items))) {}
    CompactSet(std::initializer_list<K> items) : items_(Adopt(Items(items))) {}
    ~CompactSet() = default;

    CompactSet& operator=(const CompactSet& other) {
        if (this != &other) {
            items_ = Make(other.set());
        }
        return *this;
    }
    CompactSet& operator=(CompactSet&& other) noexcept = default;
    CompactSet& operator=(const Items& items) {
        items_ = Make(items);
        return *this;
    }
    CompactSet& operator=(Items&& items) {
        items_ = Adopt(std::move(items));
        return *this;
    }
    CompactSet& operator=(std::initializer_list<K> items) {
        items_ = Adopt(Items(items));
        return *this;
    }

    // The items; a shared empty set while nothing is held.
    const Items& set() const noexcept { return items_ ? *items_ : EmptyItems(); }
    operator const Items&() const noexcept { return set(); }
    // True while the set holds no allocation (exactly when it is empty).
    bool IsUnallocated() const noexcept { return items_ == nullptr; }

    size_type size() const noexcept { return items_ ? items_->size() : 0; }
    bool empty() const noexcept { return items_ == nullptr; }
    template <class Q> size_type count(const Q& key) const { return items_ ? items_->count(key) : 0; }
    template <class Q> bool contains(const Q& key) const { return items_ && items_->contains(key); }
    template <class Q> const_iterator find(const Q& key) const {
        return items_ ? items_->find(key) : EmptyItems().end();
    }
    const_iterator begin() const noexcept { return set().begin(); }
    const_iterator end() const noexcept { return set().end(); }
    const_iterator cbegin() const noexcept { return begin(); }
    const_iterator cend() const noexcept { return end(); }

    void clear() noexcept { items_.reset(); }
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
        if (items_->empty()) {
            items_.reset();
        }
        return erased;
    }
    void swap(CompactSet& other) noexcept { items_.swap(other.items_); }

    friend bool operator==(const CompactSet& a, const CompactSet& b) { return a.set() == b.set(); }
    friend bool operator==(const CompactSet& a, const Items& b) { return a.set() == b; }

private:
    static const Items& EmptyItems() noexcept {
        static const Items empty;
        return empty;
    }
    static std::unique_ptr<Items> Make(const Items& items) {
        return items.empty() ? nullptr : std::make_unique<Items>(items);
    }
    static std::unique_ptr<Items> Adopt(Items&& items) {
        return items.empty() ? nullptr : std::make_unique<Items>(std::move(items));
    }
    Items& Mutable() {
        if (!items_) {
            items_ = std::make_unique<Items>();
        }
        return *items_;
    }

    std::unique_ptr<Items> items_;
};

static_assert(sizeof(CompactList<int>) == sizeof(void*), "an empty list costs one pointer");
static_assert(sizeof(CompactSet<int>) == sizeof(void*), "an empty set costs one pointer");
