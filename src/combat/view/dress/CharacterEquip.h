#pragma once
// Dresses a character model with fashion items. The model has one bind node per kind of item (index =
// FashionSubType): mesh nodes "body", "leg", "hand", "foot" take the item's skinned mesh into their
// renderer; object nodes (hair, accessory) get the item's object as a child, re-activated by name when it is
// there already. Suits and guises also cover the single-piece nodes; since the nodes are walked in index
// order, a suit or guise replaces the single pieces of a list.
//
// Item records reach this layer as DressItem values through `itemRecord`, bound by the items feature; two
// values stand for the same record when their `source` is the same. Assets come through the running level's
// loader (Level::PrepareAsset), which may answer later; the item-id check makes the latest item win.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Hook.h"
#include "engine/scene/Component.h"

namespace engine {
class GameObject;
class SkinnedMeshRenderer;
class Transform;
}  // namespace engine
namespace net {
struct PFashion;
struct PItem;
}  // namespace net
namespace combat {
class Creature;
}

namespace view {

// What dressing reads of an item record.
struct DressItem {
    static constexpr int32_t kWeapon = 1, kFashionCloth = 3;
    const void* source = nullptr;  // the record itself: the identity of the item
    int32_t ID = 0;
    int32_t itemType = 0;  // 1 weapon, 3 fashion cloth
    int32_t subType = 0;   // the FashionSubType of a cloth, the weapon type of a weapon
    int32_t sex = 0;
    std::vector<std::string> mesh;
};
using DressItemPtr = std::shared_ptr<const DressItem>;

// FashionSubType values (the item records' enumeration).
enum class DressKind : int32_t {
    None = 0,
    UpperGarment = 1,
    Pants = 2,
    Glove = 3,
    Shoes = 4,
    Hair = 5,
    Accessory = 6,
    TwoPieceSuit = 7,
    FourPieceSuit = 8,
    newStyle = 9,
    limited = 10,
    ClothGuise = 11,
    Count = 12
};

class CharacterEquip : public engine::Component {
    ENGINE_COMPONENT(CharacterEquip)
public:
    static constexpr int kNodeCount = 12;
    static constexpr int kHairLayer = 8, kAccessoryLayer = 11;

    class BindNodeInfo {
    public:
        BindNodeInfo(int type, const std::shared_ptr<engine::Transform>& root, CharacterEquip* e);
        static std::string GetNodeName(int type, int gender);
        void UpdateRenderer(int gender);
        void UpdateCurrent(const DressItemPtr& value);
        // True when the update finished at once (no asset load pending).
        bool _UpdateCurrent(const DressItemPtr& value);
        void _UpdateCurrent(const std::shared_ptr<engine::GameObject>& t);

        const DressItemPtr& current() const { return m_current; }
        int32_t currentItem() const { return m_current ? m_current->ID : 0; }
        bool valid() const;

        int type = 0;
        int i = 0;
        std::weak_ptr<engine::SkinnedMeshRenderer> renderer;
        std::weak_ptr<engine::Transform> node;
        bool isSet = false;
        bool isMesh = true;
        bool isSetSlot = false;

        // The loader's answer for the item `itemID` asked for.
        void OnTemplate(int32_t itemID, const std::shared_ptr<engine::GameObject>& t);

    private:
        DressItemPtr m_current;
        std::weak_ptr<engine::Transform> m_root;
        CharacterEquip* m_e = nullptr;
        std::weak_ptr<engine::Component> m_owner;  // the owner's life
    };

    CharacterEquip() = default;
    CharacterEquip(const CharacterEquip& o) : Component(o) {}

    // The item record of an item type id; none when unknown. Bound by the items feature.
    static core::Hook<DressItemPtr(int32_t id)> itemRecord;
    // Asks the running level's loader for a template; the answer (none when the load gave nothing) may come at
    // once or in a later frame. Bound by the combat registration to Level::PrepareAsset.
    using TemplateAnswer = std::function<void(const std::shared_ptr<engine::GameObject>&)>;
    static core::Hook<void(const std::string& asset, TemplateAnswer answer)> prepareTemplate;
    static void BindLevelLoader();

    // The dressing of a creature's model, once it was dressed; none before.
    static std::shared_ptr<CharacterEquip> Of(combat::Creature& c);
    static std::shared_ptr<CharacterEquip> ChangeCloth(combat::Creature& c,
                                                       const std::vector<std::shared_ptr<net::PItem>>& pitems,
                                                       bool isCombine = false);
    static std::shared_ptr<CharacterEquip> ChangeCloth(combat::Creature& c,
                                                       const std::shared_ptr<net::PFashion>& fashion,
                                                       bool isCombine = false);
    static std::shared_ptr<CharacterEquip> ChangeCloth(combat::Creature& c, const std::vector<int32_t>& items,
                                                       bool isCombine = false);
    static std::vector<DressItemPtr> GetValidFashionClothList(const net::PFashion& fashion);
    static std::vector<DressItemPtr> GetValidFashionList(const net::PFashion& fashion);
    static std::vector<std::string> GetEquipAssets(const std::vector<std::shared_ptr<net::PItem>>& items);
    static std::vector<std::string> GetEquipAssets(const std::shared_ptr<net::PFashion>& fashionData);
    static std::vector<std::string> GetAnimatorAssets(const net::PFashion& fashion);

    void RefreshCloth(const net::PFashion& fashion);
    void RefreshCloth(const std::vector<int32_t>& items, bool forceUpdate);
    void RefreshCloth(const std::vector<std::shared_ptr<net::PItem>>& items, bool forceUpdate);
    // The list is filtered in place.
    void _RefreshCloth(std::vector<DressItemPtr>& items, bool forceUpdate);
    void _SetCloth(const DressItemPtr& item);
    bool IsSameCloth(const std::vector<DressItemPtr>& items) const;
    std::vector<int32_t> GetCurrent() const;
    BindNodeInfo* GetNode(int type);
    void SetJewelryLayer(int layer);
    void InitDressSkinMesh();
    void OnChanged(BindNodeInfo& node);

    // Told each time a node has finished an update, with the number still outstanding.
    std::function<void(CharacterEquip&, BindNodeInfo&, int remaining)> onEquipmentChanged;
    int changing() const { return m_changing; }

protected:
    void Awake() override { InitDressSkinMesh(); }
    void OnDestroy() override { bindNodes.clear(); }

private:
    std::vector<std::unique_ptr<BindNodeInfo>> bindNodes;
    bool m_isInitSkinMesh = false;
    int m_changing = 0;
};

}  // namespace view
