#pragma once
// The own player's class avatar and head frame on interface objects, kept up to date, and one cell of the
// head-frame list of the system window.
#include <cstdint>
#include <memory>
#include <string>

#include "core/Hook.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentFields.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "features/records/PropItemInfo.h"

namespace player {

class PlayerAvatar : public engine::Component {
    ENGINE_COMPONENT(PlayerAvatar)
public:
    PlayerAvatar() = default;
    PlayerAvatar(const PlayerAvatar& o) : engine::Component(o) { engine::CopyOwnFields(*this, o); }
    template <class V>
    static void Fields(V& v) {
        v("m_useNativeSize", &PlayerAvatar::m_useNativeSize,
          [](PlayerAvatar& a, bool native) { a.useNativeSize(native); });
    }

    bool useNativeSize() const { return m_useNativeSize; }
    void useNativeSize(bool value);
    void UpdateAvatar();

    void Start() override;
    void OnDestroy() override;

private:
    bool m_useNativeSize = false;
};

class PlayerHeadAvatarBox : public engine::Component {
    ENGINE_COMPONENT(PlayerHeadAvatarBox)
public:
    PlayerHeadAvatarBox() = default;
    PlayerHeadAvatarBox(const PlayerHeadAvatarBox& o) : engine::Component(o) {}

    std::shared_ptr<engine::Image> headbox_top;     // "avatar_topbg_img"
    std::shared_ptr<engine::Image> headbox_bottom;  // the object's own image

    // The role's frame (901 when it wears none): the bottom layer from the first mesh name, the top from the second.
    void UpdateHeadBox();

    void Start() override;
    void OnDestroy() override;
};

// One cell of the head-frame list.
class HeadBoxItme : public engine::Component {
    ENGINE_COMPONENT(HeadBoxItme)
public:
    HeadBoxItme() = default;
    HeadBoxItme(const HeadBoxItme& o) : engine::Component(o) {}

    static constexpr int32_t kDefaultFrame = 901;
    // Whether the player owns an item (Module_Cangku::GetItemByID) and the bag holds it (Module_Equip::HasProp);
    // unbound: no.
    static core::Hook<bool(int32_t itemId)> ownsItem;
    static core::Hook<bool(int32_t itemId)> bagHasProp;

    std::shared_ptr<engine::Image> icon;          // "headIcon"
    std::shared_ptr<engine::Text> headBox_name;   // "kuang_name"
    std::shared_ptr<engine::Button> lockBtn;      // "Lockbtn"
    std::shared_ptr<engine::Image> newLockImage;  // "newUnLock"
    std::shared_ptr<engine::GameObject> slecton;  // "click"

    void RefreshHeadBoxItem(const std::shared_ptr<items::PropItemInfo>& info);
};

}  // namespace player
