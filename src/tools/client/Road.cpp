#include "tools/client/Road.h"

#include <algorithm>
#include <any>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "boot/config/ConfigManager.h"
#include "combat/creature/Creature.h"
#include "combat/damage/DamageInfo.h"
#include "combat/monster/MonsterCreature.h"
#include "core/EventManager.h"
#include "core/Handler.h"
#include "core/ModuleEvent.h"
#include "engine/log/TerminalText.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "features/battleui/Window_Combat.h"
#include "features/battleui/Window_Settlement.h"
#include "features/chase/ChaseTaskItem.h"
#include "features/chase/Module_Chase.h"
#include "features/chase/TaskInfo.h"
#include "features/chase/Window_Assist.h"
#include "features/chase/Window_Chase.h"
#include "features/global/Module_Global.h"
#include "features/guide/BaseRestrain.h"
#include "features/home/Window_Home.h"
#include "features/home/Level_Home.h"
#include "features/player/Module_Player.h"
#include "level/Level.h"
#include "net/PacketObject.h"
#include "net/Session.h"
#include "net/messages/Records.h"
#include "stage/Module_PVE.h"
#include "stage/StageInfo.h"
#include "stage/levels/Level_PVE.h"
#include "tools/client/Navigation.h"
#include "tools/client/TerminalScreen.h"
#include "tools/client/Touches.h"
#include "tools/client/Tutorial.h"
#include "ui/toolkit/ScrollView.h"
#include "ui/window/Window.h"

namespace tools {

namespace {

const int kWatchKey = 0, kToastKey = 0;
constexpr double kPressPause = 0.3;  // game seconds between two presses

int64_t RoleDiamonds() {
    const auto player = player::Module_Player::instance();
    return player && player->roleInfo() ? player->roleInfo()->diamond : 0;
}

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

// An object of the overlay at the path, while it is shown.
std::shared_ptr<engine::GameObject> OnOverlay(const char* path) {
    const auto g = global::Module_Global::instance();
    const auto w = g ? g->globalWindow() : nullptr;
    const auto go = w && w->gameObject() ? w->gameObject()->Find(path) : nullptr;
    return go && go->activeInHierarchy() ? go : nullptr;
}

// What a panel says, its texts as a player reads them (its buttons' labels aside).
std::string Says(const engine::GameObject& panel) {
    std::string text;
    for (const auto& line : ReadDialog(panel).texts) text += (text.empty() ? "" : " | ") + line;
    return text;
}

// A purchase panel the game opened in place of the stage: the vitality panel of the overlay, or the try purchase of
// a hard stage in the stage preparation window.
struct Offer {
    std::string what, panel;  // what it sells, and the panel's name
    std::string says;
    std::shared_ptr<engine::Button> buy;
};

std::optional<Offer> ShownOffer() {
    if (const auto panel = OnOverlay("global_tip/charge/exChangePanel")) {
        const auto buy = panel->Find("yes_button");
        return Offer{"vitality", "vitality purchase panel", Says(*panel),
                     buy ? buy->GetComponent<engine::Button>() : nullptr};
    }
    const auto assist = ui::Window::GetOpenedWindow<chase::Window_Assist>();
    const auto panel =
        assist && assist->actived() ? assist->gameObject()->Find("level_panel/payChallengeCount") : nullptr;
    if (!panel || !panel->activeInHierarchy()) return std::nullopt;
    const auto buy = panel->Find("kuang/sureBtn");
    return Offer{"tries", "try purchase panel", Says(*panel), buy ? buy->GetComponent<engine::Button>() : nullptr};
}

// How to go on when the role cannot pay for its start.
constexpr const char* kStartOver = "run.sh --fresh starts over with a new role";

}  // namespace

bool StartCampaignStage(uint16_t task, std::vector<std::string>* pressed) {
    const auto said = [pressed](std::string line) {
        if (pressed) pressed->push_back(std::move(line));
    };
    auto campaign = chase::Module_Chase::instance();
    if (!campaign || !campaign->chaseInfo) return false;
    const auto held = campaign->GetTargetTask(task);
    const auto row = held ? held->taskConfigInfo : boot::ConfigManager::Get<chase::TaskInfo>(task);
    if (!row) return false;
    // The stage preparation window of the task: its start button.
    if (auto assist = ui::Window::GetOpenedWindow<chase::Window_Assist>();
        held && Ready(assist) && assist->chaseTask && assist->chaseTask->taskId() == task) {
        const auto select = assist->selectPanel();
        if (!select || !Tap(select->startBtn)) return false;
        said("pressed the start button of the stage preparation window");
        return true;
    }
    if (auto window = ui::Window::GetOpenedWindow<chase::Window_Chase>(); Ready(window)) {
        using chase::TaskType;
        const auto kind = held ? held->taskType() : campaign->GetCurrentTaskType(row.get());
        if (window->enterShown()) {
            if (kind == TaskType::Active ? Tap(window->activeBtn) : Tap(window->easyBtn))
                said(kind == TaskType::Active ? "chose the events" : "chose the story campaign");
            return false;
        }
        // An event stage: its event chosen in the event list.
        if (kind == TaskType::Active &&
            (campaign->currentSelectType != kind || campaign->currentClickLevel != row->level)) {
            const auto& events = campaign->openActiveItems();
            const auto event = std::find_if(events.begin(), events.end(),
                                            [&row](const auto& e) { return e && e->taskLv == row->level; });
            const auto cell = window->activeView && event != events.end()
                                  ? window->activeView->GetNodeByIndex(static_cast<int>(event - events.begin()))
                                  : nullptr;
            if (Tap(cell ? cell->gameObject()->GetComponent<engine::Button>() : nullptr))
                said("chose the event of level " + std::to_string(row->level));
            return false;
        }
        // The story, hard and nightmare parts are chosen by their titles.
        const int title = kind == TaskType::Easy        ? 0
                          : kind == TaskType::Difficult ? 1
                          : kind == TaskType::Nightmare ? 2
                                                        : -1;
        if (campaign->currentSelectType != kind && title >= 0 && Tap(window->titles[title].button)) {
            said(std::string("chose the ") + (title == 0 ? "story" : title == 1 ? "hard" : "nightmare") + " part");
            return false;
        }
        if (campaign->currentSelectType != kind || campaign->currentClickLevel != row->level) {
            if (Tap(LevelBox(*window, row->level))) said("chose level " + std::to_string(row->level));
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

Road::Road(Options options) : m_options(options) {
    m_report.stage = options.task;
    // The overlay's toasts, counted: the road reads each on the screen once it is there.
    core::EventManager::AddEventListener(
        core::ModuleEvent::GLOBAL, core::Handler::BindEvent<core::Event_>(this, &kToastKey, [this](core::Event_& e) {
            const auto* m = dynamic_cast<core::ModuleEvent*>(&e);
            if (m && m->moduleEvent == global::Module_Global::EventShowMessage) ++m_toastsShown;
        }));
}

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
    m_killListener = core::EventManager::AddEventListener(
        "OnCreatureDead", core::Handler::BindEvent<core::Event_>(this, &kWatchKey, [this](core::Event_& e) {
            if (auto* m = dynamic_cast<combat::MonsterCreature*>(e.sender)) m_report.kills.push_back(m->monsterId);
        }));
}

std::string Road::NewToast() {
    if (m_toastsRead == m_toastsShown) return {};
    // The overlay may hold a toast for its next frame.
    const auto go = OnOverlay("message/1/Text");
    const auto text = go ? go->GetComponent<engine::Text>() : nullptr;
    std::string plain = text ? engine::MarkupToTerminal(text->text(), false) : std::string();
    if (plain.find_first_not_of(' ') == std::string::npos) return {};
    m_toastsRead = m_toastsShown;
    return plain;
}

void Road::Refused(const std::string& shown, const std::string& goOn) {
    m_failure = "campaign stage " + std::to_string(m_options.task) + " did not start: " + shown + "; " + goOn;
    Say("stopped: " + shown);
}

void Road::Step(double gameTime) {
    if (!m_failure.empty()) return;
    switch (m_phase) {
        case Phase::Home: {
            auto session = net::Session::instance();
            if (!AtHome() || !session || !session->connected()) return;
            if (m_since < 0) m_since = gameTime;
            // No toast shown before the try's first press answers one of its presses.
            if (m_lastPress < 0) m_toastsRead = m_toastsShown;
            // A press answered with a toast in place of the next step (a locked level or stage): the way ends there.
            if (const auto toast = NewToast(); !toast.empty())
                return Refused("after it " + m_lastPressed + ", the game says \"" + toast + "\"",
                               "play what it names first, or another --stage");
            if (gameTime - m_since > kWaySeconds)
                return Refused("the road found no way to it from the home within " +
                                   std::to_string(static_cast<int>(kWaySeconds)) + " s (" +
                                   (m_lastPressed.empty() ? "nothing to press" : "it last " + m_lastPressed) + ")",
                               "another --stage");
            // What the role holds as each try starts: a win's reward is measured from there.
            if (m_lastPress < 0) ReadRole(m_report.coinBefore, m_report.expBefore, m_report);
            // A forced guide holds the home under its mask: followed first, as a player follows it.
            if (FollowGuide(gameTime)) {
                m_since = gameTime;
                return;
            }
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
            if (!pressed.empty()) {
                m_lastPress = gameTime;
                m_lastPressed = pressed.back();
            }
            for (auto& line : pressed) Say(std::move(line));
            if (!pressed.empty()) m_guideOpened = false;
            if (!started) return;
            m_since = gameTime;
            m_phase = Phase::Waiting;
            // A start pressed again after a purchase goes on with the same try.
            if (m_bought > 0) return;
            // Each attempt is watched afresh.
            ++m_report.attempt;
            m_report.won = false;
            m_report.dealt = 0;
            m_report.kills.clear();
            m_report.rewardCoin = m_report.rewardExp = m_report.newStars = m_report.starCoin = m_report.starExp = 0;
            m_watching = false;
            Say("starting campaign stage " + std::to_string(m_options.task));
            return;
        }
        case Phase::Waiting: return AwaitStart(gameTime);
        case Phase::Buying: {
            // The purchase's answer is a toast, its success or its refusal; the start is pressed again either way
            // (a refusal opens the panel again, which then ends the road).
            const auto toast = NewToast();
            if (toast.empty()) {
                if (gameTime - m_since > kAnswerSeconds)
                    Refused("the purchase was not answered within " + std::to_string(static_cast<int>(kAnswerSeconds)) +
                                " s",
                            kStartOver);
                return;
            }
            Say("the game says \"" + toast + "\"");
            m_answer = toast;
            m_phase = Phase::Home;
            m_since = gameTime;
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
            // The kills' listener alone: the toasts are still heard.
            core::EventManager::RemoveEventListener(m_killListener);
            m_killListener.reset();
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
            m_since = -1;
            return;
        case Phase::Done: return;
    }
}

bool Road::FollowGuide(double gameTime) {
    using Hold = ForcedGuide::Hold;
    const ForcedGuide guide = GuideHolds();
    // A step waiting hidden under a window the road opened on its way comes back when the road returns home.
    if (guide.hold == Hold::None || (guide.hold == Hold::Hidden && !m_guideOpened)) return false;
    if (guide.hold == Hold::Waits || (m_lastPress >= 0 && gameTime - m_lastPress < kPressPause)) return true;
    if (guide.hold == Hold::Hidden) {
        // The window the guide's tap opened is closed as a player closes it, back to the step's own.
        const auto top = ui::Window::current();
        const std::string name = top ? top->name : std::string();
        const Closing closing = CloseTop();
        if (!closing.closed) return true;
        m_lastPress = gameTime;
        m_lastPressed = "closed " + name;
        Say("the guide waits on " + guide.window + ": closed " + name + " (" + closing.how + ")");
        return true;
    }
    if (!TouchObject(guide.asks)) return true;
    m_lastPress = gameTime;
    m_lastPressed = "followed the guide";
    m_guideOpened = true;
    Say("the guide asks for a tap on " + PathOf(guide.asks) + "; tapped it");
    return true;
}

void Road::AwaitStart(double gameTime) {
    if (auto hud = ui::Window::GetOpenedWindow<battleui::Window_Combat>();
        hud && hud->actived() && !level::Level::loading) {
        Say("the combat window is up");
        m_fightStart = gameTime;
        m_lastPress = -1;
        m_announced = false;
        m_bought = 0;
        m_phase = Phase::Fighting;
        return;
    }
    // A stage on its way leaves the home.
    if (!AtHome()) return;
    if (const auto offer = ShownOffer()) {
        const std::string shown = "the game opened the " + offer->panel + ", \"" + offer->says + "\"";
        if (m_bought > 0)
            return Refused(shown + " again after a purchase it answered \"" + m_answer + "\"", kStartOver);
        if (!Tap(offer->buy))
            return Refused(shown + ", whose buy button takes no press (the role has " + std::to_string(RoleDiamonds()) +
                               " diamonds)",
                           kStartOver);
        ++m_bought;
        Say("the stage wants more " + offer->what + ": \"" + offer->says + "\"; pressed the panel's buy button");
        m_since = gameTime;
        m_phase = Phase::Buying;
        return;
    }
    if (const auto toast = NewToast(); !toast.empty())
        return Refused("the game says \"" + toast + "\"", "another --stage, or " + std::string(kStartOver));
    if (gameTime - m_since > kAnswerSeconds)
        Refused("nothing answered the start button within " + std::to_string(static_cast<int>(kAnswerSeconds)) + " s",
                "run the client again");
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
    // The kills by the monsters' names, counted in the order each first fell.
    std::vector<std::pair<int32_t, int>> fallen;
    for (int32_t id : r.kills) {
        auto it = std::find_if(fallen.begin(), fallen.end(), [id](const auto& f) { return f.first == id; });
        if (it == fallen.end()) fallen.emplace_back(id, 1);
        else ++it->second;
    }
    std::string kills;
    for (const auto& [id, count] : fallen) {
        const auto info = boot::ConfigManager::Get<stage::MonsterInfo>(id);
        const std::string name = info && !info->name.empty() ? info->name : "monster " + std::to_string(id);
        kills += (kills.empty() ? "" : ", ") + name + " x" + std::to_string(count);
    }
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
    char text[1024];
    std::snprintf(text, sizeof text,
                  "role %s (level %d), stage %u %s on attempt %d in %.1f s (health %d/%d, damage dealt %lld, kills: "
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
