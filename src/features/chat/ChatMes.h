#pragma once
// One chat line: the sender's name, role id, class portrait and frame, and a text bubble (links and colours) or an
// emoji holder; its height comes from the global layout constants. The body is the child "GameObject".
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/ComponentFields.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace ui {
class Chathyperlink;
}

namespace chat {

class ChatMes : public engine::Component {
    ENGINE_COMPONENT(ChatMes)
public:
    static constexpr float kOtherTypeHeight = 75.0f;
    // A copy of the level's preloaded emoji asset of that name under `holder`, replacing an earlier one; none
    // when the level has no such asset.
    static std::shared_ptr<engine::GameObject> PutEmoji(const std::shared_ptr<engine::GameObject>& holder,
                                                        const std::string& name);

    ChatMes() = default;
    ChatMes(const ChatMes& o) : engine::Component(o) {}
    template <class V>
    static void Fields(V&) {}

    std::shared_ptr<engine::GameObject> obj, headbgmask;
    std::shared_ptr<engine::Button> head_btn;
    std::shared_ptr<engine::Text> chatname, ID, id_key;
    std::shared_ptr<engine::Image> img_txt, img_img;
    std::shared_ptr<ui::Chathyperlink> mes_txt;
    std::function<void(uint64_t)> player_show;
    float This_height = 0;
    std::string HeadName;
    int32_t Gender = 0;
    int32_t m_proto = 0;

    void Get();
    void show_details(bool isshow, const std::string& word_name, const std::string& word_head, int32_t gender,
                      uint64_t id, int32_t proto, std::function<void(uint64_t)> show);
    // `privateLine`: a friend's private line, which may also carry that friend's co-operation invitation.
    void caht_show(int32_t type, const std::string& content, bool Isme, int32_t headboxid, bool privateLine = false);
    void Player_show();
};

}  // namespace chat
