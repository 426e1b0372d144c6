#pragma once
// The fight's logic composed alone: every layer's registration from the engine up to the stages, combat's without
// its presentation, and their resets in the reverse order. The client's composition (Composition.h) runs it
// first; the lock-step replay program runs it alone and links only the logic library (game_logic), so this header
// is inline and includes nothing above the stages.
#include "boot/BootRegistration.h"
#include "combat/CombatRegistration.h"
#include "config_xml/ConfigXmlRegistration.h"
#include "core/CoreRegistration.h"
#include "engine/EngineRegistration.h"
#include "level/LevelRegistration.h"
#include "net/NetRegistration.h"
#include "net/Session.h"
#include "settings/SettingsRegistration.h"
#include "stage/StageRegistration.h"
#include "ui/UIRegistration.h"
#include "util/UtilRegistration.h"

namespace game {

// The registrations in the layer order of scripts/check-layers.sh, up to the stages.
inline void RegisterLogic() {
    engine::RegisterEngine();
    core::RegisterCore();
    util::RegisterUtil();
    configxml::RegisterConfigXml();
    boot::RegisterBoot();
    net::RegisterNet();
    ui::RegisterUI();
    settings::RegisterSettings();
    level::RegisterLevel();
    combat::RegisterCombat();
    stage::RegisterStage();
}

// The resets of RegisterLogic, in the reverse order.
inline void ResetLogic() {
    // No connect or receive thread may still run while the state it reads is reset.
    net::Session::StopAll();
    stage::ResetStage();
    combat::ResetCombat();
    level::ResetLevel();
    settings::ResetSettings();
    ui::ResetUI();
    net::ResetNet();
    boot::ResetBoot();
    configxml::ResetConfigXml();
    util::ResetUtil();
    core::ResetCore();
    engine::ResetEngine();
}

}  // namespace game
