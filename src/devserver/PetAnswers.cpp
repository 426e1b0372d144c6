// The pets of each role: the list (a new role starts with the sample pet), fighting or resting (one fighting pet at
// most) and teasing, which raises the pet's mood points. The state per role is a JSON list under "pets".
#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "devserver/Answers.h"
#include "devserver/Checked.h"
#include "net/messages/Group23_Pet.h"
#include "net/messages/Records.h"

namespace devserver {

namespace {

constexpr const char* kPetsKey = "pets";
constexpr uint16_t kSamplePet = 2001;
constexpr uint16_t kTeaseMood = 20;  // mood points a tease gives
constexpr uint16_t kMaxMood = 400;   // the points stop here

struct Pet {
    uint64_t itemId = 0;
    uint16_t type = 0;
    uint8_t grade = 1;
    uint16_t level = 1;
    uint32_t exp = 0;
    uint16_t mood = 0;
    uint8_t status = 0;  // 0 idle, 1 fighting, 2 training
};

std::vector<Pet> Load(GameServer& server, Client& c) {
    std::vector<Pet> pets;
    const auto text = server.store().LoadState(c.role->roleId, kPetsKey);
    if (!text) {
        // A pet item's instance ID of its own, apart from the bag's.
        pets.push_back(Pet{(c.role->roleId << 8) | 1, kSamplePet, 1, 1, 0, 0, 0});
        return pets;
    }
    const auto j = nlohmann::json::parse(*text, nullptr, false);
    if (!j.is_array()) {
        server.Note("stored pets state of role " + std::to_string(c.role->roleId) + " does not read; it starts empty");
        return pets;
    }
    for (const auto& e : j) {
        Pet p;
        p.itemId = StoredNumber<uint64_t>(server, kPetsKey, e, "itemId", 0);
        p.type = StoredNumber<uint16_t>(server, kPetsKey, e, "type", 0);
        p.grade = StoredNumber<uint8_t>(server, kPetsKey, e, "grade", 1, 1, 50);
        p.level = StoredNumber<uint16_t>(server, kPetsKey, e, "level", 1, 1, 999);
        p.exp = StoredNumber<uint32_t>(server, kPetsKey, e, "exp", 0);
        p.mood = StoredNumber<uint16_t>(server, kPetsKey, e, "mood", 0, 0, kMaxMood);
        p.status = StoredNumber<uint8_t>(server, kPetsKey, e, "status", 0, 0, 2);
        if (p.itemId != 0 && p.type != 0) pets.push_back(p);
    }
    return pets;
}

void Save(GameServer& server, Client& c, const std::vector<Pet>& pets) {
    auto j = nlohmann::json::array();
    for (const auto& p : pets)
        j.push_back({{"itemId", p.itemId},
                     {"type", p.type},
                     {"grade", p.grade},
                     {"level", p.level},
                     {"exp", p.exp},
                     {"mood", p.mood},
                     {"status", p.status}});
    server.store().SaveState(c.role->roleId, kPetsKey, j.dump());
}

std::shared_ptr<net::PItem> ItemOf(const Pet& p) {
    auto item = Make<net::PItem>();
    item->itemId = p.itemId;
    item->itemTypeId = p.type;
    item->num = 1;
    item->growAttr = Make<net::PItemGrowAttr>();
    item->growAttr->petAttr = Make<net::PPetAttr>();
    item->growAttr->petAttr->grade = p.grade;
    item->growAttr->petAttr->level = p.level;
    item->growAttr->petAttr->exp = p.exp;
    item->growAttr->petAttr->moodValue = p.mood;
    item->growAttr->petAttr->status = p.status;
    return item;
}

void SendList(GameServer& server, Client& c) {
    const auto pets = Load(server, c);
    Save(server, c, pets);
    auto r = Make<net::ScPetInfos>();
    for (const auto& p : pets) r->pets.push_back(ItemOf(p));
    c.Send(*r);
}

std::shared_ptr<net::PPetStatus> StatusOf(const Pet& p) {
    auto s = Make<net::PPetStatus>();
    s->petItemId = p.itemId;
    s->petId = p.type;
    s->status = p.status;
    return s;
}

}  // namespace

void RegisterPetAnswers(GameServer& server) {
    server.OnEnter([&server](Client& c) {
        if (c.role) SendList(server, c);
    });
    server.On<net::CsPetInfos>([&server](Client& c, net::CsPetInfos&) {
        if (c.role) SendList(server, c);
    });
    server.On<net::CsPetTaskInfos>([](Client& c, net::CsPetTaskInfos&) {
        if (c.role) c.Send(*Make<net::ScPetTaskInfos>());  // no training tasks are served yet
    });
    server.On<net::CsPetStatus>([&server](Client& c, net::CsPetStatus& m) {
        if (!c.role) return;
        auto r = Make<net::ScPetStatus>();
        auto pets = Load(server, c);
        const auto it = std::find_if(pets.begin(), pets.end(), [&](const Pet& p) { return p.itemId == m.petId; });
        if (it == pets.end()) {
            c.Refuse("pet " + std::to_string(m.petId) + " is not the role's");
            r->response = 1;
        } else if (m.status > 1 || it->status == 2) {
            r->response = 2;  // only fighting or resting, and not while training
        } else {
            // One pet fights at most: the one fighting before rests.
            for (auto& p : pets)
                if (m.status == 1 && p.status == 1 && p.itemId != it->itemId) {
                    p.status = 0;
                    r->petStatus.push_back(StatusOf(p));
                }
            it->status = m.status;
            r->petStatus.push_back(StatusOf(*it));
            Save(server, c, pets);
        }
        c.Send(*r);
    });
    server.On<net::CsPetTease>([&server](Client& c, net::CsPetTease& m) {
        if (!c.role) return;
        auto r = Make<net::ScPetTease>();
        auto pets = Load(server, c);
        const auto it = std::find_if(pets.begin(), pets.end(), [&](const Pet& p) { return p.itemId == m.petId; });
        if (it == pets.end()) {
            c.Refuse("pet " + std::to_string(m.petId) + " is not the role's");
            r->response = 1;
        } else {
            it->mood = static_cast<uint16_t>(std::min<uint32_t>(kMaxMood, it->mood + kTeaseMood));
            Save(server, c, pets);
            r->petItemId = it->itemId;
            r->petId = it->type;
            r->mood = it->mood;
        }
        c.Send(*r);
    });
}

}  // namespace devserver
