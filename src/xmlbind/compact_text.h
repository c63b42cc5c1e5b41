// CompactText: the text of a bound record member, one pointer wide and with nothing allocated while empty,
// read like a std::string by its users.
#pragma once

#include <compare>
#include <cstddef>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

// Records such as object descriptions hold dozens of text members of which only a few are set; a
// std::string costs 32 bytes even when empty, this costs 8. The text lives in its own heap string, made
// when a non-empty text is assigned and freed when an empty one is. Readers get a const std::string&
// (a shared empty string while nothing is held), so code that takes texts by reference keeps working
// without temporaries; writers assign a whole new text.
class CompactText {
public:
    using value_type = char;
    using size_type = std::string::size_type;
    using const_iterator = std::string::const_iterator;
    using iterator = const_iterator;
    static constexpr size_type npos = std::string::npos;

    CompactText() noexcept = default;
    CompactText(const CompactText& other) : text_(Make(other.str())) {}
    CompactText(CompactText&& other) noexcept = default;
    CompactText(const std::string& text) : text_(Make(text)) {}
    CompactText(std::string&& text) : text_(Adopt(std::move(text))) {}
    CompactText(const char* text) : text_(Make(std::string_view(text))) {}
    CompactText(std::string_view text) : text_(Make(text)) {}
    ~CompactText() = default;

    CompactText& operator=(const CompactText& other) {
        if (this != &other) {
            Assign(other.str());
        }
        return *this;
    }
    CompactText& operator=(CompactText&& other) noexcept = default;
    CompactText& operator=(const std::string& text) {
        Assign(text);
        return *this;
    }
    CompactText& operator=(std::string&& text) {
        text_ = Adopt(std::move(text));
        return *this;
    }
    CompactText& operator=(const char* text) {
        Assign(std::string_view(text));
        return *this;
    }
    CompactText& operator=(std::string_view text) {
        Assign(text);
        return *this;
    }

    // The text; a shared empty string while nothing is held.
    const std::string& str() const noexcept { return text_ ? *text_ : EmptyString(); }
    operator const std::string&() const noexcept { return str(); }
    std::string_view view() const noexcept { return str(); }
    // True while the text holds no allocation (exactly when it is empty).
    bool IsUnallocated() const noexcept { return text_ == nullptr; }

    const char* c_str() const noexcept { return str().c_str(); }
    const char* data() const noexcept { return str().data(); }
    size_type size() const noexcept { return text_ ? text_->size() : 0; }
    size_type length() const noexcept { return size(); }
    bool empty() const noexcept { return text_ == nullptr; }
    char operator[](size_type index) const { return str()[index]; }
    char at(size_type index) const { return str().at(index); }
    char front() const { return str().front(); }
    char back() const { return str().back(); }
    const_iterator begin() const noexcept { return str().begin(); }
    const_iterator end() const noexcept { return str().end(); }
    const_iterator cbegin() const noexcept { return str().cbegin(); }
    const_iterator cend() const noexcept { return str().cend(); }

    // The searches, comparisons and slices of std::string, on the held text.
    template <class... A> size_type find(A&&... args) const { return str().find(std::forward<A>(args)...); }
    template <class... A> size_type rfind(A&&... args) const { return str().rfind(std::forward<A>(args)...); }
    template <class... A> size_type find_first_of(A&&... args) const {
        return str().find_first_of(std::forward<A>(args)...);
    }
    template <class... A> size_type find_last_of(A&&... args) const {
        return str().find_last_of(std::forward<A>(args)...);
    }
    template <class... A> size_type find_first_not_of(A&&... args) const {
        return str().find_first_not_of(std::forward<A>(args)...);
    }
    template <class... A> size_type find_last_not_of(A&&... args) const {
        return str().find_last_not_of(std::forward<A>(args)...);
    }
    template <class... A> int compare(A&&... args) const { return str().compare(std::forward<A>(args)...); }
    std::string substr(size_type pos = 0, size_type count = npos) const { return str().substr(pos, count); }
    bool starts_with(std::string_view prefix) const noexcept { return view().starts_with(prefix); }
    bool ends_with(std::string_view suffix) const noexcept { return view().ends_with(suffix); }

    void clear() noexcept { text_.reset(); }
    CompactText& operator+=(std::string_view text) {
        Append(text);
        return *this;
    }
    CompactText& operator+=(const std::string& text) {
        Append(text);
        return *this;
    }
    CompactText& operator+=(const char* text) {
        Append(text);
        return *this;
    }
    CompactText& operator+=(const CompactText& text) {
        Append(text.view());
        return *this;
    }
    CompactText& operator+=(char c) {
        Append(std::string_view(&c, 1));
        return *this;
    }

    friend bool operator==(const CompactText& a, const CompactText& b) noexcept {
        return a.view() == b.view();
    }
    friend bool operator==(const CompactText& a, const std::string& b) noexcept { return a.view() == b; }
    friend bool operator==(const CompactText& a, const char* b) noexcept { return a.view() == b; }
    friend bool operator==(const CompactText& a, std::string_view b) noexcept { return a.view() == b; }
    friend std::strong_ordering operator<=>(const CompactText& a, const CompactText& b) noexcept {
        return a.view() <=> b.view();
    }
    friend std::strong_ordering operator<=>(const CompactText& a, const std::string& b) noexcept {
        return a.view() <=> std::string_view(b);
    }
    friend std::strong_ordering operator<=>(const CompactText& a, const char* b) noexcept {
        return a.view() <=> std::string_view(b);
    }
    friend std::strong_ordering operator<=>(const CompactText& a, std::string_view b) noexcept {
        return a.view() <=> b;
    }

    friend std::string operator+(const CompactText& a, const CompactText& b) { return a.str() + b.str(); }
    friend std::string operator+(const CompactText& a, const std::string& b) { return a.str() + b; }
    friend std::string operator+(const std::string& a, const CompactText& b) { return a + b.str(); }
    friend std::string operator+(std::string&& a, const CompactText& b) { return std::move(a) + b.str(); }
    friend std::string operator+(const CompactText& a, const char* b) { return a.str() + b; }
    friend std::string operator+(const char* a, const CompactText& b) { return a + b.str(); }
    friend std::string operator+(const CompactText& a, char b) { return a.str() + b; }
    friend std::string operator+(char a, const CompactText& b) { return a + b.str(); }

    friend std::ostream& operator<<(std::ostream& out, const CompactText& text);

private:
    // A function-local constant, so it is there for any static initialiser that reads an empty text.
    static const std::string& EmptyString() noexcept {
        static const std::string empty;
        return empty;
    }

    static std::unique_ptr<std::string> Make(std::string_view text) {
        return text.empty() ? nullptr : std::make_unique<std::string>(text);
    }
    static std::unique_ptr<std::string> Adopt(std::string&& text) {
        return text.empty() ? nullptr : std::make_unique<std::string>(std::move(text));
    }
    void Assign(std::string_view text) {
        if (text.empty()) {
            text_.reset();
        } else if (text_) {
            text_->assign(text);
        } else {
            text_ = std::make_unique<std::string>(text);
        }
    }
    void Append(std::string_view text) {
        if (text.empty()) {
            return;
        }
        if (text_) {
            text_->append(text);
        } else {
            text_ = std::make_unique<std::string>(text);
        }
    }

    std::unique_ptr<std::string> text_;
};

static_assert(sizeof(CompactText) == sizeof(void*), "an empty text costs one pointer");
