#pragma once
// The training level: no time limit, the local player against a dummy built as a copy of the player's own class
// in random clothes. Nobody dies here: a creature about to die is healed to full health. The dummy has no AI.
#include <array>
#include <cstdint>
#include <memory>

#include "combat/levels/Level_Battle.h"

namespace core {
class Event_;
}

namespace combat {

class Level_Test : public Level_Battle {
public:
    // Three random item IDs (0 where none fits) for the gender and class (the equipment module).
    static core::Hook<std::array<int32_t, 3>(int32_t gender, int32_t proto)> randomEquipments;

    const std::shared_ptr<Creature>& enermy() const { return m_enermy; }

    void OnDestroy() override;
    void OnLoadComplete() override;
    int32_t timeLimit() const override { return -1; }
    std::string prepareEffect() const override { return {}; }
    engine::Vector3 playerStart() const override;
    void OnCreateCreatures() override;
    void OnSlowMotionStateUpdate(int32_t diff) override;
    void PoolReset() override;

    void OnCreatureDead(core::Event_& e);
    void OnCreatureDying(core::Event_& e);

private:
    std::shared_ptr<Creature> m_enermy;
};

}  // namespace combat
