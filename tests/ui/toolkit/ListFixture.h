#pragma once
// A vertical list 300 x 500 at the origin (an overlay canvas: screen points are its local points) whose template
// is 90 high with `cells` cells; with the default padding of 10 an item is 100 long and a view shows 5 items.
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "ui/DataSource.h"
#include "ui/UIFixture.h"
#include "ui/toolkit/ScrollView.h"

namespace uitest {

class ListTest : public UITest {
protected:
    template <class List = ui::ScrollView>
    std::shared_ptr<List> MakeList(int cells, const std::shared_ptr<engine::GameObject>& parent = nullptr,
                                   engine::Vector2 size = {300.0f, 500.0f}) {
        listObject = parent ? engine::GameObject::CreateChild(parent, "List") : engine::GameObject::Create("List");
        listObject->SetActive(false);
        listObject->AddComponent<engine::RectTransform>()->SetSizeDelta(size);
        auto contentObject = engine::GameObject::CreateChild(listObject, "Content");
        content = contentObject->AddComponent<engine::RectTransform>();
        content->SetAnchorMin({0.0f, 1.0f});
        content->SetAnchorMax({1.0f, 1.0f});
        content->SetPivot({0.5f, 1.0f});
        content->SetSizeDelta({0.0f, 0.0f});
        auto templateObject = engine::GameObject::CreateChild(contentObject, "Item");
        templateRect = templateObject->AddComponent<engine::RectTransform>();
        templateRect->SetSizeDelta({300.0f, 90.0f});
        for (int k = 0; k < cells; ++k)
            engine::GameObject::CreateChild(templateObject, std::to_string(k))->AddComponent<engine::RectTransform>();
        // As a window template carries them: the pool waits for the first frame step.
        auto list = listObject->AddComponent<List>();
        list->contentPath = "Content";
        list->templatePath = "Content/Item";
        listObject->SetActive(true);
        return list;
    }
    // A data source of `n` numbers 0..n-1 recording every binding as "data@item/cell".
    void Bind(const std::shared_ptr<ui::ScrollView>& list, int n) {
        records = std::make_shared<std::vector<int>>();
        for (int i = 0; i < n; ++i) records->push_back(i);
        source = std::make_unique<ui::DataSource<int>>(
            records, list,
            [this](const ui::DataSource<int>::Node& node, const int& value) {
                bound.push_back(std::to_string(value) + "@" + node->gameObject()->parent()->name() + "/" +
                                node->name());
            },
            [this](const ui::DataSource<int>::Node&, const int& value) { clicked.push_back(value); });
    }
    engine::PointerEventData Pointer(engine::Vector2 press) {
        engine::PointerEventData e;
        e.position = e.pressPosition = press;
        return e;
    }
    // A drag by `delta` in `steps` equal moves, one frame each.
    void Drag(const std::shared_ptr<ui::ScrollView>& list, engine::Vector2 delta, int steps = 4, bool release = true) {
        auto e = Pointer({0.0f, 0.0f});
        list->OnPointerDown(e);
        list->OnInitializePotentialDrag(e);
        list->OnBeginDrag(e);
        for (int i = 1; i <= steps; ++i) {
            const engine::Vector2 p = delta * (static_cast<float>(i) / static_cast<float>(steps));
            e.delta = p - e.position;
            e.position = p;
            list->OnDrag(e);
            Frames(1, 1.0f / 60.0f);
        }
        if (!release) return;
        list->OnEndDrag(e);
        list->OnPointerUp(e);
    }

    std::shared_ptr<engine::GameObject> listObject;
    std::shared_ptr<engine::RectTransform> content, templateRect;
    std::shared_ptr<std::vector<int>> records;
    std::unique_ptr<ui::DataSource<int>> source;
    std::vector<std::string> bound;
    std::vector<int> clicked;
};

}  // namespace uitest
