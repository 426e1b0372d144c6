#pragma once
// Short, readable type names for log lines ("Module_Shop", "ModuleEventOf<Module_Shop>").
#include <string>
#include <typeinfo>

namespace core {

std::string ShortTypeName(const std::type_info& type);

template <class T>
std::string ShortTypeName() {
    return ShortTypeName(typeid(T));
}

}  // namespace core
