#pragma once
// The furnace: decomposing items into materials, rolling an item's soul and choosing it, sublimating an item into the
// next suit of its chain and clearing that suit. It sends the five requests, re-raises each answer as a module event
// carrying the message, lists the candidate items and drawings, and keeps the role's decompose quality-hint mask
// in the device's store. It predicts nothing and changes no item: the bag's item messages do.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/EnumNames.h"
#include "core/Hook.h"
#include "core/Module.h"
#include "core/PacketHandlers.h"

namespace net {
struct PItem;
struct ScItemDecompose;
struct ScEquipSoul;
struct ScEquipSoulComfirm;
struct ScSublimationExcute;
struct ScSublimationClear;
}  // namespace net
namespace items {
class PropItemInfo;
}

namespace forging {

#define FurnaceType_LIST(X) X(Decompose, 0) X(Sublimation, 1) X(Soul, 2)
CORE_ENUM(FurnaceType, int32_t, FurnaceType_LIST)

// A stack chosen for decomposing and how many of it.
struct DecomposePair {
    uint16_t count = 0;
    std::shared_ptr<net::PItem> item;
};

class Module_Furnace : public core::ModuleOf<Module_Furnace> {
public:
    using PItemPtr = std::shared_ptr<net::PItem>;
    using Match = std::function<bool(const PItemPtr&)>;

    static constexpr const char* ResponseDecomposeItem = "ResponseDecomposeItem";
    static constexpr const char* ResponseComfirmSoul = "ResponseComfirmSoul";
    static constexpr const char* ResponseSoul = "ResponseSoul";
    static constexpr const char* ResponseSublimationExcute = "ResponseSublimationExcute";
    static constexpr const char* ResponseSublimationClear = "ResponseSublimationClear";

    static constexpr const char* kHintKeyPrefix = "QualityHintState";
    // Qualities 2 to 8 hinted, quality 1 not.
    static constexpr uint32_t kDefaultHintMask = 254;

    // The GM module's grants (developer builds only; unbound, nothing is granted).
    struct Services {
        // Module_Gm::AddProp: a currency as money, anything else as an item.
        static core::Hook<void(int32_t itemTypeId, int32_t count)> gmAddProp;
    };

    static std::vector<core::PacketHandlerInfo> PacketHandlers();

    // The bag's own records the soul and sublimation windows work on (the bag updates them in place).
    const PItemPtr& currentSublimationItem() const { return m_sublimationItem; }
    void currentSublimationItem(PItemPtr item) { m_sublimationItem = std::move(item); }
    const PItemPtr& currentSoulItem() const { return m_soulItem; }
    void currentSoulItem(PItemPtr item) { m_soulItem = std::move(item); }
    // Bit q-1 set: items of quality q (1 to 32) are hinted before decomposing.
    uint32_t hintMask() const { return m_hintMask; }
    const std::string& QualityHintStateKey() const { return m_hintKey; }

    void RequestComposeItem(const std::vector<DecomposePair>& rItemIds);
    void RequestSoul();
    void RequestApplySoul(bool rApply);
    void RequestSublimationExcute(uint64_t rDrawingId);
    void RequestSublimationClear(uint64_t rItemId);

    std::vector<PItemPtr> GetAllItems(FurnaceType rType, Match match = {}) const;
    std::vector<PItemPtr> GetAllCanUseDrawing(const PItemPtr& rItem) const;
    static bool IsSublimationMax(const PItemPtr& currentItem);
    // GM aid: the drawings and costs of the rest of the current sublimation item's suit chain; without a suit,
    // those of every chain's first suit.
    void GmGetSublimationMatrials() const;

    void SetQualityHintState(int32_t rQuality, bool rState);
    bool GetQualityHintState(int32_t rQuality) const;
    void SaveHintMask() const;
    bool IsNeedQualityHint(const std::vector<std::shared_ptr<items::PropItemInfo>>& rList) const;
    bool IsNeedQualityHint(const std::vector<DecomposePair>* rItemIdArr) const;

    // Three-way orders of the candidate lists (negative: a first); items without a config come last.
    static int32_t SublimationCompareHandle(const PItemPtr& a, const PItemPtr& b);
    static int32_t DecomposeCompareHandle(const PItemPtr& a, const PItemPtr& b);

    void _Packet(net::ScItemDecompose& p);
    void _Packet(net::ScEquipSoul& p);
    void _Packet(net::ScEquipSoulComfirm& p);
    void _Packet(net::ScSublimationExcute& p);
    void _Packet(net::ScSublimationClear& p);

    void OnEnterGame() override { LoadHintMask(); }
    void OnGameDataReset() override;
    void PoolReset() override;

private:
    // The own role's key and its stored mask (the default without one).
    void LoadHintMask();

    PItemPtr m_sublimationItem, m_soulItem;
    uint32_t m_hintMask = 0;
    std::string m_hintKey = kHintKeyPrefix;
};

}  // namespace forging
