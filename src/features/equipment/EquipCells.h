#pragma once
// Two components a layout can carry to show one piece of equipment. `Item` is an equipment cell with a main mode
// (the worn piece with a strengthen-or-details button and a change button) and a change mode (an entry of a
// replacement list with an equipped mark and a selection toggle); as a guide restraint it tells the guide which
// item type it holds. `ItemModelInfo` shows an item's name, level, stars, kind icon, equipped mark and model.
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "features/guide/BaseRestrain.h"
#include "features/records/ItemTypes.h"
#include "features/items/Module_Equip.h"
#include "features/records/PropItemInfo.h"
#include "features/items/UIModel.h"
#include "ui/preview/UICharacter.h"

namespace equipment {

class Item : public guide::BaseRestrain {
    ENGINE_COMPONENT(Item)
public:
    using OnPreview = std::function<void(const items::PItemPtr&)>;

    Item() = default;
    Item(const Item& o) : guide::BaseRestrain(o) {}

    items::EquipType equipType = items::EquipType::None;
    items::PItemPtr data;
    std::shared_ptr<engine::Image> icon;
    std::vector<std::shared_ptr<engine::Image>> starsImages, bgQualityImages;
    std::shared_ptr<engine::Text> weapon_name, other_name;
    std::shared_ptr<engine::GameObject> havePanel, empty;
    std::shared_ptr<engine::Text> empty_text;
    std::shared_ptr<engine::Button> changeEquip_btn, intentifyOrDetail_btn;
    std::shared_ptr<engine::Text> intentifyOrDetail_text;
    std::function<void(Item&)> onChangeEquipClick;
    std::shared_ptr<engine::Text> weapon_attbitue;
    std::shared_ptr<engine::Image> level_max, enchant_iamge, level_tweenUp;
    std::shared_ptr<engine::Text> remain_enchantTime, intentify_level;
    std::map<items::WeaponSubType, std::shared_ptr<engine::Image>> leftAttrDic;
    bool isInitedMain = false, isInitedChange = false;
    std::shared_ptr<engine::Image> m_equipedImage;
    std::shared_ptr<engine::Toggle> toggle;

    void RefreshMainPart(items::EquipType type, const items::PItemPtr& item, OnPreview onPreview);
    void RefreshChangeEquipPart(items::EquipType type, const items::PItemPtr& item, bool equiped);
    void AsGuideItemClick();
    void IniteMainCompent(items::EquipType type);
    void InitePublicPart();
    void IniteSpcialPart(items::EquipType type);
    void IniteChangeEquipPart(items::EquipType type);
    void RefreshPublic(const items::PropItemInfo& config);
    void RefreshIntentComponent(items::EquipType type);
    static std::string GetBtnName(items::PreviewEquipType type);
};

class ItemModelInfo : public engine::Component {
    ENGINE_COMPONENT(ItemModelInfo)
public:
    static inline const std::array<std::string, 6> kTypeIcons{"sword", "katana", "axe", "fist", "pistol", "suit"};
    static constexpr int32_t kModelLayer = 9;

    ItemModelInfo() = default;
    ItemModelInfo(const ItemModelInfo& o) : engine::Component(o) {}

    std::shared_ptr<ui::UICharacter> uiCharacter;
    std::shared_ptr<engine::Text> name, level;
    std::shared_ptr<engine::GameObject> equiped;
    std::vector<std::shared_ptr<engine::GameObject>> stars;
    std::vector<std::shared_ptr<engine::Image>> typeIcons;
    std::shared_ptr<items::UIModel> model;

    void Awake() override;
    void Init(const items::PItemPtr& rItem, bool rIsDressOn);

private:
    void Bind();
    bool m_bound = false;
};

}  // namespace equipment
