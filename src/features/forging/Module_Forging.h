#pragma once
// Weapon star-up and insoul. Star-up sends one request a press and changes nothing until the server confirms; the
// insoul predicts every click on a copy of the weapon (gold, stones, experience, level) and reports the clicks in
// batches. The answers are written into every bag record of the weapon. Also: the forging list's tab, the weapon-type
// icon index and the insoul level table.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "core/Module.h"
#include "core/PacketHandlers.h"
#include "features/items/EvolveEquipInfo.h"
#include "features/records/ItemTypes.h"

namespace net {
struct PItem;
struct ScEquipWeaponEvolved;
struct ScEquipWeaponGrowth;
}  // namespace net
namespace items {
class PropItemInfo;
}

namespace forging {

class Module_Forging : public core::ModuleOf<Module_Forging> {
public:
    using PItemPtr = std::shared_ptr<net::PItem>;

    static constexpr const char* EventUpLoadSucced = "EventUpLoadSucced";
    static constexpr const char* EventInSoulResult = "EventInSoulResult";  // the click's experience (int32_t)
    static constexpr const char* EventGoldChange = "EventGoldChange";
    static constexpr const char* EventBarPlayAudio = "EventBarPlayAudio";
    static constexpr const char* EventClickAudio = "EcventClickAudio";  // spelled as the windows compare it
    // A refused growth: the insoul copy, gold and stones were taken again from the bag and the player.
    static constexpr const char* EventInSoulRestored = "EventInSoulRestored";
    // A refused star-up: nothing changed, a new request may go.
    static constexpr const char* EventUpLoadFailed = "EventUpLoadFailed";

    static constexpr int32_t kForgingText = 224;
    // The most clicks one request reports (its count is one byte): the batch is sent when it is reached.
    static constexpr int32_t kMaxBatch = 255;

    static std::vector<core::PacketHandlerInfo> PacketHandlers();

    // Element stone item type -> count, as counted when the insoul began and lowered by each predicted click.
    std::map<int32_t, int32_t> InsoulStone;

    int32_t InsouTimes() const { return m_insouTimes; }
    void InsouTimes(int32_t v) { m_insouTimes = v; }
    int32_t InsoulGold() const { return m_insoulGold; }
    void InsoulGold(int32_t v) { m_insoulGold = v; }
    const PItemPtr& InsoulItem() const { return m_insoulItem; }
    void InsoulItem(PItemPtr item) { m_insoulItem = std::move(item); }
    const PItemPtr& UpLoadItem() const { return m_upLoadItem; }
    void UpLoadItem(PItemPtr item) { m_upLoadItem = std::move(item); }
    items::EquipType ClickType() const { return m_clickType; }
    void ClickType(items::EquipType t) { m_clickType = t; }
    // The weapon the tutorial asks the forging window to preselect (item type), 0 for none.
    int32_t defalutEnhanceId() const { return m_defaultEnhanceId; }
    void defalutEnhanceId(int32_t id) { m_defaultEnhanceId = id; }

    // Every insoul row in table order, position L for insoul level L; a new list on every read.
    static std::vector<std::shared_ptr<Insoul>> Insoul_Info();
    // Recounts the element stones from the bag.
    void GetInSoulStone();
    // The worn item of the type (none when nothing is worn), then the bag's items of the type in bag order.
    static std::vector<PItemPtr> GetAllItems(items::EquipType type);
    // One star-up request at a time: a press while one is out sends nothing.
    void SendUpLevel();
    bool UpLoadPending() const { return m_upLoadPending; }
    void SendMarge(uint64_t itemId);
    void InsoulClick();
    void GlodChange();
    // The weapon-type icon index (0..6) of an item, -1 for none.
    static int32_t GetWeaponIndex(const items::PropItemInfo* info);

    void _Packet(net::ScEquipWeaponEvolved& p);
    void _Packet(net::ScEquipWeaponGrowth& p);

    void OnGameDataReset() override;
    void PoolReset() override;

private:
    void ResetState(int32_t gold);
    void RestoreInsoul();

    int32_t m_insouTimes = 0;
    int32_t m_insoulGold = 0;
    PItemPtr m_insoulItem, m_upLoadItem;
    bool m_upLoadPending = false;
    items::EquipType m_clickType = items::EquipType::Weapon;
    int32_t m_defaultEnhanceId = 0;
};

}  // namespace forging
