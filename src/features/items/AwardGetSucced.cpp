/*
 * Fills reward cells supplied by a caller and runs a notice that rises, fades and resets itself.
 * For cells, each fill restarts AwardNum at -1, hides the whole list, then activates one cell per
 * reward from the front, so the final AwardNum tells the row layout how many cells to centre. The
 * notice works in a cycle: lengthAdd queues lines, showdata puts the first two on screen, Anima
 * starts the motion, and Finish restores the layout and empties the queue for the next use.
 */
#include "features/items/AwardGetSucced.h"

#include "boot/GeneralConfigInfo.h"
#include "core/Logger.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Transform.h"
#include "engine//scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Selectable.h"
#include "features/global/Module_Global.h"
#include "features/items/ItemCells.h"
#include "features/records/PropItemInfo.h"
#include "features/items/RiseAndFade.h"

namespace items {

// A null reward returns before any cell is hidden, so the row keeps what it showed before.
void AwardGetSucced::SetAward(const std::shared_ptr<net::PReward>& Info, const Cells& list, bool pos) {
    if (!Info) return;
    SetDetailInfo(Info->expr, Info->activePoint, Info->fatigue, Info->coin, Info->diamond, list, pos, &Info->rewardList,
                  nullptr);
}

// The call order here is the display order: the five amounts come first, then the listed items. A
// zero amount takes no cell, so coin 50 plus one listed item fills cells 0 and 1, and AwardNum
// ends at 1.
void AwardGetSucced::SetDetailInfo(int32_t expr, int32_t activePoint, int32_t fatigue, int32_t coin, int32_t diamond,
                                   const Cells& list, bool pos,
                                   const std::vector<std::shared_ptr<net::PItem2>>* rewardList,
                                   const std::vector<StarProp>* coop) {
    AwardNum = -1;
    objlist = list;
    // Hiding every cell first keeps leftovers of a longer, earlier reward from staying visible
    // behind a shorter one.
    for (const auto& c : objlist)
        if (c) c->SetActive(false);
    if (expr != 0) SetInfo(expr, PropItemInfo::exp(), 0, 1);
    if (activePoint != 0) SetInfo(activePoint, PropItemInfo::activepoint(), 0, 1);
    if (fatigue != 0) SetInfo(fatigue, PropItemInfo::Find(15), 0, 1);
    if (coin != 0) SetInfo(coin, PropItemInfo::Find(1), 0, 1);
    if (diamond != 0) SetInfo(diamond, PropItemInfo::Find(2), 0, 1);
    // The two item lists are alternatives: coop is read only when rewardList is null, even if
    // rewardList is empty.
    if (rewardList) {
        for (const auto& r : *rewardList)
            if (r) SetInfo(static_cast<int32_t>(r->num), PropItemInfo::Find(r->itemTypeId), r->level, r->star);
    } else if (coop) {
        for (const auto& p : *coop) SetInfo(p.num, PropItemInfo::Find(p.propId), p.level, p.star);
    }
    if (pos) SetPostion(AwardNum, objlist);
}

void AwardGetSucced::SetInfo(int32_t num, const std::shared_ptr<PropItemInfo>& Info, int32_t level, int32_t star) {
    // The size is cast to signed before subtracting, so an empty list gives -1 and stops at once.
    // With three cells, AwardNum 2 is the last index and further rewards are dropped.
    if (!Info || AwardNum >= static_cast<int32_t>(objlist.size()) - 1) return;
    ++AwardNum;
    const auto& cell = objlist[static_cast<std::size_t>(AwardNum)];
    // A null cell has already used up its index, so its reward is not shown and the next one goes
    // to the following cell.
    if (!cell) return;
    cell->SetActive(true);
    util::ItemCellFunctions::SetItemInfo(cell, Info.get(), level, num, false, star);
    SetBtnClick(cell, static_cast<uint16_t>(Info->ID));
}

void AwardGetSucced::SetUnionAward(const Cells& objUnionList, const std::vector<int32_t>& itemList) {
    AwardNum = -1;
    objlist = objUnionList;
    for (const auto& c : objlist)
        if (c) c->SetActive(false);
    // Cell i belongs to item i, and the shorter of the two lists ends the loop. AwardNum advances
    // for null cells too, which keeps it equal to i.
    for (std::size_t i = 0; i < itemList.size() && i < objlist.size(); ++i) {
        ++AwardNum;
        const auto& cell = objlist[i];
        const auto info = PropItemInfo::Find(itemList[i]);
        if (!cell) continue;
        util::ItemCellFunctions::SetItemInfoSimple(cell, info.get());
        cell->SetActive(true);
        SetBtnClick(cell, static_cast<uint16_t>(itemList[i]));
    }
    SetPostion(AwardNum, objlist);
}

void AwardGetSucced::SetTipClick(const std::shared_ptr<engine::GameObject>& obj, uint16_t itemTypeId, bool showDrop) {
    if (!obj) return;
    auto button = obj->GetOrAddComponent<engine::Button>();
    // Cells are refilled with other items, so without this removal one tap would also run the
    // listeners of earlier fills.
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener(
        [itemTypeId, showDrop] {
            if (auto g = global::Module_Global::instance()) g->UpdateGlobalTip(itemTypeId, true, showDrop);
        },
        nullptr, "ShowItemTip");
}

// Neighbouring cells sit 110 apart around 0: num 1 puts two cells at -55 and 55. With no filled
// cell or more than four, the cells keep their positions.
void AwardGetSucced::SetPostion(int32_t num, const Cells& list) {
    static const std::vector<std::vector<float>> kRows = {{0}, {-55, 55}, {-110, 0, 110}, {-165, -55, 55, 165}};
    if (num < 0 || num > 3 || list.size() < static_cast<std::size_t>(num) + 1) return;
    const auto& xs = kRows[static_cast<std::size_t>(num)];
    for (std::size_t i = 0; i < xs.size(); ++i)
        if (auto rt = list[i] ? list[i]->rectTransform() : nullptr) rt->SetAnchoredPosition({xs[i], 0.0f});
}

// --- the floating notice ---

void AwardTip::Awake() {
    namenum.clear();
    Info.clear();
    m_color.clear();
    start.clear();
    auto go = gameObject();
    const auto text = [&](std::string_view path) {
        auto t = go ? go->Find(path) : nullptr;
        return t ? t->GetComponent<engine::Text>() : nullptr;
    };
    m_award1 = text("Text1");
    m_award2 = text("Text2");
    m_awardobj1 = go ? go->Find("item_01") : nullptr;
    m_awardobj2 = go ? go->Find("item_02") : nullptr;
}

// The four vectors grow together, so one index describes one line; showdata reads indices 0 and 1
// only.
void AwardTip::lengthAdd(const std::string& name, const std::shared_ptr<const PropItemInfo>& info,
                         const engine::Color& col, int32_t star) {
    namenum.push_back(name);
    Info.push_back(info);
    m_color.push_back(col);
    start.push_back(star);
}

namespace {
void Place(const std::shared_ptr<engine::GameObject>& go, float x) {
    if (go) go->transform()->SetLocalPosition({x, 0.0f, 0.0f});
}
void Activate(const std::shared_ptr<engine::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}
std::shared_ptr<engine::GameObject> ObjectOf(const std::shared_ptr<engine::Text>& t) {
    return t ? t->gameObject() : nullptr;
}
}  // namespace

// Activates the children but not the notice's own object, which Finish switches off.
void AwardTip::showdata() {
    Activate(m_awardobj1, true);
    Activate(m_awardobj2, false);
    util::ItemCellFunctions::SetItemInfo(m_awardobj1, Info.empty() ? nullptr : Info[0].get(), 0, 0, false,
                                         start.empty() ? 1 : start[0]);
    Activate(ObjectOf(m_award1), true);
    if (!namenum.empty() && !m_color.empty() && m_award1) {
        m_award1->SetText(namenum[0]);
        m_award1->SetColor(m_color[0]);
    }
    if (namenum.size() >= 2 && m_color.size() >= 2) {
        Activate(m_awardobj2, true);
        util::ItemCellFunctions::SetItemInfo(m_awardobj2, Info.size() > 1 ? Info[1].get() : nullptr, 0, 0, false,
                                             start.size() > 1 ? start[1] : 1);
        Activate(ObjectOf(m_award2), true);
        if (m_award2) {
            m_award2->SetText(namenum[1]);
            m_award2->SetColor(m_color[1]);
        }
    } else if (namenum.size() == 1) {
        // A single line moves its icon and text to the middle. Two lines use the positions already
        // in place, which is why Finish puts the first pair back at -250 and -125.
        Place(m_awardobj1, -70.0f);
        Place(ObjectOf(m_award1), 80.0f);
        Activate(ObjectOf(m_award2), false);
    }
}

// The given height is added to the configured rise distance, so 100 configured and 50 passed make
// 150. Without the configuration nothing starts, animating() is not raised and the queued lines
// stay.
void AwardTip::Anima(float height) {
    const auto& g = boot::GeneralConfigInfo::defaultConfig();
    auto go = gameObject();
    if (!g || !go) {
        core::Logger::LogError("GeneralConfigInfo awardtip null");
        return;
    }
    // The callback holds a weak reference, so a running animation's callback does not keep the
    // notice alive and does nothing once it is gone.
    std::weak_ptr<engine::Component> self = weak_from_this();
    const RiseAndFade run{g->awd_moveup_strat, g->awd_moveup_all, g->awd_moveup_all_dis + height,
                          g->awd_hidden_start, g->awd_hidden_all, false};
    // Raised before Start, so that a completion arriving during that call would still leave it at
    // 0.
    m_pending = 1;
    auto runs = run.Start(shared_from_this(), [self] {
        if (auto me = std::static_pointer_cast<AwardTip>(self.lock())) {
            me->m_pending = 0;
            me->Finish();
        }
    });
    m_rise = runs.rise;
    m_fade = runs.fade;
}

// Undoes what the animation and the one-line layout changed: position, alpha and the first pair's
// offsets. Clearing the queue makes the next lengthAdd land at index 0 again; otherwise showdata
// would repeat old lines.
void AwardTip::Finish() {
    auto go = gameObject();
    if (!go) return;
    go->transform()->SetLocalPosition({0.0f, 0.0f, 0.0f});
    Place(m_awardobj1, -250.0f);
    Place(ObjectOf(m_award1), -125.0f);
    if (auto group = go->GetComponent<engine::CanvasGroup>()) group->SetAlpha(1.0f);
    go->SetActive(false);
    for (const auto& c : go->children())
        if (c) c->SetActive(false);
    namenum.clear();
    Info.clear();
    m_color.clear();
    start.clear();
    m_rise.reset();
    m_fade.reset();
}

}  // namespace items
