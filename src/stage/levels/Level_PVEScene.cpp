// Trigger areas, scene actors and scene areas of a PVE level. Not built yet: each behaviour is logged and ignored.
#include "core/Logger.h"
#include "stage/SceneBehaviours.h"
#include "stage/levels/Level_PVE.h"

namespace stage {

namespace {

void NotBuilt(const SSceneBehaviourBase& b) {
    core::Logger::LogWarning("Level_PVE: the behaviour {0} is not handled yet", b.ToString());
}

}  // namespace

void Level_PVE::OnCreateTrigger(const std::shared_ptr<SCreateTriggerBehaviour>& b) { NotBuilt(*b); }
void Level_PVE::OnOperateTrigger(const std::shared_ptr<SOperateTriggerBehaviour>& b) { NotBuilt(*b); }
void Level_PVE::OnOperateSceneArea(const std::shared_ptr<SOperateSceneAreaBehaviour>& b) { NotBuilt(*b); }
void Level_PVE::OnCreateSceneActor(const std::shared_ptr<SCreateSceneActorBehaviour>& b) { NotBuilt(*b); }
void Level_PVE::OnOperateSceneActor(const std::shared_ptr<SOperateSceneActorBehaviour>& b) { NotBuilt(*b); }

}  // namespace stage
