// ExactText: a text kept in one heap block of exactly its size.
#pragma once

#include <memory>
#include <string>
#include <string_view>

// The characters in one block of exactly their size, ended by a zero, and nothing for an empty text. Names
// that are mostly file paths, longer than a short string keeps in place, cost one pointer and their
// characters this way; a std::string's in-place room would only add to every holder.
class ExactText {
public:
    ExactText() = default;
    explicit ExactText(std::string_view text) { *this = text; }
    ExactText(const ExactText& other) { *this = other.view(); }
    ExactText(ExactText&&) noexcept = default;
    ExactText& operator=(ExactText&&) noexcept = default;
    ExactText& operator=(const ExactText& other) {
        return other.text_ == text_ ? *this : *this = other.view();
    }
    ExactText& operator=(std::string_view text) {
        std::unique_ptr<char[]> copy;
        if (!text.empty()) {
            copy = std::make_unique_for_overwrite<char[]>(text.size() + 1);
            std::char_traits<char>::copy(copy.get(), text.data(), text.size());
            copy[text.size()] = '\0';
        }
        text_ = std::move(copy);
        return *this;
    }
    bool empty() const { return !text_; }
    const char* c_str() const { return text_ ? text_.get() : ""; }
    std::string_view view() const { return c_str(); }
    operator std::string_view() const { return view(); }
    operator std::string() const { return std::string(view()); }
    // Gives the characters' memory back.
    void clear() { text_.reset(); }

private:
    std::unique_ptr<char[]> text_;
};
