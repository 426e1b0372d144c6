// The town NPCs' gifts and outfits on the development server. A gift must be a gift item the role holds that the
// item table says is worth bond experience to that NPC; the server takes one and keeps the NPC's bond experience
// per role. An outfit change needs an outfit of that NPC the role holds; the server keeps the NPC's outfit per role.
#include <algorithm>
#include <charconv>
#include <map>
#include <optional>
#include <string>

#include <pugixml.hpp>

#include "devserver/Answers.h"
#include "net/messages/Group29_Npc.h"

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
std::string OutfitKey(uint16_t npc) { return "npc.outfit." + std::to_string(npc); }

}  // namespace

int64_t NpcBondExp(GameServer& server, Client& c, uint16_t npc) {
    return c.role ? StoredNumber(server.store().LoadState(c.role->roleId, BondKey(npc))) : 0;
}

uint16_t NpcOutfit(GameServer& server, Client& c, uint16_t npc) {
    const int64_t v = c.role ? StoredNumber(server.store().LoadState(c.role->roleId, OutfitKey(npc))) : 0;
    return v > 0 && v <= 65535 ? static_cast<uint16_t>(v) : 0;
}

void RegisterNpcAnswers(GameServer& server) {
    auto items = std::make_shared<std::map<int32_t, GiftRow>>(LoadItems(server.dataFolder()));
    server.On<net::CsNpcGift>([&server, items](Client& c, net::CsNpcGift& m) {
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
        auto& store = server.store();
        const int64_t before = StoredNumber(store.LoadState(c.role->roleId, BondKey(m.npcId)));
        store.SaveState(c.role->roleId, BondKey(m.npcId), std::to_string(before + exp));
        r->result = 0;
        c.Send(*r);
        auto e = Make<net::ScNpcExpr>();
        e->npcId = m.npcId;
        e->addExpr = static_cast<int16_t>(std::min(exp, 32767));
        c.Send(*e);
        server.Note("gift " + std::to_string(held->type) + " to NPC " + std::to_string(m.npcId) + ": +" +
                    std::to_string(exp));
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
