/*
 * Shows experience progress on a set of bars that take turns by level. The transform form collects
 * the bars and hands them to the vector form, which hides them all and then shows the previous
 * level's bar full and the current one partly filled.
 */
#include "util/ExpBars.h"

#include "engine/scene/GameObject.h"

namespace util {

std::optional<std::vector<ExpBarFunctions::Image>> ExpBarFunctions::GetExpBars(const Trans& expParent) {
    if (!engine::Live(expParent)) return std::nullopt;
    std::vector<Image> bars;
    for (const char* path :
         {"progressbar_filled_01", "progressbar_filled_02", "progressbar_filled_03", "progressbar_filled_04"}) {
        auto o = expParent->gameObject()->Find(path);
        // A missing child keeps its place as null, so positions still match the names.
        bars.push_back(o ? o->GetComponent<engine::Image>() : nullptr);
    }
    return bars;
}

void ExpBarFunctions::SetExpBar(const std::vector<Image>* bars, int32_t level, int32_t left, int32_t right) {
    if (!bars || bars->empty()) return;  // no bar to show
    const int n = static_cast<int>(bars->size());
    auto show = [](const Image& bar, float fill) {
        if (!bar) return;
        auto go = bar->gameObject();
        if (!go) return;
        go->SetActive(true);
        go->transform()->SetAsLastSibling();
        bar->SetFillAmount(fill);
    };
    for (const auto& bar : *bars)
        if (bar && bar->gameObject()) bar->gameObject()->SetActive(false);
    // With four bars, level 6 shows bar 0 full, then bar 1 with the current fill on top of the
    // order. Level 1 gives -1 here, so no full bar is shown.
    const int i = (level - 2) % n;
    if (i >= 0) show((*bars)[static_cast<std::size_t>(i)], 1.0f);
    int j = (level - 1) % n;
    if (j < 0) j = 0;
    // A zero `right` can't be divided by: the bar is then full if `left` is positive, else empty.
    const float fill = right != 0 ? static_cast<float>(left) / static_cast<float>(right) : (left > 0 ? 1.0f : 0.0f);
    show((*bars)[static_cast<std::size_t>(j)], fill);
}

void ExpBarFunctions::SetExpBar(const Trans& expParent, int32_t level, int32_t left, int32_t right) {
    auto bars = GetExpBars(expParent);
    SetExpBar(bars ? &*bars : nullptr, level, left, right);
}

}  // namespace util
