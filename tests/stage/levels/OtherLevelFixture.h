#pragma once
// A PVE level class of its own under test: the PVE level fixture's modules and data, with the level it made
// replaced by one of class L (made current, its module handlers heard).
#include "PveLevelFixture.h"

namespace pvetest {

template <class L>
class OtherLevelTest : public PveLevelTest {
protected:
    void StartWith(const std::map<std::string, std::string>& tables = {}) {
        Start(tables);
        core::EventManager::RemoveEventListener(level.get());
        level::Level::current.reset();
        level->Destroy();
        level.reset();
        other = core::LogicObject::_Create<L>("level_other");
        level::Level::current = other;
        tools::PreloadRecordModels(*other);
        std::vector<level::Level::ModuleHandler> handlers;
        other->CollectModuleHandlers(handlers);
        for (const auto& h : handlers) core::EventManager::AddModuleListener(core::ModuleEvent::GLOBAL, h.handler);
    }
    void TearDown() override {
        if (other) {
            core::EventManager::RemoveEventListener(other.get());
            level::Level::current.reset();
            other->Destroy();
            other.reset();
        }
        PveLevelTest::TearDown();
    }
    std::shared_ptr<L> other;
};

}  // namespace pvetest
