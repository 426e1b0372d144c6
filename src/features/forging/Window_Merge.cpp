/*
 * Shows one weapon's insoul state and turns clicks into predicted upgrades. OnBecameVisible takes
 * the weapon copy and a coin balance from Module_Forging, and ShowItem paints everything from
 * them. A click passes InsoulBtn's checks and goes to InsoulClick; the outcome returns as a module
 * event, on which ElementNext and Element_up redraw and InsoulTip adds a rising tip. The weapon's
 * level doubles as the row index into Insoul_Info throughout, so each reader checks it against the
 * table size first. Pending clicks stay counted in the module until SendPending hands them over.
 */
#include "features/forging/Window_Merge.h"

#include <algorithm>

#include "boot/GeneralConfigInfo.h"
#include "boot/config/ConfigManager.h"
#include "boot/config/ConfigText.h"
#include "combat/action/WeaponAttribute.h"
#include "core/Logger.h"
#include "core/SceneObject.h"
#include "core/text/Format.h"
#include "engine/scene/RectTransform.h"
#include "engine/time/Clock.h"
#include "features/forging/ForgePreviewPanel.h"
#include "features/forging/Module_Forging.h"
#include "features/global/Module_Global.h"
#include "features/items/MesTip.h"
#include "features/records/PropItemInfo.h"
#include "features/items/RecordShortcuts.h"
#include "features/player/Module_Player.h"
#include "net/messages/Records.h"
#include "settings/AudioManager.h"
#include "settings/UISoundEffect.h"
#include "ui/AtlasHelper.h"
#include "ui/Shown.h"
#include "ui/Parts.h"
#include "features/forging/ForgingParts.h"

namespace forging {

namespace {

using boot::ConfigText;
using ui::SetShown;
using util::RecordMethods;

std::string MergeText(int32_t index) { return ConfigText::GetDefalutString(Window_Merge::kText, index); }
using ui::SetText;
// A weapon without an equip record counts as level 0, so it reads the first row of Insoul_Info
// just like a new weapon.
int32_t InsoulLevel(const PItemPtr& item) {
    const auto e = RecordMethods::EquipAttr(item);
    return e ? e->level : 0;
}
// Uses find so that a stone the player has never held reads as 0 without needing an entry in the
// map.
int32_t StoneCount(const Module_Forging& forging, int32_t stone) {
    const auto it = forging.InsoulStone.find(stone);
    return it == forging.InsoulStone.end() ? 0 : it->second;
}
// Element types count from 1 while the tables count from 0: type 3 reads list[2], the water
// sprite. Types 0 and 6 give null, and the callers then leave the image as it is.
template <class List>
const char* ElementName(const List& list, int32_t elementType) {
    return elementType >= 1 && elementType <= static_cast<int32_t>(list.size()) ? list[elementType - 1] : nullptr;
}

}  // namespace

// The order is that of elementType less one: wind, fire, water, thunder, ice. The three tables
// must keep the same order, because ShowItem looks up the same type in each of them.
const std::array<const char*, 5> Window_Merge::m_elementData = {"ui_forging_wind03", "ui_forging_fire03",
                                                                "ui_forging_water03", "ui_forging_thunder03",
                                                                "ui_forging_ice03"};
const std::array<const char*, 5> Window_Merge::m_elementFill = {"ui_forging_wind02", "ui_forging_fire02",
                                                                "ui_forging_water02", "ui_forging_thunder02",
                                                                "ui_forging_ice02"};
const std::array<const char*, 5> Window_Merge::m_elementIcon = {"ui_forging_wind", "ui_forging_fire",
                                                                "ui_forging_water", "ui_forging_thunder",
                                                                "ui_forging_ice"};

// The clone keeps predicted clicks off the record passed in. It is stored before ShowAsync because
// OnBecameVisible reads it back from the module; without a weapon or the module the window does
// not open at all.
void Window_Merge::Open(const PItemPtr& weapon) {
    const auto forging = Module_Forging::instance();
    if (!forging || !weapon) return;
    forging->InsoulItem(weapon->Clone());
    ui::Window::ShowAsync(kName);
}

void Window_Merge::Widgets(ui::WidgetBinder& b) {
    b(m_weaponIcon, "info/icon");
    b(m_weaponName, "info/name");
    b(m_strengLevel, "info/name/level");
    b(Updata_plane, "quality/updata");
    b(elementicongroup, "quality/updata/element");
    b(margeLevelnum, "quality/updata/Text (1)");
    b(m_fillelement, "quality/circleProcessBar/element/element01");
    b(m_fill, "quality/circleProcessBar/element/element01/element02");
    b(m_showEffect, "quality/circleProcessBar/element/element01/element02/fill_eff");
    b(Ins_content, "quality/circleProcessBar/InsoulEffPlane");
    b(InsoulUpEffect, "effect_ui_ruhun");
    b(elementMax, "damagenumberbackground/left");
    b(elementLevel, "damagenumberbackground/left/level/left_txt");
    b(elementNum, "damagenumberbackground/left/hurt/left_txt");
    b(m_eleMaxYes, "damagenumberbackground/left/Yes");
    b(elementNormal, "damagenumberbackground/right");
    b(nextElementLevel, "damagenumberbackground/right/level");
    b(nextElementNum, "damagenumberbackground/right/hurt");
    b(nextNumEqal, "damagenumberbackground/right/hurt/right_txt_02");
    b(elementFenzi, "damagenumberbackground/right/No/fenzi");
    b(elementFenmu, "damagenumberbackground/right/No/fenmu");
    b(Expend_plane, "xiaohao");
    b(gold_num, "xiaohao/comsume/consume_txt");
    b(elementdebris, "xiaohao/exp/exp_img");
    // The same object as elementdebris: the stone's picture is also the button that leads to
    // SetJumpDrop.
    b(m_eleDropBtn, "xiaohao/exp/exp_img");
    b(elementdebris_num, "xiaohao/exp/total_swallow");
    b(m_maxTipTxt, "max_Txt");
    b(element_btn, "insoul");
    b(Tipcontent, "tips_plane");
    b(tipobj, "tips_plane/tip");
}

// Two modules are listed, and the _ME overloads below differ only in which module's event they
// take.
std::vector<ui::ModuleHandlerInfo> Window_Merge::ModuleHandlers() {
    return {UI_ME(Window_Merge, Module_Forging), UI_ME(Window_Merge, player::Module_Player)};
}

void Window_Merge::OnOpen() {
    // The tip and the upgrade effect are templates that InsoulTip and ObjToMax copy. They stay
    // hidden themselves, and each copy is switched on after it is made.
    SetShown(tipobj, false);
    SetShown(InsoulUpEffect, false);
    if (element_btn) {
        // Listeners owned by this window go first, so opening it again does not leave two of them
        // and make one press count as two clicks.
        element_btn->onClick.RemoveListeners(this);
        element_btn->onClick.AddListener([this] { InsoulBtn(); }, this, "InsoulBtn");
    }
    enableUpdate = true;
    // Pairs a path in the window with an index in text record kText. These labels do not depend on
    // the weapon, so they are set once per opening and not in ShowItem.
    static constexpr std::pair<const char*, int32_t> kLabels[] = {
        {"max_Txt", 44},
        {"damagenumberbackground/left/level", 37},
        {"damagenumberbackground/left/hurt", 7},
        {"xiaohao/comsume/consume_txt_02", 38},
        {"xiaohao/exp/total_tip", 39},
        {"damagenumberbackground/damagenumber", 6},
        {"damagenumberbackground/elementdamagenumber", 7},
        {"quality/updata/Text", 8},
        {"expend/thistime", 9},
        {"expend/two/num/remaingoldnumber/remaintext", 10},
        {"expend/two/num/remaingoldnumber/renmainnumber/ge", 11},
        {"expend/num_one/remainlingshinumber/renmainnumber/ge", 12},
        {"insoul/insoul", 13},
        {"damagenumberbackground/left/Yes/manzu", 31}};
    // A path that is absent from the layout, or has no Text on it, is skipped without a message.
    for (const auto& [path, index] : kLabels)
        if (const auto go = gameObject() ? gameObject()->Find(path) : nullptr)
            if (const auto t = go->GetComponent<engine::Text>()) t->SetText(MergeText(index));
}

// Looked up from item on each call, so it follows a change of item by itself. Null means no item
// or no config row for its type, and callers have to check for it.
std::shared_ptr<action::WeaponAttribute> Window_Merge::Weapon() const {
    return item ? boot::ConfigManager::Get<action::WeaponAttribute>(item->itemTypeId) : nullptr;
}

void Window_Merge::OnBecameVisible(bool oldState, bool forward, const ui::WindowArgs& args) {
    ui::Window::OnBecameVisible(oldState, forward, args);
    global::Module_Global::ShowGlobalLayerDefault(1, true);
    const auto forging = Module_Forging::instance();
    if (!forging) return;
    forging->GetInSoulStone();
    // The count starts from zero for this showing, so clicks counted earlier are not sent under
    // the id of the weapon taken up on the next line.
    forging->InsouTimes(0);
    item = forging->InsoulItem();
    if (!item) return;
    const auto p = player::Module_Player::instance();
    // The balance is clamped before it is narrowed to a signed value: 3000000000 coins become
    // 2147483647 and not a negative number. It has to be set before ShowItem, because SetColor
    // compares the cost with it.
    forging->InsoulGold(p ? static_cast<int32_t>(std::min<uint32_t>(p->coinCount(), INT32_MAX)) : 0);
    ShowItem();
    if (m_eleDropBtn) {
        m_eleDropBtn->onClick.RemoveListeners(this);
        m_eleDropBtn->onClick.AddListener([this] { SetJumpDrop(); }, this, "SetJumpDrop");
    }
}

// Repaints the whole window. It reads item without a check, so a caller must make sure that item
// is set, as both callers do.
void Window_Merge::ShowItem() {
    const auto weapon = Weapon();
    const int32_t element = weapon ? weapon->elementType : 0;
    if (const char* s = ElementName(m_elementData, element)) ui::AtlasHelper::SetShared(elementicongroup, s);
    if (const char* s = ElementName(m_elementFill, element)) ui::AtlasHelper::SetShared(m_fill, s);
    if (const char* s = ElementName(m_elementIcon, element)) ui::AtlasHelper::SetShared(m_fillelement, s);
    if (const auto stone = weapon ? items::PropItemInfo::Find(weapon->elementId) : nullptr; stone && elementdebris) {
        const auto [atlas, sprite] = ui::AtlasHelper::ItemIcon(stone.get());
        if (!atlas.empty()) ui::AtlasHelper::SetIcons(elementdebris, sprite);
    }
    // Puts the layout back to its state below the top level. ElementNext and Element_up only move
    // the block and show the mark at the top level, so without this a weapon at the top would
    // leave them so for the next one shown.
    SetShown(m_eleMaxYes, false);
    Anchor(elementMax, 0, 30);
    ElementNext();
    Element_up();
    const auto info = items::PropItemInfo::Find(item->itemTypeId);
    const int32_t index = Module_Forging::GetWeaponIndex(info.get());
    // A negative index means that the weapon has no type picture, and the previous icon stays.
    if (index >= 0) ui::AtlasHelper::SetShared(m_weaponIcon, ForgePreviewPanel::WEAPON_TYPE_IMG_NAMES[index]);
    const auto e = RecordMethods::EquipAttr(item);
    SetText(m_strengLevel, "+" + std::to_string(e ? e->strength : 0));
    SetText(m_weaponName, info ? info->itemName : std::string());
}

// Fills the current and next attribute values. The row at the weapon's level is the current one
// and the row after it the next; a level outside the table leaves the labels untouched.
void Window_Merge::ElementNext() {
    const auto rows = Module_Forging::Insoul_Info();
    const int32_t L = InsoulLevel(item);
    const int32_t n = static_cast<int32_t>(rows.size());
    if (L >= n || !rows[static_cast<std::size_t>(L)]) return;
    const auto& cur = *rows[static_cast<std::size_t>(L)];
    SetText(elementNum, std::to_string(cur.attribute));
    SetText(elementLevel, std::to_string(L) + MergeText(23));
    // The last row has no successor. With 10 rows, level 8 still shows level 9 as next, and level
    // 9 takes the other branch. For attributes 120 now and 150 next, the gain shown is 30.
    if (L < n - 1 && rows[static_cast<std::size_t>(L) + 1]) {
        const auto& next = *rows[static_cast<std::size_t>(L) + 1];
        SetShown(elementNormal, true);
        SetShown(elementMax, true);
        SetText(nextElementNum, std::to_string(next.attribute));
        SetText(nextElementLevel, std::to_string(L + 1) + MergeText(23));
        SetText(nextNumEqal, util::FormatFunctions::Format(MergeText(41), int64_t{next.attribute} - cur.attribute));
    } else {
        // With the next-level block hidden, the current one moves from 0 to 120 on its first
        // coordinate.
        Anchor(elementMax, 120, 30);
        SetShown(m_eleMaxYes, true);
        SetShown(elementNormal, false);
    }
}

// Fills the cost labels, the level bar and the colours from the row of the current level. It sets
// the visibility of the shared blocks as ElementNext does, so either can run first.
void Window_Merge::Element_up() {
    const auto weapon = Weapon();
    const auto forging = Module_Forging::instance();
    if (!weapon || !forging) return;
    const auto rows = Module_Forging::Insoul_Info();
    const int32_t L = InsoulLevel(item);
    const int32_t n = static_cast<int32_t>(rows.size());
    // A level beyond the table means that the config and the record disagree. The window keeps its
    // last content and logs the level.
    if (L >= n || !rows[static_cast<std::size_t>(L)])
        return core::Logger::LogWarning("weapon marge level is error{0}", L);
    const auto& row = *rows[static_cast<std::size_t>(L)];
    const int32_t S = StoneCount(*forging, weapon->elementId);
    SetText(elementdebris_num, std::to_string(row.lingshi) + util::FormatFunctions::Format(MergeText(50), S));
    SetText(gold_num, std::to_string(row.gold));
    // Stays at 1 when there is no next level, so the bar is full at the top.
    float fill = 1.0f;
    const auto e = RecordMethods::EquipAttr(item);
    const int64_t gathered = e ? e->expr : 0;
    // Below the top level the bar is the gathered experience over the row's exp: 30 of 120 gives
    // 0.25. A row with exp 0 is caught apart, because the division would not give a usable fill.
    if (L < n - 1 && rows[static_cast<std::size_t>(L) + 1]) {
        SetShown(elementNormal, true);
        SetShown(Expend_plane, true);
        SetShown(Updata_plane, true);
        SetShown(m_maxTipTxt, false);
        SetText(elementFenzi, std::to_string(gathered));
        SetText(elementFenmu, std::to_string(row.exp));
        SetText(margeLevelnum,
                util::FormatFunctions::Format(MergeText(40), int64_t{rows[static_cast<std::size_t>(L) + 1]->attribute} -
                                                                 row.attribute));
        // From the record, not read back from the label.
        if (row.exp != 0) fill = static_cast<float>(static_cast<double>(gathered) / row.exp);
        else fill = 0.0f;
    } else {
        // At the top level there is nothing left to pay or gather, so the cost and upgrade blocks
        // make way for the top-level text.
        SetShown(elementNormal, false);
        SetShown(Updata_plane, false);
        SetShown(Expend_plane, false);
        Anchor(elementMax, 120, 30);
        SetShown(elementMax, true);
        SetShown(m_eleMaxYes, true);
        SetShown(m_maxTipTxt, true);
    }
    if (m_fill) m_fill->SetFillAmount(fill);
    // The effect travels with the end of the bar: a fill of 0.25 puts it at 51.25, a full bar at
    // 205.
    Anchor(m_showEffect, 0, fill * 205);
    SetColor(weapon->elementId);
}

// Turns a cost red when the player is short of it. Exactly enough stays white: for a cost of 500,
// a balance of 500 is white and 499 red. Gold is compared with the module's InsoulGold and not
// with the player's coins, so that the colour follows the balance used for predicted clicks.
// Without a row both labels are white.
void Window_Merge::SetColor(int32_t stoneId) {
    const auto forging = Module_Forging::instance();
    if (!forging) return;
    const auto rows = Module_Forging::Insoul_Info();
    const int32_t L = InsoulLevel(item);
    const auto row = L < static_cast<int32_t>(rows.size()) ? rows[static_cast<std::size_t>(L)] : nullptr;
    const engine::Color white{1, 1, 1, 1}, red{1, 0, 0, 1};
    if (gold_num) gold_num->SetColor(row && forging->InsoulGold() < row->gold ? red : white);
    if (elementdebris_num)
        elementdebris_num->SetColor(StoneCount(*forging, stoneId) < (row ? row->lingshi : 0) ? red : white);
}

// Checks one click against the current row and hands it to the module. It draws no level or cost
// itself; that happens when EventInSoulResult arrives in _ME.
void Window_Merge::InsoulBtn() {
    const auto forging = Module_Forging::instance();
    const auto weapon = Weapon();
    if (!forging || !item) return;
    const auto rows = Module_Forging::Insoul_Info();
    const int32_t L = InsoulLevel(item);
    const int32_t n = static_cast<int32_t>(rows.size());
    if (L >= n || !rows[static_cast<std::size_t>(L)])
        return core::Logger::LogWarning("weapon marge level is error{0}", L);
    const auto& row = *rows[static_cast<std::size_t>(L)];
    // Without a weapon config the stone count is 0, so the click passes only if the row asks for
    // no stones.
    const int32_t S = weapon ? StoneCount(*forging, weapon->elementId) : 0;
    // The cost is tested before the level. At the top level a player who could pay gets text 45,
    // while one who could not gets text 32, the same as at any other level.
    if (int64_t{forging->InsoulGold()} >= row.gold && S >= row.lingshi) {
        if (L < n - 1) {
            forging->InsoulClick();
            ObjToMax();
        } else {
            global::Module_Global::ShowMessage(MergeText(45), -1.0f);
        }
    } else {
        global::Module_Global::ShowMessage(MergeText(32), -1.0f);
    }
}

// Plays the upgrade effect as a fresh copy, so quick clicks overlap and do not restart one
// another, and limits how many copies are visible at once.
void Window_Merge::ObjToMax() {
    if (!InsoulUpEffect || !Ins_content) return;
    const auto copy = engine::GameObject::Instantiate(InsoulUpEffect, Ins_content, false);
    if (!copy) return;
    copy->transform()->SetLocalPosition({0, 0, 0});
    copy->transform()->SetLocalScale({1, 1, 1});
    copy->SetActive(true);
    // Each copy removes itself after its delay, so nothing here has to keep a reference to it.
    copy->GetOrAddComponent<core::AutoDestroy>()->delay = 1000;
    const auto& general = boot::GeneralConfigInfo::defaultConfig();
    // A missing config or a negative limit counts as 0, and then even the copy just made is
    // hidden.
    const int32_t keep = general ? std::max(0, general->InsoulMax) : 0;
    std::vector<std::shared_ptr<engine::GameObject>> live;
    // Copies on their way out or already hidden are not counted, or they would use up places meant
    // for visible ones.
    for (const auto& child : Ins_content->children())
        if (child && !child->pendingDestroy() && child->activeSelf()) live.push_back(child);
    // Hides from the front of the list until the limit holds: with five live copies and a limit of
    // 3, the first two go. Adding keep to i, and not taking it from the size, avoids an unsigned
    // wrap when there are fewer copies than the limit.
    for (std::size_t i = 0; i + static_cast<std::size_t>(keep) < live.size(); ++i) live[i]->SetActive(false);
}

// Adds a tip at the bottom and lifts the waiting ones above it. m_index is the position the new
// tip will have in Ins_mesback, and mes_time counts the tips whose time is still running.
void Window_Merge::InsoulTip(const std::string& message) {
    if (!tipobj || !Tipcontent) return;
    if (!mes_isplay) {
        m_index = 0;
        mes_time = 1;
        mes_isplay = true;
    } else {
        ++m_index;
        ++mes_time;
        // At most the five tips before the new one are moved, by 30 for each step of age. For the
        // third tip m_index is 2, so the first goes to 60 and the second to 30, leaving 0 free for
        // the new one.
        for (int32_t i = std::max(0, m_index - 5); i < m_index && i < static_cast<int32_t>(Ins_mesback.size()); ++i) {
            const auto& tip = Ins_mesback[static_cast<std::size_t>(i)];
            const auto mes = tip ? tip->GetComponent<items::MesTip>() : nullptr;
            // A tip already rising keeps its way; one still waiting to rise is pushed up.
            if (tip && !tip->destroyed() && (!mes || !mes->istrue))
                tip->transform()->SetLocalPosition({0, 30.0f * static_cast<float>(m_index - i), 0});
        }
    }
    const auto copy = engine::GameObject::Instantiate(tipobj, Tipcontent, false);
    if (!copy) return;
    copy->SetActive(true);
    if (const auto exp = copy->Find("exp"))
        if (const auto t = exp->GetComponent<engine::Text>()) t->SetText(message);
    copy->GetOrAddComponent<items::MesTip>()->Ins_Mesplay();
    Ins_mesback.push_back(copy);
    // Each tip gets the same duration, so the timers are already in order of expiry and OnUpdate
    // need only look at the first.
    m_tipTimers.push_back(engine::Time::time() + kTipSeconds);
}

// Ends the whole run of tips. The list, the timers and the counters have to be reset together,
// because m_index is a position in Ins_mesback. Calling it with no tips does nothing harmful.
void Window_Merge::ClearTips() {
    for (const auto& tip : Ins_mesback)
        if (tip) engine::Destroy(tip);
    Ins_mesback.clear();
    m_tipTimers.clear();
    mes_isplay = false;
    mes_time = 0;
    m_index = 0;
}

void Window_Merge::OnUpdate(int32_t diff) {
    ui::Window::OnUpdate(diff);
    const float now = engine::Time::time();
    // Several timers can end in one frame, hence the loop. An ended timer only lowers the count;
    // the tip objects go together with the last one. Tips at 10.0 and 11.5 end at 12.0 and 13.5,
    // and both are destroyed at 13.5. ClearTips empties the timers, which also ends the loop.
    while (!m_tipTimers.empty() && m_tipTimers.front() <= now) {
        m_tipTimers.erase(m_tipTimers.begin());
        if (--mes_time <= 0) ClearTips();
    }
}

// Passes on the weapon's stone and the number the current level asks for, or 0 when the level has
// no row.
void Window_Merge::SetJumpDrop() {
    const auto weapon = Weapon();
    const auto g = global::Module_Global::instance();
    if (!weapon || !g) return;
    const auto rows = Module_Forging::Insoul_Info();
    const int32_t L = InsoulLevel(item);
    const int32_t count = L < static_cast<int32_t>(rows.size()) && rows[static_cast<std::size_t>(L)]
                              ? rows[static_cast<std::size_t>(L)]->lingshi
                              : 0;
    g->SetTargetMatrial(weapon->elementId, count, {}, nullptr, true);
}

void Window_Merge::_ME(core::ModuleEventOf<Module_Forging>& e) {
    if (e.moduleEvent == Module_Forging::EventInSoulResult) {
        // The pointer form of any_cast gives null for a parameter of another type, and the tip
        // then shows 0 and nothing is thrown.
        const auto* gain = std::any_cast<int32_t>(&e.param1);
        const std::string message = MergeText(19) + std::to_string(gain ? *gain : 0);
        ElementNext();
        InsoulTip(message);
        Element_up();
    } else if (e.moduleEvent == Module_Forging::EventBarPlayAudio) {
        settings::AudioManager::PlayVoice(settings::AudioInLogicInfo::audioConst()->upInsoulSucc);
    } else if (e.moduleEvent == Module_Forging::EventClickAudio) {
        settings::AudioManager::PlaySound(settings::AudioInLogicInfo::audioConst()->insoulToSucc);
    } else if (e.moduleEvent == Module_Forging::EventInSoulRestored) {
        // The server refused: the window shows the bag's record again.
        const auto forging = Module_Forging::instance();
        // item is a shared pointer taken when the window was shown, so a record replaced in the
        // module reaches the window only by fetching it again.
        item = forging ? forging->InsoulItem() : nullptr;
        if (item) ShowItem();
    }
}

void Window_Merge::_ME(core::ModuleEventOf<player::Module_Player>& e) {
    if (e.moduleEvent != player::Module_Player::EventPlayerCurrencyChanged) return;
    const auto weapon = Weapon();
    if (!weapon) return;
    SetColor(weapon->elementId);
    if (const auto forging = Module_Forging::instance()) forging->GlodChange();
}

// Several ways of leaving call this one after another. The count decides whether there is anything
// to send, so a visit without clicks sends nothing.
void Window_Merge::SendPending() {
    const auto forging = Module_Forging::instance();
    if (forging && item && forging->InsouTimes() > 0) forging->SendMarge(item->itemId);
}

// Sends before the module lets go of its copy. The window's own item stays set until PoolReset, so
// the later calls from OnHide and OnClose still have an item id.
void Window_Merge::OnReturn() {
    SendPending();
    if (const auto forging = Module_Forging::instance()) forging->InsoulItem(nullptr);
    Hide(true);
}

// Clicks still pending go out however the window goes away, not only by the return button.
void Window_Merge::OnHide(bool forward) {
    ui::Window::OnHide(forward);
    SendPending();
    // Otherwise tips and counters from this showing would carry over into the next one.
    ClearTips();
}

void Window_Merge::OnClose() {
    // Runs before the base class closes the window, while item is still there.
    SendPending();
    ui::Window::OnClose();
}

void Window_Merge::PoolReset() {
    // A pooled window must not keep the last weapon alive or show it to the next user.
    item.reset();
    ClearTips();
    ui::Window::PoolReset();
}

}  // namespace forging
