/*
 * Merges state rows into one set of lookup tables and answers name, ID and hash queries from them.
 * Build is the sole writer; the static lookups read the tables, while GetStateInfo and HasState
 * search just the states of their own row. Before Build runs the tables are empty, and even the
 * wildcard is unknown to them.
 */
#include "combat/action/CreatureStateInfo.h"

#include "boot/config/ConfigManager.h"
#include "engine/scene/Animator.h"

namespace action {

namespace {

struct Tables {
    std::map<std::string, int32_t> nameToID, nameToHash;
    std::map<int32_t, std::string> idToName;
    std::map<int32_t, int32_t> idToHash;
    std::map<int32_t, CreatureStateInfo::StateInfo> idToState;
};

Tables& T() {
    static Tables t;
    return t;
}

// Leaves groupMask at 0, so neither empty() nor any() belongs to a group.
CreatureStateInfo::StateInfo Make(int32_t id, std::string name, int32_t hash) {
    CreatureStateInfo::StateInfo s;
    s.ID = id;
    s.name = std::move(name);
    s.hash = hash;
    return s;
}

}  // namespace

const CreatureStateInfo::StateInfo& CreatureStateInfo::StateInfo::empty() {
    static const StateInfo e = Make(-1, "", -1);
    return e;
}

const CreatureStateInfo::StateInfo& CreatureStateInfo::StateInfo::any() {
    static const StateInfo a = Make(0, "any", engine::Animator::StringToHash("any"));
    return a;
}

// References handed out earlier by IDToState into the tables die here, as the whole set is
// replaced.
void CreatureStateInfo::Build(const std::vector<std::shared_ptr<CreatureStateInfo>>& rows) {
    Tables& t = T();
    t = Tables{};
    // Goes in first, so a row that lists ID 0 or the same name overwrites it.
    const StateInfo& any = StateInfo::any();
    t.nameToID[any.name] = any.ID;
    t.nameToHash[any.name] = any.hash;
    t.idToName[any.ID] = any.name;
    t.idToHash[any.ID] = any.hash;
    t.idToState[any.ID] = any;
    for (const auto& row : rows) {
        if (!row) continue;
        // Unsigned and masked so that group 31 and larger IDs shift within range; row 33 gets the
        // value 2.
        const int32_t bit = static_cast<int32_t>(1u << (static_cast<uint32_t>(row->ID) & 31u));
        for (auto& s : row->states) {
            s.hash = engine::Animator::StringToHash(s.name);
            t.nameToID[s.name] = s.ID;
            t.nameToHash[s.name] = s.hash;
            t.idToName[s.ID] = s.name;
            t.idToHash[s.ID] = s.hash;
            auto it = t.idToState.find(s.ID);
            // Each pass adds to the mask gathered so far. If rows 2 and 5, in that order, both
            // list ID 7, the first copy gets 4 and the second 36, and the table keeps 36; the full
            // mask is thus read through IDToState, not from a row.
            s.groupMask = bit | (it != t.idToState.end() ? it->second.groupMask : 0);
            t.idToState[s.ID] = s;
        }
    }
}

void CreatureStateInfo::InitializeOnce() { Build(boot::ConfigManager::GetAll<CreatureStateInfo>()); }

const CreatureStateInfo::StateInfo& CreatureStateInfo::GetStateInfo(const std::string& name, int32_t id) const {
    for (const auto& s : states)
        if (name.empty() ? s.ID == id : s.name == name) return s;
    return StateInfo::empty();
}

bool CreatureStateInfo::HasState(const std::string& name, int32_t state) const {
    for (const auto& s : states)
        if (name.empty() ? s.ID == state : s.name == name) return true;
    return false;
}

int32_t CreatureStateInfo::NameToID(const std::string& name) {
    auto it = T().nameToID.find(name);
    return it == T().nameToID.end() ? -1 : it->second;
}

int32_t CreatureStateInfo::NameToHash(const std::string& name) {
    auto it = T().nameToHash.find(name);
    return it == T().nameToHash.end() ? -1 : it->second;
}

std::string CreatureStateInfo::IDToName(int32_t id) {
    auto it = T().idToName.find(id);
    return it == T().idToName.end() ? std::string() : it->second;
}

int32_t CreatureStateInfo::IDToHash(int32_t id) {
    auto it = T().idToHash.find(id);
    return it == T().idToHash.end() ? -1 : it->second;
}

const CreatureStateInfo::StateInfo& CreatureStateInfo::IDToState(int32_t id) {
    auto it = T().idToState.find(id);
    return it == T().idToState.end() ? StateInfo::empty() : it->second;
}

}  // namespace action
