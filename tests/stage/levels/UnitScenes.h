#pragma once
// Sub-scenes for transport tests: level 7 (map_b, script 2) and level 8 (map_c, script 3), both named by the
// transports of the stage's script 1, whose scenes come from a bundle in memory.
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>

#include "engine/assets/AssetBundle.h"
#include "stage/StageInfo.h"
#include "stage/levels/UnitSceneEventData.h"

namespace pvetest {

inline std::string UnitScene(const std::string& name) {
    return "<asset name=\"" + name + "\" kind=\"template\"><node name=\"" + name +
           "\"><node name=\"sceneRoot\"><node name=\"cameras\">"
           "<node name=\"cam\" tag=\"MainCamera\"><component type=\"Camera\"/></node></node><node name=\"startPos\"/></node></node></asset>";
}

// The level and script rows of the two sub-scenes, for PveLevelTest::Start.
inline std::map<std::string, std::string> UnitTables() {
    const std::string transports =
        "<sceneEvent times=\"1\"><conditions><condition sceneEventType=\"GuideEnd\" GuideID=\"999\" /></conditions><behaviours>"
        "<behaviour sceneBehaviorType=\"TransportScene\" LevelId=\"7\" EventId=\"2\" DelayTime=\"100\" />"
        "<behaviour sceneBehaviorType=\"TransportScene\" LevelId=\"8\" EventId=\"3\" DelayTime=\"100\" />"
        "<behaviour sceneBehaviorType=\"TransportScene\" LevelId=\"7\" EventId=\"2\" DelayTime=\"100\" />"
        "</behaviours></sceneEvent>";
    return {{"config_levelinfos",
             "<item ID=\"7\" type=\"PVE\" name=\"b\" maps=\"map_b;\" script=\"level_pve\" />"
             "<item ID=\"8\" type=\"PVE\" name=\"c\" maps=\"map_c;\" script=\"level_pve\" />"},
            {"config_sceneeventinfos",
             "<item ID=\"1\"><sceneEvents>" + transports + "</sceneEvents></item>" +
                 "<item ID=\"2\"><sceneEvents /></item><item ID=\"3\"><sceneEvents /></item>"}};
}

inline std::shared_ptr<engine::AssetBundle> LoadUnitScenes() {
    const std::string index =
        "<bundle name=\"units\" format=\"1\">" + UnitScene("map_b") + UnitScene("map_c") + "</bundle>";
    return engine::AssetBundle::LoadFromMemory(std::span(reinterpret_cast<const uint8_t*>(index.data()), index.size()));
}

// The stage's own unit (script 1), its map bound already as the level's.
inline std::shared_ptr<stage::UnitSceneEventData> FirstUnit() {
    stage::StageInfo stageRow;
    stageRow.levelInfoId = 7;
    stageRow.sceneEventId = 1;
    auto first = std::make_shared<stage::UnitSceneEventData>(stageRow);
    first->levelMap.clear();
    first->hasLoadedScene = true;
    return first;
}

}  // namespace pvetest
