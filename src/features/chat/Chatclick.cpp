/*
 * Turns a touched chat link into a call to another module. Awake finds or adds the text's link
 * component, OnEnable subscribes Click to its event and OnDisable unsubscribes it, so Awake has to
 * run first or there is no text to listen to. Click splits the link name at colons, checks the
 * first part against allowedKinds, and then picks the action by the number of parts before it
 * looks at the kind. Links that answer an invitation are also compared with senderId.
 */
#include "features/chat/Chatclick.h"

#include <algorithm>
#include <charconv>

#include "core/Logger.h"
#include "engine/scene/GameObject.h"
#include "features/chat/Module_Friend.h"
#include "features/global/Module_Announcement.h"
#include "features/global/Module_Global.h"
#include "features/team/Module_AwakeMatch.h"
#include "ui/text/Chathyperlink.h"
#include "util/Parse.h"

namespace chat {

core::Hook<void(const std::string& text, int32_t searchType)> Chatclick::Services::selectUnion{
    "Chatclick::Services::selectUnion"};
core::Hook<void(uint64_t inviteId)> Chatclick::Services::sendCoopInvateApply{
    "Chatclick::Services::sendCoopInvateApply"};

namespace {

// Empty parts are kept, so the result has at least one element and Click may read parts[0]
// unchecked: an empty name gives one empty part, and "w:" gives "w" and an empty part.
std::vector<std::string> SplitColons(const std::string& s) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (;;) {
        const auto at = s.find(':', from);
        parts.push_back(s.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) return parts;
        from = at + 1;
    }
}

template <class T>
T Lenient(const std::string& s) {
    return util::ParseFunctions::Parse<T>(s);
}

// Needs at least four parts, which Click checks. For "ac:3:77:12:1" the stage is 3, the inviter
// 77, the room 12, and the fifth part makes invited true.
void AcceptInvitation(const std::vector<std::string>& parts, bool invited, uint64_t senderId) {
    const auto inviter = Lenient<uint64_t>(parts[2]);
    // A senderId of 0 lets the invitation through whoever the inviter is; otherwise the two roles
    // must match.
    if (senderId != 0 && inviter != senderId) {
        core::Logger::LogWarning("Chatclick: an invitation of role {0} in a line of role {1} is ignored", inviter,
                                 senderId);
        return;
    }
    if (auto m = team::Module_AwakeMatch::instance())
        m->Request_Agree(Lenient<int32_t>(parts[1]), inviter, Lenient<uint64_t>(parts[3]), invited);
}

}  // namespace

void Chatclick::Awake() {
    auto go = gameObject();
    if (!go) return;
    textPic = go->GetOrAddComponent<ui::Chathyperlink>();
}

void Chatclick::OnEnable() {
    // Without the HasListener test, a second enable would subscribe again and run each touch
    // twice.
    if (!textPic || textPic->onHrefClick().HasListener(this, "Click")) return;
    // The lambda holds a raw this, so the subscription must not outlive the component; the owner
    // and the name "Click" are the key by which OnDisable removes it.
    textPic->onHrefClick().AddListener([this](const std::string& name) { Click(name); }, this, "Click");
}

void Chatclick::OnDisable() {
    if (textPic) textPic->onHrefClick().RemoveListener(this, "Click");
}

void Chatclick::OnDestroy() { OnDisable(); }

bool Chatclick::Allowed(const std::string& kind) const {
    if (allowedKinds.empty() || std::find(allowedKinds.begin(), allowedKinds.end(), kind) != allowedKinds.end())
        return true;
    core::Logger::LogWarning("Chatclick: a link of kind {0} is not allowed in this line", kind);
    return false;
}

void Chatclick::Click(const std::string& hrefName) {
    const auto parts = SplitColons(hrefName);
    const auto& kind = parts[0];
    if (!Allowed(kind)) return;
    auto announcement = [] { return global::Module_Announcement::instance(); };
    // Since the part count is decided first, a known kind with the wrong number of parts does not
    // reach its action: "p:5:1" enters the three-part branch and matches nothing there.
    if (parts.size() == 2) {
        if (kind == "s") {
            if (auto a = announcement()) a->OpenWindow(Lenient<int32_t>(parts[1]), -1);
        } else if (kind == "p") {
            uint16_t item = 0;
            const auto& t = parts[1];
            const auto r = std::from_chars(t.data(), t.data() + t.size(), item);
            // The whole part must be consumed: "12a" stops early, "70000" does not fit 16 bits and
            // an empty part holds no digits, so all three are logged and dropped.
            if (t.empty() || r.ec != std::errc{} || r.ptr != t.data() + t.size()) {
                core::Logger::LogError("Chatclick: the item id {0} is not a number", t);
                return;
            }
            if (auto g = global::Module_Global::instance()) g->UpdateGlobalTip(item, true, true);
        } else if (kind == "w") {
            global::Module_Announcement::Skip(parts[1]);
        } else {
            core::Logger::LogError("type is error");
        }
    } else if (parts.size() == 3) {
        if (kind == "s") {
            if (auto a = announcement()) a->OpenWindow(Lenient<int32_t>(parts[1]), Lenient<int32_t>(parts[2]));
        } else if (kind == "un") {
            // Only the id in parts[2] is used for the search; the name in parts[1] is ignored.
            Services::selectUnion(parts[2], 1);
        } else if (kind == "coop") {
            // Only the inviter's own private line answers the invitation it names, and only a friend's.
            const auto inviter = Lenient<uint64_t>(parts[2]);
            // Stricter than the "ac" link: a senderId of 0 is refused here too.
            if (senderId == 0 || inviter != senderId) {
                core::Logger::LogWarning(
                    "Chatclick: a co-operation invitation of role {0} in a line of role {1} is ignored", inviter,
                    senderId);
                return;
            }
            if (const auto friends = Module_Friend::instance(); !friends || !friends->IsFriend(inviter)) {
                core::Logger::LogWarning("Chatclick: a co-operation invitation of role {0}, no friend, is ignored",
                                         inviter);
                return;
            }
            Services::sendCoopInvateApply(Lenient<uint64_t>(parts[1]));
        }
    } else if (kind == "ac" && (parts.size() == 4 || parts.size() == 5)) {
        // With four parts invited is false; a fifth part has to be above 0 to make it true.
        AcceptInvitation(parts, parts.size() == 5 && Lenient<int32_t>(parts[4]) > 0, senderId);
    }
}

}  // namespace chat
