#pragma once
// The host side of one formula evaluation: named variables and named methods. A buff owns
// one handler for its whole life and evaluates its formulas against it.
#include <concepts>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "combat/expression/NValue.h"

namespace expression {

class DataHandler {
public:
    // A host method: takes the argument values (the calling node's own buffer, the same
    // vector on every call of that node: do not keep it) and returns one value.
    using OnHandlerMethod = std::function<NValuePtr(const std::vector<NValuePtr>& arguments)>;
    using MethodPtr = std::shared_ptr<const OnHandlerMethod>;

    // Both tables empty, then the built-in Max and Min.
    DataHandler();
    virtual ~DataHandler() = default;

    // Adds the method only when the name is free: the first method of a name stays.
    void AttachMethod(const std::string& name, OnHandlerMethod method);
    void AttachMethod(const std::string& name, MethodPtr method);

    // The stored object (the same one every time), or the constant Zero for a name not stored.
    NValuePtr GetVariable(std::string_view name) const;
    // Stores the object under the name, replacing any earlier one (null stores a new 0).
    void SetVariable(const std::string& name, NValuePtr value);
    void RemoveVariable(std::string_view name);

    void ClearMethod() { m_methods.clear(); }
    void ClearVariable() { m_variables.clear(); }
    // Both tables; Max and Min go too until CommonMath::AttachCommonMath runs again.
    void Clear();

    // The result of the method of that name, or the constant True when there is none.
    virtual NValuePtr Method(std::string_view name, const std::vector<NValuePtr>& arguments);

    const std::map<std::string, MethodPtr, std::less<>>& TableMethod() const { return m_methods; }
    const std::map<std::string, NValuePtr, std::less<>>& TableVariable() const { return m_variables; }

private:
    // Names match exactly, letter case included.
    std::map<std::string, MethodPtr, std::less<>> m_methods;
    std::map<std::string, NValuePtr, std::less<>> m_variables;
};

// The built-in methods every handler starts with.
class CommonMath {
public:
    // Attaches "Max" and "Min"; a method already attached under either name wins.
    static void AttachCommonMath(DataHandler& handler);

    // The greatest (least) argument object itself, by the ordering comparison: only a number
    // wins over a number, ties keep the earlier argument. Zero for no arguments.
    static NValuePtr Max(const std::vector<NValuePtr>& arguments);
    static NValuePtr Min(const std::vector<NValuePtr>& arguments);
};

// Puts a buff level's named constants into a handler for the length of one evaluation:
// each becomes a new number under its name, and each name is removed again when the scope
// ends (a value the handler held before under that name is not restored).
class VariableScope {
public:
    // The constants are any list of records with a `name` and a `value` (a buff level's variables), or such a
    // list as a buff slot holds it: an optional, none when the row has none.
    template <class Variables>
    VariableScope(DataHandler* handler, const Variables& variables) : m_handler(handler) {
        if (!m_handler) return;
        if constexpr (requires { variables.has_value(); }) {
            if (variables) Put(*variables);
        } else {
            Put(variables);
        }
    }
    ~VariableScope() { Dispose(); }
    VariableScope(const VariableScope&) = delete;
    VariableScope& operator=(const VariableScope&) = delete;

    // Withdraws the names; later calls do nothing.
    void Dispose();

private:
    template <class List>
    void Put(const List& variables) {
        m_names.reserve(std::size(variables));
        for (const auto& v : variables) Put(v.name, v.value);
    }
    void Put(const std::string& name, double value);

    DataHandler* m_handler;
    std::vector<std::string> m_names;
};

}  // namespace expression
