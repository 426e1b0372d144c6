/*
 * Plays effects on a creature through a component kept on a child node of its morph root. Of finds
 * or creates that node and ties the component to the creature; PlayEffect then picks the bind
 * node, turns off running effects of the same name and creates the new one.
 */
#include "combat/view/effects/CreatureEffects.h"

#include "combat/action/StateMachine.h"
#include "combat/creature/Creature.h"
#include "combat/view/CreatureBehaviour.h"
#include "combat/view/effects/Effect.h"
#include "core/Logger.h"
#include "util/SceneTree.h"

namespace view {

namespace {

// The node named `spawnAt` under the creature's active root, or `own` for an empty name.
std::shared_ptr<engine::Transform> BindNode(combat::Creature* c, const std::string& spawnAt,
                                            const std::shared_ptr<engine::Transform>& own) {
    // An empty name works even without a creature; a named node needs one with a root, else
    // PlayEffect logs a warning and plays nothing.
    if (spawnAt.empty()) return own;
    auto root = c ? c->morphRootNode() : nullptr;
    return root ? util::SceneTreeFunctions::FindChild(root, spawnAt, true) : nullptr;
}

}  // namespace

std::shared_ptr<CreatureEffects> CreatureEffects::Of(combat::Creature& c) {
    auto root = c.morphRootNode();
    if (!root) return nullptr;
    auto node = root->gameObject()->FindChild(kNodeName);
    if (!node) node = engine::GameObject::CreateChild(root->gameObject(), kNodeName);
    auto player = node->GetOrAddComponent<CreatureEffects>();
    // Set again only when the component found on the node is tied to another creature or to none.
    if (player->m_creature.get().get() != &c)
        player->creature(std::static_pointer_cast<combat::Creature>(c.shared_from_this()));
    return player;
}

std::shared_ptr<CreatureBehaviour> CreatureEffects::behaviour() const {
    auto c = creature();
    return c ? CreatureBehaviour::Of(*c) : nullptr;
}

std::shared_ptr<action::StateMachine> CreatureEffects::animator() const {
    auto c = creature();
    return c ? c->stateMachine() : nullptr;
}

std::shared_ptr<Effect> CreatureEffects::PlayEffect(const SMI::Effect& effInfo,
                                                    const std::shared_ptr<combat::Buff>& sourceBuff) {
    if (effInfo.isEmpty()) return nullptr;
    auto c = creature();
    auto node = BindNode(c.get(), effInfo.spawnAt, transform());
    if (!node) {
        core::Logger::LogWarning(combat::Creature::kNoBindNode, effInfo.effect, effInfo.spawnAt);
        return nullptr;
    }
    // Must run before Create, or the new effect could be switched off too. Going backwards keeps
    // the remaining indices valid if a child leaves the node when deactivated.
    for (int i = node->childCount() - 1; i >= 0; --i) {
        auto child = node->GetChild(i);
        auto go = child ? child->gameObject() : nullptr;
        if (go && go->activeSelf() && go->name() == effInfo.effect) go->SetActive(false);
    }
    return Effect::Create(effInfo, node, c, sourceBuff);
}

}  // namespace view
