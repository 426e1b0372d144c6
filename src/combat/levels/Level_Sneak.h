#pragma once
// The sneak duel of the labyrinth: the local player against a robot of the attacked player, armed, dressed and
// buffed as the server described it, with the labyrinth props turned into buffs and effects on the player. A
// player coming from the labyrinth starts at its stored health and rage rates. The first death reports the
// outcome (Success when the player lives, else GameOver) and runs the slow motion; the time-out reports GameOver;
// the server's answer ("EventSneakOver", handed in through OnSneakOver) shows victory or defeat.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "combat/levels/Level_Battle.h"

namespace core {
class Event_;
}

namespace net {
struct PFashion;
struct PItem;
}  // namespace net

namespace combat {

class PropToBuffInfo;

// What the duel reads of the labyrinth and PVE modules; bound by the composition.
struct SneakServices {
    // The own labyrinth rates (health, anger) when the stage was opened from the labyrinth, else none.
    static inline core::Hook<std::optional<std::pair<float, float>>()> labyrinthRates{"SneakServices::labyrinthRates"};
    // The opponent's creature record (class, weapons and attributes from the sneak answer); none when the answer
    // could not arm it.
    static inline core::Hook<std::shared_ptr<CreatureInfo>()> opponentInfo{"SneakServices::opponentInfo"};
    static inline core::Hook<std::string()> opponentName{"SneakServices::opponentName"};
    static inline core::Hook<std::string()> opponentAvatar{"SneakServices::opponentAvatar"};
    static inline core::Hook<int32_t()> opponentProto{"SneakServices::opponentProto"};
    static inline core::Hook<std::vector<int32_t>()> opponentBuffs{"SneakServices::opponentBuffs"};
    // The opponent's fashion and pet item (the sneak answer's detail and the attacked player); none: none.
    static inline core::Hook<std::shared_ptr<net::PFashion>()> opponentFashion{"SneakServices::opponentFashion"};
    static inline core::Hook<std::shared_ptr<net::PItem>()> opponentPet{"SneakServices::opponentPet"};
    static inline core::Hook<std::vector<int32_t>()> ownBuffs{"SneakServices::ownBuffs"};
    // The prop IDs of the sneak answer; none when it lists none.
    static inline core::Hook<std::optional<std::vector<int32_t>>()> propIds{"SneakServices::propIds"};
    // Module_Labyrinth::SendLabyrinthSneakOver with Success (true) or GameOver; isSneakSuccess.
    static inline core::Hook<void(bool success)> sendSneakOver{"SneakServices::sendSneakOver"};
    static inline core::Hook<bool()> isSneakSuccess{"SneakServices::isSneakSuccess"};
    // The stage statistics Health and Rage recorded; the PVE countdown timers paused.
    static inline core::Hook<void(float health, float rage)> recordStartRates{"SneakServices::recordStartRates"};
    static inline core::Hook<void()> pauseCountDown{"SneakServices::pauseCountDown"};
    // An effect played on a creature, following it (the presentation).
    static inline core::Hook<void(Creature&, const std::string& effect)> playEffect{"SneakServices::playEffect"};
};

class Level_Sneak : public Level_Battle {
public:
    const std::shared_ptr<Creature>& enermy() const { return m_enermy; }
    const std::map<int32_t, std::shared_ptr<PropToBuffInfo>>& propToBuffDic() const { return m_propToBuffDic; }

    void OnDestroy() override;
    void OnLoadComplete() override;
    std::vector<std::string>& OnBuildPreloadAssets(std::vector<std::string>& assets) override;
    void OnCreateCreatures() override;
    void OnBattleTimerEnd() override;
    void OnEnterState(int32_t oldMask, BattleStates state) override;
    void OnPrepareStateUpdate(int32_t diff) override;
    void OnSlowMotionStateUpdate(int32_t diff) override;
    void PoolReset() override;

    void OnCreatureDead(core::Event_& e);
    // The server's answer to the report arrived ("EventSneakOver").
    void OnSneakOver();
    void SendSneakEnd();

private:
    void FillPropBuffs();
    void RefreshAllBuff();

    std::shared_ptr<Creature> m_enermy;
    std::map<int32_t, std::shared_ptr<PropToBuffInfo>> m_propToBuffDic;
};

}  // namespace combat
