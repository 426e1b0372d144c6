#include "util/Regex.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

namespace util {

namespace {
pcre2_code* Code(void* p) { return static_cast<pcre2_code*>(p); }
}  // namespace

Regex::Regex(std::string_view pattern, bool ignoreCase) {
    int error = 0;
    PCRE2_SIZE offset = 0;
    uint32_t options = PCRE2_UTF | PCRE2_UCP | PCRE2_MATCH_INVALID_UTF;
    if (ignoreCase) options |= PCRE2_CASELESS;
    code_ =
        pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), options, &error, &offset, nullptr);
    // Without the JIT every match call checks the subject's UTF-8 from its start offset on, so a text with many
    // matches takes quadratic time; the JIT code takes invalid sequences as it meets them. Where the JIT is
    // missing the interpreter still gives the same matches.
    if (code_) pcre2_jit_compile(Code(code_), PCRE2_JIT_COMPLETE);
}

Regex::~Regex() { pcre2_code_free(Code(code_)); }

namespace {
int RunMatch(void* code, std::string_view subject, std::size_t start, pcre2_match_data* data) {
    const auto* text = reinterpret_cast<PCRE2_SPTR>(subject.data());
    int rc = pcre2_match(Code(code), text, subject.size(), start, 0, data, nullptr);
    // A pattern too deep for the JIT's stack runs again in the interpreter.
    if (rc == PCRE2_ERROR_JIT_STACKLIMIT)
        rc = pcre2_match(Code(code), text, subject.size(), start, PCRE2_NO_JIT, data, nullptr);
    return rc;
}
}  // namespace

bool Regex::IsMatch(std::string_view subject) const {
    if (!code_) return false;
    auto* data = pcre2_match_data_create_from_pattern(Code(code_), nullptr);
    const int rc = RunMatch(code_, subject, 0, data);
    pcre2_match_data_free(data);
    return rc >= 0;
}

std::vector<Regex::Match> Regex::Matches(std::string_view subject) const {
    std::vector<Match> out;
    if (!code_) return out;
    auto* data = pcre2_match_data_create_from_pattern(Code(code_), nullptr);
    std::size_t pos = 0;
    while (pos <= subject.size()) {
        const int rc = RunMatch(code_, subject, pos, data);
        if (rc < 0) break;
        const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(data);
        Match m;
        m.start = ov[0];
        m.end = ov[1];
        const uint32_t pairs = pcre2_get_ovector_count(data);
        for (uint32_t g = 0; g < pairs; ++g) {
            if (ov[2 * g] == PCRE2_UNSET) m.groups.emplace_back();
            else m.groups.push_back(subject.substr(ov[2 * g], ov[2 * g + 1] - ov[2 * g]));
        }
        out.push_back(std::move(m));
        if (ov[1] == ov[0]) {
            // Step over an empty match by one whole character.
            std::size_t next = ov[1] + 1;
            while (next < subject.size() && (static_cast<unsigned char>(subject[next]) & 0xC0) == 0x80) ++next;
            pos = next;
        } else {
            pos = ov[1];
        }
    }
    pcre2_match_data_free(data);
    return out;
}

std::string Regex::Replace(std::string_view subject, const std::function<std::string(const Match&)>& replace) const {
    std::string out;
    std::size_t last = 0;
    for (const auto& m : Matches(subject)) {
        out.append(subject.substr(last, m.start - last));
        out.append(replace(m));
        last = m.end;
    }
    out.append(subject.substr(last));
    return out;
}

std::string Regex::Replace(std::string_view subject, std::string_view replacement) const {
    return Replace(subject, [replacement](const Match& m) {
        std::string text;
        for (std::size_t i = 0; i < replacement.size(); ++i) {
            const char c = replacement[i];
            if (c == '$' && i + 1 < replacement.size() && replacement[i + 1] >= '0' && replacement[i + 1] <= '9') {
                const auto g = static_cast<std::size_t>(replacement[++i] - '0');
                if (g < m.groups.size()) text.append(m.groups[g]);
            } else {
                text.push_back(c);
            }
        }
        return text;
    });
}

}  // namespace util
