#include <algorithm>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "devserver/Answers.h"
#include "net/messages/Group21_Guide.h"

namespace devserver {

namespace {

// The finished tutorial guides of a role, as ids joined by ';'. A role without it has finished none, so the client
// takes it into the tutorial stage.
constexpr const char* kFinishedKey = "guide.finished";

std::vector<int32_t> Load(GameServer& server, uint64_t roleId) {
    const auto text = server.store().LoadState(roleId, kFinishedKey);
    if (!text) return {};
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

// The guide ids of the server's own copy of the guide table; none when it cannot be read, and then no report is
// checked against it.
std::set<int32_t> KnownGuides(const std::string& folder) {
    std::set<int32_t> ids;
    pugi::xml_document doc;
    if (folder.empty() || !doc.load_file((folder + "/bundles/data/config_guideinfos.xml").c_str())) return ids;
    for (const auto& guide : doc.child("config").children("item")) ids.insert(guide.attribute("ID").as_int());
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
    // One finished guide, a claim: only a guide of the table is kept; a repeated report changes nothing.
    server.On<net::CsGuideFinish>([&server](Client& c, net::CsGuideFinish& m) {
        if (!c.role) return;
        const auto known = KnownGuides(server.dataFolder());
        if (!known.empty() && !known.count(m.finishGuide)) {
            server.Note("guide " + std::to_string(m.finishGuide) + " refused for role " +
                        std::to_string(c.role->roleId) + ": no such guide");
            auto r = Make<net::ScGuideFinish>();
            r->result = 1;
            c.Send(*r);
            return;
        }
        auto ids = Load(server, c.role->roleId);
        const bool finished = std::find(ids.begin(), ids.end(), m.finishGuide) != ids.end();
        if (!finished) {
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
