#pragma once
// One hit definition: how hard it strikes, the reaction it forces by the victim's state group,
// hit-stop, slide, rage and buffs it hands out, and its sound. Attack boxes name it by ID.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "boot/StateMachineInfo.h"
#include "config_xml/Config.h"
#include "config_xml/ConfigItem.h"
#include "core/Hook.h"

namespace action {

class AttackInfo : public boot::ConfigItem {
public:
    // Where a hit target goes from its action group.
    struct PassiveTransition {
        int32_t fromGroup = 0;
        std::string toState;
        std::string toToughState;
        int32_t toStateID = 0;
        int32_t toToughStateID = 0;
        template <class V>
        void Fields(V& v) {
            v("fromGroup", fromGroup);
            v("toState", toState);
            v("toToughState", toToughState);
            v("<toStateID>", toStateID);
            v("<toToughStateID>", toToughStateID);
        }
    };

    // The reaction once a victim took more hits of one attack from one attacker than comboLimit.
    static const PassiveTransition& hitProtectTrans() {
        static const PassiveTransition t{0, "StateProtect", "", 1, 0};
        return t;
    }

    float acttackSlide = 0;  // tenths of a unit
    int32_t preventTurn = 0;
    int32_t comboLimit = 0;
    int32_t targetLimit = 0;  // 0 or less: no limit
    double damage = 0;
    int32_t freezTime = 0;  // ms
    float selfRageReward = 0;
    float targetRageReward = 0;
    bool execution = false, ignoreInvincible = false, lockTarget = false;
    int32_t breakToughLevel = 0;
    std::shared_ptr<StateMachineInfo::SoundEffect> soundEffect;
    StateMachineInfo::Buff selfBuff;
    StateMachineInfo::Buff targetBuff;
    std::vector<PassiveTransition> targetStates;

    // The record of that ID, or none.
    static std::shared_ptr<AttackInfo> Get(int32_t id);
    // Forgets the lookup table (the layer's reset).
    static void ClearCache();

    void InitializeOnce() override;
    void Initialize() override;
    std::shared_ptr<ConfigItem> Clone() const override { return std::make_shared<AttackInfo>(*this); }
    // The first reaction whose group bit is in the mask, or none: then the attack misses.
    const PassiveTransition* FindTransition(int32_t groupMask) const;
    // The two buffs' assets, then the sound's files for that class and gender.
    std::vector<std::string>& GetAllAssets(std::vector<std::string>& list, int32_t proto, int32_t gender) const;
    // Appends the assets of the buff record of an ID (none when there is no such record); bound by the buffs.
    static core::Hook<void(int32_t buffID, std::vector<std::string>& list)> buffAssets;

    template <class V>
    void Fields(V& v) {
        v("acttackSlide", acttackSlide);
        v("preventTurn", preventTurn);
        v("comboLimit", comboLimit);
        v("targetLimit", targetLimit);
        v("damage", damage);
        v("freezTime", freezTime);
        v("selfRageReward", selfRageReward);
        v("targetRageReward", targetRageReward);
        v("execution", execution);
        v("ignoreInvincible", ignoreInvincible);
        v("lockTarget", lockTarget);
        v("breakToughLevel", breakToughLevel);
        v("soundEffect", soundEffect);
        v("selfBuff", selfBuff);
        v("targetBuff", targetBuff);
        v("targetStates", targetStates);
        ConfigItem::Fields(v);
    }
};

class AttackInfos : public boot::ConfigOf<AttackInfo> {};

}  // namespace action
