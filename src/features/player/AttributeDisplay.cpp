/*
 * Builds the texts for attribute rows and the list of changes between two items. A network record
 * is first copied into an item attribute, so both record kinds go through the same rounding and
 * formatting in AttributeForShow. The static text helpers load their argument into one shared
 * instance and read it back at once, while the binder works on an instance of its own. The item
 * comparison skips that path: it reads raw values from both items and scales percentages as each
 * entry is constructed.
 */
#include "features/player/AttributeDisplay.h"

#include <algorithm>
#include <cmath>

#include "boot/GeneralConfigInfo.h"
#include "boot/config/ConfigManager.h"
#include "boot/config/ConfigText.h"
#include "core/text/Format.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "features/items/RecordShortcuts.h"
#include "features/player/Module_Player.h"
#include "net/messages/Records.h"
#include "ui/Parts.h"

namespace player {

namespace {

// Halves to the even neighbour, whatever rounding mode is in force.
double RoundHalfEven(double v) {
    // With floor, diff lies from 0 up to 1 for negative input too: 2.5 gives 2, 3.5 gives 4, and
    // -2.5 (down -3, odd) gives -2.
    const double down = std::floor(v), diff = v - down;
    if (diff > 0.5) return down + 1;
    if (diff < 0.5) return down;
    return std::fmod(down, 2.0) == 0 ? down : down + 1;
}

std::shared_ptr<items::ItemAttachAttr> FromRecord(const std::shared_ptr<net::PItemAttachAttr>& r) {
    if (!r) return nullptr;
    auto a = std::make_shared<items::ItemAttachAttr>();
    a->id = r->id;
    a->type = r->type;
    a->value = r->value;
    return a;
}

using ui::SetText;

}  // namespace

// Holds on to the attribute set last until the next static call replaces it, so callers must take
// the text and not rely on the instance's state.
AttributeForShow& AttributeForShow::s_afs() {
    static AttributeForShow shared;
    return shared;
}

// Type 2 makes any ID a ratio; IDs 9 to 13 are ratios whatever their type.
bool AttributeForShow::IsRatio() const {
    return Attribute && (Attribute->type == 2 || (Attribute->id >= 9 && Attribute->id <= 13));
}

double AttributeForShow::Value() const {
    if (!Attribute) return 0;
    // Ratios keep four decimals, which is two decimals of a per cent: 0.12346 becomes 1234.6, then
    // 1235, then 0.1235, shown as 12.35 per cent.
    if (IsRatio()) return RoundHalfEven(Attribute->value * 10000) * 0.0001;
    if (Attribute->id == 16) return Attribute->value;
    return RoundHalfEven(Attribute->value);
}

std::string AttributeForShow::TypeString() const {
    return Attribute ? boot::ConfigText::GetDefalutString(kNames, Attribute->id) : std::string();
}

std::string AttributeForShow::ValueString() const {
    if (!Attribute) return {};
    return util::FormatFunctions::Format(IsRatio() ? "{0:P2}" : "{0}", Value());
}

std::string AttributeForShow::ToString() const {
    return util::FormatFunctions::Format("{0}+{1}", TypeString(), ValueString());
}

std::string AttributeForShow::TypeString(const std::shared_ptr<items::ItemAttachAttr>& attribute) {
    if (!attribute) return {};
    s_afs().SetAttribute(attribute);
    return s_afs().TypeString();
}

std::string AttributeForShow::ValueString(const std::shared_ptr<items::ItemAttachAttr>& attribute) {
    if (!attribute) return {};
    s_afs().SetAttribute(attribute);
    return s_afs().ValueString();
}

std::string AttributeForShow::TypeString(const std::shared_ptr<net::PItemAttachAttr>& attribute) {
    return TypeString(FromRecord(attribute));
}

std::string AttributeForShow::ValueString(const std::shared_ptr<net::PItemAttachAttr>& attribute) {
    return ValueString(FromRecord(attribute));
}

// Subtracts the rounded values, so the result agrees with the two numbers on screen: for
// whole-number attributes, 10.4 and 7.6 show as 10 and 8 and give 2, not 2.8. The result has its
// own copy of the attribute; a and b stay unchanged.
std::shared_ptr<AttributeForShow> operator-(const std::shared_ptr<AttributeForShow>& a,
                                            const std::shared_ptr<AttributeForShow>& b) {
    if (!a || !b || !a->Attribute || !b->Attribute) return nullptr;
    if (a->Attribute->type != b->Attribute->type || a->Attribute->id != b->Attribute->id) return nullptr;
    auto d = std::make_shared<items::ItemAttachAttr>(*a->Attribute);
    d->value = a->Value() - b->Value();
    return std::make_shared<AttributeForShow>(d);
}

void AttributeBinder::Bind(const AttributeForShow& attribute) {
    SetText(name, attribute.TypeString());
    SetText(value, attribute.ValueString());
}

void AttributeBinder::Bind(const std::shared_ptr<net::PItemAttachAttr>& attribute) {
    Bind(AttributeForShow(FromRecord(attribute)));
}

void AttributeBinder::Bind(const std::shared_ptr<items::ItemAttachAttr>& attribute) {
    Bind(AttributeForShow(attribute));
}

// Must run before Init, which writes to the texts found here. Without the child, leftValue stays
// null.
void AttributeGrowDisplay::Awake() {
    attributeName = gameObject()->GetComponent<engine::Text>();
    auto left = gameObject()->FindChild("left_txt");
    leftValue = left ? left->GetComponent<engine::Text>() : nullptr;
}

void AttributeGrowDisplay::Init(const std::shared_ptr<net::PItemAttachAttr>& attribute) {
    SetText(attributeName, AttributeForShow::TypeString(attribute));
    SetText(leftValue, AttributeForShow::ValueString(attribute));
}

AttributePreviewDetail::AttributePreviewDetail(uint16_t attributeId, double oldV, double newV)
    : id(attributeId), oldValue(oldV), newValue(newV) {
    FixPercentAttribute();
}

// Scales in place, so 0.05 becomes 5 and a second call would make it 500. The three-argument
// constructor already calls it; the one-argument constructor does not.
void AttributePreviewDetail::FixPercentAttribute() {
    if (!boot::GeneralConfigInfo::IsPercentAttribute(id)) return;
    oldValue *= 100;
    newValue *= 100;
}

std::vector<AttributePreviewDetail> AttributePreviewDetail::GetAllChangeAttributes(
    const std::shared_ptr<net::PItem>& ori, const std::shared_ptr<net::PItem>& other) {
    using util::RecordMethods;
    std::vector<AttributePreviewDetail> list;
    if (!ori || !other) return list;
    // The union of both ID lists: ori's order first, then the IDs that only other has, so an
    // attribute gained or lost altogether still gets an entry.
    auto ids = RecordMethods::GetAllFixedAttributrIds(ori);
    for (uint16_t id : RecordMethods::GetAllFixedAttributrIds(other))
        if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    for (uint16_t id : ids) {
        const double o = RecordMethods::GetFixedAttirbute(ori, id), n = RecordMethods::GetFixedAttirbute(other, id);
        // One positive side is enough to keep the pair: 0 against 12 is listed as a gain. Equal
        // values are listed as well.
        if (o <= 0 && n <= 0) continue;
        list.emplace_back(id, o, n);
    }
    // The element attack an insoul level gives: the insoul table's row of the item's insoul level.
    auto insoul = [](const std::shared_ptr<net::PItem>& item) -> double {
        // This check has to come before the line that reaches through growAttr and equipAttr.
        if (RecordMethods::InvalidGrowAttr(item)) return 0;
        const int32_t level = item->growAttr->equipAttr->level;
        if (level == 0) return 0;
        return Module_Player::Services::insoulAttribute(level);
    };
    const double o = insoul(ori), n = insoul(other);
    // Added as its own last entry under ID 18, not summed into a fixed attribute.
    if (o > 0 || n > 0) list.emplace_back(uint16_t{18}, o, n);
    return list;
}

// Works on a copy of the list, so a keeps its length, but the attributes themselves are shared
// with both inputs.
std::vector<std::shared_ptr<items::ItemAttachAttr>> operator+(
    const BaseAttribute& a, const std::vector<std::shared_ptr<items::ItemAttachAttr>>& addition) {
    auto list = a.attributes;
    list.insert(list.end(), addition.begin(), addition.end());
    return list;
}

}  // namespace player
