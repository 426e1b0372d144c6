#include "config_xml/TypeDesc.h"

#include <cxxabi.h>

#include <cstdlib>
#include <mutex>
#include <unordered_map>

namespace configxml {

namespace {

struct Registry {
    std::mutex mutex;
    std::unordered_map<std::type_index, const TypeDesc*> byType;
};

Registry& TheRegistry() {
    static Registry* registry = new Registry();  // outlives every static user
    return *registry;
}

}  // namespace

void RegisterDynamic(std::type_index type, const TypeDesc* desc) {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    r.byType.emplace(type, desc);
}

const TypeDesc* FindDynamic(std::type_index type) {
    Registry& r = TheRegistry();
    std::lock_guard lock(r.mutex);
    auto it = r.byType.find(type);
    return it == r.byType.end() ? nullptr : it->second;
}

namespace detail {

std::string DemangledName(const std::type_info& info) {
    int status = 0;
    char* name = abi::__cxa_demangle(info.name(), nullptr, nullptr, &status);
    std::string out = (status == 0 && name) ? name : info.name();
    std::free(name);
    return out;
}

std::string SimpleNameOf(std::string_view qualified) {
    // The last component outside template arguments: "items::BuffInfo::BuffEffect" -> "BuffEffect".
    std::string_view s = qualified;
    if (auto lt = s.find('<'); lt != std::string_view::npos) s = s.substr(0, lt);
    if (auto colon = s.rfind("::"); colon != std::string_view::npos) s = s.substr(colon + 2);
    return std::string(s);
}

}  // namespace detail

}  // namespace configxml
