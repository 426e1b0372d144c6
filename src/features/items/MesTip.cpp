/*
 * Drives a one-shot message label and a simple slot grid. Ins_Mesplay arms the label, Update
 * counts its wait, and Play hands the movement to RiseAndFade, whose end callback destroys the
 * object. The grid takes its slots from the children found in Awake and looks up items and counts
 * through the object tree on each call, so it keeps no item records of its own.
 */
#include "features/items/MesTip.h"

#include <charconv>

#include "boot/config/ConfigManager.h"
#include "core/Logger.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Transform.h"
#include "engine//assets/AssetObject.h"
#include "engine/assets/Resources.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Clock.h"
#include "engine/ui/CanvasGroup.h"
#include "features/items/RiseAndFade.h"

namespace items {

void MesTip::Ins_Mesplay() {
    generalInfo = boot::GeneralConfigInfo::defaultConfig();
    valuetime = 0.0f;
    // istrue starts as true in a new component, so Update does nothing until this line arms it.
    istrue = false;
}

void MesTip::Update() {
    if (istrue) return;
    valuetime += engine::Time::unscaledDeltaTime();
    const float wait = generalInfo ? generalInfo->mes_moveup_strat : 0.0f;
    if (valuetime <= wait) return;
    // Set before Play, so the animation is tried once even when Play returns early.
    istrue = true;
    Play();
}

void MesTip::Play() {
    auto go = gameObject();
    if (!go) return;
    if (!generalInfo) {
        core::Logger::LogError("MesTip: no global constants; the message stays where it is");
        return;
    }
    // The callback holds a weak pointer, because this object keeps the tweens and a strong one
    // could keep both alive in a circle.
    std::weak_ptr<engine::Component> self = weak_from_this();
    const float y = go->transform()->localPosition().y;
    const RiseAndFade run{0.0f,
                          generalInfo->mes_moveup_all,
                          y + generalInfo->mes_moveup_all_dis,
                          generalInfo->mes_hidden_start,
                          generalInfo->mes_hidden_all,
                          true};
    auto runs = run.Start(shared_from_this(), [self] {
        if (auto me = self.lock())
            if (auto obj = me->gameObject()) engine::Destroy(obj);
    });
    m_rise = runs.rise;
    m_fade = runs.fade;
}

// --- the slot grid ---

void Bag::Awake() {
    gridList.clear();
    if (auto go = gameObject())
        for (const auto& c : go->children())
            if (c) gridList.push_back(c->transform());
}

namespace {
std::shared_ptr<engine::GameObject> ItemIn(const std::shared_ptr<engine::Transform>& slot) {
    auto go = slot ? slot->gameObject() : nullptr;
    return go && !go->children().empty() ? go->children().front() : nullptr;
}
std::shared_ptr<engine::Text> CountOf(const std::shared_ptr<engine::GameObject>& item) {
    auto first = item && !item->children().empty() ? item->children().front() : nullptr;
    return first ? first->GetComponent<engine::Text>() : nullptr;
}
}  // namespace

// Text "12" with count 3 becomes "15". Empty text counts as 0 silently, while "12a" is not wholly
// a number and restarts from 0, giving "3" with a warning. The sum is made in long long, so two
// large ints cannot overflow.
void Bag::ModifyCount(const std::shared_ptr<engine::Text>& text, int count) {
    if (!text) return;
    const std::string& now = text->text();
    int value = 0;
    const auto [end, ec] = std::from_chars(now.data(), now.data() + now.size(), value);
    if (ec != std::errc() || end != now.data() + now.size()) {
        if (!now.empty()) core::Logger::LogWarning("Bag: the count [{0}] is not a number; counted from 0", now);
        value = 0;
    }
    text->SetText(std::to_string(static_cast<long long>(value) + count));
}

void Bag::AddItem(const std::string& itemName, int count) {
    const std::string cloneName = itemName + "(Clone)";
    // A stack in any slot wins over an earlier empty slot, so the whole grid is searched before a
    // new item is made.
    for (const auto& slot : gridList)
        if (auto item = ItemIn(slot); item && item->name() == cloneName) return ModifyCount(CountOf(item), count);
    for (const auto& slot : gridList) {
        if (!slot || ItemIn(slot)) continue;
        auto asset = engine::Resources::Load<engine::TemplateAsset>(itemName);
        if (!asset) {
            core::Logger::LogWarning("Bag: no resource [{0}] to put in the grid", itemName);
            return;
        }
        auto item = asset->Instantiate(slot->gameObject());
        if (!item) return;
        item->SetName(cloneName);
        ModifyCount(CountOf(item), count);
        return;
    }
}

void Bag::Tidy() {
    // The items are collected before any is moved, since SetParent changes the children that
    // ItemIn reads. Slots holding A, nothing, B end as A, B, nothing.
    std::vector<std::shared_ptr<engine::GameObject>> held;
    for (const auto& slot : gridList)
        if (auto item = ItemIn(slot)) held.push_back(item);
    for (std::size_t k = 0; k < held.size() && k < gridList.size(); ++k) {
        held[k]->SetParent(gridList[k]->gameObject(), false);
        held[k]->transform()->SetLocalPosition({0.0f, 0.0f, 0.0f});
    }
}

}  // namespace items
