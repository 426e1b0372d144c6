/*
 * Evaluates the mission conditions that read live client state, namely an NPC's mood, its body
 * power and the player's gold, and maps each kind to the factory that makes its condition. An
 * evaluation that finds no NPC record counts as unmet.
 */
#include "features/npc/TaskCondition.h"

#include "features/records/ItemTypes.h"
#include "features/npc/Module_Npc.h"
#include "features/player/Module_Player.h"

namespace npc {

namespace {

// Without a target the selected NPC is used, which can change between two evaluations. The result
// may be null, so callers test it first.
std::shared_ptr<NpcMessage> RecordOf(NpcTypeID target) {
    auto npcs = Module_Npc::instance();
    if (!npcs) return nullptr;
    return target != NpcTypeID::None ? npcs->GetTargetNpc(target) : npcs->curNpc;
}

template <class C>
class FactoryOf : public IFactroyCondition {
public:
    std::shared_ptr<TaskCondition> CreateCondition(int32_t value) const override { return std::make_shared<C>(value); }
};

}  // namespace

bool MoodCondition::Execute() {
    const auto record = RecordOf(m_targetID);
    // Widening to 64 bits keeps a negative target negative instead of turning it into a huge
    // unsigned number.
    return Store(record && static_cast<int64_t>(record->mood()) >= m_targetValue);
}

bool EnergCondition::Execute() {
    const auto record = RecordOf(m_targetID);
    return Store(record && static_cast<int64_t>(record->bobyPower()) <= m_targetValue);
}

uint32_t ConsumeGoldCondition::Gold() {
    const auto player = player::Module_Player::instance();
    return player ? player->GetMoneyCount(items::CurrencySubType::Gold) : 0;
}

// The baseline is taken at construction, so making the condition again restarts the count.
ConsumeGoldCondition::ConsumeGoldCondition(int32_t value) : TaskCondition(value, 0), m_curGold(Gold()) {}

bool ConsumeGoldCondition::Execute() {
    // With a baseline of 500 and 400 gold left, 100 is spent: a target of 99 is met, a target of
    // 100 is not.
    const uint32_t spent = m_curGold - Gold();
    return Store(m_targetValue < 0 || spent > static_cast<uint32_t>(m_targetValue));
}

// CreateCondition passes on the target value alone; target NPC, progress and kind keep their
// defaults until the creator sets them.
std::unique_ptr<IFactroyCondition> IFactroyCondition::For(EnumTaskCondition kind) {
    switch (kind) {
        case EnumTaskCondition::None: return std::make_unique<FactoryOf<NoneCondition>>();
        case EnumTaskCondition::MoodValue: return std::make_unique<FactoryOf<MoodCondition>>();
        case EnumTaskCondition::EnergyValue: return std::make_unique<FactoryOf<EnergCondition>>();
        case EnumTaskCondition::FinishAllEvent: return std::make_unique<FactoryOf<FinishAllEvent>>();
        case EnumTaskCondition::ChooseGoodAnswer: return std::make_unique<FactoryOf<ChooseGoodAnswer>>();
        case EnumTaskCondition::ConsumeGold: return std::make_unique<FactoryOf<ConsumeGoldCondition>>();
        case EnumTaskCondition::Gift: return std::make_unique<FactoryOf<Gift>>();
        case EnumTaskCondition::DateScore: return std::make_unique<FactoryOf<DateScore>>();
        case EnumTaskCondition::FinishSceneEvent: return std::make_unique<FactoryOf<FinishSceneEvent>>();
        default: return nullptr;
    }
}

}  // namespace npc
