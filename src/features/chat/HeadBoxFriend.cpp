/*
 * Puts a player's frame on an avatar's two images, looking both up again on each call and taking
 * the sprite names from the frame's item record.
 */
#include "features/chat/HeadBoxFriend.h"

#include "boot/config/ConfigManager.h"
#include "core/Logger.h"
#include "engine/scene/GameObject.h"
#include "features/records/PropItemInfo.h"
#include "ui/AtlasHelper.h"

namespace chat {

void headBoxFriend::HeadBox(int32_t boxid) {
    auto go = gameObject();
    if (!go) return;
    headbox_bottom = go->GetComponent<engine::Image>();
    // Without this child only the back is drawn.
    auto top = go->Find("avatar_topbg_img");
    headbox_top = top ? top->GetComponent<engine::Image>() : nullptr;
    if (boxid == 0 || boxid == 1) boxid = kDefaultFrame;
    const auto record = boot::ConfigManager::Get<items::PropItemInfo>(boxid);
    if (!record) {
        core::Logger::LogError("headbox datda error null");
        return;
    }
    if (!record->mesh || record->mesh->empty()) {
        core::Logger::LogError("headbox datda error{0}", boxid);
        return;
    }
    const auto& mesh = *record->mesh;
    if (headbox_bottom) ui::AtlasHelper::SetShared(headbox_bottom, mesh[0]);
    // A record with a single sprite name sets just the back; the front keeps whatever it showed
    // before.
    if (mesh.size() >= 2 && headbox_top) ui::AtlasHelper::SetShared(headbox_top, mesh[1]);
}

}  // namespace chat
