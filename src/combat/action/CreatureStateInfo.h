#pragma once
// The named creature states: each row is one state group and lists its states. Loading merges
// the rows into process-wide tables (name, ID, animation hash, and each ID's group mask: the
// OR of the bits 1 << (group & 31) of every row that lists it).
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "config_xml/Config.h"
#include "config_xml/ConfigItem.h"

namespace action {

class CreatureStateInfo : public boot::ConfigItem {
public:
    struct StateInfo {
        int32_t ID = 0;
        std::string name;
        int32_t hash = 0;
        int32_t groupMask = 0;
        // Below 1, so the wildcard counts as empty too.
        bool isEmpty() const { return ID < 1; }
        static const StateInfo& empty();
        static const StateInfo& any();
        template <class V>
        void Fields(V& v) {
            v("ID", ID);
            v("name", name);
            v("<hash>", hash);
            v("<groupMask>", groupMask);
        }
    };

    std::vector<StateInfo> states;

    void InitializeOnce() override;

    // The row's state of that name (exact); with an empty name, the one of that ID.
    const StateInfo& GetStateInfo(const std::string& name, int32_t id) const;
    bool HasState(const std::string& name, int32_t state) const;

    // Unknown keys give -1, "" or the empty state.
    static int32_t NameToID(const std::string& name);
    static int32_t NameToHash(const std::string& name);
    static std::string IDToName(int32_t id);
    static int32_t IDToHash(int32_t id);
    static const StateInfo& IDToState(int32_t id);
    // Clears the tables and merges these rows into them, in order (fills the rows' hashes and masks).
    static void Build(const std::vector<std::shared_ptr<CreatureStateInfo>>& rows);

    template <class V>
    void Fields(V& v) {
        v("states", states);
        ConfigItem::Fields(v);
    }
};

class CreatureStateInfos : public boot::ConfigOf<CreatureStateInfo> {};

}  // namespace action
