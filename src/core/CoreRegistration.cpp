#include "core/CoreRegistration.h"

#include "core/DelayEvents.h"
#include "core/EventManager.h"
#include "core/Game.h"
#include "core/Hook.h"
#include "core/LevelServices.h"
#include "core/Logger.h"
#include "core/ObjectManager.h"
#include "core/Platform.h"
#include "core/Root.h"
#include "core/SceneObject.h"
#include "core/TimeWatcher.h"
#include "engine/platform/Platform.h"

namespace core {

void RegisterCore() {
    // The back key's last step is the application's own quit.
    Root::backKey.quitApplication.Set([] { engine::Platform::Quit(0); });
}

void ResetCore() {
    Game::Reset();
    if (auto* om = ObjectManager::instance()) {
        for (auto& o : ObjectManager::GetAll<LogicObject>()) {
            o->updating = false;
            o->Destroy();
        }
        om->OnEngineDestroy();
    }
    if (auto* d = DelayEvents::instance()) d->OnEngineDestroy();
    if (auto* r = Root::instance()) r->OnEngineDestroy();
    LogicObject::ClearPools();
    Event_::ClearPools();
    DelayEvents::ClearPool();
    EventManager::ResetGlobalListeners();
    ObjectManager::onRootUpdate.Clear();
    ObjectManager::onLogicUpdate.Clear();
    ObjectManager::timeScale(1.0);
    ObjectManager::deltaTime = ObjectManager::globalDeltaTime = 0;
    Root::Reset();
    TimeWatcher::Clear();
    Logger::Reset();
    // Every plug point of every layer, last: the resets above may still call them.
    HookBase::ResetAll();
}

}  // namespace core
