#include "tools/client/Road.h"

#include <any>
#include <cmath>
#include <cstdio>
#include <memory>

#include "combat/creature/Creature.h"
#include "combat/damage/DamageInfo.h"
#include "combat/monster/MonsterCreature.h"
#include "core/EventManager.h"
#include "core/Handler.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "features/battleui/Window_Combat.h"
#include "features/battleui/Window_Settlement.h"
#include "features/chase/ChaseTaskItem.h"
#include "features/chase/Module_Chase.h"
#include "features/chase/Window_Assist.h"
#include "features/chase/Window_Chase.h"
#include "features/guide/BaseRestrain.h"
#include "features/home/Window_Home.h"
#include "features/home/Level_Home.h"
#include "features/player/Module_Player.h"
#include "level/Level.h"
#include "net/PacketObject.h"
#include "net/Session.h"
#include "net/messages/Records.h"
#include "stage/Module_PVE.h"
#include "stage/levels/Level_PVE.h"
#include "ui/window/Window.h"

namespace tools {

namespace {

const int kWatchKey = 0;
constexpr double kPressPause = 0.3;  // game seconds between two presses

std::shared_ptr<stage::Level_PVE> Stage() { return std::dynamic_pointer_cast<stage::Level_PVE>(level::Level::current); }

void ReadRole(uint32_t& coin, uint32_t& exp, Road::Report& report) {
    auto player = player::Module_Player::instance();
    if (!player) return;
    coin = player->coinCount();
    exp = player->roleInfo() ? player->roleInfo()->expr : 0;
    report.role = player->name_();
    report.roleLevel = player->level();
}

}  // namespace

namespace {

// The level box of a level and the task cell of a task, among the shown list cells.
std::shared_ptr<engine::Button> LevelBox(const chase::Window_Chase& w, int32_t level) {
    if (!w.selectView) return nullptr;
    for (const auto& r : w.selectView->gameObject()->GetComponentsInChildren<guide::BaseRestrain>())
        if (r->restrainId() == level && r->gameObject()->activeInHierarchy())
            return r->gameObject()->GetComponent<engine::Button>();
    return nullptr;
}

std::shared_ptr<chase::ChaseTaskItem> TaskCell(const chase::Window_Chase& w, int32_t task) {
    if (!w.pageView) return nullptr;
    for (const auto& cell : w.pageView->gameObject()->GetComponentsInChildren<chase::ChaseTaskItem>())
        if (cell->chaseTaskItemId == task && cell->gameObject()->activeInHierarchy()) return cell;
    return nullptr;
}

bool Ready(const std::shared_ptr<ui::Window>& w) { return w && w->actived() && !w->animating(); }

}  // namespace

bool StartCampaignStage(uint16_t task, std::vector<std::string>* pressed) {
    const auto said = [pressed](std::string line) {
        if (pressed) pressed->push_back(std::move(line));
    };
    auto campaign = chase::Module_Chase::instance();
    const auto held = campaign ? campaign->GetTargetTask(task) : nullptr;
    if (!held || !held->taskConfigInfo) return false;
    // The stage preparation window of the task: its start button.
    if (auto assist = ui::Window::GetOpenedWindow<chase::Window_Assist>();
        Ready(assist) && assist->chaseTask && assist->chaseTask->taskId() == task) {
        const auto select = assist->selectPanel();
        if (!select || !Tap(select->startBtn)) return false;
        said("pressed the start button of the stage preparation window");
        return true;
    }
    if (auto window = ui::Window::GetOpenedWindow<chase::Window_Chase>(); Ready(window)) {
        if (window->enterShown()) {
            if (Tap(window->easyBtn)) said("chose the story campaign");
            return false;
        }
        const int32_t level = held->taskConfigInfo->level;
        if (campaign->currentSelectType != held->taskType() || campaign->currentClickLevel != level) {
            if (Tap(LevelBox(*window, level))) said("chose level " + std::to_string(level));
            return false;
        }
        if (const auto cell = TaskCell(*window, task)) {
            if (Tap(cell->itemButton)) said("chose stage " + std::to_string(task) + " on its page");
            return false;
        }
        // Another page holds it: the page arrows.
        if (Tap(window->normalDown) || Tap(window->diffDown)) said("turned the page");
        return false;
    }
    auto home = ui::Window::GetOpenedWindow(home::Window_Home::kName);
    if (!Ready(home) || ui::Window::current() != home) return false;
    const auto go = home->gameObject()->Find("main/middle_right/attack");
    if (Tap(go ? go->GetComponent<engine::Button>() : nullptr)) said("pressed the home's campaign button");
    return false;
}

Road::Road(Options options) : m_options(options) { m_report.stage = options.task; }

Road::~Road() {
    core::EventManager::RemoveEventListener(this);
    if (auto s = Stage(); s && s->player()) s->player()->RemoveEventListener(this);
}

std::vector<std::string> Road::TakeLines() {
    std::vector<std::string> out;
    out.swap(m_lines);
    return out;
}

void Road::Watch() {
    auto s = Stage();
    if (m_watching || !s || !s->player()) return;
    m_watching = true;
    auto& hero = *s->player();
    hero.AddEventListener("OnCreatureDealDamage",
                          core::Handler::BindEvent<core::Event_>(this, &kWatchKey, [this](core::Event_& e) {
                              const auto* d = std::any_cast<std::shared_ptr<combat::DamageInfo>>(&e.param2);
                              auto st = Stage();
                              if (d && *d && st && !st->isPVEFinish()) m_report.dealt += (*d)->finalDamage;
                          }));
    core::EventManager::AddEventListener(
        "OnCreatureDead", core::Handler::BindEvent<core::Event_>(this, &kWatchKey, [this](core::Event_& e) {
            if (auto* m = dynamic_cast<combat::MonsterCreature*>(e.sender)) m_report.kills.push_back(m->monsterId);
        }));
}

void Road::Step(double gameTime) {
    switch (m_phase) {
        case Phase::Home: {
            auto session = net::Session::instance();
            if (!AtHome() || !session || !session->connected() || !chase::Module_Chase::instance() ||
                !chase::Module_Chase::instance()->GetTargetTask(m_options.task))
                return;
            // What the role holds as each try starts: a win's reward is measured from there.
            if (m_lastPress < 0) ReadRole(m_report.coinBefore, m_report.expBefore, m_report);
            // What the road does is said before its first press.
            if (!m_announced) {
                m_announced = true;
                Say("at home as " + m_report.role + "; going to campaign stage " + std::to_string(m_options.task) +
                    (m_report.attempt > 0 ? ", attempt " + std::to_string(m_report.attempt + 1) : std::string()));
            }
            // One press at a time, each after the last one's window had a moment.
            if (m_lastPress >= 0 && gameTime - m_lastPress < kPressPause) return;
            std::vector<std::string> pressed;
            const bool started = StartCampaignStage(m_options.task, &pressed);
            if (!pressed.empty()) m_lastPress = gameTime;
            for (auto& line : pressed) Say(std::move(line));
            if (!started) return;
            // Each attempt is watched afresh.
            ++m_report.attempt;
            m_report.won = false;
            m_report.dealt = 0;
            m_report.kills.clear();
            m_report.rewardCoin = m_report.rewardExp = m_report.newStars = m_report.starCoin = m_report.starExp = 0;
            m_watching = false;
            m_lastPress = -1;
            Say("starting campaign stage " + std::to_string(m_options.task));
            m_announced = false;
            m_phase = Phase::Waiting;
            return;
        }
        case Phase::Waiting: {
            auto hud = ui::Window::GetOpenedWindow<battleui::Window_Combat>();
            if (!hud || !hud->actived() || level::Level::loading) return;
            Say("the combat window is up");
            m_fightStart = gameTime;
            m_phase = Phase::Fighting;
            return;
        }
        case Phase::Fighting: {
            Watch();
            // The game's auto battle fights; a player switches it on when the game offers it off.
            if (auto hud = ui::Window::GetOpenedWindow<battleui::Window_Combat>(); hud && Tap(hud->m_autoBattleOnBtn))
                Say("switched auto battle on");
            auto settlement = ui::Window::GetOpenedWindow<battleui::Window_Settlement>();
            if (!settlement || !settlement->actived()) return;
            // A challenge task's stars come before the result; one tap goes on to it.
            if (settlement->chaseStarpanelObj && settlement->chaseStarpanelObj->activeSelf()) {
                if (Tap(settlement->bgBtn)) Say("tapped on past the stage's stars");
                return;
            }
            m_report.fightSeconds = gameTime - m_fightStart;
            m_report.won = settlement->win_Panel && settlement->win_Panel->activeSelf();
            if (auto s = Stage(); s && s->player()) {
                m_report.health = s->player()->health();
                m_report.maxHealth = s->player()->maxHealth();
                s->player()->RemoveEventListener(this);
            }
            core::EventManager::RemoveEventListener(this);
            if (!m_report.won) ++m_lost;
            Say(std::string("the settlement shows the stage ") + (m_report.won ? "won" : "lost"));
            m_phase = Phase::Settling;
            return;
        }
        case Phase::Settling: {
            // A won stage's reward comes with the server's answer, which may follow the settlement's opening.
            auto pve = stage::Module_PVE::instance();
            if (m_report.won && !(pve && pve->settlementReward)) return;
            if (m_report.won) {
                m_report.rewardCoin = pve->settlementReward->coin;
                m_report.rewardExp = pve->settlementReward->expr;
                // The stars earned for the first time pay gold and experience of their own, beside the settlement's
                // reward.
                m_report.newStars = static_cast<int32_t>(pve->settlementStarRewards.size());
                m_report.starCoin = m_report.starExp = 0;
                for (const auto& star : pve->settlementStarRewards) {
                    if (!star) continue;
                    m_report.starCoin += star->coin;
                    m_report.starExp += star->expr;
                }
            }
            auto settlement = ui::Window::GetOpenedWindow<battleui::Window_Settlement>();
            if (!settlement || !Tap(settlement->bgBtn)) return;
            Say("pressed the next step");
            m_phase = Phase::Leaving;
            return;
        }
        case Phase::Leaving:
            if (!AtHome()) return;
            ReadRole(m_report.coinAfter, m_report.expAfter, m_report);
            Say("back home");
            m_phase = m_report.won || m_report.attempt >= m_options.attempts ? Phase::Done : Phase::Home;
            return;
        case Phase::Done: return;
    }
}

std::string Road::Unfinished() const {
    std::string text = "stage " + std::to_string(m_options.task) + " lost " + std::to_string(m_lost) +
                       (m_lost == 1 ? " time" : " times");
    if (m_phase == Phase::Done) return text;
    if (m_report.attempt > m_lost) text += "; attempt " + std::to_string(m_report.attempt) + " did not finish";
    else text += "; no further attempt started";
    return text;
}

std::string Road::Summary() const {
    const Report& r = m_report;
    std::string kills;
    for (int32_t id : r.kills) kills += (kills.empty() ? "" : ",") + std::to_string(id);
    // The gold and experience a win brings are the settlement's reward and those of the stars earned for the first
    // time.
    char stars[64] = "", starExp[64] = "";
    if (r.newStars > 0) {
        const char* plural = r.newStars == 1 ? "" : "s";
        std::snprintf(stars, sizeof stars, " (+%d for %d new star%s)", r.starCoin, r.newStars, plural);
        std::snprintf(starExp, sizeof starExp, " (+%d for %d new star%s)", r.starExp, r.newStars, plural);
    }
    // Gold the stage does not account for, said as such.
    char besides[64] = "";
    const long long other = static_cast<long long>(r.coinAfter) - r.coinBefore - r.rewardCoin - r.starCoin;
    if (other != 0) std::snprintf(besides, sizeof besides, "; %+lld gold from elsewhere", other);
    char text[640];
    std::snprintf(text, sizeof text,
                  "role %s (level %d), stage %u %s on attempt %d in %.1f s (health %d/%d, damage dealt %lld, kills "
                  "%s); rewards gold +%d%s, exp +%d%s; the role now has gold %u (was %u), exp %u (was %u)%s",
                  r.role.c_str(), r.roleLevel, static_cast<unsigned>(r.stage), r.won ? "won" : "lost", r.attempt,
                  r.fightSeconds, r.health, r.maxHealth, static_cast<long long>(r.dealt),
                  kills.empty() ? "none" : kills.c_str(), r.rewardCoin, stars, r.rewardExp, starExp, r.coinAfter,
                  r.coinBefore, r.expAfter, r.expBefore, besides);
    return text;
}

bool AtHome() {
    return !level::Level::loading && std::dynamic_pointer_cast<home::Level_Home>(level::Level::current) &&
           ui::Window::current();
}

bool Tap(const std::shared_ptr<engine::Button>& button) {
    return button && button->gameObject()->activeInHierarchy() && button->interactable() && button->Click();
}

}  // namespace tools
