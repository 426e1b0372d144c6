#pragma once
// Test support of the lock-step battle: a duel creature that reads its input word and draws from the room generator
// every logic frame, the state digest of every replayed frame, and the recording of a room as the client took it
// (one text line per lock-step message, and "step" for each frame run) with its offline replay.
#include <cstdint>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/LogicObject.h"
#include "game/StandIns.h"
#include "level/battle/BattleServices.h"
#include "level/battle/Module_Battle.h"
#include "net/messages/Group03_Room.h"
#include "net/messages/Group07_TeamRoom.h"

namespace lockstep {

using level::battle::Module_Battle;

// Walks by its direction bits, and on any instant key hits for a drawn amount.
class DuelCreature : public game::BattleCreatureStandIn {
public:
    int64_t x = 0;
    int64_t health = 1000;
    int64_t hits = 0;

    void OnUpdate(int32_t) override {
        if (!Module_Battle::instance()->roomRunning()) return;  // the fight is the room's frames only
        const auto word = static_cast<uint32_t>(Module_Battle::instance()->GetInput(teamIndex));
        x += (word & (1u << 30)) ? -1 : (word & (1u << 31)) ? 1 : 0;
        if (word & 0xFFFFFFu) {
            health -= Module_Battle::Range(1, 50);
            ++hits;
        }
        if (Module_Battle::Range() < 0.25) ++x;  // a drawn step every logic frame
    }
};

inline std::vector<std::shared_ptr<DuelCreature>>& Creatures() {
    static std::vector<std::shared_ptr<DuelCreature>> list;
    return list;
}

// Two creatures on slots 0 and 1 whose state goes into the digest; `own` is the local player (sent with
// "OnPlayerAddToScene"), -1 for none.
inline void MakeDuel(int own) {
    Creatures().clear();
    for (int slot = 0; slot < 2; ++slot) {
        auto c = core::LogicObject::_Create<DuelCreature>("duel" + std::to_string(slot));
        c->enableUpdate = true;
        c->teamIndex = slot;
        Creatures().push_back(c);
    }
    level::battle::BattleCreatures::logicState.Set([](std::vector<int64_t>& out) {
        for (const auto& c : Creatures()) {
            out.push_back(c->x);
            out.push_back(c->health);
            out.push_back(c->hits);
        }
    });
    if (own >= 0)
        Creatures()[static_cast<std::size_t>(own)]->DispatchEvent("OnPlayerAddToScene",
                                                                  core::Event_::Pop(std::shared_ptr<core::LogicObject>(
                                                                      Creatures()[static_cast<std::size_t>(own)])),
                                                                  true);
}

// One line per replayed frame: room frame, length, action, generator state and draws, the non-zero input words,
// the creatures' logic state.
inline std::string DigestLine(const Module_Battle& battle, const Module_Battle::FrameData& frame) {
    std::ostringstream s;
    s << battle.roomFrame() << " d" << frame.diff << " a" << static_cast<int32_t>(frame.action) << " s" << std::hex
      << battle.random().nSeed() << std::dec << " c" << battle.random().count() << " in";
    for (std::size_t i = 0; i < frame.inputStates.size(); ++i)
        if (frame.inputStates[i] != 0)
            s << ' ' << i << ':' << std::hex << static_cast<uint32_t>(frame.inputStates[i]) << std::dec;
    std::vector<int64_t> state;
    level::battle::BattleCreatures::logicState(state);
    s << " cr";
    for (int64_t v : state) s << ' ' << v;
    return s.str();
}

// Records what the battle module took from the room, and the digest of every frame it ran.
struct Observer {
    std::vector<std::string> digests;
    std::vector<std::string> recording;

    void Attach() {
        Module_Battle::frameRun.Set([this](const Module_Battle& b, const Module_Battle::FrameData& f) {
            digests.push_back(DigestLine(b, f));
            recording.push_back("step");
        });
        Module_Battle::roomMessage.Set(
            [this](const Module_Battle& b, const net::PacketObject& m) { recording.push_back(LineOf(b, m)); });
    }

    static std::string LineOf(const Module_Battle& battle, const net::PacketObject& m) {
        std::ostringstream s;
        switch (m.packetID()) {
            case net::ScRoomStart::kID:
                s << "seed " << static_cast<const net::ScRoomStart&>(m).seed << " size " << battle.roomSize();
                break;
            case net::ScInputChanged::kID: {
                const auto& p = static_cast<const net::ScInputChanged&>(m);
                s << "input " << int{p.guid} << ' ' << p.input;
                break;
            }
            case net::ScFrameUpdate::kID: s << "frame " << int{static_cast<const net::ScFrameUpdate&>(m).diff}; break;
            case net::ScFrameUpdateInput::kID: {
                const auto& p = static_cast<const net::ScFrameUpdateInput&>(m);
                s << "frameinput " << int{p.diff};
                for (const auto& in : p.inputs)
                    if (in) s << ' ' << int{in->guid} << ':' << in->input;
                break;
            }
            case net::ScRoomOver::kID: s << "over"; break;
            default: s << "other " << m.packetName(); break;
        }
        return s.str();
    }
};

inline std::vector<std::string> ReadLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#') lines.push_back(line);
    return lines;
}

// Feeds a recording to the battle module as the room delivered it; "step" runs one queued frame.
inline void Replay(Module_Battle& battle, const std::vector<std::string>& lines) {
    for (const auto& line : lines) {
        std::istringstream s(line);
        std::string kind;
        s >> kind;
        if (kind == "step") {
            battle.RunQueuedFrame();
        } else if (kind == "seed") {
            auto p = net::PacketObject::Create<net::ScRoomStart>();
            s >> p->seed;
            std::string word;
            int32_t size = 0;
            if (s >> word >> size && word == "size") battle.roomSize(size);  // the room's slots, as it ran
            battle.Receive(*p);
            p->Destroy();
        } else if (kind == "input") {
            auto p = net::PacketObject::Create<net::ScInputChanged>();
            int guid = 0;
            s >> guid >> p->input;
            p->guid = static_cast<uint8_t>(guid);
            battle.Receive(*p);
            p->Destroy();
        } else if (kind == "frame") {
            auto p = net::PacketObject::Create<net::ScFrameUpdate>();
            int diff = 0;
            s >> diff;
            p->diff = static_cast<uint8_t>(diff);
            battle.Receive(*p);
            p->Destroy();
        } else if (kind == "frameinput") {
            auto p = net::PacketObject::Create<net::ScFrameUpdateInput>();
            int diff = 0;
            s >> diff;
            p->diff = static_cast<uint8_t>(diff);
            for (std::string pair; s >> pair;) {
                auto in = net::PacketObject::Create<net::ScInputChanged>();
                in->guid = static_cast<uint8_t>(std::stoi(pair.substr(0, pair.find(':'))));
                in->input = std::stoi(pair.substr(pair.find(':') + 1));
                p->inputs.push_back(in);
            }
            battle.Receive(*p);
            p->Destroy();
        } else if (kind == "over") {
            auto p = net::PacketObject::Create<net::ScRoomOver>();
            battle.Receive(*p);
            p->Destroy();
        }
    }
}

}  // namespace lockstep
