#pragma once
// Helpers the chat and friend files share: the friend texts, a label with the rich-text switch, an id among ids,
// the home's friend mark, a message as a packet, a player's avatar with its frame, and the player's id.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "boot/config/ConfigText.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "features/chat/HeadBoxFriend.h"
#include "features/chat/Module_Avatar.h"
#include "features/chat/Module_Friend.h"
#include "features/global/Module_Global.h"
#include "features/home/Module_Home.h"
#include "features/player/Module_Player.h"
#include "net/PacketObject.h"
#include "util/UiText.h"

namespace chat {

inline std::string Text(int32_t index) { return boot::ConfigText::GetDefalutString(Module_Friend::kTexts, index); }
inline void Toast(int32_t index) { global::Module_Global::ShowMessage(Module_Friend::kTexts, index); }
inline void SetText(const std::shared_ptr<engine::Text>& t, const std::string& s) {
    if (t) util::UiTextFunctions::SetText(t, s);
}
inline void Interactable(const std::shared_ptr<engine::Button>& b, bool on) {
    if (b) b->SetInteractable(on);
}
inline bool Contains(const std::vector<uint64_t>& ids, uint64_t id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}
inline void MarkFriendIcon(bool mark) {
    if (auto home = home::Module_Home::instance()) home->UpdateIconState(home::HomeIcons::Friend, mark, 0);
}
template <class T>
std::shared_ptr<net::PacketObject> Msg(const std::shared_ptr<T>& m) {
    return std::static_pointer_cast<net::PacketObject>(m);
}
// The class avatar on the holder and the frame on its parent.
inline void Avatar(const std::shared_ptr<engine::GameObject>& holder, const net::PPlayerInfo& p) {
    if (!holder) return;
    Module_Avatar::SetClassAvatar(holder, p.proto, false, p.gender);
    const auto parent = holder->transform() ? holder->transform()->parent() : nullptr;
    if (const auto frame = parent ? parent->gameObject() : nullptr)
        frame->GetOrAddComponent<headBoxFriend>()->HeadBox(p.headBox);
}
inline uint64_t OwnId() {
    const auto p = player::Module_Player::instance();
    return p ? p->id_() : 0;
}

}  // namespace chat
