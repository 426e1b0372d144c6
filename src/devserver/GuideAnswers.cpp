#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "devserver/Answers.h"
#include "net/messages/Group21_Guide.h"

namespace devserver {

namespace {

// The finished tutorial guides of a role, as ids joined by ';'.
constexpr const char* kFinishedKey = "guide.finished";
// The battle tutorial that the sample's first stage starts. A role the server has no guide state for begins past
// it, so that the client takes a new role to the home (where the first home guide leads it) rather than into the
// tutorial stage.
constexpr int32_t kBattleTutorialGuide = 10;

std::vector<int32_t> Load(GameServer& server, uint64_t roleId) {
    const auto text = server.store().LoadState(roleId, kFinishedKey);
    if (!text) return {kBattleTutorialGuide};
    std::vector<int32_t> ids;
    std::stringstream in(*text);
    std::string part;
    while (std::getline(in, part, ';')) {
        try {
            if (!part.empty()) ids.push_back(std::stoi(part));
        } catch (...) {
            server.Note("guide state of role " + std::to_string(roleId) + " has a bad id: " + part);
        }
    }
    return ids;
}

void Save(GameServer& server, uint64_t roleId, const std::vector<int32_t>& ids) {
    std::string text;
    for (int32_t id : ids) text += std::to_string(id) + ";";
    server.store().SaveState(roleId, kFinishedKey, text);
}

}  // namespace

void RegisterGuideAnswers(GameServer& server) {
    server.On<net::CsGuideInfo>([&server](Client& c, net::CsGuideInfo&) {
        if (!c.role) return;
        auto r = Make<net::ScGuideInfo>();
        r->finishGuides = Load(server, c.role->roleId);
        c.Send(*r);
    });
    // One finished guide; a repeated report changes nothing.
    server.On<net::CsGuideFinish>([&server](Client& c, net::CsGuideFinish& m) {
        if (!c.role) return;
        auto ids = Load(server, c.role->roleId);
        const bool known = std::find(ids.begin(), ids.end(), m.finishGuide) != ids.end();
        if (!known) {
            ids.push_back(m.finishGuide);
            Save(server, c.role->roleId, ids);
            server.Note("guide " + std::to_string(m.finishGuide) + " finished by role " +
                        std::to_string(c.role->roleId));
        }
        auto r = Make<net::ScGuideFinish>();
        r->result = 0;
        c.Send(*r);
    });
}

}  // namespace devserver
