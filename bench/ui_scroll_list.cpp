// Scrolls a list of 10,000 records through 100 visible cells (a four-cell row template, 25 rows in view) by a
// drag that moves a little over one row each frame, and reports the time per frame and the heap allocations per
// frame; the pool recycles its item views, so steady scrolling is expected to allocate nothing beyond what the
// same frames allocate with the list at rest (argument 0: the engine's own frame walk).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "CountAllocations.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "ui/DataSource.h"
#include "ui/toolkit/ScrollView.h"

namespace {

void BM_ScrollList(benchmark::State& state) {
    engine::Engine eng;
    auto listObject = engine::GameObject::Create("List");
    listObject->SetActive(false);
    listObject->AddComponent<engine::RectTransform>()->SetSizeDelta({400.0f, 2500.0f});
    auto contentObject = engine::GameObject::CreateChild(listObject, "Content");
    auto content = contentObject->AddComponent<engine::RectTransform>();
    content->SetAnchorMin({0.0f, 1.0f});
    content->SetAnchorMax({1.0f, 1.0f});
    content->SetPivot({0.5f, 1.0f});
    auto item = engine::GameObject::CreateChild(contentObject, "Item");
    item->AddComponent<engine::RectTransform>()->SetSizeDelta({400.0f, 90.0f});
    for (int k = 0; k < 4; ++k)
        engine::GameObject::CreateChild(item, std::to_string(k))->AddComponent<engine::RectTransform>();
    auto list = listObject->AddComponent<ui::ScrollView>();
    list->contentPath = "Content";
    list->templatePath = "Content/Item";
    list->movementType = ui::ScrollView::MovementType::Unrestricted;
    listObject->SetActive(true);

    auto records = std::make_shared<std::vector<int>>();
    for (int i = 0; i < 10000; ++i) records->push_back(i);
    long bound = 0;
    ui::DataSource<int> source(records, list, [&bound](const ui::DataSource<int>::Node&, const int& v) { bound += v; });
    eng.Tick(1.0f / 60.0f);  // the pool is made in the first frame

    engine::PointerEventData drag;
    list->OnBeginDrag(drag);
    float y = 0.0f;
    const bool scrolling = state.range(0) != 0;  // 0: the same frames with the list at rest
    auto step = [&] {
        if (!scrolling) {
            eng.Tick(1.0f / 60.0f);
            return;
        }
        y += 113.0f;
        if (y > 240000.0f) y = 0.0f;  // back to the top: one jump, then steady again
        drag.delta = {0.0f, 113.0f};
        drag.position = {0.0f, y};
        list->OnDrag(drag);
        eng.Tick(1.0f / 60.0f);
    };
    for (int i = 0; i < 10; ++i) step();

    const long before = benchalloc::allocations.load();
    for (auto _ : state) step();
    const long allocations = benchalloc::allocations.load() - before;
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    state.counters["visible_cells"] = 4.0 * list->viewCount();
    benchmark::DoNotOptimize(bound);
}
BENCHMARK(BM_ScrollList)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
