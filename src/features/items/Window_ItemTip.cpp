/*
 * Shows reward popups one after another from a static queue shared by all instances. The Show
 * overloads turn their input into one Showing record and queue it. OpenNext requests the window,
 * which takes the oldest record when it becomes visible, and hiding it frees that record and opens
 * the next. s_opening is true from the request until the popup is hidden, closed or fails to open,
 * and keeps a second request from starting meanwhile.
 */
#include "features/items/Window_ItemTip.h"

#include "core/EventManager.h"
#include "core/Logger.h"
#include "core/text/Utf16.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Transform.h"
#include "engine//scene/Engine.h"
#include "features/global/Module_Global.h"
#include "features/items/ItemCells.h"
#include "features/items/Module_Cangku.h"
#include "features/records/PropItemInfo.h"
#include "features/global/RoleNumbers.h"
#include "net/messages/Group16_Equip.h"
#include "ui/window/ModuleEventsByName.h"
#include "util/UiText.h"

namespace items {

namespace {

// The popup later destroys the records it shows, so it works on clones and leaves the caller's
// list untouched. Null entries are dropped.
std::vector<std::shared_ptr<net::PItem2>> Copies(const std::vector<std::shared_ptr<net::PItem2>>& list) {
    std::vector<std::shared_ptr<net::PItem2>> copies;
    copies.reserve(list.size());
    for (const auto& r : list)
        if (r) copies.push_back(r->Clone());
    return copies;
}

int32_t OwnClass() { return global::RoleNumbers::proto.Or(0); }

}  // namespace

std::shared_ptr<net::PItem2> Window_ItemTip::GetPItem2(uint16_t _itemTypeId, uint32_t _num, uint8_t _level,
                                                       uint8_t _star, uint16_t _source) {
    auto p = net::PacketObject::Create<net::PItem2>();
    p->itemTypeId = _itemTypeId;
    p->num = _num;
    p->level = _level;
    p->star = _star;
    p->source = _source;
    return p;
}

// Doubling works differently for amounts and items. With doubleReward, 100 coins become one record
// of 200, while an item of count 3 is listed twice with count 3 each.
std::vector<std::shared_ptr<net::PItem2>> Window_ItemTip::RewardList(const net::PReward& r, bool doubleReward) {
    const int64_t m = doubleReward ? 2 : 1;
    std::vector<std::shared_ptr<net::PItem2>> list;
    const auto add = [&](uint16_t type, int64_t amount) {
        // Amounts of zero or less add no record. The product is formed in 64 bits before it is
        // narrowed.
        if (amount > 0) list.push_back(GetPItem2(type, static_cast<uint32_t>(amount * m), 0, 1, 0));
    };
    add(2, r.diamond);
    add(1, r.coin);
    add(15, r.fatigue);
    add(14, r.activePoint);
    for (int pass = 0; pass < (doubleReward ? 2 : 1); ++pass)
        for (const auto& item : r.rewardList)
            if (item) list.push_back(item->Clone());
    return list;
}

void Window_ItemTip::Show(const std::string& rTitle, const std::vector<std::shared_ptr<net::PItem2>>& rList) {
    Enqueue(Showing{Copies(rList), {}, rTitle});
}

void Window_ItemTip::Show(const std::string& rTitle, const std::shared_ptr<net::PReward>& rReward, bool doubleReward) {
    // A null reward is still queued and shows the title with no cells.
    Enqueue(Showing{rReward ? RewardList(*rReward, doubleReward) : std::vector<std::shared_ptr<net::PItem2>>{},
                    {},
                    rTitle});
}

void Window_ItemTip::Show(const std::string& rTitle, const std::vector<ItemPair>& rList) {
    // Pairs travel in the second list, which is drawn with the simple cell layout and a plain
    // count.
    Enqueue(Showing{{}, rList, rTitle});
}

void Window_ItemTip::Show(const std::string& rTitle, const std::shared_ptr<net::PShopItem>& item) {
    if (!item) return;
    Enqueue(Showing{{GetPItem2(item->itemTypeId, item->num, 0, 1, 0)}, {}, rTitle});
}

void Window_ItemTip::Show(const std::string& rTitle, const std::vector<uint16_t>& itemTypeId) {
    if (itemTypeId.empty()) return;
    Showing s;
    s.title = rTitle;
    // Each id stands for a single piece, so an id given twice makes two cells.
    for (uint16_t id : itemTypeId) s.datas.push_back(GetPItem2(id, 1, 0, 1, 0));
    Enqueue(std::move(s));
}

void Window_ItemTip::Enqueue(Showing s) {
    // Queued before the check, because OpenNext returns at once on an empty queue. If a popup is
    // already up, OnHide reaches this record later.
    s_pending.push_back(std::move(s));
    if (!s_opening) OpenNext();
}

void Window_ItemTip::OpenNext() {
    if (s_pending.empty()) return;
    s_opening = true;
    // A popup that cannot open drops the show it was opened for, so later shows are not held up behind it.
    ShowAsync<Window_ItemTip>([](const std::shared_ptr<ui::Window>& w) {
        if (w) return;
        core::Logger::LogError("Window_ItemTip: the reward popup could not open; its rewards are not shown");
        if (!s_pending.empty()) {
            // The record is still at the front here, since only a popup that becomes visible takes
            // it off the queue.
            net::detail::DestroyRecords(s_pending.front().datas);
            s_pending.pop_front();
        }
        s_opening = false;
    });
}

void Window_ItemTip::ResetPending() {
    // The records are destroyed explicitly before the queue drops its pointers. A show already on
    // screen is not in the queue and stays.
    for (auto& s : s_pending) net::detail::DestroyRecords(s.datas);
    s_pending.clear();
    s_opening = false;
}

void Window_ItemTip::Widgets(ui::WidgetBinder& b) {
    b(itemRoot, "content");
    b(itemTemplete, "0");
    b.Array(titleText, {"content/back/title/up_h/up_1", "content/back/title/up_h/up_2", "content/back/title/up_h/up_3",
                        "content/back/title/up_h/up_4"});
}

void Window_ItemTip::OnOpen() {
    isFullScreen = false;
    clickButton = gameObject() ? gameObject()->GetComponent<engine::Button>() : nullptr;
    if (clickButton) {
        clickButton->onClick.RemoveAllListeners();
        // The button sits on the window's root object.
        clickButton->onClick.AddListener([this] { Hide(false, false, 1.0f); }, this, "OnClick");
    }
    ui::ListenToModuleEventsByName(this, [this](const core::ModuleEvent& e) { OnFeatureEvent(e); });
}

void Window_ItemTip::OnFeatureEvent(const core::ModuleEvent& e) {
    // The sender is recognised by module name and event name. The values are only stored here, and
    // OnHide presents them once the rewards have been seen.
    if (!e.baseModule || e.baseModule->name != "module_welfare" || e.moduleEvent != "EventSignItemDecompose") return;
    if (!actived()) return;
    if (const auto* m = dynamic_cast<const net::ScEquipWeaponDecompose*>(e.msg.get())) {
        m_dii = m->weaponId;
        m_dpi = m->pieceId;
        m_dpc = m->pieceNum;
    }
}

void Window_ItemTip::AddCell(const std::shared_ptr<PropItemInfo>& info, int32_t level, int32_t count, int32_t star,
                             bool simple) {
    if (!itemTemplete || !itemRoot) return;
    auto cell = engine::GameObject::Instantiate(itemTemplete, itemRoot->gameObject());
    if (!cell) return;
    cell->SetActive(true);
    // Remembered so that Release can destroy the cell, as the next show builds its own.
    itemCache.push_back(cell);
    if (!simple) {
        util::ItemCellFunctions::SetItemInfo(cell, info.get(), level, count, true, star);
        return;
    }
    util::ItemCellFunctions::SetItemInfoSimple(cell, info.get());
    util::UiTextFunctions::SetText(cell->Find("numberdi/count"), std::to_string(count));
}

void Window_ItemTip::OnBecameVisible(bool, bool, const ui::WindowArgs&) {
    // Clears decompose values left from an earlier show, so they are not presented after this one.
    m_dii = m_dpi = m_dpc = 0;
    if (itemTemplete) itemTemplete->SetActive(false);
    // The show in force: the oldest waiting one (a return to the popup keeps what it shows).
    if (!s_pending.empty()) {
        // Frees the previous records and cells before m_shown is overwritten, while they can still
        // be reached.
        Release();
        m_shown = std::move(s_pending.front());
        s_pending.pop_front();
    }
    const int32_t proto = OwnClass();
    if (!m_shown.datas.empty()) {
        // On a return to the popup the same records are drawn again, so their old cells go first.
        for (const auto& c : itemCache) engine::Destroy(c);
        itemCache.clear();
        for (const auto& r : m_shown.datas) {
            // Entries with no count, unknown items and items not meant for the player's class get
            // no cell.
            if (!r || r->num == 0) continue;
            const auto info = Module_Cangku::GetAllPropItem(r->itemTypeId);
            if (!info || !info->IsValidVocation(proto)) continue;
            AddCell(info, r->level, static_cast<int32_t>(r->num), r->star, false);
        }
    }
    for (const auto& pair : m_shown.items) {
        if (pair.count <= 0) continue;
        const auto info = Module_Cangku::GetAllPropItem(static_cast<uint16_t>(pair.itemId));
        if (!info || !info->IsValidVocation(proto)) continue;
        AddCell(info, 0, pair.count, 1, true);
    }
    // Each label takes one UTF-16 unit, and the loop stops at the shorter of title and labels. A
    // title of six units fills the four labels with its first four.
    const auto length = static_cast<std::ptrdiff_t>(util::Utf16Length(m_shown.title));
    for (std::ptrdiff_t k = 0; k < static_cast<std::ptrdiff_t>(titleText.size()) && k < length; ++k)
        util::UiTextFunctions::SetText(titleText[static_cast<std::size_t>(k)], util::Utf16Substr(m_shown.title, k, 1));
}

void Window_ItemTip::Release() {
    net::detail::DestroyRecords(m_shown.datas);
    // Leaves an empty record behind, so the Release in OnClose after one in OnHide has nothing
    // left to free.
    m_shown = Showing{};
    for (const auto& c : itemCache) engine::Destroy(c);
    itemCache.clear();
}

void Window_ItemTip::OnHide(bool) {
    Release();
    if (m_dii > 0) {
        // The values are copied and m_dii is zeroed before the call, so another hide cannot
        // present them twice.
        const int32_t weapon = m_dii, piece = m_dpi, count = m_dpc;
        m_dii = 0;
        if (auto g = global::Module_Global::instance()) g->ShowItemDecomposeInfo(weapon, piece, count);
    }
    // Cleared before OpenNext, which sets it again only if another show is waiting.
    s_opening = false;
    OpenNext();
}

void Window_ItemTip::OnClose() {
    // Ends the by-name listening begun in OnOpen, whose callback captures this window.
    core::EventManager::RemoveEventListener(this);
    Release();
    s_opening = false;
}

void Window_ItemTip::PoolReset() {
    m_dii = m_dpi = m_dpc = 0;
    clickButton.reset();
    // Only forgets the references. Destroying cells and records is left to Release, which OnClose
    // runs.
    itemCache.clear();
    m_shown = Showing{};
    ui::Window::PoolReset();
}

}  // namespace items
