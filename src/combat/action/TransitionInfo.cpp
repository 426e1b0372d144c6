#include "combat/action/TransitionInfo.h"

#include <cctype>

namespace action {

namespace {
struct ModeWord {
    ConditionMode mode;
    std::string_view word;
};
constexpr ModeWord kModeWords[] = {
    {ConditionMode::Equals, "equals"},   {ConditionMode::NotEqual, "nequals"}, {ConditionMode::Greater, "greater"},
    {ConditionMode::Less, "less"},       {ConditionMode::If, "is"},            {ConditionMode::IfNot, "not"},
    {ConditionMode::Contains, "contains"}, {ConditionMode::Except, "except"},  {ConditionMode::Between, "between"},
    {ConditionMode::NotBetween, "nbetween"}, {ConditionMode::GEquals, "gequals"}, {ConditionMode::LEquals, "lequals"},
};
}  // namespace

std::string TransitionInfo::Condition::GetModeString(bool xml) const {
    std::string_view word = "none";
    for (const auto& w : kModeWords)
        if (w.mode == mode) word = w.word;
    if (!xml) return std::string(word);
    if (word == "none" || word == "equals") return {};
    return "mode=\"" + std::string(word) + "\" ";
}

ConditionMode TransitionInfo::Condition::ParseMode(std::string_view m) {
    std::string lower(m);
    for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const auto& w : kModeWords)
        if (w.word == lower) return w.mode;
    return ConditionMode::None;
}

}  // namespace action
