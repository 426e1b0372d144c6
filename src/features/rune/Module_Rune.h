#pragma once
// The player's runes as the game server reports them: the runes in the bag the player's class may use, the worn
// runes and the bag runes by slot type, kept from the same bag messages the bag module hears. It also keeps the
// rune growth state (the rune chosen for growth, its candidate materials and the chosen ones), the level and star
// tables, the worn suits with their attribute bonuses and the red-dot test, and the suit gallery lists. The server
// decides every change; nothing is predicted into the lists.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/Module.h"
#include "core/PacketHandlers.h"
#include "features/records/ItemTypes.h"
#include "features/rune/RuneConfigs.h"

namespace engine {
class Transform;
}
namespace items {
class PropItemInfo;
}
namespace net {
struct PItem;
struct PItem2;
struct PRuneExpRate;
struct ScRoleBagInfo;
struct ScRoleEquipedItems;
struct ScRoleAddItem;
struct ScRoleConsumeItem;
struct ScEquipChange;
struct ScEquipDown;
struct ScHistoryRunes;
struct ScSystemSetting;
struct ScRoleItemInfo;
struct ScEquipRuneEnhance;
struct ScEquipRuneEvolved;
}  // namespace net

namespace rune {

using PItemPtr = std::shared_ptr<net::PItem>;
using RuneList = std::vector<PItemPtr>;
using RuneType = items::RuneType;
// Worn runes per suit, in the order the suits were first met.
using SuitCounts = std::vector<std::pair<uint16_t, int32_t>>;
// Per add type (in the order first met): attribute ID -> summed bonus.
using SuitEffects = std::vector<std::pair<int32_t, std::map<int32_t, double>>>;

// A 64-bit amount held in 32 unsigned bits, saturated at both ends, so bad data gives no wrapped number.
inline uint32_t Saturated(int64_t v) {
    return static_cast<uint32_t>(std::clamp<int64_t>(v, 0, std::numeric_limits<uint32_t>::max()));
}

// A float truncated toward zero into 32 unsigned bits; 0 for what is not a number or below 0.
inline uint32_t Truncated(float v) {
    if (!(v > 0.0f)) return 0;
    if (v >= 4294967296.0f) return std::numeric_limits<uint32_t>::max();
    return static_cast<uint32_t>(v);
}

// The row of a table with this ID, or none.
template <class Row>
std::shared_ptr<Row> RowOf(const std::vector<std::shared_ptr<Row>>& rows, int64_t id) {
    for (const auto& r : rows)
        if (r && r->ID == id) return r;
    return nullptr;
}

class Module_Rune : public core::ModuleOf<Module_Rune> {
public:
    static constexpr const char* DataAlreadyDressEquip = "DataAlreadyDressEquip";
    static constexpr const char* DataForRuneAlready = "DataForRuneAlready";
    static constexpr const char* DataForRuneConsume = "DataForRuneConsume";
    static constexpr const char* IntentifySuccess = "IntentifySuccess";
    static constexpr const char* PrepareDataForBigRune = "PrepareDataForBigRune";
    static constexpr const char* EnterIntentifyPanel = "EnterIntentifyPanel";
    // A refused enhance or star-up: the rune window makes its growth button usable again.
    static constexpr const char* IntentifyFailed = "IntentifyFailed";

    static constexpr int32_t kRuneText = 209, kEquipText = 216;

    // A put-on (1) or take-off (2) waiting for its answer.
    struct PendingMove {
        PItemPtr item;
        int32_t type = 0;
    };

    static std::vector<core::PacketHandlerInfo> PacketHandlers();

    // --- the lists ---
    const RuneList& currentInBag() const { return m_currentInBag; }
    const RuneList& currentEquip() const { return m_currentEquip; }
    const std::map<RuneType, RuneList>& allRuneDic() const { return m_allRuneDic; }
    const std::map<RuneType, RuneList>& UpLevelDic() const { return m_upLevelDic; }
    const std::map<RuneType, RuneList>& UpStarDic() const { return m_upStarDic; }
    // The list of one key, empty when the key is missing.
    static const RuneList& ListOf(const std::map<RuneType, RuneList>& dic, RuneType key);
    const RuneList& currentRuneList() const { return m_currentRuneList; }
    void currentRuneList(RuneList list) { m_currentRuneList = std::move(list); }
    const std::optional<PendingMove>& pendingMove() const { return m_pending; }

    std::vector<uint16_t> excludeSortID;
    std::shared_ptr<net::PItem2> forceRune;
    std::vector<uint64_t> swallowedIdList;
    std::vector<uint64_t> evolveList;

    // True when `items` holds a record with target's item ID; true as well for no list or no target.
    static bool Contains(const RuneList* items, const PItemPtr& target);
    static bool Contains(const RuneList& items, const PItemPtr& target) { return Contains(&items, target); }
    // Star descending, level descending, item type ascending (then item ID, so the order is total).
    static void ListSortDown(RuneList* list);
    // Star, level, item type ascending.
    static void ListSortUp(RuneList* list);
    // Slot type, star, level ascending; runes without an item record last.
    static void ListSortUpByPosition(RuneList* list);
    // Level ascending, then item type ascending.
    static void ListSortStarMaterials(RuneList* list);
    // Fresh copies of the records, in order.
    static RuneList CopyList(const RuneList& target);
    // The slot angle of a rune type about the viewing axis; other values leave the node alone.
    static void SetPosition(const std::shared_ptr<engine::Transform>& position, int32_t subType);

    // Puts the rune on (isAdd) or takes it off, through the bag's requests; the answer moves it.
    void CurrentDressData(const PItemPtr& item, bool isAdd);
    // Developer aid: one rune of a random type 4ab0c (a 0-1, b 1-4, c 1-6) by the role GM request, then the
    // bag again.
    void TestRun();
    void AddAndRemoveData(const PItemPtr& item);
    void GetRefreshData(bool noDisRune);
    void AddAllRuneDic(RuneList* dataFromServer);
    void AddNewRune(const PItemPtr& addItem);
    void RemoveItmeAndGetAllRuneNow(const PItemPtr& consumeItme);
    // The worn rune with this item ID, else the bag rune, else none.
    PItemPtr FindRune(uint64_t itemId) const;

    // --- levels, experience and stars ---
    const std::vector<std::shared_ptr<UpStarInfo>>& starInfo() const { return m_starInfo; }
    const std::vector<std::shared_ptr<LevelExpInfo>>& expInfo() const { return m_expInfo; }
    const std::map<uint16_t, std::vector<std::shared_ptr<LevelExpInfo>>>& newExpInfo() const { return m_newExpInfo; }
    uint32_t curMaxLv() const { return m_curMaxLv; }
    float baseStarSwallowed() const { return m_baseStarSwallowed; }
    void OnInitConfig();
    void GetNewExpDIC(const std::vector<std::shared_ptr<net::PRuneExpRate>>* expRate);
    static std::vector<std::shared_ptr<LevelExpInfo>> CopyNewExpInfo(
        const std::vector<std::shared_ptr<LevelExpInfo>>* list, float rate);
    // The level table of the rune's item type: its scaled table when there is one, else the base table.
    const std::vector<std::shared_ptr<LevelExpInfo>>& LevelTable(const PItemPtr& item) const;
    int32_t GetCurrentLv(const PItemPtr& opItem, uint32_t totalExp) const;
    // The differences below are 0 where the tables or the record would make them negative.
    uint32_t GetMaxExp(const PItemPtr& intentify) const;
    uint32_t GetCanUpLvExp(const PItemPtr& opItem) const;
    uint32_t GetCurSwallowExp(const PItemPtr& swItem) const;

    // --- growth requests ---
    const PItemPtr& intentifyItem() const { return m_intentifyItem; }
    const PItemPtr& beforeIntenItem() const { return m_beforeIntenItem; }
    void SetIntentifyItem(const PItemPtr& p, bool isInRune);
    void GetUpLvDic();
    void GetUpStarDic();
    void AddUpLevelDic(RuneList* list);
    void AddUpStarDic(RuneList current);
    void SendSwallowed(uint64_t intentifyId, const std::vector<uint64_t>& swallowedList);
    void SendEvolved(uint64_t intentifyId, const std::vector<uint64_t>& evolvedList);

    // --- suits and the red dot ---
    const SuitCounts& suiteDic() const { return m_suiteDic; }
    const SuitEffects& runeSuiteEffect() const { return m_runeSuiteEffect; }
    int32_t SuitCount(uint16_t suit) const;
    void FindSuite(const RuneList& target);
    void GetRuneAddAttribute();
    bool IsShowNotice() const;
    bool GetOneBool(const PItemPtr& current) const;

    // --- history and the suit gallery ---
    std::vector<std::shared_ptr<items::PropItemInfo>> allRuneList;
    std::vector<std::shared_ptr<items::PropItemInfo>> noneRepetitionRuneList;
    std::vector<uint16_t> haveList;
    std::vector<uint16_t> noRepeatHaveList;
    // Per gallery entry, in its order: owned or not.
    std::vector<std::pair<std::shared_ptr<items::PropItemInfo>, bool>> refreshBigImageDic;
    void GetAllRuneList();
    void SendHistoryRune();
    void GetNORepeatList();
    void GetBigImages();

    // A lock change of the bag, copied into the rune records of that instance.
    void ChangeLock(uint64_t itemId, int32_t type);

    void _Packet(net::ScRoleBagInfo& p);
    void _Packet(net::ScRoleEquipedItems& p);
    void _Packet(net::ScRoleAddItem& p);
    void _Packet(net::ScRoleConsumeItem& p);
    void _Packet(net::ScEquipChange& p);
    void _Packet(net::ScEquipDown& p);
    void _Packet(net::ScHistoryRunes& p);
    void _Packet(net::ScSystemSetting& p);
    void _Packet(net::ScRoleItemInfo& p);
    void _Packet(net::ScEquipRuneEnhance& p);
    void _Packet(net::ScEquipRuneEvolved& p);

    void OnGameDataReset() override;
    void PoolReset() override;

private:
    void ResetState();
    // A put-on or take-off answer: `type` 1 or 2.
    void FinishMove(int32_t type, int8_t result);

    RuneList m_currentInBag;
    RuneList m_currentEquip;
    std::map<RuneType, RuneList> m_allRuneDic;
    std::map<RuneType, RuneList> m_upLevelDic;
    std::map<RuneType, RuneList> m_upStarDic;
    SuitCounts m_suiteDic;
    SuitEffects m_runeSuiteEffect;
    uint32_t m_curMaxLv = 0;
    PItemPtr m_intentifyItem;
    PItemPtr m_beforeIntenItem;
    std::optional<PendingMove> m_pending;
    RuneList m_currentRuneList;
    std::vector<std::shared_ptr<UpStarInfo>> m_starInfo;
    std::vector<std::shared_ptr<LevelExpInfo>> m_expInfo;
    std::map<uint16_t, std::vector<std::shared_ptr<LevelExpInfo>>> m_newExpInfo;
    float m_baseStarSwallowed = 0;
};

}  // namespace rune
