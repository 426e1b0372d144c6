#include <string>

#include "devserver/Answers.h"
#include "net/messages/Group23_Pet.h"
#include "net/messages/Group29_Npc.h"
#include "net/messages/Records.h"

namespace devserver {

namespace {

// The daily pet copy task: one opening a day, opened once asked; its state per role is "open" or absent.
constexpr const char* kPetTaskKey = "home.petTask";
constexpr int16_t kPetTaskId = 1;

void SendPetTask(Client& c, bool open) {
    auto r = Make<net::ScPetCopyinfo>();
    r->open = open ? 1 : 0;
    r->times = open ? 0 : 1;
    r->progress = 0;
    r->taskid = kPetTaskId;
    auto cost = Make<net::PExpendItem>();
    cost->expendid = 1;  // gold
    cost->expendnum = 100;
    r->expend.push_back(cost);
    c.Send(*r);
}

// A new role's bond with a town NPC.
std::shared_ptr<net::PNpcInfo> Bond(uint16_t npc, uint16_t outfit) {
    auto b = Make<net::PNpcInfo>();
    b->npcId = npc;
    b->mode = outfit;
    b->currentLv = 1;
    b->currentExp = 0;
    b->starStLv = 1;
    b->starExp = 0;
    b->mood = 50;
    b->bobyPower = 10;
    return b;
}

}  // namespace

void RegisterHomeAnswers(GameServer& server) {
    server.OnEnter([&server](Client& c) {
        auto r = Make<net::ScNpcInfo>();
        r->npcinfos.push_back(Bond(1, 0));
        r->npcinfos.push_back(Bond(4, 39001));
        r->npcinfos.push_back(Bond(6, 0));  // the summoner, whom the summon window asks for
        // What gifts and outfit changes left with the role (the NPC answers keep them).
        if (c.role)
            for (auto& b : r->npcinfos) {
                const auto [level, exp] = NpcBondLevel(server, c, b->npcId);
                b->currentLv = static_cast<decltype(b->currentLv)>(level);
                b->currentExp = static_cast<decltype(b->currentExp)>(exp);
                if (const uint16_t outfit = NpcOutfit(server, c, b->npcId)) b->mode = outfit;
            }
        c.Send(*r);
    });
    server.On<net::CsPetCopyinfo>([&server](Client& c, net::CsPetCopyinfo&) {
        if (!c.role) return;
        SendPetTask(c, server.store().LoadState(c.role->roleId, kPetTaskKey).value_or("") == "open");
    });
    server.On<net::CsPetCopyopen>([&server](Client& c, net::CsPetCopyopen&) {
        if (!c.role) return;
        auto r = Make<net::ScPetCopyopen>();
        const bool open = server.store().LoadState(c.role->roleId, kPetTaskKey).value_or("") == "open";
        r->result = open ? 4 : 0;  // 4: open already
        if (!open) server.store().SaveState(c.role->roleId, kPetTaskKey, "open");
        c.Send(*r);
        server.Note("pet task opened for role " + std::to_string(c.role->roleId));
    });
}

}  // namespace devserver
