/*
 * Joins the rune feature to the rest of the program: it registers the modules, tables and windows,
 * then fills the service hooks through which the attribute screen, bag, warehouse, overlay, guide
 * and home reach runes. A hook that needs the rune module looks it up when it is called, so the
 * hooks can be set before the module exists. Without a module such a hook does nothing, or answers
 * with no value or false.
 */
#include "features/rune/RuneRegistration.h"

#include <optional>

#include "boot/config/ConfigManager.h"
#include "core/Game.h"
#include "features/global/Module_Global.h"
#include "features/guide/Module_Guide.h"
#include "features/home/Window_Home.h"
#include "features/items/Module_Equip.h"
#include "features/items/Window_Cangku.h"
#include "features/player/Window_Attribute.h"
#include "features/rune/Module_Collection.h"
#include "features/rune/Module_Rune.h"
#include "features/rune/RuneAttributeTip.h"
#include "features/rune/RuneConfigs.h"
#include "features/rune/Window_Collection.h"
#include "features/rune/Window_Rune.h"
#include "net/messages/Records.h"

namespace rune {

namespace {

std::shared_ptr<Module_Rune> Runes() { return Module_Rune::instance(); }

}  // namespace

void RegisterRune() {
    core::Game::RegisterModule<Module_Rune>("module_rune");
    core::Game::RegisterModule<Module_Collection>("module_collection");
    boot::ConfigManager::RegisterTable<LevelExpInfos>();
    boot::ConfigManager::RegisterTable<UpStarInfos>();
    boot::ConfigManager::RegisterTable<RuneBuffInfos>();
    ui::RegisterWindow<Window_Rune>(Window_Rune::kName);
    ui::RegisterWindow<Window_Collection>(Window_Collection::kName);

    using Attribute = player::Window_Attribute::Services;
    Attribute::runeSuiteEffect.Set([]() -> std::optional<Attribute::SuitEffects> {
        const auto runes = Runes();
        // An empty set is answered like a missing module, so the caller has one absent case to
        // handle, not two.
        if (!runes || runes->runeSuiteEffect().empty()) return std::nullopt;
        return runes->runeSuiteEffect();
    });
    items::Module_Equip::Services::runeChangeLock.Set([](uint64_t itemId, int32_t type) {
        if (auto runes = Runes()) runes->ChangeLock(itemId, type);
    });
    items::Window_Cangku::Services::runeEquipped.Set([](uint64_t itemId) {
        const auto runes = Runes();
        return runes && std::any_of(runes->currentEquip().begin(), runes->currentEquip().end(),
                                    [&](const PItemPtr& r) { return r && r->itemId == itemId; });
    });
    // Past the last star row: the top star at its level cap.
    items::Window_Cangku::Services::runeMaxed.Set([](int32_t level, int32_t star) {
        const auto runes = Runes();
        // The last row stands for the top star, so the table must be ordered by star; a null last
        // row counts as no table.
        if (!runes || runes->starInfo().empty() || !runes->starInfo().back()) return false;
        const auto& top = runes->starInfo().back();
        // Widened because Lv is unsigned: compared directly, a level of -1 would turn into
        // 4294967295 and pass. With a top row of ID 6 and Lv 40, star 6 at level 40 is maxed and
        // star 6 at level 39 is not.
        return int64_t{level} >= int64_t{top->Lv} && star >= top->ID;
    });

    using Global = global::Module_Global::Services;
    Global::runeStarTop.Set([]() -> std::optional<Global::RuneStarTop> {
        const auto runes = Runes();
        if (!runes || runes->starInfo().empty() || !runes->starInfo().back()) return std::nullopt;
        const auto& top = runes->starInfo().back();
        // The cap is unsigned, so it is clamped before the cast; a larger number could come out
        // negative.
        return Global::RuneStarTop{static_cast<int32_t>(std::min<uint32_t>(top->Lv, INT32_MAX)), top->ID};
    });
    Global::runeDressData.Set([](const PItemPtr& rune, bool isAdd) {
        if (auto runes = Runes()) runes->CurrentDressData(rune, isAdd);
    });
    Global::runeIntentifyItem.Set([](const PItemPtr& rune, bool isInRune) {
        if (auto runes = Runes()) runes->SetIntentifyItem(rune, isInRune);
    });
    Global::runeAttrInfo.Set([](const std::shared_ptr<engine::GameObject>& card, const PItemPtr& rune, bool isEquip) {
        RuneAttributeTip::SetAttrInfo(card, rune, isEquip);
    });
    // The rune tutorials set up the rune list through the guide.
    guide::Module_Guide::Services::excludeRuneSort.Set([](uint16_t itemTypeId) {
        if (const auto r = Module_Rune::instance()) r->excludeSortID.push_back(itemTypeId);
    });
    guide::Module_Guide::Services::forceRune.Set([](const std::shared_ptr<net::PItem2>& rune) {
        // Window_Rune moves the matching rune to the front of the next main list it fills, then
        // drops this request.
        if (const auto r = Module_Rune::instance()) r->forceRune = rune;
    });
    home::Window_Home::Services::hasCollection.Set([] { return true; });
    home::Window_Home::Services::runeNotice.Set([] {
        const auto runes = Runes();
        return runes && runes->IsShowNotice();
    });
}

void ResetRune() {}

}  // namespace rune
