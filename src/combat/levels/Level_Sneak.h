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
    static core::Hook<std::optional<std::pair<float, float>>()> labyrinthRates;
    // The opponent's creature record (class, weapons and attributes from the sneak answer); none when the answer
    // could not arm it.
    static core::Hook<std::shared_ptr<CreatureInfo>()> opponentInfo;
    static core::Hook<std::string()> opponentName;
    static core::Hook<std::string()> opponentAvatar;
    static core::Hook<int32_t()> opponentProto;
    static core::Hook<std::vector<int32_t>()> opponentBuffs;
    // The opponent's fashion and pet item (the sneak answer's detail and the attacked player); none: none.
    static core::Hook<std::shared_ptr<net::PFashion>()> opponentFashion;
    static core::Hook<std::shared_ptr<net::PItem>()> opponentPet;
    static core::Hook<std::vector<int32_t>()> ownBuffs;
    // The prop IDs of the sneak answer; none when it lists none.
    static core::Hook<std::optional<std::vector<int32_t>>()> propIds;
    // Module_Labyrinth::SendLabyrinthSneakOver with Success (true) or GameOver; isSneakSuccess.
    static core::Hook<void(bool success)> sendSneakOver;
    static core::Hook<bool()> isSneakSuccess;
    // The stage statistics Health and Rage recorded; the PVE countdown timers paused.
    static core::Hook<void(float health, float rage)> recordStartRates;
    static core::Hook<void()> pauseCountDown;
    // An effect played on a creature, following it (the presentation).
    static core::Hook<void(Creature&, const std::string& effect)> playEffect;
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
