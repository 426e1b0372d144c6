/*
 * Draws an item or pet record into a cell made of named child nodes such as "quality", "icon" and
 * "stars". SetItemInfo does the main work, and the pet variant runs it first and then replaces the
 * icon. Cell templates may lack some of the children, so the steps test for their node and skip it
 * when absent. Sprites go through the ItemIconSource hooks, which BindAtlases connects to the
 * atlas helper, and label patterns come from one text entry list shared by the cells.
 */
#include "features/items/ItemCells.h"

#include "core/text/Format.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/NodeLabel.h"
#include "ui/AtlasHelper.h"
#include "util/SceneTree.h"
#include "util/TextLookup.h"
#include "util/UiText.h"

namespace util {

core::Hook<void(const std::shared_ptr<engine::Image>&, const items::PropItemInfo&)> ItemIconSource::setItemIcon{
    "ItemIconSource::setItemIcon"};
core::Hook<void(const std::shared_ptr<engine::Image>&, const std::string& icon)> ItemIconSource::setPetIcon{
    "ItemIconSource::setPetIcon"};
core::Hook<void(const ItemCellFunctions::Object& cell, const items::PropItemInfo* info, int32_t level, int32_t star)>
    ItemCellFunctions::setRestrainData{"ItemCellFunctions::setRestrainData"};

void ItemIconSource::BindAtlases() {
    setItemIcon.Set([](const std::shared_ptr<engine::Image>& image, const items::PropItemInfo& item) {
        const auto [atlas, sprite] = ui::AtlasHelper::ItemIcon(&item);
        ui::UIAtlasTarget::SetSprite(image, atlas, sprite, nullptr, false);
    });
    setPetIcon.Set([](const std::shared_ptr<engine::Image>& image, const std::string& icon) {
        ui::AtlasHelper::SetPetIcon(image, icon);
    });
}

namespace {

constexpr int32_t kCellText = 32;

// Text 32 of the tables, or the built-in entries; looked up once.
const std::vector<std::string>& CellTexts() {
    // The copy is made when the first cell is filled and then kept. Entry 0 is the count, 1 the
    // name, 2 the name with count, 3 the level: with the built-in entries, count 12 reads "×12"
    // and level 3 reads "+3".
    static const std::vector<std::string> texts = [] {
        if (const auto* t = TextSource::Find(kCellText)) return *t;
        return std::vector<std::string>{"×{0}", "{0}", "{0} ×{1}", "+{0}"};
    }();
    return texts;
}

std::shared_ptr<engine::GameObject> Child(const std::shared_ptr<engine::GameObject>& o, std::string_view path) {
    return engine::Live(o) ? o->Find(path) : nullptr;
}

std::shared_ptr<engine::Text> TextAt(const std::shared_ptr<engine::GameObject>& o) {
    return o ? o->GetComponent<engine::Text>() : nullptr;
}

void ShowOnly(const std::shared_ptr<engine::GameObject>& parent, const std::string& name) {
    if (parent) SceneTreeFunctions::DisableAllChildren(parent->transform(), name, true);
}

}  // namespace

// Degrees by rune sub-type: 2 turns the back by -120, 5 by 60. A sub-type outside 0 to 6 gives no
// turn, which also guards the array index.
float ItemCellFunctions::RuneBackRotation(int32_t subType) {
    static const float angles[7] = {0, -60, -120, 0, -180, 60, 120};
    return subType >= 0 && subType < 7 ? angles[subType] : 0.0f;
}

// A null record leaves the cell untouched here, while the GameObject overload draws the empty
// record for it.
void ItemCellFunctions::SetItemInfo(const Trans& t, const items::PropItemInfo* itemInfo, int32_t level, int32_t count,
                                    bool showStar, int32_t star) {
    if (!t || !itemInfo) return;
    SetItemInfo(t->gameObject(), itemInfo, level, count, showStar, star);
}

void ItemCellFunctions::SetItemInfo(const Object& o, const items::PropItemInfo* itemInfo, int32_t level, int32_t count,
                                    bool showStar, int32_t star) {
    if (!engine::Live(o)) return;
    const items::PropItemInfo& info = itemInfo ? *itemInfo : *items::PropItemInfo::empty();
    const auto& texts = CellTexts();
    setRestrainData(o, &info, level, star);
    // For a rune the star count picks the frame, the back and the number of lit stars; for other
    // items the quality does.
    const bool rune = info.itemType == items::PropType::Rune;
    const std::string starText = std::to_string(star);
    auto quality = Child(o, "quality");
    auto qualityRune = Child(o, "qualityRune");
    auto stars = Child(o, "stars");
    auto intentify = Child(o, "intentify");

    auto countLabel = TextAt(Child(o, "numberdi/count"));
    if (countLabel) UiTextFunctions::SetText(countLabel, TextSource::Ask(kCellText, &texts, 0), count);
    // The phone shows the item by its picture; the terminal reads its name (with the count it shows).
    engine::SetShownName(*o, info.itemName);
    if (auto name = TextAt(Child(o, "name"))) {
        // The count joins the name when the cell has no count label and the count is at least 1,
        // so it is not shown twice.
        if (count < 1 || countLabel)
            UiTextFunctions::SetText(name, TextSource::Ask(kCellText, &texts, 1), info.itemName);
        else UiTextFunctions::SetText(name, TextSource::Ask(kCellText, &texts, 2), info.itemName, count);
    }
    if (quality) quality->SetActive(true);
    if (qualityRune) qualityRune->SetActive(true);
    // Frames are children named by number: quality 4 keeps child "4", a three-star rune keeps
    // child "3".
    ShowOnly(quality, rune ? starText : std::to_string(info.quality));
    // A reused cell may still show a rune's back, so for other items its children are switched
    // off.
    if (qualityRune) {
        if (rune) ShowOnly(qualityRune, starText);
        else SceneTreeFunctions::DisableAllChildren(qualityRune->transform());
    }
    if (intentify) {
        intentify->SetActive(true);
        // At level 0 the node stays active, but its picture and the mark are hidden.
        if (auto img = intentify->GetComponent<engine::Image>()) img->SetEnabled(level > 0);
        if (auto mark = intentify->FindChild("mark")) {
            mark->SetActive(level > 0);
            auto label = TextAt(mark);
            if (!label) label = TextAt(mark->FindChild("Text"));
            if (label) UiTextFunctions::SetText(label, TextSource::Ask(kCellText, &texts, 3), level);
        }
    }
    if (auto icon = Child(o, "icon")) {
        auto image = icon->GetComponent<engine::Image>();
        if (image) ItemIconSource::setItemIcon(image, info);
        // The icon takes the size of the frame that applies to this item type, so it fits
        // whichever one is shown.
        auto frame = rune ? qualityRune : quality;
        auto iconRect = icon->rectTransform();
        if (iconRect && frame && frame->rectTransform()) iconRect->SetSizeDelta(frame->rectTransform()->sizeDelta());
        // The turn goes to the back child that ShowOnly kept for this star count.
        if (rune && qualityRune)
            if (auto back = qualityRune->FindChild(starText))
                back->transform()->SetLocalEulerAngles({0, 0, RuneBackRotation(info.subType)});
    }
    if (auto idLabel = Child(o, "id")) {
        UiTextFunctions::SetText(TextAt(idLabel), std::to_string(info.ID));
        idLabel->SetActive(false);
    }
    if (stars) {
        if (!showStar) {
            stars->SetActive(false);
        } else {
            auto row = stars->FindChild("count");
            stars->SetActive(row != nullptr);
            // With n = 4 and five children, "1" to "4" are lit and "5" is off; an n above the
            // child count lights the whole row.
            if (row) {
                const int n = rune ? star : info.quality;
                for (int i = 1; i <= row->childCount(); ++i)
                    if (auto s = row->FindChild(std::to_string(i))) s->SetActive(i <= n);
            }
        }
    }
}

void ItemCellFunctions::SetPetInfo(const Trans& t, const items::PropItemInfo* record, const std::string& icon) {
    if (!t) return;
    // Goes through the GameObject overload with count 0 and level 0. It sets the item's own icon,
    // so the pet icon has to be written after it.
    SetItemInfo(t->gameObject(), record ? record : items::PropItemInfo::empty().get(), 0, 0, true, 1);
    auto node = Child(t->gameObject(), "icon");
    if (node)
        if (auto image = node->GetComponent<engine::Image>()) ItemIconSource::setPetIcon(image, icon);
}

// Touches the quality frame and the icon alone; name, count, stars and level mark keep what they
// showed.
void ItemCellFunctions::SetPetSimpleInfo(const Trans& t, int32_t quality, const std::string& icon) {
    if (!t) return;
    ShowOnly(Child(t->gameObject(), "quality"), std::to_string(quality));
    if (auto node = Child(t->gameObject(), "icon"))
        if (auto image = node->GetComponent<engine::Image>()) ItemIconSource::setPetIcon(image, icon);
}

// The icon list must be in the order default, katana, giant axe, gloves, gun, fashion. Any type
// but FashionCloth has its sub-type read as a weapon's.
void ItemCellFunctions::SetEquipTypeIcon(const std::vector<Image>& icons, items::PropType type, int32_t subType) {
    std::size_t pick = 0;
    if (type == items::PropType::FashionCloth) {
        pick = 5;
    } else {
        switch (static_cast<items::WeaponSubType>(subType)) {
            case items::WeaponSubType::Katana: pick = 1; break;
            case items::WeaponSubType::GiantAxe: pick = 2; break;
            case items::WeaponSubType::Gloves: pick = 3; break;
            case items::WeaponSubType::Gun: pick = 4; break;
            default: pick = 0;
        }
    }
    // A list shorter than the pick ends with no icon shown: a gun (4) with four icons hides them
    // all.
    for (std::size_t i = 0; i < icons.size(); ++i)
        if (icons[i])
            if (auto go = icons[i]->gameObject()) go->SetActive(i == pick);
}

}  // namespace util
