// The town NPCs' touches, gifts, outfits and missions on the development server. The first few touches of an NPC
// a day are worth a little bond experience each. A gift must be a gift item the role holds that the item table says
// is worth bond experience to that NPC; the server takes one and keeps the NPC's bond experience per role, its
// level by the bond level table. An outfit change needs an outfit of that NPC the role holds; the server keeps the
// NPC's outfit per role. The missions of the mission table are offered on entry; the server counts the gifts of
// their gift conditions and completes a mission only when it holds by its own count, then offers it anew. A
// scene-event mission (a screen the player has seen) is the client's own report: the server takes the first one
// and holds the mission done, so it is neither offered nor completed again.
#include <algorithm>
#include <charconv>
#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "devserver/Answers.h"
#include "net/messages/Group29_Npc.h"
#include "net/messages/Records.h"

namespace devserver {

namespace {

struct GiftRow {
    std::string kind;
    int32_t subType = 0;
    std::string npcPropExp;
};

std::map<int32_t, GiftRow> LoadItems(const std::string& folder) {
    std::map<int32_t, GiftRow> rows;
    pugi::xml_document doc;
    if (folder.empty() || !doc.load_file((folder + "/bundles/data/config_propiteminfos.xml").c_str())) return rows;
    for (const auto& i : doc.child("config").children("item"))
        rows[i.attribute("ID").as_int()] = {i.attribute("itemType").as_string(), i.attribute("subType").as_int(),
                                            i.attribute("npcPropExp").as_string()};
    return rows;
}

// The first "npc,exp" entry for the NPC; 0 without one or for a malformed one.
int32_t ExpFor(const std::string& text, int32_t npc) {
    std::size_t at = 0;
    while (at < text.size()) {
        const auto cut = text.find(';', at);
        const std::string entry = text.substr(at, cut == std::string::npos ? std::string::npos : cut - at);
        at = cut == std::string::npos ? text.size() : cut + 1;
        const auto comma = entry.find(',');
        if (comma == std::string::npos) continue;
        try {
            if (std::stoi(entry.substr(0, comma)) == npc) return std::max(0, std::stoi(entry.substr(comma + 1)));
        } catch (const std::exception&) {
        }
    }
    return 0;
}

// A number kept in the store; 0 for none or a damaged value.
int64_t StoredNumber(const std::optional<std::string>& text) {
    int64_t v = 0;
    if (!text) return 0;
    const auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), v);
    return ec == std::errc() && end == text->data() + text->size() && v >= 0 ? v : 0;
}

std::string BondKey(uint16_t npc) { return "npc.bondExp." + std::to_string(npc); }
std::string MissionKey(int32_t id) { return "npc.mission." + std::to_string(id); }
std::string MissionDoneKey(int32_t id) { return "npc.missionDone." + std::to_string(id); }

// The bond level table: the total experience at which each level starts, levels ascending.
std::map<int32_t, int64_t> LoadLevels(const std::string& folder) {
    std::map<int32_t, int64_t> rows;
    pugi::xml_document doc;
    if (folder.empty() || !doc.load_file((folder + "/bundles/data/config_npcgoodfeelinginfos.xml").c_str()))
        return rows;
    for (const auto& i : doc.child("config").children("item"))
        rows[i.attribute("ID").as_int()] = i.attribute("exp").as_llong();
    return rows;
}

// The mission table's conditions: kind (by its number) and target, in order.
struct MissionRow {
    std::vector<std::pair<uint8_t, int32_t>> conditions;
};
constexpr uint8_t kNoneCondition = 0, kGiftCondition = 6, kSceneEventCondition = 8;

bool OnceOnly(const MissionRow& row) {
    return std::any_of(row.conditions.begin(), row.conditions.end(),
                       [](const auto& c) { return c.first == kSceneEventCondition; });
}

uint8_t ConditionKind(const std::string& text) {
    static const char* const names[] = {"None",           "MoodValue",        "EnergyValue",
                                        "FinishAllEvent", "ChooseGoodAnswer", "ConsumeGold",
                                        "Gift",           "DateScore",        "FinishSceneEvent"};
    for (uint8_t k = 0; k < 9; ++k)
        if (text == names[k]) return k;
    try {
        const int v = std::stoi(text);
        return v >= 0 && v < 9 ? static_cast<uint8_t>(v) : 255;
    } catch (const std::exception&) {
        return 255;
    }
}

std::map<int32_t, MissionRow> LoadMissions(const std::string& folder) {
    std::map<int32_t, MissionRow> rows;
    pugi::xml_document doc;
    if (folder.empty() || !doc.load_file((folder + "/bundles/data/config_taskconfigs.xml").c_str())) return rows;
    for (const auto& i : doc.child("config").children("item")) {
        const int32_t id = i.attribute("ID").as_int();
        if (id <= 0 || id > 255) continue;  // a mission ID is one byte on the wire
        MissionRow row;
        for (const auto& c : i.child("taskFinishConditions").children("taskFinishCondition"))
            row.conditions.emplace_back(ConditionKind(c.attribute("condition").as_string()),
                                        c.attribute("value").as_int());
        if (!row.conditions.empty()) rows[id] = std::move(row);
    }
    return rows;
}

struct Tables {
    std::map<int32_t, GiftRow> items;
    std::map<int32_t, int64_t> levels;
    std::map<int32_t, MissionRow> missions;
};

// Level 1 below the table; the highest level whose start the total reaches.
std::pair<int32_t, int64_t> LevelOf(const std::map<int32_t, int64_t>& levels, int64_t total) {
    int32_t level = 1;
    int64_t start = 0;
    for (const auto& [lv, exp] : levels)
        if (total >= exp) {
            level = lv;
            start = exp;
        }
    return {level, total - start};
}

// A mission's progress per condition, as the server keeps it ("p0,p1,..."); zeros for none or a damaged value.
std::vector<uint32_t> LoadProgress(GameServer& server, Client& c, int32_t id, std::size_t count) {
    std::vector<uint32_t> out(count, 0);
    const auto text = server.store().LoadState(c.role->roleId, MissionKey(id)).value_or("");
    std::size_t at = 0, i = 0;
    while (at < text.size() && i < count) {
        const auto cut = text.find(',', at);
        out[i++] = static_cast<uint32_t>(StoredNumber(text.substr(at, cut == std::string::npos ? cut : cut - at)));
        at = cut == std::string::npos ? text.size() : cut + 1;
    }
    return out;
}

void SaveProgress(GameServer& server, Client& c, int32_t id, const std::vector<uint32_t>& progress) {
    std::string text;
    for (std::size_t i = 0; i < progress.size(); ++i) text += (i ? "," : "") + std::to_string(progress[i]);
    server.store().SaveState(c.role->roleId, MissionKey(id), text);
}

std::shared_ptr<net::PMission> MissionRecord(int32_t id, const MissionRow& row, const std::vector<uint32_t>& progress) {
    auto m = Make<net::PMission>();
    m->missionId = static_cast<uint8_t>(id);
    m->type = 1;
    m->npcId = 0;
    m->scenesID = 0;
    m->conditions.clear();
    for (std::size_t i = 0; i < row.conditions.size(); ++i) {
        auto pc = Make<net::PCondition>();
        pc->conditionId = row.conditions[i].first;
        pc->progress = i < progress.size() ? progress[i] : 0;
        m->conditions.push_back(pc);
    }
    return m;
}

bool DoneOnce(GameServer& server, Client& c, int32_t id, const MissionRow& row) {
    return OnceOnly(row) && StoredNumber(server.store().LoadState(c.role->roleId, MissionDoneKey(id))) > 0;
}

void OfferMissions(GameServer& server, Client& c, const Tables& t, const std::optional<int32_t>& only = std::nullopt) {
    auto list = Make<net::ScNpcMission>();
    list->missions.clear();
    for (const auto& [id, row] : t.missions)
        if ((!only || *only == id) && !DoneOnce(server, c, id, row))
            list->missions.push_back(MissionRecord(id, row, LoadProgress(server, c, id, row.conditions.size())));
    if (!list->missions.empty()) c.Send(*list);
}

// A gift counts toward every held mission's gift conditions, each up to its target.
void CountGift(GameServer& server, Client& c, const Tables& t) {
    for (const auto& [id, row] : t.missions) {
        auto progress = LoadProgress(server, c, id, row.conditions.size());
        bool changed = false;
        for (std::size_t i = 0; i < row.conditions.size(); ++i) {
            const auto [kind, target] = row.conditions[i];
            if (kind != kGiftCondition || static_cast<int64_t>(progress[i]) >= target) continue;
            ++progress[i];
            changed = true;
        }
        if (!changed) continue;
        SaveProgress(server, c, id, progress);
        auto change = Make<net::ScNpcMissionChange>();
        change->missions = MissionRecord(id, row, progress);
        c.Send(*change);
    }
}
std::string OutfitKey(uint16_t npc) { return "npc.outfit." + std::to_string(npc); }

// Bond experience gained: kept per role, told as a level-up when a level is passed, else as the gain.
void AddBond(GameServer& server, Client& c, const Tables& t, uint16_t npc, int32_t exp) {
    auto& store = server.store();
    const int64_t before = StoredNumber(store.LoadState(c.role->roleId, BondKey(npc)));
    store.SaveState(c.role->roleId, BondKey(npc), std::to_string(before + exp));
    const auto from = LevelOf(t.levels, before), to = LevelOf(t.levels, before + exp);
    if (to.first > from.first) {
        auto lv = Make<net::ScNpcLv>();
        lv->npcId = npc;
        lv->newLv = static_cast<int8_t>(std::min(to.first, 127));
        lv->curLvExpr = static_cast<uint32_t>(std::min<int64_t>(to.second, 0xFFFFFFFF));
        // A new bond stage (every third level) unlocks what the unlock texts number by the stage.
        const int32_t stage = (to.first - 1) / 3;
        lv->unlockType = static_cast<int8_t>(stage > (from.first - 1) / 3 ? std::min(stage, 127) : 0);
        c.Send(*lv);
        return;
    }
    auto e = Make<net::ScNpcExpr>();
    e->npcId = npc;
    e->addExpr = static_cast<int16_t>(std::min(exp, 32767));
    c.Send(*e);
}

// Touches: each of the first few of a day is worth a little bond experience; past them the NPC has had enough
// (result 1) and the touch brings nothing, which the client answers with the NPC's hint event.
constexpr int64_t kTouchesPerDay = 3;
constexpr int32_t kTouchExp = 5;
std::string TouchDayKey(uint16_t npc) { return "npc.touchDay." + std::to_string(npc); }
std::string TouchCountKey(uint16_t npc) { return "npc.touches." + std::to_string(npc); }
int64_t Today() {
    using namespace std::chrono;
    return duration_cast<hours>(system_clock::now().time_since_epoch()).count() / 24;
}

}  // namespace

void ResetNpcTouches(GameServer& server, Client& c) {
    if (!c.role) return;
    for (uint16_t npc = 1; npc <= 7; ++npc) server.store().SaveState(c.role->roleId, TouchCountKey(npc), "0");
}

int64_t NpcBondExp(GameServer& server, Client& c, uint16_t npc) {
    return c.role ? StoredNumber(server.store().LoadState(c.role->roleId, BondKey(npc))) : 0;
}

uint16_t NpcOutfit(GameServer& server, Client& c, uint16_t npc) {
    const int64_t v = c.role ? StoredNumber(server.store().LoadState(c.role->roleId, OutfitKey(npc))) : 0;
    return v > 0 && v <= 65535 ? static_cast<uint16_t>(v) : 0;
}

std::pair<int32_t, int64_t> NpcBondLevel(GameServer& server, Client& c, uint16_t npc) {
    return LevelOf(LoadLevels(server.dataFolder()), NpcBondExp(server, c, npc));
}

void RegisterNpcAnswers(GameServer& server) {
    auto tables = std::make_shared<Tables>();
    tables->items = LoadItems(server.dataFolder());
    tables->levels = LoadLevels(server.dataFolder());
    tables->missions = LoadMissions(server.dataFolder());
    const auto* items = &tables->items;
    server.OnEnter([&server, tables](Client& c) {
        if (c.role) OfferMissions(server, c, *tables);
    });
    server.On<net::CsNpcGift>([&server, items, tables](Client& c, net::CsNpcGift& m) {
        if (!c.role) return;
        auto r = Make<net::ScNpcGift>();
        const auto held = FindHeldItem(server, c, m.itemId);
        const auto row = held ? items->find(held->type) : items->end();
        if (!held || row == items->end() || row->second.kind != "Sundries" || row->second.subType != 1) {
            r->result = 1;  // not a gift the role holds
            server.Note("gift to NPC " + std::to_string(m.npcId) + ": refusal 1");
            c.Send(*r);
            return;
        }
        const int32_t exp = ExpFor(row->second.npcPropExp, m.npcId);
        if (exp <= 0 || !TakeBagItems(server, c, held->type, 1)) {
            r->result = 2;  // not wanted by this NPC
            server.Note("gift to NPC " + std::to_string(m.npcId) + ": refusal 2");
            c.Send(*r);
            return;
        }
        r->result = 0;
        c.Send(*r);
        AddBond(server, c, *tables, m.npcId, exp);
        CountGift(server, c, *tables);
        server.Note("gift " + std::to_string(held->type) + " to NPC " + std::to_string(m.npcId) + ": +" +
                    std::to_string(exp));
    });
    server.On<net::CsNpcTouch>([&server, tables](Client& c, net::CsNpcTouch& m) {
        if (!c.role) return;
        auto r = Make<net::ScNpcTouch>();
        if (m.npcId < 1 || m.npcId > 7 || m.body < 1 || m.body > 7) {
            r->result = 2;  // no such NPC or body zone
            server.Note("touch of NPC " + std::to_string(m.npcId) + ": refusal 2");
            c.Send(*r);
            return;
        }
        auto& store = server.store();
        const int64_t today = Today();
        int64_t count = StoredNumber(store.LoadState(c.role->roleId, TouchCountKey(m.npcId)));
        if (StoredNumber(store.LoadState(c.role->roleId, TouchDayKey(m.npcId))) != today) count = 0;
        if (count >= kTouchesPerDay) {
            r->result = 1;
            c.Send(*r);
            auto e = Make<net::ScNpcExpr>();
            e->npcId = m.npcId;
            e->addExpr = 0;
            c.Send(*e);
            server.Note("touch of NPC " + std::to_string(m.npcId) + ": enough for today");
            return;
        }
        store.SaveState(c.role->roleId, TouchDayKey(m.npcId), std::to_string(today));
        store.SaveState(c.role->roleId, TouchCountKey(m.npcId), std::to_string(count + 1));
        r->result = 0;
        c.Send(*r);
        AddBond(server, c, *tables, m.npcId, kTouchExp);
        server.Note("touch " + std::to_string(static_cast<int>(m.body)) + " of NPC " + std::to_string(m.npcId) + ": +" +
                    std::to_string(kTouchExp));
    });
    server.On<net::CsNpcCompleteMission>([&server, tables](Client& c, net::CsNpcCompleteMission& m) {
        if (!c.role) return;
        auto r = Make<net::ScNpcCompleteMission>();
        r->missionId = m.missionId;
        const auto row = tables->missions.find(m.missionId);
        bool holds = row != tables->missions.end() && !DoneOnce(server, c, m.missionId, row->second);
        if (holds) {
            const auto progress = LoadProgress(server, c, m.missionId, row->second.conditions.size());
            // Only what the server counts itself can finish a mission here.
            for (std::size_t i = 0; i < row->second.conditions.size() && holds; ++i) {
                const auto [kind, target] = row->second.conditions[i];
                holds = kind == kNoneCondition || kind == kSceneEventCondition ||
                        (kind == kGiftCondition && static_cast<int64_t>(progress[i]) >= target);
            }
        }
        r->result = holds ? 0 : 1;
        c.Send(*r);
        server.Note("mission " + std::to_string(m.missionId) + " completion: " + std::to_string(r->result));
        if (!holds) return;
        auto& store = server.store();
        const int64_t done = StoredNumber(store.LoadState(c.role->roleId, MissionDoneKey(m.missionId)));
        store.SaveState(c.role->roleId, MissionDoneKey(m.missionId), std::to_string(done + 1));
        SaveProgress(server, c, m.missionId, std::vector<uint32_t>(row->second.conditions.size(), 0));
        OfferMissions(server, c, *tables, m.missionId);  // a new round of the same mission
    });
    server.On<net::CsNpcChangeEquip>([&server, items](Client& c, net::CsNpcChangeEquip& m) {
        if (!c.role) return;
        auto r = Make<net::ScNpcChangeEquip>();
        const auto held = FindHeldItem(server, c, m.itemId);
        const auto row = held ? items->find(held->type) : items->end();
        // An NPC's outfits are filed under its ID.
        r->result =
            held && row != items->end() && row->second.kind == "NpcFashion" && row->second.subType == m.npcid ? 0 : 1;
        if (r->result == 0) {
            server.store().SaveState(c.role->roleId, OutfitKey(m.npcid), std::to_string(held->type));
            server.Note("NPC " + std::to_string(m.npcid) + " wears " + std::to_string(held->type));
        } else {
            server.Note("NPC " + std::to_string(m.npcid) + " outfit change: refusal 1");
        }
        c.Send(*r);
    });
}

}  // namespace devserver
