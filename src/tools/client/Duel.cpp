/*
 * Steps one client through a duel as a small state machine: each call to Step looks at the windows
 * and modules as they are now, and either moves one phase on or returns to try again on the next
 * call. Beside it run two callbacks set up in the constructor, one that counts and digests the
 * room's frames and one that hands the fighters over when the room has loaded. They share the
 * report, the failure text and the queued lines with Step. A failure text, once set, stops the
 * stepping for good, so a caller has to watch failure() as well as done().
 */
#include "tools/client/Duel.h"

#include <cstdio>
#include <memory>

#include "combat/creature/Creature.h"
#include "combat/levels/Level_PVP.h"
#include "core/EventManager.h"
#include "core/Handler.h"
#include "core/ModuleEvent.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Selectable.h"
#include "features/battleui/Window_PVP.h"
#include "features/battleui/Window_Settlement.h"
#include "features/home/Level_Home.h"
#include "features/home/Window_Home.h"
#include "features/player/Module_Player.h"
#include "level/Level.h"
#include "level/battle/Module_Battle.h"
#include "level/battle/Module_Match.h"
#include "level/battle/Module_PVP.h"
#include "net/Session.h"
#include "net/messages/Records.h"
#include "tools/BattleDigest.h"
#include "tools/client/Road.h"
#include "tools/client/RoomFighters.h"
#include "ui/window/Window.h"

namespace tools {

namespace {

using level::battle::Module_Battle;
using level::battle::Module_PVP;

// Passed by its address as the key of the event binding; the value is not read here.
const int kStartKey = 0;

// Null both when no level is current and when the current one is of another type, so callers also
// use it to ask whether the duel level is there yet.
std::shared_ptr<combat::Level_PVP> DuelLevel() {
    return std::dynamic_pointer_cast<combat::Level_PVP>(level::Level::current);
}

// The matching has paired the own player with an opponent.
bool Matched() {
    auto match = level::battle::Module_Match::instance();
    return match && match->players();
}

// 0 also stands for a player module that is not there.
uint32_t Coin() {
    auto player = player::Module_Player::instance();
    return player ? player->coinCount() : 0;
}

}  // namespace

Duel::Duel(Options options) : m_options(std::move(options)) {
    if (!m_options.digest.empty()) {
        // Truncating drops the lines of an earlier run, so the indexes in the file start again at
        // 0.
        m_digest.open(m_options.digest, std::ios::trunc);
        if (!m_digest) m_failure = "cannot write the digest file " + m_options.digest;
    }
    // The frames up to the one that decided the fight: the room's last frames reach each client at its own pace,
    // and the room's end drops those a client has not run yet.
    Module_Battle::frameRun.Set([this](const Module_Battle& battle, const Module_Battle::FrameData&) {
        auto duel = DuelLevel();
        // Frames of any other level are skipped, and so is every frame after the deciding one.
        if (m_decided || !duel) return;
        // Written before the counter goes up: a fight decided in its 300th frame has the indexes 0
        // to 299 and a count of 300.
        if (m_digest.is_open())
            m_digest << BattleDigest::DigestLine(static_cast<std::size_t>(m_report.frames),
                                                 BattleDigest::StateLine(battle.roomFrame()))
                     << '\n';
        ++m_report.frames;
        // Set last, so that the deciding frame itself is still counted and digested.
        m_decided = duel->isEnding();
    });
    // The room's start, before its first frame: both fighters go to the AI, in slot order, on every client alike.
    core::EventManager::AddEventListener(
        core::ModuleEvent::GLOBAL, core::Handler::BindEvent<core::Event_>(this, &kStartKey, [this](core::Event_& e) {
            auto* m = dynamic_cast<core::ModuleEventOf<Module_PVP>*>(&e);
            if (m && m->moduleEvent == Module_PVP::EventLoadingComplete) OnRoomStarted();
        }));
}

Duel::~Duel() {
    // Both callbacks hold `this`, so they are taken down before the members they use are
    // destroyed.
    core::EventManager::RemoveEventListener(this);
    Module_Battle::frameRun.Reset();
}

std::vector<std::string> Duel::TakeLines() {
    // The swap leaves the queue empty, so each line is handed out once.
    std::vector<std::string> out;
    out.swap(m_lines);
    return out;
}

void Duel::OnRoomStarted() {
    auto duel = DuelLevel();
    if (!duel || HandFightersToAI(duel->players()) < 0) {
        m_failure = "the room started without the duel level";
        return;
    }
    Say("the room started; both fighters fight by the game's AI");
}

void Duel::Step() {
    if (!m_failure.empty()) return;
    switch (m_phase) {
        case Phase::Home: {
            auto session = net::Session::instance();
            auto home = ui::Window::GetOpenedWindow<home::Window_Home>();
            auto pvp = Module_PVP::instance();
            // All of these have to hold in the same step; until then nothing is recorded or
            // opened.
            if (!AtHome() || !session || !session->connected() || !home || !home->actived() || !pvp) return;
            if (auto player = player::Module_Player::instance()) m_report.role = player->name_();
            m_report.coinBefore = Coin();
            // What the home's PVP button does.
            pvp->Enter(level::battle::OpenWhichPvP::FreePvP);
            Say("at home as " + m_report.role + "; opening the PVP lobby");
            m_phase = Phase::Lobby;
            return;
        }
        case Phase::Lobby: {
            // Asked before the lobby window: once that window is gone, the check on it would
            // return first and the phase would never move on.
            if (DuelLevel()) {
                Say("the duel level is loading");
                m_phase = Phase::Fighting;
                return;
            }
            auto lobby = ui::Window::GetOpenedWindow<battleui::Window_PVP>();
            if (!lobby || !lobby->actived() || Matched()) return;
            // The lobby's matching runs out while nobody else asks: it is asked for again.
            if (lobby->state == battleui::Window_PVP::State::Normal && Tap(lobby->fastBtn)) {
                Say(m_asked ? "matching again" : "asked for a free match");
                // Never cleared, so each later tap is reported as matching again.
                m_asked = true;
            }
            return;
        }
        case Phase::Fighting: {
            auto settlement = ui::Window::GetOpenedWindow<battleui::Window_Settlement>();
            auto duel = DuelLevel();
            auto pvp = Module_PVP::instance();
            // The reward is waited for as well as the window, since its coin is read below. The
            // health values are taken in this phase, while the duel level still exists.
            if (!settlement || !settlement->actived() || !duel || !pvp || !pvp->reward()) return;
            m_report.won = pvp->isWinner;
            m_report.rewardCoin = pvp->reward()->coin;
            for (const auto& c : duel->players()) {
                // Told apart by identity with the level's own player, not by slot, so the report
                // is right whichever slot this client has.
                const bool own = c == duel->player();
                (own ? m_report.health : m_report.opponentHealth) = c->health();
                (own ? m_report.maxHealth : m_report.opponentMaxHealth) = c->maxHealth();
                if (!own) m_report.opponent = c->uiName;
            }
            Say(std::string("the settlement shows the duel ") + (m_report.won ? "won" : "lost"));
            m_phase = Phase::Settling;
            return;
        }
        case Phase::Settling: {
            // The result first, then its next-step panel with the exit.
            auto settlement = ui::Window::GetOpenedWindow<battleui::Window_Settlement>();
            if (!settlement) return;
            // The exit is tried first and the next step only if that tap fails, so one step makes
            // at most one successful tap. The phase stays until the exit takes it.
            if (Tap(settlement->overBtnForPvP)) {
                Say("pressed the exit");
                m_phase = Phase::Leaving;
            } else if (Tap(settlement->bgBtn)) {
                Say("pressed the next step");
            }
            return;
        }
        case Phase::Leaving:
            if (!AtHome()) return;
            // Read only once home again, to compare with the amount noted before the lobby was
            // opened.
            m_report.coinAfter = Coin();
            // Puts the whole digest on disk before done() turns true, without waiting for the
            // destructor.
            if (m_digest.is_open()) m_digest.flush();
            Say("back home");
            m_phase = Phase::Done;
            return;
        case Phase::Done: return;
    }
}

bool Duel::paced() const {
    // The lobby waits for the other client in wall time: a fast loop's frame time would run out the client's
    // limit before a slower opponent has even logged in.
    if (m_phase == Phase::Lobby) return true;
    // True from the fight until the way home, but only while the match module still has its
    // players.
    return m_phase != Phase::Home && m_phase != Phase::Done && Matched();
}

std::string Duel::Summary() const {
    const Report& r = m_report;
    // snprintf cuts a longer text to 511 characters and the ending null. Called before the duel is
    // done, it shows the defaults of what is not yet filled in, such as 0 gold now.
    char text[512];
    std::snprintf(text, sizeof text,
                  "role %s %s the duel against %s in %d room frames (health %d/%d, the opponent's %d/%d); reward "
                  "gold +%d; the role now has gold %u (was %u)",
                  r.role.c_str(), r.won ? "won" : "lost", r.opponent.c_str(), r.frames, r.health, r.maxHealth,
                  r.opponentHealth, r.opponentMaxHealth, r.rewardCoin, r.coinAfter, r.coinBefore);
    return text;
}

}  // namespace tools
