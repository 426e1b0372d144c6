#pragma once
// Two declarations of the protocol layer that nothing reads: the per-message logging switch
// record with its table, and the list of reply messages a request may name. They exist so
// that config data and code naming them still load and build.
#include <memory>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "config_xml/Config.h"
#include "config_xml/ConfigItem.h"

namespace net {

class ProtocolLoggerFilter : public boot::ConfigItem {
public:
    bool disabled = false;
    bool noDetail = false;
    bool cpp = false;

    std::shared_ptr<boot::ConfigItem> Clone() const override { return std::make_shared<ProtocolLoggerFilter>(*this); }

    template <class V>
    void Fields(V& v) {
        v("disabled", disabled);
        v("noDetail", noDetail);
        v("cpp", cpp);
        ConfigItem::Fields(v);
    }
};

class ProtocolLoggerFilters : public boot::ConfigOf<ProtocolLoggerFilter> {};

// The reply messages of a request: ResponseRegister::Of<ScA, ScB>().
struct ResponseRegister {
    std::vector<std::type_index> types;

    template <class... M>
    static ResponseRegister Of() {
        return {{std::type_index(typeid(M))...}};
    }
};

}  // namespace net
