/*
 * Plays one campaign stage through the game's own windows and pads, as a state machine advanced by
 * repeated calls to Step. A phase whose condition is not met yet simply returns and is tried again
 * on the next call. While fighting, Drive reports the HUD and hands over to DrivePads, which picks
 * the nearest living monster and either walks toward it or taps to swing. The thumbs keep their
 * press between calls, so walking is one held drag rather than a row of taps.
 */
#include "features/battleui/AutoFight.h"

#include <chrono>
#include <cmath>

#include "combat/creature/Creature.h"
#include "combat/monster/MonsterCreature.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "features/battleui/AvatarCombat.h"
#include "features/battleui/Window_Combat.h"
#include "features/battleui/Window_Settlement.h"
#include "features/chase/Module_Chase.h"
#include "level/Level.h"
#include "net/Session.h"
#include "settings/UIPads.h"
#include "stage/Module_PVE.h"
#include "stage/levels/Level_PVE.h"
#include "ui/window/Window.h"

namespace battleui {

namespace {

// Measured along x only: at a gap of 1.5 the hero walks, at 1.2 or less he swings.
constexpr double kReach = 1.2;        // close enough to swing
constexpr int32_t kReportEvery = 90;  // frames between two HUD reports
constexpr std::chrono::seconds kRewardWait{10};
// Where the movement thumb goes down and where it slides to, toward the side it walks (1: the pad's edge).
constexpr float kPressAt = 0.4f;
constexpr float kHoldAt = 0.8f;

// Rounds to whole percent, so 0.256 reads "26%"; a missing image reads "-".
std::string Fill(const std::shared_ptr<engine::Image>& image) {
    return image ? std::to_string(static_cast<int>(std::lround(image->fillAmount() * 100))) + "%" : "-";
}

}  // namespace

std::vector<std::string> AutoFight::TakeLines() {
    std::vector<std::string> out;
    // The swap leaves the member empty, so a line is handed out once.
    out.swap(m_lines);
    return out;
}

void AutoFight::Step() {
    auto session = net::Session::instance();
    switch (m_phase) {
        case Phase::Start: {
            if (!session || !session->connected() || level::Level::loading) return;
            // The campaign window's start button: the held task, once the campaign's data has come.
            auto campaign = chase::Module_Chase::instance();
            const auto task = campaign ? campaign->GetTargetTask(m_options.task) : nullptr;
            // The task may not be there yet; the phase stays at Start and asks again on the next
            // step.
            if (!task) return;
            campaign->SendStartChase(task, nullptr);
            Say("asked for campaign task " + std::to_string(m_options.task));
            m_phase = Phase::Waiting;
            return;
        }
        case Phase::Waiting: {
            auto hud = ui::Window::GetOpenedWindow<Window_Combat>();
            // Fighting begins only with the window active and loading over, since Drive needs the
            // HUD.
            if (!hud || !hud->actived() || level::Level::loading) return;
            Say("the combat window is up");
            m_phase = Phase::Fighting;
            return;
        }
        case Phase::Fighting: {
            auto settlement = ui::Window::GetOpenedWindow<Window_Settlement>();
            if (settlement && settlement->actived()) {
                // The pads must not stay pressed once the settlement is up, because Drive no
                // longer runs to release them.
                m_thumbs.Lift();
                // A challenge task's stars come before the result; one tap goes on to it.
                if (settlement->chaseStarpanelObj && settlement->chaseStarpanelObj->activeSelf()) {
                    if (settlement->bgBtn && settlement->bgBtn->interactable() && settlement->bgBtn->Click())
                        Say("tapped on past the stage's stars");
                    // The phase is still Fighting, so the next step looks at the settlement again
                    // and reads the result once the stars are gone.
                    return;
                }
                m_won = settlement->win_Panel && settlement->win_Panel->activeSelf();
                // Kept apart from m_won, which is cleared once the reward has been dealt with;
                // this one keeps the stage's result.
                m_stageWon = m_won;
                Say(std::string("the settlement shows the stage ") + (m_won ? "won" : "lost"));
                // Starts the reward wait on a steady clock, which changes to the system time do
                // not move.
                m_settledAt = std::chrono::steady_clock::now();
                m_phase = Phase::Settling;
                return;
            }
            Drive();
            return;
        }
        case Phase::Settling: {
            auto settlement = ui::Window::GetOpenedWindow<Window_Settlement>();
            if (!settlement || !settlement->bgBtn || !settlement->bgBtn->interactable()) return;
            // A won stage's reward comes with the server's answer, which may follow the settlement's opening; a
            // player reads it before going on (for a while: an answer that never comes does not hold the thumbs).
            if (m_won) {
                const auto pve = stage::Module_PVE::instance();
                const bool rewarded = pve && pve->settlementReward;
                // A reward that arrives after 3 seconds is reported on the next step; with none,
                // the run goes on after 10 seconds and says so.
                if (!rewarded && std::chrono::steady_clock::now() - m_settledAt < kRewardWait) return;
                if (!rewarded) Say("no reward came with the server's answer");
                else if (settlement->win_goldAddText) Say("gold " + settlement->win_goldAddText->text());
                m_won = false;
            }
            Say("pressed the next step");
            settlement->bgBtn->Click();
            m_phase = Phase::Leaving;
            return;
        }
        case Phase::Leaving:
            // Home means that nothing is loading and the current level is not a campaign stage;
            // having no current level counts too.
            if (level::Level::loading || std::dynamic_pointer_cast<stage::Level_PVE>(level::Level::current)) return;
            Say("back home");
            m_phase = Phase::Done;
            return;
        case Phase::Done: return;
    }
}

void AutoFight::Drive() {
    auto hud = ui::Window::GetOpenedWindow<Window_Combat>();
    auto stage = std::dynamic_pointer_cast<stage::Level_PVE>(level::Level::current);
    // A call without the window, the stage or the player is skipped and does not count as a frame.
    if (!hud || !stage || !hud->player()) return;
    ++m_frames;
    const bool endless = hud->m_timeInfinityObj && hud->m_timeInfinityObj->activeSelf();
    const auto timer = endless              ? std::string("endless")
                       : hud->m_battleTimer ? hud->m_battleTimer->text()
                                            : std::string();
    // The remainder 1 puts the first report on the first counted frame, then on frames 91, 181 and
    // so on.
    if (m_frames % kReportEvery == 1)
        Say("HUD: time " + timer + ", health " + Fill(hud->m_avatarLeft ? hud->m_avatarLeft->healthBar : nullptr) +
            ", enemy " + Fill(hud->m_avatarRight ? hud->m_avatarRight->healthBar : nullptr) + ", highest combo " +
            std::to_string(hud->maxCombo()));
    if (DrivePads(*hud, *stage, m_thumbs).autoBattleOff) Say("switched auto battle off");
}

void AutoFight::Thumbs::Lift() {
    move.Lift();
    touch.Lift();
    // -1 stands for no direction, 0 for left and 1 for right.
    walk = -1;
}

// Decides afresh on each call from the hero's and monsters' positions; what must last between
// calls lives in the thumbs passed in. Without a hero or either pad it returns before touching
// them.
AutoFight::Touch AutoFight::DrivePads(Window_Combat& hud, const stage::Level_PVE& stage, Thumbs& thumbs) {
    Touch touch;
    auto hero = hud.player();
    if (!hero || !hud.m_movementPad || !hud.m_touchPad) return touch;
    // Auto battle would fight for the player: the thumbs take the pads back, as a player switches it off.
    if (const auto& off = hud.m_autoBattleOffBtn; off && off->gameObject()->activeInHierarchy()) {
        off->Click();
        touch.autoBattleOff = true;
    }
    std::shared_ptr<combat::MonsterCreature> nearest;
    double best = 0;
    for (const auto& m : stage.GetTargetGroupMonsters(-1, -1)) {
        if (!m || m->isDead) continue;
        const double d = std::abs(m->LogicPosition().x() - hero->LogicPosition().x());
        // The strict comparison keeps the first of two monsters at equal distance.
        if (!nearest || d < best) nearest = m, best = d;
    }
    if (nearest && !hero->isDead) {
        // The sign gives the side: a hero at 2 and a monster at 5 give 3, so he walks right. With
        // the monster at 1 the gap is 1, within reach, so he swings.
        const double dx = nearest->LogicPosition().x() - hero->LogicPosition().x();
        if (std::abs(dx) > kReach) touch.walk = dx > 0 ? 1 : 0;
        else touch.swing = true;
    }
    const auto& pad = hud.m_movementPad->gameObject();
    // A pad switched off, or a new HUD, has let the thumb go: it is lifted and pressed again.
    const bool held = thumbs.move.pressed() == pad && hud.m_movementPad->pointerID() == thumbs.move.pointerId();
    // A thumb already held the right way is left alone. Otherwise it is lifted first, and the
    // stored direction stays -1 until a press succeeds, so a failed press is tried again on the
    // next call.
    if (touch.walk != thumbs.walk || !held) {
        thumbs.move.Lift();
        thumbs.walk = -1;
        const auto rect = pad ? pad->GetComponent<engine::RectTransform>() : nullptr;
        const float side = touch.walk == 0 ? -1.0f : 1.0f;
        // The press lands part of the way out and then slides further to the same side: walking
        // left goes from -0.4 to -0.8.
        if (touch.walk >= 0 && rect && thumbs.move.Press(pad, engine::TowardEdge(*rect, {kPressAt * side, 0.0f}))) {
            thumbs.move.MoveTo(engine::TowardEdge(*rect, {kHoldAt * side, 0.0f}));
            thumbs.walk = touch.walk;
        }
    }
    // A swing is a whole tap within one call, pressed and lifted at once, so the next call can tap
    // again while the monster is in reach.
    if (touch.swing && thumbs.touch.Press(hud.m_touchPad->gameObject(), {})) thumbs.touch.Lift();
    return touch;
}

}  // namespace battleui
