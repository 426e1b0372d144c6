// The sample's fighters as the composed client shows them against the development server, in campaign stage 1
// fought with the thumbs: the hero's burst (the combat window's burst button once the rage is there) glows on its
// model's rim light while it is untouchable, hides the model and its shadow on the invisible layer and brings them
// back, shakes the own camera and tints the combat camera's mask through its buff until the buff ends; a falling
// guard's state hides its shadow; the hall's warden stands at its record's scale.
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "DevServerClient.h"
#include "StepUntil.h"
#include "combat/action/StateMachineState.h"
#include "combat/creature/Creature.h"
#include "combat/monster/MonsterCreature.h"
#include "combat/view/camera/Camera_Combat.h"
#include "combat/view/render/InvertHelper.h"
#include "combat/view/render/Projector.h"
#include "core/EventManager.h"
#include "core/Handler.h"
#include "engine/math/Color.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Selectable.h"
#include "features/battleui/AutoFight.h"
#include "features/battleui/Window_Combat.h"
#include "level/Level.h"
#include "stage/levels/Level_PVE.h"
#include "ui/window/Window.h"

namespace {

using battleui::Window_Combat;
using combat::Creature;

constexpr int32_t kWarden = 112;
const engine::Color kBurstMask{0.15f, 0.05f, 0.3f, 0.5f};  // the burst buff's mask colour

std::string StateOf(const Creature& c) { return c.currentState() ? c.currentState()->name : std::string(); }

std::shared_ptr<view::Projector> ShadowOf(const Creature& c) {
    const auto node = c.shadow();
    return node ? node->GetComponent<view::Projector>() : nullptr;
}

// What the view showed of the fighters, frame by frame.
struct Seen {
    bool burst = false, rim = false, faded = false, hidden = false, shown = false, shaken = false, masked = false;
    bool guardShadow = false, fallenShadowHidden = false;
    float wardenScale = 0;

    void Watch(const stage::Level_PVE& stage) {
        const auto camera = view::Camera_Combat::current();
        if (const auto& hero = stage.player(); hero && StateOf(*hero) == "skill01") {
            burst = true;
            const auto model = hero->model();
            const auto inverter = model ? model->GetComponent<view::InvertHelper>() : nullptr;
            // The glow while untouchable, switched off by the state's rim-light entry before the state ends.
            faded = faded || (rim && inverter && inverter->rimLight() == view::RimType::None);
            rim = rim || (inverter && inverter->rimLight() == view::RimType::Invincible);
            const bool invisible = model && model->layer() == Creature::INVISIBLE_LAYER && hero->shadow() &&
                                   hero->shadow()->layer() == Creature::INVISIBLE_LAYER;
            hidden = hidden || invisible;
            shown = shown || (hidden && model && model->layer() == 8);
            shaken = shaken || (camera && camera->shakeAmount() > 0);
            masked = masked || (camera && camera->maskColor() == kBurstMask);
        }
        for (const auto& m : stage.GetTargetGroupMonsters(-1, -1)) {
            if (!m) continue;
            const auto shadow = ShadowOf(*m);
            guardShadow = guardShadow || (shadow && shadow->enabled());
            if (m->monsterId == kWarden && m->model()) wardenScale = m->model()->transform()->localScale().x;
        }
        for (const auto& fallen : *fell)
            if (const auto m = fallen.lock(); m && StateOf(*m) == "die") {
                const auto shadow = ShadowOf(*m);
                fallenShadowHidden = fallenShadowHidden || (shadow && !shadow->enabled());
            }
    }
    // The monsters that died, in their fall.
    std::shared_ptr<std::vector<std::weak_ptr<combat::MonsterCreature>>> fell =
        std::make_shared<std::vector<std::weak_ptr<combat::MonsterCreature>>>();
};

class CreatureLooks : public clienttest::DevServerClient {};

TEST_F(CreatureLooks, TheBurstTheFallAndTheWardenShowOnTheirModelsInTheStage) {
    ASSERT_TRUE(LogIn());
    battleui::AutoFight fight({});
    Seen seen;
    core::EventManager::AddEventListener(
        "OnCreatureDead", core::Handler::BindEvent<core::Event_>(this, &seen, [fell = seen.fell](core::Event_& e) {
            if (auto* m = dynamic_cast<combat::MonsterCreature*>(e.sender))
                fell->push_back(std::static_pointer_cast<combat::MonsterCreature>(m->shared_from_this()));
        }));
    std::shared_ptr<Window_Combat> hud;
    std::shared_ptr<stage::Level_PVE> stage;
    const auto frame = [&](bool thumbs) {
        if (thumbs) fight.Step();
        Frame();
        stage = std::dynamic_pointer_cast<stage::Level_PVE>(level::Level::current);
        if (stage && !level::Level::loading) seen.Watch(*stage);
    };
    // The thumbs start the stage and take the pads back from the auto battle.
    ASSERT_TRUE(StepUntil(
        [&] {
            hud = ui::Window::GetOpenedWindow<Window_Combat>();
            return hud && hud->actived() && stage && hud->player() && hud->m_btnBurst && hud->m_autoBattleOffBtn &&
                   !hud->m_autoBattleOffBtn->gameObject()->activeInHierarchy();
        },
        [&] { frame(true); }, std::chrono::seconds(120)));

    // The thumbs rest until the rage fills the burst button, which is pressed as soon as the hero is not reeling
    // from a blow (a press then is lost, as in a player's hands).
    ASSERT_TRUE(
        StepUntil([&] { return hud->m_btnBurst->interactable(); }, [&] { frame(false); }, std::chrono::seconds(120)))
        << "rage " << hud->player()->rage();
    ASSERT_TRUE(StepUntil([&] { return seen.burst; },
                          [&] {
                              const auto* state = hud->player()->currentState();
                              if (state && !state->passive && hud->m_btnBurst->interactable()) Press(hud->m_btnBurst);
                              frame(false);
                          },
                          std::chrono::seconds(30)))
        << StateOf(*hud->player()) << ", rage " << hud->player()->rage();
    ASSERT_TRUE(StepUntil([&] { return StateOf(*hud->player()) != "skill01"; }, [&] { frame(false); },
                          std::chrono::seconds(30)));
    EXPECT_TRUE(seen.rim) << "the model glows while the burst is untouchable";
    EXPECT_TRUE(seen.faded) << "and the glow fades before the burst ends";
    EXPECT_TRUE(seen.hidden) << "model and shadow on the invisible layer";
    EXPECT_TRUE(seen.shown) << "and back on the model's layer";
    EXPECT_TRUE(seen.shaken) << "the own camera shakes";
    EXPECT_TRUE(seen.masked) << "the burst's buff tints the mask";
    const auto model = hud->player()->model();
    const auto inverter = model ? model->GetComponent<view::InvertHelper>() : nullptr;
    ASSERT_TRUE(inverter) << "the hero's model node mirrors and lights its body";
    EXPECT_EQ(inverter->rimLight(), view::RimType::None) << "the glow ends with the burst";
    ASSERT_TRUE(StepUntil(
        [&] {
            const auto camera = view::Camera_Combat::current();
            return camera && !(camera->maskColor() == kBurstMask);
        },
        [&] { frame(false); }, std::chrono::seconds(10)))
        << "the mask is reset when the buff ends";

    // The thumbs fight the stage through: the guards fall without a shadow, the warden stands larger.
    ASSERT_TRUE(StepUntil([&] { return fight.done(); }, [&] { frame(true); }, std::chrono::seconds(240))) << [&] {
        std::string said;
        for (const auto& line : fight.TakeLines()) said += line + "\n";
        return said;
    }();
    EXPECT_TRUE(fight.won());
    EXPECT_TRUE(seen.guardShadow) << "a standing guard throws its shadow";
    EXPECT_TRUE(seen.fallenShadowHidden) << "a fallen one does not";
    EXPECT_FLOAT_EQ(seen.wardenScale, 1.3f);
}

}  // namespace
