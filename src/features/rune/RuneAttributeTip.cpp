/*
 * Fills a rune's tip card from its item record: cell, name, level, random attributes, suit lines
 * and lock. SetAttrInfo drives the rest and needs both a card and an item whose type has a config
 * row; otherwise the card keeps what it showed. Suit lines are lit from the worn counts kept by
 * Module_Rune. After filling, the lock toggle's listener is the one path back: it passes the new
 * state to Module_Cangku, writes it into the item record and redraws that part of the card.
 */
#include "features/rune/RuneAttributeTip.h"

#include <cmath>
#include <string>

#include "boot/GeneralConfigInfo.h"
#include "boot/config/ConfigManager.h"
#include "combat/buff/BuffInfo.h"
#include "engine/ui/Selectable.h"
#include "features/forging/GrowAttributeInfo.h"
#include "features/items/ItemCells.h"
#include "features/items/Module_Cangku.h"
#include "features/records/PropItemInfo.h"
#include "features/rune/Module_Rune.h"
#include "features/rune/RuneConfigs.h"
#include "net/messages/Records.h"
#include "ui/window/Window.h"
#include "util/TextLookup.h"
#include "util/UiText.h"
#include "util/Util.h"
#include "ui/Parts.h"
#include "features/rune/RuneParts.h"

namespace rune {

namespace {

using util::UiTextFunctions;

// The lit and unlit colours of a suit line, as the global config gives them now.
engine::Color LitColour() { return boot::GeneralConfigInfo::defaultConfig()->RuneConclude; }
engine::Color UnlitColour() { return boot::GeneralConfigInfo::defaultConfig()->RuneNormal; }

using ui::Child;
std::shared_ptr<engine::Text> Label(const std::shared_ptr<engine::GameObject>& o, std::string_view path) {
    const auto c = Child(o, path);
    return c ? c->GetComponent<engine::Text>() : nullptr;
}
void Show(const std::shared_ptr<engine::GameObject>& o, bool on) {
    if (o) o->SetActive(on);
}

// Attributes 9 to 13 are rates, shown as percentages.
std::string Percent(double v) { return util::Util::Format("{0:P2}", v); }

// The item must not be null, as it is read unchecked; callers test it first. A record without rune
// attributes is drawn with 0 stars.
void FillCell(const std::shared_ptr<engine::GameObject>& card, const std::shared_ptr<net::PItem>& item) {
    const auto d = items::PropItemInfo::Find(item->itemTypeId);
    const auto* a = item->growAttr ? item->growAttr->runeAttr.get() : nullptr;
    if (const auto goods = Child(card, "wupin"))
        util::ItemCellFunctions::SetItemInfo(goods, d.get(), 0, 0, true, a ? a->star : 0);
}

// The text treats every nonzero value as one state, while the images match exactly 1 or 0, so any
// other value hides both images.
void ShowLockState(const std::shared_ptr<engine::GameObject>& card, int32_t isLock) {
    UiTextFunctions::SetText(Label(card, "wupin/lock/txt"), RuneAttributeTip::kPublicText, isLock != 0 ? 34 : 33);
    Show(Child(card, "wupin/lock/img"), isLock == 1);
    Show(Child(card, "wupin/lock/unlock_img"), isLock == 0);
}

}  // namespace

void RuneAttributeTip::SetAttrInfo(const std::shared_ptr<engine::GameObject>& card,
                                   const std::shared_ptr<net::PItem>& item, bool isEquip) {
    if (!card || !item) return;
    const auto d = items::PropItemInfo::Find(item->itemTypeId);
    if (!d) return;
    const auto* a = item->growAttr ? item->growAttr->runeAttr.get() : nullptr;
    FillCell(card, item);
    UiTextFunctions::SetText(Label(card, "intensifyLevel"), d->itemName);
    UiTextFunctions::SetText(Label(card, "intensifyLevel/intentifyText"), std::string_view("+{0}"),
                             a ? static_cast<int32_t>(a->level) : 0);
    RefreshChildrenAttribute(Child(card, "attributeGrid"), item);
    const auto two = Label(card, "suitattributeGrid/twoSuite_text");
    const auto four = Label(card, "suitattributeGrid/fourSuite_text");
    // Both lines are first written unlit, which clears a lit colour left by an earlier fill. A
    // rune that is not worn stops here, even if others of its suit are worn.
    ShowSuiteWords(d->suite, two, four, false, false, false);
    if (isEquip && d->suite != 0)
        if (const auto runes = Module_Rune::instance()) {
            const int32_t count = runes->SuitCount(d->suite);
            // With 3 worn runes only the two-piece line is lit; with 4 both are.
            if (count >= 2) ShowSuiteWords(d->suite, two, four, true, count > 3, false);
        }
    SetLock(card, item);
}

void RuneAttributeTip::RefreshChildrenAttribute(const std::shared_ptr<engine::GameObject>& grid,
                                                const std::shared_ptr<net::PItem>& item) {
    if (!grid || !item) return;
    const auto* a = item->growAttr ? item->growAttr->runeAttr.get() : nullptr;
    const std::size_t shown = a ? a->randAttrs.size() : 0;
    const auto t = grid->transform();
    const int count = t ? t->childCount() : 0;
    // The card's existing rows set the limit: with 5 rows, 3 attributes hide the last two rows,
    // while 7 attributes show just the first 5.
    for (std::size_t i = 0; i < static_cast<std::size_t>(count); ++i) {
        const auto child = t->GetChild(static_cast<int>(i));
        const auto row = child ? child->gameObject() : nullptr;
        Show(row, i < shown);
        // Testing i against shown first also protects a: without rune attributes shown is 0, so a
        // is not dereferenced.
        if (i >= shown || !row || !a->randAttrs[i]) continue;
        const auto& attr = *a->randAttrs[i];
        // The attribute is named by its growth row's attribute; one without a row keeps the row's old texts.
        const auto grow = boot::ConfigManager::Get<forging::GrowAttributeInfo>(attr.itemAttrId);
        if (!grow) continue;
        const uint32_t id = grow->attrId;
        UiTextFunctions::SetText(Label(row, "attName"), kAttributeText, static_cast<int32_t>(id));
        // A plain value loses its fraction, so 12.9 reads +12; a rate of 0.125 becomes 12.5
        // percent.
        const std::string value =
            IsRate(id) ? Percent(attr.attrVal) : std::to_string(static_cast<int64_t>(std::trunc(attr.attrVal)));
        UiTextFunctions::SetText(Label(row, "Text"), "+" + value);
    }
}

// The suit number is the key of the RuneBuffInfo row. Without such a row both labels keep their
// text and colour.
void RuneAttributeTip::ShowSuiteWords(uint32_t suite, const std::shared_ptr<engine::Text>& twoText,
                                      const std::shared_ptr<engine::Text>& fourText, bool isTwo, bool isFour,
                                      bool isInBigShowPanel) {
    if (suite > INT32_MAX) return;
    const auto buff = boot::ConfigManager::Get<RuneBuffInfo>(static_cast<int32_t>(suite));
    if (!buff) return;
    const std::string name = util::TextLookupFunctions::GetString(kAttributeText, static_cast<int32_t>(buff->attrId));
    if (twoText) twoText->SetColor(isTwo ? LitColour() : UnlitColour());
    const int32_t twoIndex = isInBigShowPanel ? 39 : 0;
    // Add type 2 is a percentage for any attribute, type 1 only for a rate. Other types change the
    // colour but leave the wording.
    if (buff->addType == 2 || (buff->addType == 1 && IsRate(buff->attrId)))
        UiTextFunctions::SetText(twoText, kRuneText, twoIndex, name, Percent(buff->value));
    else if (buff->addType == 1) UiTextFunctions::SetText(twoText, kRuneText, twoIndex, name, buff->value);
    if (fourText) fourText->SetColor(isFour ? LitColour() : UnlitColour());
    const auto desc = boot::ConfigManager::Get<combat::BuffInfo>(buff->buffId);
    if (!desc) return;
    if (isInBigShowPanel) UiTextFunctions::SetText(fourText, desc->desc);
    else UiTextFunctions::SetText(fourText, kRuneText, 1, desc->desc);
}

void RuneAttributeTip::SetLock(const std::shared_ptr<engine::GameObject>& card,
                               const std::shared_ptr<net::PItem>& item) {
    const auto lock = Child(card, "wupin/lock");
    const auto toggle = lock ? lock->GetComponent<engine::Toggle>() : nullptr;
    if (!item) return;
    if (toggle) {
        // Listeners go first, so refilling the card does not leave one acting on the previous
        // item. Setting the toggle without notifying keeps a mere fill from sending a lock change.
        toggle->onValueChanged.RemoveAllListeners();
        toggle->SetIsOnWithoutNotify(item->isLock != 0);
    }
    ShowLockState(card, item->isLock);
    if (!toggle) return;
    // The card is held weakly because its own toggle keeps this listener; a strong pointer would
    // form a cycle and keep the card alive. The item is held strongly, so its record outlives the
    // fill.
    std::weak_ptr<engine::GameObject> weakCard = card;
    toggle->onValueChanged.AddListener([weakCard, item](bool on) {
        const auto c = weakCard.lock();
        if (auto ware = items::Module_Cangku::instance()) ware->SetLock(item->itemId, on ? 1 : 0);
        item->isLock = on ? 1 : 0;
        ShowLockState(c, item->isLock);
        // FillCell hands on the config row's raw pointer, so the row is looked up here before
        // redrawing.
        if (c && items::PropItemInfo::Find(item->itemTypeId)) FillCell(c, item);
    });
}

}  // namespace rune
