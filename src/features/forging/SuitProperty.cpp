/*
 * Shows a suit's progress by lighting piece marks and building one text line per effect stage. The
 * constructor binds the nodes and hides the line template; each Init then discards the lines of
 * the previous call, which it tracks in attributeList, and builds new ones from the suit's record.
 * One number, lit, drives the marks, the name's count, the line colours and the animation, so they
 * agree.
 */
#include "features/forging/SuitProperty.h"

#include "boot/config/ConfigManager.h"
#include "boot/config/ConfigText.h"
#include "core/text/Format.h"
#include "features/items/EvolveEquipInfo.h"
#include "ui/ColorGroup.h"
#include "ui/Shown.h"
#include "ui/tween/TweenBase.h"
#include "util/TextLookup.h"
#include "util/UiText.h"
#include "features/forging/ForgingParts.h"

namespace forging {

namespace {}  // namespace

SuitProperty::SuitProperty(const std::shared_ptr<engine::GameObject>& root) {
    if (!root) return;
    Root = group = root;
    suitName = TextAt(root, "name");
    templete = root->Find("0");
    for (std::size_t i = 0; i < activePoints.size(); ++i)
        activePoints[i] = root->Find("name/" + std::to_string(i) + "/active");
    ui::SetShown(templete, false);
}

// For a worn item with num 2, lit is 2: marks 0 and 1 are on, stages 0 and 1 take the active
// colour, and breath animates stage 1. With isDressOn false, lit is 0 and the name reads 0/3.
void SuitProperty::Init(int32_t suitId, int32_t num, bool isDressOn, bool breath) {
    if (!Root) return;
    const int32_t lit = isDressOn ? num : 0;
    for (std::size_t i = 0; i < activePoints.size(); ++i) ui::SetShown(activePoints[i], static_cast<int32_t>(i) < lit);
    for (const auto& line : attributeList) {
        if (!line) continue;
        line->SetActive(false);
        engine::Destroy(line);
    }
    attributeList.clear();
    const auto suit = suitId < 1 ? nullptr : boot::ConfigManager::Get<SuitInfo>(suitId);
    // An id below 1 or without a record hides the whole block; a later Init with a valid suit
    // shows it again.
    if (!suit) return ui::SetShown(Root, false);
    ui::SetShown(Root, true);
    util::UiTextFunctions::SetText(suitName,
                                   util::FormatFunctions::Format("{0}({1}/3)",
                                                                 boot::ConfigText::GetDefalutString(suit->nameId, 0),
                                                                 lit));
    if (!suit->effectDescs || !templete) return;
    const auto& descs = *suit->effectDescs;
    for (std::size_t i = 0; i < descs.size(); ++i) {
        const auto line = engine::GameObject::Instantiate(templete, Root);
        if (!line) continue;
        line->SetActive(true);
        attributeList.push_back(line);
        const int32_t stage = static_cast<int32_t>(i);
        const auto content = TextAt(line, "content");
        // A missing text is logged by the lookup and leaves the line empty.
        util::UiTextFunctions::SetText(content, util::TextLookupFunctions::TryGetEntry(descs[i], 0).value_or(""));
        if (content) content->SetColor(ui::ColorGroup::GetColor(ui::ColorManagerType::SuitActive, stage < lit));
        util::UiTextFunctions::SetText(
            TextAt(line, "type"),
            util::FormatFunctions::Format(boot::ConfigText::GetDefalutString(boot::TextForMatType::SublimationUI, 0),
                                          stage + 1));
        ui::SetShown(line->Find("skill"), false);
        if (!isDressOn) continue;
        // Stages count from 0, so the highest lit one is lit - 1; with lit at 0 this is -1 and no
        // line animates.
        const bool animate = breath && stage == lit - 1;
        for (const auto& tween : line->GetComponentsInChildren<ui::TweenBase>(true)) {
            if (!tween) continue;
            tween->SetEnabled(animate);
            if (animate) tween->PlayForward();
        }
    }
}

}  // namespace forging
