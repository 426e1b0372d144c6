#pragma once
// Rewards shown inside other screens: a caller's row of item cells filled with a reward (AwardGetSucced), and one
// floating notice of the global overlay whose one or two reward lines rise and fade, after which it hides for
// reuse (AwardTip).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Tween.h"
#include "net/messages/Records.h"

namespace items {

class PropItemInfo;

class AwardGetSucced : public engine::Component {
    ENGINE_COMPONENT(AwardGetSucced)
public:
    using Cells = std::vector<std::shared_ptr<engine::GameObject>>;

    AwardGetSucced() = default;
    AwardGetSucced(const AwardGetSucced& o) : engine::Component(o) {}

    int32_t AwardNum = -1;  // the last cell filled
    Cells objlist;

    void SetAward(const std::shared_ptr<net::PReward>& Info, const Cells& list, bool pos);
    // One item of a task's star reward (the campaign's record, whose type stays with the campaign).
    struct StarProp {
        int32_t num = 0, propId = 0, level = 0, star = 0;
    };
    // A task's star reward: its amounts and its props.
    template <class StarReward>
    void SetAward(const std::shared_ptr<StarReward>& Info, const Cells& list, bool pos) {
        if (!Info) return;
        std::vector<StarProp> props;
        if (Info->props)
            for (const auto& p : *Info->props)
                if (p) props.push_back({p->num, p->propId, p->level, p->star});
        SetDetailInfo(Info->expr, Info->activePoint, Info->fatigue, Info->coin, Info->diamond, list, pos, nullptr,
                      &props);
    }
    void SetDetailInfo(int32_t expr, int32_t activePoint, int32_t fatigue, int32_t coin, int32_t diamond,
                       const Cells& list, bool pos, const std::vector<std::shared_ptr<net::PItem2>>* rewardList,
                       const std::vector<StarProp>* coop);
    void SetInfo(int32_t num, const std::shared_ptr<PropItemInfo>& Info, int32_t level, int32_t star);
    void SetUnionAward(const Cells& objUnionList, const std::vector<int32_t>& itemList);
    // A tap on the cell shows the item's tip, compose hidden, no drop sources.
    static void SetBtnClick(const std::shared_ptr<engine::GameObject>& obj, uint16_t itemTypeId) {
        SetTipClick(obj, itemTypeId, false);
    }
    // The same, with or without the drop sources; the cell's button (added when absent) keeps only this listener.
    static void SetTipClick(const std::shared_ptr<engine::GameObject>& obj, uint16_t itemTypeId, bool showDrop);
    // Centres up to four filled cells (num the last one's index).
    static void SetPostion(int32_t num, const Cells& list);
};

class AwardTip : public engine::Component {
    ENGINE_COMPONENT(AwardTip)
public:
    AwardTip() = default;
    AwardTip(const AwardTip& o) : engine::Component(o) {}

    std::shared_ptr<engine::Text> m_award1, m_award2;
    std::shared_ptr<engine::GameObject> m_awardobj1, m_awardobj2;
    std::vector<std::string> namenum;
    std::vector<std::shared_ptr<const PropItemInfo>> Info;
    std::vector<engine::Color> m_color;
    std::vector<int32_t> start;

    void Awake() override;
    void lengthAdd(const std::string& name, const std::shared_ptr<const PropItemInfo>& info, const engine::Color& col,
                   int32_t star);
    void showdata();
    void Anima(float height);
    bool animating() const { return m_pending > 0; }

private:
    void Finish();
    int32_t m_pending = 0;
    std::shared_ptr<engine::Tween> m_rise, m_fade;
};

}  // namespace items
