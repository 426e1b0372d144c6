#pragma once
// The frame drawn around a player's avatar in a list of players: put on the avatar's background object (its
// image the frame's back, the child "avatar_topbg_img" its front) and shown from the player's frame id.
#include <cstdint>
#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/ComponentFields.h"
#include "engine/ui/Graphic.h"

namespace chat {

class headBoxFriend : public engine::Component {
    ENGINE_COMPONENT(headBoxFriend)
public:
    static constexpr int32_t kDefaultFrame = 901;

    headBoxFriend() = default;
    headBoxFriend(const headBoxFriend& o) : engine::Component(o) {}
    template <class V>
    static void Fields(V&) {}

    std::shared_ptr<engine::Image> headbox_bottom;
    std::shared_ptr<engine::Image> headbox_top;

    // Frame `boxid` (0 and 1: the default frame); an id without a record or sprite names leaves the images.
    void HeadBox(int32_t boxid);
};

}  // namespace chat
