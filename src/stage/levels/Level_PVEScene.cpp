// Trigger areas, scene actors and scene areas of a PVE level: the scene field does the work on the level's lists.
#include "stage/SceneBehaviours.h"
#include "stage/levels/Level_PVE.h"

namespace stage {

void Level_PVE::OnCreateTrigger(const std::shared_ptr<SCreateTriggerBehaviour>& b) { m_field.OnCreateTrigger(*b); }
void Level_PVE::OnOperateTrigger(const std::shared_ptr<SOperateTriggerBehaviour>& b) { m_field.OnOperateTrigger(*b); }
void Level_PVE::OnOperateSceneArea(const std::shared_ptr<SOperateSceneAreaBehaviour>& b) {
    m_field.OnOperateSceneArea(*b);
}
void Level_PVE::OnCreateSceneActor(const std::shared_ptr<SCreateSceneActorBehaviour>& b) {
    m_field.OnCreateSceneActor(*b);
}
void Level_PVE::OnOperateSceneActor(const std::shared_ptr<SOperateSceneActorBehaviour>& b) {
    m_field.OnOperateSceneActor(*b);
}

}  // namespace stage
