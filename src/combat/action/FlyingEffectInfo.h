#pragma once
// A projectile or travelling effect: its asset, whether it hits as a bullet, its life time, its
// timed attack boxes, sub effects, sounds and camera shakes, and what happens on a hit.
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "boot/StateMachineInfo.h"
#include "config_xml/Config.h"
#include "config_xml/ConfigItem.h"

namespace action {

class FlyingEffectInfo : public boot::ConfigItem {
public:
    using SMI = action::StateMachineInfo;

    // A box active from startTime to endTime of the object's time (ms).
    struct Section {
        int32_t startTime = 0;
        int32_t endTime = 0;
        SMI::AttackBox attackBox;
        template <class V>
        void Fields(V& v) {
            v("startTime", startTime);
            v("endTime", endTime);
            v("attackBox", attackBox);
        }
    };

    std::string effect;
    bool bullet = false;  // its box is a bullet (collider type 2), not an effect (type 1)
    SMI::FlyingEffect hitEffect;
    std::vector<SMI::FlyingEffect> subEffects;
    std::vector<std::shared_ptr<SMI::SoundEffect>> soundEffects;
    std::vector<SMI::CameraShake> cameraShakes;
    std::vector<Section> sections;
    int32_t lifeTime = 0;     // ms; below 1 lives until something else ends it
    int32_t removeOnHit = 0;  // 1: ends on any hit; 2: only on a ground hit; else flies on

    // Sorts the timed lists by their time and prepares the sounds.
    void Initialize() override;
    std::shared_ptr<ConfigItem> Clone() const override { return std::make_shared<FlyingEffectInfo>(*this); }
    // Sub and hit effects' assets (each record once), sounds for class 0 gender 1, the section
    // boxes' attack assets, then its own effect.
    std::vector<std::string>& GetAllAssets(std::vector<std::string>& list) const;
    // Whether a hit (with a target or, for `ground`, without one) ends the object.
    bool EndsOnHit(bool ground) const { return removeOnHit == 1 || (removeOnHit == 2 && ground); }
    bool EndsByTime(int32_t time) const { return lifeTime >= 1 && time >= lifeTime; }

    template <class V>
    void Fields(V& v) {
        v("effect", effect);
        v("bullet", bullet);
        v("hitEffect", hitEffect);
        v("subEffects", subEffects);
        v("soundEffects", soundEffects);
        v("cameraShakes", cameraShakes);
        v("sections", sections);
        v("lifeTime", lifeTime);
        v("removeOnHit", removeOnHit);
        ConfigItem::Fields(v);
    }

private:
    void CollectAssets(std::vector<std::string>& list, std::set<int32_t>& visited) const;
};

class FlyingEffectInfos : public boot::ConfigOf<FlyingEffectInfo> {};

}  // namespace action
