#pragma once
// The meaning of a chat text's links: the component added to every text that holds one. It listens to the
// text's link event while enabled and turns a link name ("kind:part:part...") into another feature's action:
//
//   s:TYPE[:LABEL]          open a feature window (label -1 without one)
//   p:ITEM                  the item's tip (the id read strictly as unsigned 16-bit)
//   w:NAME                  a navigation target
//   un:NAME:ID              look the union up by its id
//   coop:ID:ROLE            accept a co-operation task invitation of that inviter
//   ac:STAGE:ROLE:ROOM[:F]  accept a team-stage invitation (invited when F > 0)
//
// A line written by a player is not trusted: its view narrows `allowedKinds` to what the line's tag may carry and
// sets `senderId`, and an invitation link acts only when its inviter is that sender.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Hook.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentFields.h"

namespace ui {
class Chathyperlink;
}

namespace chat {

class Chatclick : public engine::Component {
    ENGINE_COMPONENT(Chatclick)
public:
    struct Services {
        // The union module's lookup; searchType 1 marks the text as an id.
        static core::Hook<void(const std::string& text, int32_t searchType)> selectUnion;
        // The activity module's answer to a co-operation task invitation.
        static core::Hook<void(uint64_t inviteId)> sendCoopInvateApply;
        static void Reset() {
            selectUnion.Reset();
            sendCoopInvateApply.Reset();
        }
    };

    Chatclick() = default;
    Chatclick(const Chatclick& o) : Component(o), allowedKinds(o.allowedKinds), senderId(o.senderId) {}
    template <class V>
    static void Fields(V&) {}

    std::shared_ptr<ui::Chathyperlink> textPic;
    // Empty: every kind (configured texts). Otherwise only these kinds act.
    std::vector<std::string> allowedKinds;
    // The writer of a player's line, 0 for texts the client or the configuration wrote.
    uint64_t senderId = 0;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void Click(const std::string& hrefName);

private:
    bool Allowed(const std::string& kind) const;
};

}  // namespace chat
