/*
 * Turns a weapon's star into entries of its WeaponAttribute configuration and paints the
 * comparison, the cost and the button from them. Open stores the weapon in Module_Forging;
 * OnBecameVisible picks it up and loads weaponAttr and wType, which SetNewUpLoad, SetValue and
 * SuccedTipShow then rely on. A press goes through OnUploadClick to the module and _ME receives
 * the outcome: a failure repaints the button, a success shows the tip and repaints the comparison.
 * Stars count from 1 while the quality list counts from 0, so star s sits at index s - 1.
 */
#include "features/forging/Window_Upload.h"

#include <algorithm>

#include "boot/GeneralConfigInfo.h"
#include "boot/config/ConfigManager.h"
#include "boot/config/ConfigText.h"
#include "combat/action/WeaponAttribute.h"
#include "core/EnumNames.h"
#include "core/Logger.h"
#include "core/text/Format.h"
#include "engine/platform/Random.h"
#include "engine/scene/RectTransform.h"
#include "features/forging/ForgePreviewPanel.h"
#include "features/forging/Module_Forging.h"
#include "features/global/Module_Global.h"
#include "features/items/ItemCells.h"
#include "features/items/Module_Equip.h"
#include "features/records/PropItemInfo.h"
#include "features/items/RecordShortcuts.h"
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
using WeaponLevel = action::WeaponAttribute::WeaponLevel;

std::string UploadText(int32_t index) { return ConfigText::GetDefalutString(Window_Upload::kText, index); }
using ui::SetText;
// Gives 0 when the item has no equipment data. Callers treat 0 as an error, since valid stars
// start at 1.
int32_t Star(const PItemPtr& item) {
    const auto e = RecordMethods::EquipAttr(item);
    return e ? e->star : 0;
}
std::string Grade(const WeaponLevel& level) { return std::string(core::EnumName(level.quality)); }
// Null-tolerant at every step, so callers can pass LevelAt's result straight in; a non-null answer
// also proves that the level itself exists. The raw pointer is borrowed from the configuration,
// which weaponAttr keeps alive.
const action::WeaponAttribute::LevelInfo* FirstAttribute(const WeaponLevel* level) {
    if (!level || !level->attributes || level->attributes->empty()) return nullptr;
    return level->attributes->front().get();
}
// Answers null for an index outside the list, so star arithmetic needs no bounds check of its own:
// star 0 asks for index -1 and gets null.
const WeaponLevel* LevelAt(const action::WeaponAttribute& w, int32_t index) {
    return index >= 0 && index < static_cast<int32_t>(w.quality.size())
               ? w.quality[static_cast<std::size_t>(index)].get()
               : nullptr;
}
// A null item or an unknown type id still reaches SetItemInfo, as a null info; only a missing cell
// is skipped.
void PaintItem(const std::shared_ptr<engine::GameObject>& cell, const PItemPtr& item) {
    const auto info = item ? items::PropItemInfo::Find(item->itemTypeId) : nullptr;
    if (cell) util::ItemCellFunctions::SetItemInfo(cell, info.get(), 0, 0, false);
}

}  // namespace

void Window_Upload::Open(const PItemPtr& weapon) {
    const auto forging = Module_Forging::instance();
    if (!forging || !weapon) return;
    // Must come before ShowAsync, because OnBecameVisible reads the weapon back from the module.
    // The clone keeps this window's weapon separate from the caller's object.
    forging->UpLoadItem(weapon->Clone());
    ui::Window::ShowAsync(kName);
}

void Window_Upload::Widgets(ui::WidgetBinder& b) {
    b(m_weaponIcon, "info/icon");
    b(m_weaponName, "info/name");
    b(m_strengLevel, "info/name/level");
    b(m_leftObj, "preview/damagenumberbackground/left");
    b(m_itemLeft, "preview/damagenumberbackground/left/item_left");
    b(m_levelLeft, "preview/damagenumberbackground/left/level/left_txt");
    b(m_hurtTxt, "preview/damagenumberbackground/left/hurt");
    b(m_hurtLeft, "preview/damagenumberbackground/left/hurt/left_txt");
    b(m_rightObj, "preview/damagenumberbackground/right");
    b(m_itemRight, "preview/damagenumberbackground/right/item_right");
    b(m_levelRight, "preview/damagenumberbackground/right/level");
    b(m_hurtRight, "preview/damagenumberbackground/right/hurt");
    b(m_hurtGap, "preview/damagenumberbackground/right/hurt/right_txt_02");
    b(m_levelNormal, "preview/weaponprogresswhite/no");
    b(m_levelMax, "preview/weaponprogresswhite/yes");
    // The same node is bound twice, as the object to paint and as the button to press. It lies
    // under m_levelNormal, so hiding that node at the top star also takes the debris button away.
    b(m_uploadProp, "preview/weaponprogresswhite/no/0");
    b(m_uploadPropBtn, "preview/weaponprogresswhite/no/0");
    b(m_propHave, "preview/weaponprogresswhite/no/0/numberdi/fenzi");
    b(m_propNeed, "preview/weaponprogresswhite/no/0/numberdi/fenmu");
    b(m_uploadBtn, "UPload_btn");
    b(m_ipLoadText, "UPload_btn/insoul");
    b(Center_plane, "center");
    // Lies under Center_plane's node, so the tip is visible only while both are shown;
    // SuccedTipShow and CloseSuccess switch the two together.
    b(Succedtip, "center/tipsignsccced");
    b(WeaponName, "center/tipsignsccced/success/kuang/namenum/name");
    b(Levelbefore, "center/tipsignsccced/success/kuang/dengjishangxian/levelbefore");
    b(levelNow, "center/tipsignsccced/success/kuang/dengjishangxian/levelafter");
    b(attackbefore, "center/tipsignsccced/success/kuang/gongjilichange/gongjilibefore");
    b(acctacknow, "center/tipsignsccced/success/kuang/gongjilichange/gongjiliafter");
    b(m_upLeftTxt, "center/tipsignsccced/success/kuang/gongjilichange/gongjilibefore/gongjilitext");
    b(m_upRightTxt, "center/tipsignsccced/success/kuang/gongjilichange/gongjiliafter/gongjilitext");
    b(wupinbefore, "center/tipsignsccced/success/kuang/wupin/zb1");
    b(wupinnow, "center/tipsignsccced/success/kuang/wupin/zb2");
}

std::vector<ui::ModuleHandlerInfo> Window_Upload::ModuleHandlers() { return {UI_ME(Window_Upload, Module_Forging)}; }

void Window_Upload::OnOpen() {
    audioup = settings::AudioInLogicInfo::audioConst()->upWeaStageSucc;
    if (m_uploadPropBtn) {
        // Listeners are registered with this as their owner and removed first, so opening the
        // window again does not make one press run the handler twice.
        m_uploadPropBtn->onClick.RemoveListeners(this);
        m_uploadPropBtn->onClick.AddListener([this] { SetJumpInfo(); }, this, "SetJumpInfo");
    }
    if (m_uploadBtn) {
        m_uploadBtn->onClick.RemoveListeners(this);
        m_uploadBtn->onClick.AddListener([this] { OnUploadClick(); }, this, "SendUpLevel");
    }
    if (Center_plane) {
        Center_plane->onClick.RemoveListeners(this);
        Center_plane->onClick.AddListener([this] { CloseSuccess(); }, this, "CloseSuccess");
    }
    static constexpr std::pair<const char*, int32_t> kLabels[] = {{"evolutionbtn/Text", 5},
                                                                  {"center/succedtip/kuang/signsucced/up", 14},
                                                                  {"preview/damagenumberbackground/left/level", 34},
                                                                  {"preview/title01", 37},
                                                                  {"preview/title02", 36}};
    // Fixed captions are filled by path rather than bound as widgets; a path that is absent or
    // carries no Text is skipped.
    for (const auto& [path, index] : kLabels)
        if (const auto go = gameObject() ? gameObject()->Find(path) : nullptr)
            if (const auto t = go->GetComponent<engine::Text>()) t->SetText(UploadText(index));
}

void Window_Upload::CloseSuccess() {
    if (Center_plane) SetShown(Center_plane->gameObject(), false);
    SetShown(Succedtip, false);
}

void Window_Upload::OnBecameVisible(bool oldState, bool forward, const ui::WindowArgs& args) {
    ui::Window::OnBecameVisible(oldState, forward, args);
    const auto forging = Module_Forging::instance();
    // Fetched anew each time the window becomes visible, so it follows the latest Open. Without a
    // weapon the method stops before painting anything.
    m_item = forging ? forging->UpLoadItem() : nullptr;
    global::Module_Global::ShowGlobalLayerDefault(1, true);
    if (!m_item) return;
    weaponAttr = boot::ConfigManager::Get<action::WeaponAttribute>(m_item->itemTypeId);
    if (!weaponAttr) return core::Logger::LogWarning("weaponAttribute not find this id{0}", m_item->itemTypeId);
    const auto* first = FirstAttribute(LevelAt(*weaponAttr, 0));
    if (!first)
        return core::Logger::LogWarning("id{0} weaponAttribute quality or this.attributes length = 0",
                                        m_item->itemTypeId);
    // The first level's main attribute decides the number format for all levels. It has to be set
    // before SetNewUpLoad below, whose SetValue calls read it.
    wType = first->type;
    const auto info = items::PropItemInfo::Find(m_item->itemTypeId);
    const int32_t index = Module_Forging::GetWeaponIndex(info.get());
    // A negative index means no weapon type was found; the icon then stays as it is instead of
    // indexing the name table out of range.
    if (index >= 0) ui::AtlasHelper::SetShared(m_weaponIcon, ForgePreviewPanel::WEAPON_TYPE_IMG_NAMES[index]);
    const auto e = RecordMethods::EquipAttr(m_item);
    SetText(m_strengLevel, "+" + std::to_string(e ? e->strength : 0));
    SetText(m_weaponName, info ? info->itemName : std::string());
    SetNewUpLoad(m_item);
}

// Type 2 holds a fraction shown as a percentage, so 0.25 becomes 25%; type 1 is shown unchanged.
// With any other type the text keeps its previous content.
void Window_Upload::SetValue(const std::shared_ptr<engine::Text>& text, double v) const {
    if (wType == 2) SetText(text, util::FormatFunctions::Format("{0}%", v * 100));
    else if (wType == 1) SetText(text, util::FormatFunctions::Format("{0}", v));
}

void Window_Upload::RefreshButton(bool pressable) {
    // Remembers whether the weapon and debris allow a step, apart from whether a request is
    // pending. That lets the button be repainted later with the same answer once the request ends.
    m_pressable = pressable;
    const auto forging = Module_Forging::instance();
    // One request at a time: the button comes back with the answer.
    if (m_uploadBtn) m_uploadBtn->SetInteractable(pressable && !(forging && forging->UpLoadPending()));
}

void Window_Upload::SetNewUpLoad(const PItemPtr& item) {
    if (!weaponAttr || !item) return;
    // Both records are checked before the first widget is touched, so an unknown debris or weapon
    // id leaves the earlier picture unchanged.
    if (!items::PropItemInfo::Find(weaponAttr->debrisId) || !items::PropItemInfo::Find(item->itemTypeId)) return;
    const int32_t s = Star(item);
    if (s == 0) return core::Logger::LogWarning("server weapon upload level is error {0},id {1}", s, item->itemTypeId);
    // With star 3, the current level is quality[2] and the next one, read further down, is
    // quality[3].
    const WeaponLevel* C = LevelAt(*weaponAttr, s - 1);
    const auto* ca = FirstAttribute(C);
    if (!ca) return core::Logger::LogWarning("have no attr ");
    PaintItem(m_itemLeft, item);
    SetText(m_levelLeft, Grade(*C) + UploadText(23));
    SetText(m_hurtTxt, ConfigText::GetDefalutString(kAttributeText, ca->id));
    SetValue(m_hurtLeft, ca->value);
    // Everything tied to a next star is switched off first and only turned back on where it
    // applies. If the next level has no attribute, the early return below therefore leaves the
    // button disabled.
    SetShown(m_levelNormal, false);
    SetShown(m_levelMax, false);
    SetShown(m_rightObj, false);
    SetShown(m_itemRight, false);
    RefreshButton(false);
    Anchor(m_leftObj, -130, -90);
    // The attribute check above has already ruled out stars beyond the list, so the else branch
    // means exactly the top star: with 5 levels, star 4 still has a next one and star 5 does not.
    if (s < static_cast<int32_t>(weaponAttr->quality.size())) {
        const WeaponLevel* N = LevelAt(*weaponAttr, s);
        const auto* na = FirstAttribute(N);
        if (!na) return core::Logger::LogWarning("have no attr ");
        SetShown(m_rightObj, true);
        SetShown(m_itemRight, true);
        SetShown(m_levelNormal, true);
        PaintItem(m_itemRight, item);
        SetText(m_levelRight, Grade(*N) + UploadText(23));
        SetValue(m_hurtRight, na->value);
        // The gain over the current level, in the same unit as the values: 0.25 to 0.5 is a gap of
        // 0.25, passed to the percentage text as 25.
        const double gap = static_cast<double>(na->value) - ca->value;
        if (wType == 2) SetText(m_hurtGap, util::FormatFunctions::Format(UploadText(42), gap * 100));
        else if (wType == 1) SetText(m_hurtGap, util::FormatFunctions::Format("[+{0}]", gap));
        const auto debris = items::PropItemInfo::Find(weaponAttr->debrisId);
        if (m_uploadProp) util::ItemCellFunctions::SetItemInfo(m_uploadProp, debris.get(), 0, 0, false);
        const auto equip = items::Module_Equip::instance();
        const int32_t H = equip ? equip->GetPropCount(weaponAttr->debrisId) : 0;
        SetText(m_propHave, boot::GeneralConfigInfo::GetColorString(std::to_string(H), 0));
        SetText(m_propNeed, std::to_string(C->debrisNum));
        // The price stands on the current level's entry, not the next one's. Holding exactly the
        // needed amount is enough: 10 held against 10 needed enables the button, 9 does not.
        if (H >= C->debrisNum) {
            SetText(m_propHave, std::to_string(H));
            if (const auto& general = boot::GeneralConfigInfo::defaultConfig(); general && m_propHave)
                m_propHave->SetColor(general->PropEnough);
            RefreshButton(true);
        }
        SetText(m_ipLoadText, UploadText(5));
    } else {
        // With no right side to compare against, the left panel moves to the middle. The button
        // stays disabled from the reset above.
        Anchor(m_leftObj, 0, -90);
        SetShown(m_levelMax, true);
        SetText(m_ipLoadText, UploadText(31));
    }
}

void Window_Upload::OnUploadClick() {
    const auto forging = Module_Forging::instance();
    // Checks the state again instead of relying on the greyed button, so a press that still
    // arrives while a request is pending sends nothing.
    if (!forging || !m_pressable || forging->UpLoadPending()) return;
    forging->SendUpLevel();
    // m_pressable is passed back unchanged; the repaint is there to pick up the module's pending
    // state after sending.
    RefreshButton(m_pressable);
}

void Window_Upload::SuccedTipShow(const PItemPtr& item) {
    if (!item || !weaponAttr) return;
    const auto equip = items::Module_Equip::instance();
    const int32_t type = equip ? equip->ChangeToItemTypeID(item->itemId) : item->itemTypeId;
    if (Center_plane) SetShown(Center_plane->gameObject(), true);
    SetShown(Succedtip, true);
    const int32_t s = Star(item);
    // Runs after the star has gone up, so the item's star is the new one: at star 3 the level
    // before is quality[1] and the level now is quality[2]. Star 1 has no level before it and ends
    // in the warning below.
    const WeaponLevel* B = LevelAt(*weaponAttr, s - 2);
    const WeaponLevel* A = LevelAt(*weaponAttr, s - 1);
    if (!B || !A) return core::Logger::LogWarning("server weapon upload level is error {0},id {1}", s, type);
    const auto* ba = FirstAttribute(B);
    const auto* aa = FirstAttribute(A);
    if (!ba || !aa) return core::Logger::LogWarning("have no attr ");
    PaintItem(wupinbefore, item);
    PaintItem(wupinnow, item);
    SetText(m_upLeftTxt, ConfigText::GetDefalutString(kAttributeText, ba->id));
    SetText(m_upRightTxt, ConfigText::GetDefalutString(kAttributeText, aa->id));
    const auto info = items::PropItemInfo::Find(type);
    SetText(WeaponName, info ? info->itemName : std::string());
    SetText(Levelbefore, util::FormatFunctions::Format(UploadText(51), Grade(*B)));
    SetText(levelNow, util::FormatFunctions::Format(UploadText(51), Grade(*A)));
    SetValue(attackbefore, ba->value);
    SetValue(acctacknow, aa->value);
}

void Window_Upload::SetJumpInfo() {
    if (!weaponAttr || !items::PropItemInfo::Find(weaponAttr->debrisId)) return;
    const int32_t s = Star(m_item);
    // Star equal to the list size is accepted, because s - 1 is then still the last valid index.
    if (s == 0 || s > static_cast<int32_t>(weaponAttr->quality.size()))
        return core::Logger::LogDetail("this star is error");
    const WeaponLevel* level = LevelAt(*weaponAttr, s - 1);
    if (const auto g = global::Module_Global::instance())
        g->SetTargetMatrial(weaponAttr->debrisId, level ? level->debrisNum : 0, {}, nullptr, true);
}

void Window_Upload::_ME(core::ModuleEventOf<Module_Forging>& e) {
    // A failure changes neither star nor debris here, so only the button is repainted, with the
    // last known m_pressable.
    if (e.moduleEvent == Module_Forging::EventUpLoadFailed) return RefreshButton(m_pressable);
    if (e.moduleEvent != Module_Forging::EventUpLoadSucced) return;
    // Two voices are expected; a shorter list plays what it has.
    if (!audioup.empty()) {
        // Limits the choice to the first two voices: a list of 5 gives last = 1, a list of 1 gives
        // last = 0 and so index 0.
        const int32_t last = std::min<int32_t>(1, static_cast<int32_t>(audioup.size()) - 1);
        settings::AudioManager::PlayVoice(audioup[static_cast<std::size_t>(engine::Random::Range(0, last + 1))]);
    }
    // Both calls read the star from m_item as it stands now. The tip looks back one level from it,
    // while SetNewUpLoad looks ahead to the following step.
    SuccedTipShow(m_item);
    SetNewUpLoad(m_item);
}

// Drops the weapon and its configuration so a reused window does not start with the previous ones.
// With wType back at 0, SetValue writes nothing until OnBecameVisible sets it again.
void Window_Upload::PoolReset() {
    m_item.reset();
    weaponAttr.reset();
    audioup.clear();
    wType = 0;
    m_pressable = false;
    ui::Window::PoolReset();
}

}  // namespace forging
