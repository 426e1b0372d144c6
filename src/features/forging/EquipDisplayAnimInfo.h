/*
 * Configuration rows for the camera move and player turn: a row carries unit times and curves
 * shared by its entries, and a list of entries keyed by equipment type. Each Fields template hands
 * the members to a visitor by name, so one visitor can walk a row, its entries and their nested
 * states. Window_Equip holds pointers to a row, an entry and a state.
 */
#pragma once
// How the equipment window moves its camera and turns the player for each equipment type.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config_xml/Config.h"
#include "config_xml/ConfigItem.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Vector.h"
#include "features/records/ItemTypes.h"

namespace forging {

class EquipDisplayAnimInfo : public boot::ConfigItem {
public:
    class DisplayStateData {
    public:
        std::optional<std::string> state;
        float cameraDelay = 0;
        float playerRotDelay = 0;
        template <class V>
        void Fields(V& v) {
            v("state", state);
            v("cameraDelay", cameraDelay);
            v("playerRotDelay", playerRotDelay);
        }
    };

    class DisplayAnimData {
    public:
        items::EquipType type = items::EquipType::None;
        engine::Vector3 cameraEndPos, playerEndRotate;
        // Both states are pointers and start null; a reader has to check the one it picks before
        // using its delays.
        std::shared_ptr<DisplayStateData> normalEnterState;
        std::shared_ptr<DisplayStateData> enterFromGun;
        template <class V>
        void Fields(V& v) {
            v("type", type);
            v("cameraEndPos", cameraEndPos);
            v("playerEndRotate", playerEndRotate);
            v("normalEnterState", normalEnterState);
            v("enterFromGun", enterFromGun);
        }
    };

    float cameraUnitTime = 0;
    float playerRotUnitTime = 0;
    std::shared_ptr<engine::AnimationCurve> __cameraCurve;
    std::shared_ptr<engine::AnimationCurve> __playerRotCurve;
    // Absent and empty are different here: without a value there is no list to iterate at all.
    std::optional<std::vector<std::shared_ptr<DisplayAnimData>>> animDatas;

    template <class V>
    void Fields(V& v) {
        v("cameraUnitTime", cameraUnitTime);
        v("playerRotUnitTime", playerRotUnitTime);
        v("__cameraCurve", __cameraCurve);
        v("__playerRotCurve", __playerRotCurve);
        v("animDatas", animDatas);
        ConfigItem::Fields(v);
    }
};

class EquipDisplayAnimInfos : public boot::ConfigOf<EquipDisplayAnimInfo> {};

}  // namespace forging
