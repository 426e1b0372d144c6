#pragma once
// The content of the overlay's detailed item tip: an item cell with the held count, the item's description, an
// optional "get it" button that jumps to the item's drop sources, and an optional remaining-time row that counts
// down once a second. Time-limited items take their remaining time from the receipt time the warehouse keeps.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "net/messages/Records.h"

namespace items {

class ExpTipItem : public engine::Component {
    ENGINE_COMPONENT(ExpTipItem)
public:
    static constexpr int32_t kPublicText = 200, kGlobalText = 204, kCardText = 6043;

    ExpTipItem() = default;
    ExpTipItem(const ExpTipItem& o) : engine::Component(o) {}

    std::shared_ptr<engine::Text> tip_text;
    std::shared_ptr<engine::Button> cancle_btn;
    std::shared_ptr<engine::Transform> wupin;
    std::shared_ptr<engine::Button> dropBtn;
    std::shared_ptr<engine::Text> m_rTime;
    int32_t expRemainTime = -1;
    float addtime = 0.0f;
    bool isInited = false;
    std::function<void(int32_t)> m_jump;
    int32_t _itemTypeId = 0;

    void IniteCompent();
    // An owned item, with its remaining validity when it is time-limited.
    void RefreshTip(uint16_t itemTypeId, const std::shared_ptr<net::PItem>& item, std::function<void(int32_t)> jump,
                    bool drop);
    // An item with a countdown in seconds (an experience buff's remaining time).
    void RefreshTip(uint16_t itemTypeId, uint32_t exp, std::function<void(int32_t)> jump, bool drop);
    // An item valid for a number of days, shown without a countdown.
    void RefreshTip(uint16_t itemTypeId, int32_t day, std::function<void(int32_t)> jump, bool drop);
    // A reward record: its level and star, the held count of its type.
    void RefreshTip(const std::shared_ptr<net::PItem2>& item, std::function<void(int32_t)> jump, bool drop);
    // A pet skill: its icon, name (a text ID) and description at a level in the cell, no drop button, no countdown.
    void RefreshTip(const std::string& skillIcon, int32_t skillName, const std::string& desc, bool drop);
    void JumpClick();
    void setRemainTime(int32_t remain = 0);
    void Update() override;

private:
    void Refresh(uint16_t itemTypeId, bool drop, const std::shared_ptr<net::PItem>& item);
    void ShowTimeRow(bool on);
};

}  // namespace items
