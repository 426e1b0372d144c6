/*
 * Turns a soul's roll into display text and writes it onto a fixed set of layout nodes. The
 * constructor finds those nodes once by path and hides the attribute line that serves as a
 * template. Init chooses the owned or the empty side, takes the computed strings from GetSoulInfo
 * and rebuilds the attribute lines from copies of the template. GetSoulInfo touches no node, so it
 * also works without a layout.
 */
#include "features/forging/SoulEntry.h"

#include "boot/GeneralConfigInfo.h"
#include "boot/config/ConfigManager.h"
#include "boot/config/ConfigText.h"
#include <algorithm>

#include "core/text/Format.h"
#include "features/items/EvolveEquipInfo.h"
#include "features/player/AttributeDisplay.h"
#include "net/messages/Records.h"
#include "ui/AtlasHelper.h"
#include "ui/Shown.h"
#include "util/TextLookup.h"
#include "util/UiText.h"
#include "features/forging/FurnaceParts.h"

namespace forging {

namespace {

using parts::At;

}  // namespace

SoulEntry::SoulEntry(const std::shared_ptr<engine::GameObject>& root) {
    if (!root) return;
    ownNode = root->Find("Own");
    noneNode = root->Find("None");
    attributeGroup = root->Find("Own/attrPart/attr_group");
    attributeTemplate = root->Find("Own/attrPart/attr_group/attr_item");
    awakePercent = At<engine::Text>(root, "Own/awakePart/awake");
    grade = At<engine::Text>(root, "Own/levelPart/level");
    name = At<engine::Text>(root, "Own/namePart");
    desc = At<engine::Text>(root, "Own/desPart");
    icon = At<engine::Image>(root, "Own/avatarPart/avatar");
    ui::SetShown(attributeTemplate, false);
}

// myriadRate is the position inside soulMapRange in ten-thousandths: 5000 gives a rate of 0.5,
// which a range of 0.8 to 1.2 maps to 1.0, shown as one hundred percent. A null record returns an
// empty Info.
SoulEntry::Info SoulEntry::GetSoulInfo(const std::shared_ptr<net::PSoulAttr>& rSoulAttr) {
    Info info;
    if (!rSoulAttr) return info;
    const float rate = static_cast<float>(rSoulAttr->myriadRate) * 0.0001f;
    const auto& general = boot::GeneralConfigInfo::defaultConfig();
    const auto* range = general && general->soulMapRange ? &*general->soulMapRange : nullptr;
    const float low = range && !range->empty() ? (*range)[0] : 0.0f;
    // With a single entry high equals low, so the roll no longer affects the percentage; without a
    // range both are zero.
    const float high = range && range->size() > 1 ? (*range)[1] : low;
    const float value = low + rate * (high - low);
    info.percent = util::FormatFunctions::Format("{0:P2}", value);
    // An empty grade table gives no grade rather than an index before its start.
    if (const auto* grades = util::TextSource::Find(kGradeText); grades && !grades->empty()) {
        const int32_t n = static_cast<int32_t>(grades->size());
        const float product = rate * static_cast<float>(n);
        // With five grades a rate of 0.5 gives 2.5, hence index 2; a full rate of 1 gives 5, which
        // the clamp pulls back to the last index, 4.
        const int32_t index = std::clamp(static_cast<int32_t>(product), 0, n - 1);
        info.grade = util::TextSource::Ask(kGradeText, grades, index);
    }
    for (const auto& a : rSoulAttr->soulAttrs)
        if (a)
            info.attributes.push_back(util::FormatFunctions::Format("{0}+", player::AttributeForShow::TypeString(a)) +
                                      util::FormatFunctions::Format("{0}", player::AttributeForShow::ValueString(a)));
    return info;
}

void SoulEntry::Init(const std::shared_ptr<net::PSoulAttr>& rSoulAttr) {
    const auto soul = boot::ConfigManager::Get<SoulInfo>(rSoulAttr ? rSoulAttr->soulId : 0);
    ui::SetShown(ownNode, soul != nullptr);
    ui::SetShown(noneNode, soul == nullptr);
    if (!soul) return;
    const Info info = GetSoulInfo(rSoulAttr);
    util::UiTextFunctions::SetText(name, boot::ConfigText::GetDefalutString(soul->nameId, 0));
    util::UiTextFunctions::SetText(awakePercent, info.percent);
    util::UiTextFunctions::SetText(grade, info.grade);
    util::UiTextFunctions::SetText(desc, boot::ConfigText::GetDefalutString(soul->descId, 0));
    if (icon && soul->icon) ui::AtlasHelper::SetShared(icon, *soul->icon);
    if (!attributeGroup || !attributeTemplate) return;
    // Iterates over a copy of the child list, so destroying lines cannot disturb the loop.
    // Skipping inactive children keeps a line retired by an earlier Init from being destroyed
    // twice.
    for (const auto& child : std::vector(attributeGroup->children()))
        if (child && child != attributeTemplate && child->activeSelf()) {
            child->SetActive(false);
            engine::Destroy(child);
        }
    for (const auto& line : info.attributes) {
        const auto copy = engine::GameObject::Instantiate(attributeTemplate, attributeGroup);
        if (!copy) continue;
        copy->SetActive(true);
        util::UiTextFunctions::SetText(copy->GetComponent<engine::Text>(), line);
    }
}

}  // namespace forging
