// Assistants, little monsters, monster moves and the guide hook of a PVE level. Not built yet: each behaviour is
// logged and ignored.
#include "core/Logger.h"
#include "stage/SceneBehaviours.h"
#include "stage/levels/Level_PVE.h"

namespace stage {

namespace {

void NotBuilt(const SSceneBehaviourBase& b) {
    core::Logger::LogWarning("Level_PVE: the behaviour {0} is not handled yet", b.ToString());
}

}  // namespace

void Level_PVE::OnCreateLittle(const std::shared_ptr<SCreateLittleBehaviour>& b) { NotBuilt(*b); }
void Level_PVE::OnMoveMonsterPos(const std::shared_ptr<SMoveMonsterPosBehaviour>& b) { NotBuilt(*b); }
void Level_PVE::OnCreateAssistMember(const std::shared_ptr<SCreateAssistantBehaviour>& b) { NotBuilt(*b); }
void Level_PVE::OnStartPVEGuide(const std::shared_ptr<SStartGuideBehaviour>& b) { NotBuilt(*b); }

}  // namespace stage
