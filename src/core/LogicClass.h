#pragma once
// A class reference for logic objects: the class key that selects its pool, a short name,
// a constructor, and a derivation test that needs no instance.
#include <memory>
#include <string>
#include <typeinfo>

#include "core/TypeKey.h"
#include "core/TypeName.h"

namespace core {

class LogicObject;

struct LogicClass {
    TypeKey key = 0;
    const std::type_info* type = nullptr;
    std::shared_ptr<LogicObject> (*construct)() = nullptr;
    void (*thrower)() = nullptr;  // throws a null pointer of the class, for DerivesFrom

    const std::string& name() const { return m_name; }
    // True when the class is B or derives from B.
    template <class B>
    bool DerivesFrom() const {
        if (!thrower) return false;
        try {
            thrower();
        } catch (B*) {
            return true;
        } catch (...) {
        }
        return false;
    }
    friend bool operator==(const LogicClass& a, const LogicClass& b) { return a.key == b.key; }

    std::string m_name;
};

template <class T>
const LogicClass& LogicClassOf();

}  // namespace core
