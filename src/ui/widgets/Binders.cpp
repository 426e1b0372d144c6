/*
 * Looks up child components by node path once, keeps the pointers and writes game data through
 * them later. A node or component that isn't found leaves a null pointer, and each later write
 * checks for that, so an incomplete layout loses just that element.
 */
#include "ui/widgets/Binders.h"

#include "boot/config/ConfigText.h"
#include "core/text/Format.h"
#include "engine/scene/GameObject.h"
#include "ui/AtlasHelper.h"

namespace ui {

namespace {
template <class T>
std::shared_ptr<T> Below(const std::shared_ptr<engine::Transform>& t, const char* path) {
    auto node = t ? t->Find(path) : nullptr;
    auto go = node ? node->gameObject() : nullptr;
    return go ? go->GetComponent<T>() : nullptr;
}
}  // namespace

void MarkButton::InitComponent() {
    CustomSecondPanel::InitComponent();
    button = gameObject ? gameObject->GetComponent<engine::Button>() : nullptr;
    markImage = Below<engine::Image>(transform, "mark");
}

void MarkButton::SetMarkVisible(bool visible) {
    // `markImage` is filled by InitComponent, so calls made before it have no effect.
    if (!markImage) return;
    if (auto go = markImage->gameObject()) go->SetActive(visible);
}

RoleInfoBinder::RoleInfoBinder(const std::shared_ptr<engine::Transform>& t)
    : name(Below<engine::Text>(t, "Name_Txt")), level(Below<engine::Text>(t, "Level_Txt")),
      career(Below<engine::Image>(t, "Career_Img")) {}

void RoleInfoBinder::Bind(const std::shared_ptr<net::PMatchProcessInfo>& info) {
    // Null info leaves the cell's previous contents in place.
    if (!info) return;
    if (name) name->SetText(info->roleName);
    if (level)
        level->SetText(
            util::FormatFunctions::Format(boot::ConfigText::GetDefalutString(boot::TextForMatType::AwakeStage, 18),
                                          static_cast<int32_t>(info->level)));
    // The format pads to two digits: a value of 3 asks for "career_icon_03".
    if (career)
        ui::AtlasHelper::SetShared(career, util::FormatFunctions::Format("career_icon_{0:00}",
                                                                         static_cast<int32_t>(info->roleProto)));
}

}  // namespace ui
