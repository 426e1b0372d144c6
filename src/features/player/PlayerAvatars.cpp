/*
 * Draws the own player's avatar and head frame from what Module_Player holds at that moment. The
 * avatar and the frame box each draw once in Start and then again whenever their event is raised,
 * until OnDestroy takes the listener away. The list cell listens to nothing: it shows the state of
 * its last RefreshHeadBoxItem call, so its owner has to refresh it after a selection or ownership
 * change.
 */
#include "features/player/PlayerAvatars.h"

#include "boot/config/ConfigManager.h"
#include "core/EventManager.h"
#include "engine/scene/GameObject.h"
#include "engine/storage/KeyValueStore.h"
#include "features/player/Module_Player.h"
#include "features/player/Module_Set.h"
#include "features/player/Window_System.h"
#include "ui/AtlasHelper.h"
#include "ui/UIDynamicImage.h"

namespace player {

core::Hook<bool(int32_t itemId)> HeadBoxItme::ownsItem{"HeadBoxItme::ownsItem"};
core::Hook<bool(int32_t itemId)> HeadBoxItme::bagHasProp{"HeadBoxItme::bagHasProp"};

namespace {
template <class T>
std::shared_ptr<T> Below(const std::shared_ptr<engine::GameObject>& root, const char* path) {
    // A null root, a missing child and a missing component all end as null, which is why callers
    // test each part before using it.
    auto go = root ? root->Find(path) : nullptr;
    return go ? go->GetComponent<T>() : nullptr;
}
}  // namespace

// --- PlayerAvatar ---

void PlayerAvatar::useNativeSize(bool value) {
    if (value == m_useNativeSize) return;
    // Kept even when the object has no dynamic image yet, since UpdateAvatar hands the value on at
    // the next draw.
    m_useNativeSize = value;
    if (auto image = gameObject() ? gameObject()->GetComponent<ui::UIDynamicImage>() : nullptr)
        image->useNativeSize(value);
}

void PlayerAvatar::UpdateAvatar() { Module_Avatar::SetPlayerAvatar(gameObject(), m_useNativeSize); }

void PlayerAvatar::Start() {
    // The event reports only later changes, so the first picture has to be drawn here.
    UpdateAvatar();
    core::EventManager::AddEventListener(Module_Player::EventPlayerAvatarChanged,
                                         core::Handler(this, &PlayerAvatar::UpdateAvatar));
}

void PlayerAvatar::OnDestroy() { core::EventManager::RemoveEventListener(this); }

// --- PlayerHeadAvatarBox ---

void PlayerHeadAvatarBox::Start() {
    headbox_bottom = gameObject()->GetComponent<engine::Image>();
    headbox_top = Below<engine::Image>(gameObject(), "avatar_topbg_img");
    UpdateHeadBox();
    core::EventManager::AddEventListener(Module_Set::EventHeadChange,
                                         core::Handler(this, &PlayerHeadAvatarBox::UpdateHeadBox));
}

void PlayerHeadAvatarBox::OnDestroy() {
    // Names the same event and method as Start, so that this registration is the one removed.
    core::EventManager::RemoveEventListener(Module_Set::EventHeadChange,
                                            core::Handler(this, &PlayerHeadAvatarBox::UpdateHeadBox));
}

void PlayerHeadAvatarBox::UpdateHeadBox() {
    auto player = Module_Player::instance();
    int32_t id = player ? player->avatarBox() : 0;
    // No player module and a role with frame 0 both fall back to the default frame.
    if (id == 0) id = HeadBoxItme::kDefaultFrame;
    const auto record = boot::ConfigManager::Get<items::PropItemInfo>(id);
    if (!record || !record->mesh) return;
    const auto& mesh = *record->mesh;
    // Each layer is set on its own: with one mesh name only the bottom changes and the top keeps
    // its current image.
    if (!mesh.empty() && headbox_bottom) ui::AtlasHelper::SetShared(headbox_bottom, mesh[0]);
    if (mesh.size() >= 2 && headbox_top) ui::AtlasHelper::SetShared(headbox_top, mesh[1]);
}

// --- HeadBoxItme ---

void HeadBoxItme::RefreshHeadBoxItem(const std::shared_ptr<items::PropItemInfo>& info) {
    auto root = gameObject();
    icon = Below<engine::Image>(root, "headIcon");
    headBox_name = Below<engine::Text>(root, "kuang_name");
    lockBtn = Below<engine::Button>(root, "Lockbtn");
    newLockImage = Below<engine::Image>(root, "newUnLock");
    slecton = root ? root->Find("click") : nullptr;
    // The parts above are looked up even for a null record; the cell then keeps the look it had.
    if (!info) return;
    if (icon) ui::AtlasHelper::SetItemIcon(icon, info);
    if (headBox_name) headBox_name->SetText(info->itemName);
    if (lockBtn) lockBtn->gameObject()->SetActive(!ownsItem(info->ID));
    if (newLockImage) {
        auto player = Module_Player::instance();
        const uint64_t role = player ? player->id_() : 0;
        // A frame counts as seen when the value stored under this role and item equals the item's
        // ID. For frame 902 in the bag, the mark shows until 902 is stored there; the default
        // frame 901 never gets it.
        const bool seen =
            engine::KeyValueStore::Shared().GetInt(player::Window_System::HeadFrameSeenKey(role, info->ID)) == info->ID;
        newLockImage->gameObject()->SetActive(bagHasProp(info->ID) && !seen && info->ID != kDefaultFrame);
    }
    if (slecton) {
        auto set = Module_Set::instance();
        // Compares with the field that Change_HeadKuang sends, so the highlighted cell is the
        // frame that would be requested.
        slecton->SetActive(set && set->SelectBoxID == info->ID);
    }
}

}  // namespace player
