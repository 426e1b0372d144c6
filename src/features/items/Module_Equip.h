#pragma once
// The bag: the player's item records exactly as the game server reports them, in six lists, with the worn weapon
// and gun. It applies the bag messages, wears and takes off weapons and fashion, answers what is held and worn,
// sends the item requests (compose, wanted card, strengthen, advance), keeps the strengthen and advance tables per
// equipment slot with the growth checks behind the red dots, and makes item records of its own for try-ons and
// test characters. The warehouse (Module_Cangku) shows the same records by tab.
#include <any>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/EnumNames.h"
#include "core/Hook.h"
#include "core/Module.h"
#include "core/PacketHandlers.h"
#include "features/records/ItemAttachAttr.h"
#include "features/records/PropItemInfo.h"
#include "features/items/UIModel.h"

namespace net {
struct PItem;
struct PMaterial;
struct ScRoleBagInfo;
struct ScRoleEquipedItems;
struct ScRoleAddItem;
struct ScRoleConsumeItem;
struct ScEquipChange;
struct ScEquipDown;
struct ScRoleItemInfo;
struct ScRoleItemCompose;
struct ScChaseTaskAccept;
struct ScEquipStrength;
struct ScEquipAdvance;
}  // namespace net
namespace forging {
class IntentifyEquipInfo;
class EvolveEquipInfo;
}  // namespace forging

namespace items {

#define BagCollectionType_LIST(X) \
    X(Default, 0) X(CurrentDress, 1) X(BagDress, 2) X(BagProps, 3) X(HideProps, 4) X(RuneProps, 5) X(Count, 6)
CORE_ENUM(BagCollectionType, int32_t, BagCollectionType_LIST)

#define RequestItemType_LIST(X) X(All, 0) X(DressedClothes, 1) X(InBag, 2)
CORE_ENUM(RequestItemType, int32_t, RequestItemType_LIST)

#define EnumOperateEquipType_LIST(X) X(None, 0) X(Intenty, 1) X(Evolve, 2) X(Count, 3)
CORE_ENUM(EnumOperateEquipType, int32_t, EnumOperateEquipType_LIST)

#define EnumSubEquipWindowType_LIST(X) \
    X(MainPanel, 0) X(IntentyDetaiPanel, 1) X(ChangeIntentyEquipPanel, 2) X(ChangeNonIntentyEquipPanel, 3)
CORE_ENUM(EnumSubEquipWindowType, int32_t, EnumSubEquipWindowType_LIST)

#define PreviewEquipType_LIST(X) X(None, 0) X(Intentify, 1) X(Evolve, 2) X(Enchant, 3)
CORE_ENUM(PreviewEquipType, int32_t, PreviewEquipType_LIST)

using PItemPtr = std::shared_ptr<net::PItem>;
using ItemList = std::vector<PItemPtr>;
// Material records with their counts, in the order they were chosen.
using MaterialCounts = std::vector<std::pair<PItemPtr, int32_t>>;

// The rows of one equipment slot, in table order; minLevel and maxLevel are -1 while empty.
template <class Row>
struct IEDetail {
    EquipType type = EquipType::None;
    int32_t minLevel = -1;
    int32_t maxLevel = -1;
    std::vector<std::shared_ptr<Row>> datas;

    // A row already held (the same record) is ignored.
    void Add(const std::shared_ptr<Row>& row);
    // The first row at maxLevel, or none.
    std::shared_ptr<Row> GetMaxIntentyInfo() const;
};
using IntentifyDetail = IEDetail<forging::IntentifyEquipInfo>;
using EvolveDetail = IEDetail<forging::EvolveEquipInfo>;

class Module_Equip : public core::ModuleOf<Module_Equip> {
public:
    static constexpr const char* EventBagInfo = "EventBagInfo";
    static constexpr const char* EventUpdateBagProp = "EventUpdateBagProp";
    static constexpr const char* EventRefreshCangku = "EventRefreshCangku";
    static constexpr const char* EventRefreshCurrentDress = "EventRefreshCurrentDress";
    static constexpr const char* EventItemDataChange = "EventItemDataChange";
    static constexpr const char* EventOperateSuccess = "EventOperateSuccess";
    static constexpr const char* EvenSynthesisSucced = "EvenSynthesisSucced";
    static constexpr const char* EventUseWantedPropSuccess = "EventUseWantedPropSuccess";
    static constexpr const char* EventOpenSubPanel = "EventOpenSubPanel";
    static constexpr const char* EventCameraView = "EventCameraView";

    static constexpr int32_t SIGNET_PROP_ID = 3;
    static constexpr int32_t ADVENTURE_PROP_ID = 4;
    static constexpr int32_t EVOLVE_LEVEL = 10;

    // What the bag asks of modules not built yet; unbound, nothing happens.
    struct Services {
        // Module_Skill::SendSkillInfo: the worn weapon's skills, on a first or changed weapon sub type.
        static core::Hook<void()> sendSkillInfo;
        // Module_Skill::OnAddDataToSkillStateDic: the skill states again, when the weapon's element changed.
        static core::Hook<void()> rebuildSkillStates;
        // Module_Chase::AddNewEmergencyTask: the emergency stage a wanted card opened.
        static core::Hook<void(uint16_t taskId, uint8_t curstar)> addNewEmergencyTask;
        // The gift module's gift list, after a gift item was consumed.
        static core::Hook<void()> refreshGiftList;
        // Module_Rune: the lock mark of the first rune record of that instance (all runes, else the equipped ones).
        static core::Hook<void(uint64_t itemId, int32_t type)> runeChangeLock;
        // The home hub: hide every object of the home scene except those named (Module_Home).
        static core::Hook<void(const std::vector<std::string>& except)> hideHomeObjects;
        // The GM module's item grant.
        static core::Hook<void(int32_t itemTypeId, int32_t count)> gmAddItem;
        // Module_Pet::AddPet of a new pet item: a pet goes to the pet list, not the bag.
        static core::Hook<void(const net::PItem& item)> addPet;
    };

    Module_Equip();
    static std::vector<core::PacketHandlerInfo> PacketHandlers();

    // --- the lists ---
    static const std::map<PropType, std::vector<int32_t>>& HIDE_PROPS_FLAG();
    const std::map<BagCollectionType, ItemList>& m_bagCollections() const { return m_collections; }
    const ItemList& currentDressClothes() const { return List(BagCollectionType::CurrentDress); }
    const ItemList& currentBagClothes() const { return List(BagCollectionType::BagDress); }
    const ItemList& currentBagProp() const { return List(BagCollectionType::BagProps); }
    const ItemList& currentHideProp() const { return List(BagCollectionType::HideProps); }
    const ItemList& List(BagCollectionType type) const;

    const PItemPtr& weapon() const { return m_weapon; }
    int32_t weaponID() const { return m_weaponID; }
    int32_t weaponItemID() const;
    const PItemPtr& offWeapon() const { return m_offWeapon; }
    int32_t offWeaponID() const { return m_offWeaponID; }
    int32_t offWeaponItemID() const;

    static BagCollectionType GetBagCollectionTypeFromPItem(const PItemPtr& item, bool dressed);
    static BagCollectionType GetBagCollectionTypeFromProp(const PropItemInfo* prop, bool dressed);
    static BagCollectionType GetBagCollectionTypeFromID(int32_t propId, bool dressed);

    void InitAllBagCollection();
    void ClearSelectCollection(int32_t type, const ItemList* items);
    void RemoveRune(const ItemList* items);
    void AddToBagCollection(const ItemList& items, bool dressed);
    void AddItemToBagCollection(const PItemPtr& item, bool dressed, bool checkContain);
    void SortBagCollections();
    void RemoveProp(uint64_t itemId, int32_t num);

    void SendRequestProp(RequestItemType type);
    void PrepareEquipData();
    void SendChangeClothes(const std::vector<uint64_t>& newClothes);
    void SendTakeOffClothes(const std::vector<uint64_t>& dressedClothes);
    void AfterChangeCloth(bool isDown);
    void AddAndRemoveData(const PItemPtr& item, bool isDown);
    void UpdateWeapons();
    void ChangeStateLock(uint64_t itemId, int32_t type);
    void ChangeItemAttr(const net::PItem& p);
    const ItemList& tempChangeCloths() const { return m_tempChangeCloths; }

    // --- queries ---
    int32_t GetPropCount(int32_t propId) const;
    static int32_t GetPropNumber(const ItemList* list, int32_t propId);
    int32_t signetCount() const { return GetPropCount(SIGNET_PROP_ID); }
    int32_t adventureCount() const { return GetPropCount(ADVENTURE_PROP_ID); }
    uint32_t bloodCardNum() const;
    std::map<int32_t, int32_t> GetElementNumDic() const;
    static std::map<int32_t, int32_t> GetRealCountOfProp(const ItemList* list);

    PItemPtr GetProp(int32_t propId) const;
    PItemPtr GetProp(uint64_t itemId) const;
    PItemPtr GetPropFromBag(int32_t propId) const;
    PItemPtr GetPropFromBag(uint64_t itemId) const;
    PItemPtr GetPropFromHide(int32_t propId) const;
    PItemPtr GetPropFromHide(uint64_t itemId) const;
    int32_t ChangeToItemTypeID(uint64_t itemID) const;
    uint64_t ChangeToItemID(int32_t itemTypeId) const;
    bool HasProp(int32_t itemTypeId) const;

    static ItemList GetPropItemsFromList(const ItemList& list, PropType type, int32_t subType);
    static ItemList GetPropItemsFromListExcept(const ItemList& list, PropType type, int32_t subType);
    ItemList GetPropItems(PropType type, int32_t subType) const;
    ItemList GetPropItems(const std::function<bool(const PItemPtr&)>& predicate) const;
    ItemList GetPropsItemsExcept(PropType type, int32_t subType) const;
    ItemList GetBagProps(PropType type, int32_t subType, bool includeHide = false) const;
    ItemList GetBagPropsExcept(PropType type, int32_t subType, bool includeHide = false) const;
    ItemList GetBagDress(PropType type, int32_t subType) const;
    ItemList GetBagDressExcept(PropType type, int32_t subType) const;
    ItemList GetBagDress(EquipType type) const;

    PItemPtr GetDressedProp(PropType type, int32_t subType) const;
    PItemPtr GetDressedPropExcept(PropType type, int32_t subType) const;
    PItemPtr GetDressedProp(EquipType type) const;
    bool HasDressed(PropType type, int32_t subType) const;
    bool HasDressed(EquipType type) const { return GetDressedProp(type) != nullptr; }
    bool IsDressOn(const PItemPtr& data) const;
    int32_t GetSuitNumber(int32_t suitId) const;

    static bool IsNewAddItemToCangku(const PItemPtr& item);
    static bool IsNewAddItemToEquip(const PItemPtr& item);

    static EquipType GetEquipTypeByID(uint16_t itemTypeId);
    static EquipType GetEquipTypeByInfo(const PropItemInfo* info) { return items::GetEquipTypeByItem(info); }
    static EquipType GetEquipTypeByItem(const PItemPtr& item);

    // --- requests ---
    uint16_t Compose_ID() const { return m_composeId; }
    void Compose_ID(uint16_t id) { m_composeId = id; }
    void SendComposeAnyOne();
    void SendUseChaseProp(const PItemPtr& item);
    void SendIntentiEquip(const PItemPtr& m, const MaterialCounts& mats);
    static std::vector<std::shared_ptr<net::PMaterial>> GetMatetial(const MaterialCounts* mats);
    void SendEvolveEquip(const PItemPtr& m);
    const PItemPtr& operateItem() const { return m_operateItem; }
    void operateItem(PItemPtr item) { m_operateItem = std::move(item); }
    EnumOperateEquipType lastOperateType() const { return m_lastOperateType; }
    void lastOperateType(EnumOperateEquipType type) { m_lastOperateType = type; }
    const PItemPtr& lastIntentyCacheItem() const { return m_lastIntentyCacheItem; }
    static void OpenEquipSubWindow(EnumSubEquipWindowType type, std::any param2 = {}, std::any param3 = {},
                                   std::any param4 = {});
    static void SetCameraView(const PItemPtr& item, EquipType lastType, EquipType currentType);
    void GMAddIntentProps();
    void GMCreateEquip(const net::ScRoleEquipedItems&) {}

    // --- strengthen and advance tables ---
    void InitIntentifyDetail();
    void InitEvolveDetail();
    void InitIntenAndEvoDic();
    const IntentifyDetail* GetDetailConfig(EquipType type) const;
    const EvolveDetail* GetEvolveDetail(EquipType type) const;
    int32_t GetMaxIntenLevel(EquipType type) const;
    int32_t GetMaxEvoLevel(EquipType type) const;
    std::shared_ptr<forging::IntentifyEquipInfo> GetIntentifyInfo(EquipType type, int32_t level) const;
    std::shared_ptr<forging::EvolveEquipInfo> GetEvolveInfo(EquipType type, int32_t level) const;
    int32_t GetIntentifyCost(EquipType type, int32_t exp) const;
    static int32_t GetCoinCost(EquipType equipType, int32_t currentExp, int32_t totalExp,
                               const std::shared_ptr<forging::IntentifyEquipInfo>& limitinfo);
    static std::vector<int32_t> GetReallyExpDetail(int32_t currentExp, int32_t swallowExp,
                                                   const std::shared_ptr<forging::IntentifyEquipInfo>& limitinfo);
    int32_t GetLimitIntenLevel(EquipType type, int32_t level, bool hasEvo) const;
    std::shared_ptr<forging::IntentifyEquipInfo> GetLimitIntenInfo(EquipType type, int32_t level, bool hasEvo) const;
    std::shared_ptr<forging::IntentifyEquipInfo> GetIntentifyInfoByExp(EquipType type, int32_t exp) const;
    std::shared_ptr<forging::IntentifyEquipInfo> GetLimitIntenLevelByExp(EquipType type, int32_t level,
                                                                         int32_t totalExp, bool hasEvo) const;
    std::vector<std::shared_ptr<forging::IntentifyEquipInfo>> GetGetIntentifyInfos(EquipType type, int32_t beginlevel,
                                                                                   int32_t endlevel) const;
    PreviewEquipType GetCurrentPreType(EquipType type, int32_t level, bool hasEvo) const;
    PreviewEquipType GetPeiviewEuipeTypeByItem(const PItemPtr& item) const;
    static uint32_t CalcStrengthExp(const PItemPtr& rItem);

    // --- growth checks and decompose returns ---
    int32_t GetBagTotalIntentyExp() const;
    bool CheckIntenty(const PItemPtr& item, int32_t totalExp) const;
    bool CheckIntenty(const PItemPtr& item) const { return CheckIntenty(item, GetBagTotalIntentyExp()); }
    bool CheckIntenty(const ItemList& items) const;
    bool CheckEvolve(const PItemPtr& item, const ItemList& evolveItems) const;
    bool CheckEvolve(const PItemPtr& item) const;
    bool CheckEvolve(const ItemList& items) const;
    template <class Materials>
    static bool GetMaterialEnoughState(const Materials* materials, const ItemList* props);
    bool CheckInSoul(const PItemPtr& item) const;
    bool CheckInSoul(const ItemList& items) const;
    bool CheckDegreeElevation(const PItemPtr& item) const;
    bool CheckDegreeElevation(const ItemList& items) const;
    bool CheckSublimation(const PItemPtr& item) const;
    bool CheckSublimation(const ItemList& items) const;
    bool CheckSoulSprite(const PItemPtr& item) const;
    bool CheckSoulSprite(const ItemList& items) const;
    bool EnoughPropFromCheckItemPair(const std::vector<ItemPair>* costs) const;
    int32_t GetAllEquipOperationAuthority(const PItemPtr& item) const;
    static bool HasEquipOperation(const PItemPtr& item, int32_t tar);
    static bool HasAnyEquipOperation(const PItemPtr& item);
    bool CheckCurrentEquipOperation() const;
    bool CheckAnyNewEquipInBag() const;
    bool CheckHomeEquipMark() const { return CheckCurrentEquipOperation() || CheckAnyNewEquipInBag(); }
    static std::vector<ItemPair> CalcSoulBack(const PItemPtr& rItem, int32_t count);
    static std::vector<ItemPair> CalcDecomposeMatrial(const PItemPtr& rItem, int32_t count);
    // The decompose materials, tried in this order.
    static constexpr int32_t kDecomposeMaterials[] = {10105, 10104, 10103, 10102, 10101};

    // --- item records made by the client ---
    static PItemPtr GetNewPItem(uint64_t itemId, uint16_t itemTypeId);
    static std::array<int32_t, 3> SelectRandomEquipments(int32_t gender, int32_t proto);
    static ItemList SelectRandomPEquipments(int32_t gender, int32_t proto);

    // --- item model display ---
    static std::vector<std::string> GetItemAllAssets(const PItemPtr& item);
    // Model asset → its effect names, models in part order (a repeated model is skipped with a warning).
    static std::vector<std::pair<std::string, std::vector<std::string>>> GetItemModelsAndEffects(const PItemPtr& item);
    // The display record of an item's models: 600 (info window, wType 1) or 300 for a suit cloth, else its sub type
    // plus 400 or 100.
    static int32_t ShowInfoId(const PropItemInfo& info, int32_t wType);
    // The placements of the item's models in that record: the entry of its type ID, else the first entry; none
    // without a record or an entry.
    static std::shared_ptr<UIModel::Placements> GetShowInfoData(const PItemPtr& item, int32_t wType);
    // Shows the item's models at the home level's start node (nothing outside the home level), with the UI locked
    // until the assets are loaded; the other objects of the home scene are hidden, the player too when asked.
    static void LoadModel(const PItemPtr& item, int32_t layer, bool hidePlayer, int32_t type);
    static void SetWeaponInfo(const std::shared_ptr<engine::GameObject>& object,
                              const std::shared_ptr<ui::ShowCreatureInfo::SizeAndPos>& data, int32_t layer,
                              EquipType type);
    // Attaches the effects the object does not carry yet, from the level's effect pool.
    static void UpdateWeaponEffects(const std::shared_ptr<engine::GameObject>& object,
                                    const std::vector<std::string>& effects, int32_t layer);

    void _Packet(net::ScRoleBagInfo& p);
    void _Packet(net::ScRoleEquipedItems& p);
    void _Packet(net::ScRoleAddItem& p);
    void _Packet(net::ScRoleConsumeItem& p);
    void _Packet(net::ScEquipChange& p);
    void _Packet(net::ScEquipDown& p);
    void _Packet(net::ScRoleItemInfo& p);
    void _Packet(net::ScRoleItemCompose& p);
    void _Packet(net::ScChaseTaskAccept& p);
    void _Packet(net::ScEquipStrength& p);
    void _Packet(net::ScEquipAdvance& p);

    void OnModuleCreated() override;
    void OnEnterGame() override;
    void OnGameDataReset() override;
    void PoolReset() override;

private:
    ItemList& MutableList(BagCollectionType type);
    void ResetState();
    int32_t PlayerGold() const;
    int32_t PlayerDiamonds() const;

    std::map<BagCollectionType, ItemList> m_collections;
    PItemPtr m_weapon, m_offWeapon;
    int32_t m_weaponID = 0, m_offWeaponID = 0;
    ItemList m_tempChangeCloths;
    EnumOperateEquipType m_lastOperateType = EnumOperateEquipType::None;
    PItemPtr m_lastIntentyCacheItem;
    PItemPtr m_operateItem;
    uint16_t m_composeId = 0;
    std::map<EquipType, IntentifyDetail> m_intentDetailDic;
    std::map<EquipType, EvolveDetail> m_evolveDetailDic;
};

template <class Materials>
bool Module_Equip::GetMaterialEnoughState(const Materials* materials, const ItemList* props) {
    if (!materials || materials->empty()) return true;
    if (!props) return false;
    if (props->size() < materials->size()) return false;
    const auto held = GetRealCountOfProp(props);
    for (const auto& m : *materials) {
        const auto it = held.find(m.propId);
        const int64_t have = it == held.end() ? 0 : it->second;
        if (have < static_cast<int64_t>(m.num)) return false;
    }
    return true;
}

}  // namespace items
