/*
 * Keeps the named variables and methods that expressions look up, and provides the built-in Max
 * and Min. A new handler starts with those two attached. VariableScope lends a handler variables
 * for a while and removes them on Dispose.
 */
#include "combat/expression/DataHandler.h"

#include "combat/expression/Expression.h"

namespace expression {

DataHandler::DataHandler() { CommonMath::AttachCommonMath(*this); }

void DataHandler::AttachMethod(const std::string& name, OnHandlerMethod method) {
    // The first method of a name wins, so Max and Min cannot be replaced while they are attached.
    if (!method || m_methods.contains(name)) return;
    m_methods.emplace(name, std::make_shared<const OnHandlerMethod>(std::move(method)));
}

void DataHandler::AttachMethod(const std::string& name, MethodPtr method) {
    if (!method || !*method) return;
    m_methods.emplace(name, std::move(method));  // keeps an earlier method of the name
}

NValuePtr DataHandler::GetVariable(std::string_view name) const {
    auto it = m_variables.find(name);
    // An unknown name reads as zero, so callers need no null check.
    return it != m_variables.end() ? it->second : NValue::Zero();
}

void DataHandler::SetVariable(const std::string& name, NValuePtr value) {
    // A null is stored as a default NValue, which keeps GetVariable from returning null.
    if (!value) value = std::make_shared<NValue>();
    m_variables.insert_or_assign(name, std::move(value));
}

void DataHandler::RemoveVariable(std::string_view name) {
    auto it = m_variables.find(name);
    if (it != m_variables.end()) m_variables.erase(it);
}

void DataHandler::Clear() {
    // Max and Min go as well; here only the constructor attaches them.
    m_methods.clear();
    m_variables.clear();
}

NValuePtr DataHandler::Method(std::string_view name, const std::vector<NValuePtr>& arguments) {
    auto it = m_methods.find(name);
    // A call to an unknown method counts as true, whereas a method that returns null counts as
    // zero.
    if (it == m_methods.end()) return NValue::True();
    // Held here, so that a method that clears this handler's methods still runs to its end.
    const MethodPtr method = it->second;
    NValuePtr result = (*method)(arguments);
    return result ? result : NValue::Zero();
}

namespace {

template <bool (*Better)(const NValue&, const NValue&)>
NValuePtr Pick(const std::vector<NValuePtr>& arguments) {
    // A missing or null first argument gives zero; later nulls are skipped. A tie keeps the
    // earlier argument, so Max of 3, null, 7 and 7 returns the first 7, as the same object and not
    // a copy.
    if (arguments.empty() || !arguments[0]) return NValue::Zero();
    NValuePtr held = arguments[0];
    for (std::size_t i = 1; i < arguments.size(); ++i)
        if (arguments[i] && Better(*arguments[i], *held)) held = arguments[i];
    return held;
}

bool Greater(const NValue& a, const NValue& b) { return Compare(BehaviourTreeOperator::GreaterThan, a, b); }
bool Less(const NValue& a, const NValue& b) { return Compare(BehaviourTreeOperator::LessThan, a, b); }

}  // namespace

NValuePtr CommonMath::Max(const std::vector<NValuePtr>& arguments) { return Pick<Greater>(arguments); }
NValuePtr CommonMath::Min(const std::vector<NValuePtr>& arguments) { return Pick<Less>(arguments); }

void CommonMath::AttachCommonMath(DataHandler& handler) {
    // One method object each, shared by every handler.
    static const DataHandler::MethodPtr max = std::make_shared<const DataHandler::OnHandlerMethod>(&CommonMath::Max);
    static const DataHandler::MethodPtr min = std::make_shared<const DataHandler::OnHandlerMethod>(&CommonMath::Min);
    handler.AttachMethod("Max", max);
    handler.AttachMethod("Min", min);
}

void VariableScope::Put(const std::string& name, double value) {
    // Overwrites a variable of the same name, and Dispose removes it without bringing the old
    // value back. Must not be called after Dispose, which clears the handler pointer.
    m_handler->SetVariable(name, std::make_shared<NValue>(value));
    m_names.push_back(name);
}

void VariableScope::Dispose() {
    // A second Dispose does nothing. A name put twice is harmless too, since removing an absent
    // variable is ignored.
    if (!m_handler) return;
    for (const auto& name : m_names) m_handler->RemoveVariable(name);
    m_names.clear();
    m_handler = nullptr;
}

}  // namespace expression
