#pragma once
// Regular expressions with the original runtime's semantics (Unicode classes for \d and \w),
// through PCRE2. A pattern that does not compile matches nothing.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace util {

class Regex {
public:
    struct Match {
        std::size_t start = 0, end = 0;        // byte offsets of the whole match
        std::vector<std::string_view> groups;  // 0 = whole match; empty view for a group that did not take part
    };

    explicit Regex(std::string_view pattern, bool ignoreCase = false);
    ~Regex();
    Regex(const Regex&) = delete;
    Regex& operator=(const Regex&) = delete;

    bool valid() const { return code_ != nullptr; }
    bool IsMatch(std::string_view subject) const;
    // Every match, left to right, not overlapping.
    std::vector<Match> Matches(std::string_view subject) const;
    // Every match replaced by the text `replace` gives for it.
    std::string Replace(std::string_view subject, const std::function<std::string(const Match&)>& replace) const;
    // Every match replaced by `replacement`, where "$1".."$9" stand for the groups.
    std::string Replace(std::string_view subject, std::string_view replacement) const;

private:
    void* code_ = nullptr;
};

}  // namespace util
