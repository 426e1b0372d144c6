#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <vector>

#include <pugixml.hpp>

#include "devserver/Answers.h"
#include "net/messages/Group21_Guide.h"
#include "net/messages/Records.h"

namespace devserver {

namespace {

struct Grant {
    uint16_t itemTypeId = 0;
    uint32_t num = 0;
};

// What each story grants, read from the server's own copy of the story table: every record of a step with an
// item type and a count. The client's list in the request is never trusted.
std::map<int32_t, std::vector<Grant>> LoadGrants(const std::string& folder) {
    std::map<int32_t, std::vector<Grant>> grants;
    if (folder.empty()) return grants;
    pugi::xml_document doc;
    if (!doc.load_file((folder + "/bundles/data/config_storyinfos.xml").c_str())) return grants;
    for (const auto& story : doc.child("config").children("item")) {
        auto& list = grants[story.attribute("ID").as_int()];
        for (const auto& node : story.select_nodes(".//*[@itemTypeId]")) {
            const auto e = node.node();
            const int count = e.attribute("num").as_int();
            const int type = e.attribute("itemTypeId").as_int();
            if (type > 0 && type <= 0xFFFF && count > 0)
                list.push_back({static_cast<uint16_t>(type), static_cast<uint32_t>(count)});
        }
    }
    return grants;
}

std::set<int32_t> ParseGranted(const std::optional<std::string>& text) {
    std::set<int32_t> out;
    if (!text) return out;
    std::istringstream in(*text);
    int32_t id = 0;
    while (in >> id) out.insert(id);
    return out;
}

std::string WriteGranted(const std::set<int32_t>& ids) {
    std::string out;
    for (int32_t id : ids) out += std::to_string(id) + " ";
    return out;
}

}  // namespace

void RegisterStoryAnswers(GameServer& server) {
    // A story's items are granted once per role, and only those its record gives: 0 granted, 1 refused.
    server.On<net::CsGuideItem>([&server](Client& c, net::CsGuideItem& m) {
        auto r = Make<net::ScGuideItem>();
        r->result = 1;
        if (c.role) {
            const auto grants = LoadGrants(server.dataFolder());
            auto it = grants.find(m.storyId);
            const uint64_t role = c.role->roleId;
            auto granted = ParseGranted(server.store().LoadState(role, "storyGrants"));
            if (it != grants.end() && !it->second.empty() && !granted.count(m.storyId)) {
                granted.insert(m.storyId);
                server.store().SaveState(role, "storyGrants", WriteGranted(granted));
                r->result = 0;
                server.Note("story " + std::to_string(m.storyId) + " granted " + std::to_string(it->second.size()) +
                            " items to role " + std::to_string(role));
            } else {
                server.Note("story " + std::to_string(m.storyId) + " grant refused for role " + std::to_string(role));
            }
        }
        c.Send(*r);
    });
}

}  // namespace devserver
