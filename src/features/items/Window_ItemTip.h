#pragma once
// The common reward popup ("window_itemTip"): a title of up to four characters over a row of item cells, closed
// by a tap anywhere on it. Features open it through the static Show overloads, which hand the data over and open
// the window by type. Every Show keeps copies of its records, owned by the popup and returned to their pool when
// the popup hides; the caller's records stay the caller's. Shows that arrive while the popup is open or opening
// wait in order and each is shown after the one before it is tapped away.
#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "features/records/ItemAttachAttr.h"
#include "net/messages/Records.h"
#include "core/ModuleEvent.h"
#include "ui/window/Window.h"

namespace items {

class Window_ItemTip : public ui::Window {
public:
    static constexpr const char* kName = "window_itemTip";

    // One show's data: the reward records (the popup's own copies), item and count pairs, the title.
    struct Showing {
        std::vector<std::shared_ptr<net::PItem2>> datas;
        std::vector<ItemPair> items;
        std::string title;
    };

    static void Show(const std::string& rTitle, const std::vector<std::shared_ptr<net::PItem2>>& rList);
    static void Show(const std::string& rTitle, const std::shared_ptr<net::PReward>& rReward, bool doubleReward);
    static void Show(const std::string& rTitle, const std::vector<ItemPair>& rList);
    static void Show(const std::string& rTitle, const std::shared_ptr<net::PShopItem>& item);
    static void Show(const std::string& rTitle, const std::vector<uint16_t>& itemTypeId);
    static std::shared_ptr<net::PItem2> GetPItem2(uint16_t _itemTypeId, uint32_t _num, uint8_t _level, uint8_t _star,
                                                  uint16_t _source);
    // The records a reward lists, diamonds, gold, fatigue and activity points first, each doubled when asked.
    static std::vector<std::shared_ptr<net::PItem2>> RewardList(const net::PReward& reward, bool doubleReward);

    // The shows waiting for the popup; the process reset releases them.
    static const std::deque<Showing>& pending() { return s_pending; }
    static void ResetPending();

    int32_t m_dii = 0, m_dpi = 0, m_dpc = 0;
    std::shared_ptr<engine::Button> clickButton;
    std::shared_ptr<engine::Transform> itemRoot;
    std::shared_ptr<engine::GameObject> itemTemplete;
    std::vector<std::shared_ptr<engine::Text>> titleText;
    std::vector<std::shared_ptr<engine::GameObject>> itemCache;
    const Showing& shown() const { return m_shown; }

    void Widgets(ui::WidgetBinder& b) override;
    // The welfare module's events, followed by its registered name: a weapon decompose reply while the popup is
    // active is kept and shown once the popup closes.
    void OnFeatureEvent(const core::ModuleEvent& e);
    void PoolReset() override;

protected:
    void OnOpen() override;
    void OnBecameVisible(bool oldState, bool forward, const ui::WindowArgs& args) override;
    void OnHide(bool forward) override;
    void OnClose() override;

private:
    static void Enqueue(Showing s);
    static void OpenNext();
    void Release();
    void AddCell(const std::shared_ptr<class PropItemInfo>& info, int32_t level, int32_t count, int32_t star,
                 bool simple);

    Showing m_shown;
    static inline std::deque<Showing> s_pending;
    static inline bool s_opening = false;
};

}  // namespace items
