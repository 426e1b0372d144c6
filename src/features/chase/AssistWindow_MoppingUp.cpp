/*
 * Sweeps a won stage once or five times and reveals the rewards row by row. A button checks the
 * request with Module_Chase and sends it; OnReply then queues one reward per sweep in waitList and
 * starts Reveal. Reveal moves one reward at a time into entries, the list's data source draws the
 * row through OnSetRow, and the end of that row's tween schedules the next Reveal until the queue
 * is empty. The revealing flag keeps a single such chain running, and Initialize must have set the
 * task before a sweep can be sent.
 */
#include "features/chase/AssistWindow_MoppingUp.h"

#include "boot/config/ConfigManager.h"
#include "core/DelayEvents.h"
#include "core/Handler.h"
#include "features/chase/Window_Assist.h"
#include "features/global/Module_Global.h"
#include "features/global/TipType.h"
#include "features/items/ItemCells.h"
#include "features/records/PropItemInfo.h"
#include "features/items/RecordShortcuts.h"
#include "features/login/Module_Login.h"
#include "features/player/SubWindow_LevelUp.h"
#include "core/Logger.h"
#include "net/messages/Group15_Chase.h"
#include "net/messages/Records.h"
#include "ui/ColorGroup.h"
#include "ui/tween/TweenBase.h"
#include "ui/window/Window_Alert.h"
#include "util/UiText.h"
#include "ui/Shown.h"

namespace chase {

namespace {

using global::Module_Global;
using global::TipType;
constexpr int32_t S = AssistWindow_MoppingUp::kSweepText;
// Only the address matters: it is the key passed with each bound Reveal handler, so the value is
// never read.
const int kRevealKey = 0;

using ui::SetShown;
// Reads as 0 until the player's role info exists, so a stage with a cost then shows as not
// affordable.
int32_t Fatigue() {
    auto p = player::Module_Player::instance();
    return p && p->roleInfo() ? p->roleInfo()->fatigue : 0;
}
int64_t Tickets() {
    auto p = player::Module_Player::instance();
    return p ? p->GetCount(Module_Chase::kSweepItem) : 0;
}
void Tip(int32_t item, bool forceHideCompose, bool showDrop) {
    if (auto g = Module_Global::instance()) g->UpdateGlobalTip(static_cast<uint16_t>(item), forceHideCompose, showDrop);
}
void Exchange(TipType type, bool change) {
    if (auto g = Module_Global::instance()) g->OpenExchangeTip(type, change);
}
// The target material being collected: item, target count and owned count; none while nothing is tracked.
struct Target {
    int32_t item = 0, count = 0, owned = 0;
};
// Gives nothing unless a collection is in progress and names an item, which lets Reveal leave a
// row's target fields at 0 and the row hide its target part.
std::optional<Target> Tracked() {
    auto g = Module_Global::instance();
    if (!g) return std::nullopt;
    const auto& t = g->targetMatrial();
    if (!t.isProcess || t.itemId == 0) return std::nullopt;
    return Target{t.itemId, t.targetCount, t.OwnCount()};
}

}  // namespace

void AssistWindow_MoppingUp::Widgets(ui::WidgetBinder& b) {
    b(fatigueText, "sweep_panel/remainEnergyCount/remainCount");
    b(ticketText, "sweep_panel/remainSweepItemCount/remainCount");
    b(onceBtn, "sweep_panel/sweepOnce_Btn");
    b(fiveBtn, "sweep_panel/sweepFiveTimes_Btn");
    b(buyBtn, "sweep_panel/remainSweepItemCount/resetBtn");
    b(ticketIcon, "sweep_panel/remainSweepItemCount/icon");
    b(resultList, "sweep_panel/sweepResultList");
}

// The paths start at the parent window's root, not at this panel. The title comes from the
// window's own text table, the other labels from the sweep table, and the ticket label is the
// ticket item's configured name, or empty when it has no record.
void AssistWindow_MoppingUp::MultiLanguage() {
    auto w = parentWindow();
    if (!w) return;
    const auto root = w->gameObject();
    util::UiTextFunctions::SetText(root->Find("sweep_panel/titleBg/title_Txt"), Window_Assist::kAssistText, 8);
    const std::pair<const char*, int32_t> texts[] = {{"sweep_panel/sweepDes (1)", 6},
                                                     {"sweep_panel/sweepDes", 7},
                                                     {"sweep_panel/sweepOnce_Btn/sweepOnce_Txt", 10},
                                                     {"sweep_panel/sweepFiveTimes_Btn/sweepFiveTimes_Txt", 11},
                                                     {"sweep_panel/consumetitle", 12},
                                                     {"sweep_panel/remainEnergyCount/Text", 13}};
    for (const auto& [path, row] : texts) util::UiTextFunctions::SetText(root->Find(path), S, row);
    const auto ticket = boot::ConfigManager::Get<items::PropItemInfo>(Module_Chase::kSweepItem);
    util::UiTextFunctions::SetText(root->Find("sweep_panel/remainSweepItemCount/Text"),
                                   ticket ? ticket->itemName : std::string());
}

// Runs on each opening, so everything here must bear repeating: listeners are replaced, the task
// is read again and the data source is built only once.
bool AssistWindow_MoppingUp::Initialize(const ui::WindowArgs& p) {
    const bool first = SubWindowBase::Initialize(p);
    const auto bind = [this](const std::shared_ptr<engine::Button>& b, std::function<void()> f) {
        if (!b) return;
        // Drops this panel's earlier listener first; otherwise a second opening would make one
        // click send two sweeps.
        b->onClick.RemoveListeners(this);
        b->onClick.AddListener(std::move(f), this, "OnClick");
    };
    bind(onceBtn, [this] { SweepOnce(); });
    bind(fiveBtn, [this] { SweepFive(); });
    bind(buyBtn, [] { Exchange(TipType::MoppingUpTip, false); });
    bind(ticketIcon, [] { Tip(Module_Chase::kSweepItem, false, true); });
    // The pointer form of any_cast yields null for an argument of another type instead of
    // throwing, and the task then falls back to the one the parent window holds.
    const auto* arg = p.empty() ? nullptr : std::any_cast<ChaseTaskPtr>(&p.front());
    task = arg ? *arg : nullptr;
    if (!task)
        if (auto w = parentWindow()) task = w->chaseTask;
    auto m = Module_Chase::instance();
    // Hidden only when the stage can't take five sweeps at all. With too few tickets or too little
    // fatigue the button stays, so that a click can show the reason through Failed.
    SetShown(fiveBtn, m && m->CheckMoppingUp(task, SingleMoppingUpMax) != MoppingUpException::MaxNotEnough);
    // The data source is handed the entries vector itself. Reveal and ClearRecord change that
    // vector in place and then call UpdateItems, so entries must not be replaced while data lives.
    if (!data && resultList)
        data = std::make_unique<ui::DataSource<EntryPtr>>(entries, resultList,
                                                          [this](const auto& node, const EntryPtr& e) {
                                                              OnSetRow(node, e);
                                                          });
    RefreshMatrial();
    EnableExcuteButton(true);
    return first;
}

bool AssistWindow_MoppingUp::UnInitialize(bool hide) {
    for (const auto& b : {onceBtn, fiveBtn, buyBtn, ticketIcon})
        if (b) b->onClick.RemoveListeners(this);
    return SubWindowBase::UnInitialize(hide);
}

// Empties the shown rows and the queue and stops the pending reveal. The flag has to fall together
// with the cancelled handler: left true, the next OnReply would queue its rewards and wait for a
// chain that no longer runs.
void AssistWindow_MoppingUp::ClearRecord() {
    entries->clear();
    waitList.clear();
    core::DelayEvents::RemoveAll(this);
    revealing = false;
    if (data) data->UpdateItems();
}

// The fatigue line shows what one sweep costs, not what the player has; only the colour compares
// the two. With a cost of 6 and 5 fatigue left it reads 6 in the "not enough" colour. Without a
// task the cost is 0, which always counts as enough.
void AssistWindow_MoppingUp::RefreshMatrial() {
    const int32_t cost = task && task->taskConfigInfo ? task->taskConfigInfo->fatigueCount : 0;
    util::UiTextFunctions::SetText(fatigueText, std::to_string(cost));
    if (fatigueText)
        fatigueText->SetColor(ui::ColorGroup::GetColor(ui::ColorManagerType::IsMatrialEnough, Fatigue() >= cost));
    const int64_t tickets = Tickets();
    // One sweep takes one ticket, so the needed count is fixed: three tickets read "3/1", none
    // reads "0/1" in the "not enough" colour.
    util::UiTextFunctions::SetText(ticketText, std::to_string(tickets) + "/1");
    if (ticketText) ticketText->SetColor(ui::ColorGroup::GetColor(ui::ColorManagerType::IsMatrialEnough, tickets > 0));
}

// Reveal turns the buttons off while rows are appearing and on again when the queue is empty. The
// five-sweep button has to pass its own check as well, so enabling both never opens it for a stage
// that can't take five.
void AssistWindow_MoppingUp::EnableExcuteButton(bool rEnable) {
    auto m = Module_Chase::instance();
    if (onceBtn) onceBtn->SetInteractable(rEnable);
    if (fiveBtn)
        fiveBtn->SetInteractable(rEnable && m &&
                                 m->CheckMoppingUp(task, SingleMoppingUpMax) != MoppingUpException::MaxNotEnough);
}

// Returns true when the sweep must not be sent, after telling the player why and offering the
// matching purchase: more tries, tickets or fatigue.
bool AssistWindow_MoppingUp::Failed(MoppingUpException e) {
    switch (e) {
        case MoppingUpException::None: return false;
        case MoppingUpException::NoChallengeTimes:
            Module_Global::ShowMessage(S, 5);
            if (auto w = parentWindow()) w->RefreshPayPanel(task);
            return true;
        case MoppingUpException::NoMatrial:
            Module_Global::ShowMessage(S, 3);
            Exchange(TipType::MoppingUpTip, false);
            return true;
        case MoppingUpException::NoFatigue:
            Module_Global::ShowMessage(S, 4);
            Exchange(TipType::BuyEnergencyTip, false);
            return true;
        // Stops the sweep without a message, since the five-sweep button is hidden or disabled in
        // this case.
        case MoppingUpException::MaxNotEnough: return true;
    }
    // Reached only by a value outside the enum, which also blocks the sweep.
    return true;
}

void AssistWindow_MoppingUp::SweepOnce() {
    auto m = Module_Chase::instance();
    if (!m || !task || Failed(m->CheckMoppingUp(task, 1))) return;
    m->RequestMoppingUp(static_cast<uint16_t>(task->taskId()), 1);
}

// Asks for confirmation before sending, with the whole price in the text: a stage costing 6
// fatigue gives 30 for 5 sweeps.
void AssistWindow_MoppingUp::SweepFive() {
    auto m = Module_Chase::instance();
    if (!m || !task || Failed(m->CheckMoppingUp(task, SingleMoppingUpMax))) return;
    const int32_t cost = task->taskConfigInfo ? task->taskConfigInfo->fatigueCount : 0;
    const auto id = static_cast<uint16_t>(task->taskId());
    // The confirm and cancel alert, not the titled message box of the overlay.
    ui::Window_Alert::ShowAlertDefalut(
        util::TextLookupFunctions::GetString(S, 0, cost * SingleMoppingUpMax, SingleMoppingUpMax),
        [id] {
            if (auto mc = Module_Chase::instance()) mc->RequestMoppingUp(id, SingleMoppingUpMax);
        },
        [] {}, util::TextLookupFunctions::GetString(S, 1), util::TextLookupFunctions::GetString(S, 2));
}

void AssistWindow_MoppingUp::_ME(core::ModuleEventOf<Module_Chase>& e) {
    if (e.moduleEvent != Module_Chase::ResponseMoppingUp) return;
    if (const auto* reply = dynamic_cast<const net::ScChaseMoppingUp*>(e.msg.get())) OnReply(*reply);
}

// A ticket purchase or a fatigue change can arrive while the panel is open, often from the
// exchange tip that Failed opened, so both lines are drawn again.
void AssistWindow_MoppingUp::_ME(core::ModuleEventOf<player::Module_Player>& e) {
    if (e.moduleEvent == player::Module_Player::EventBuySuccessSweep ||
        e.moduleEvent == player::Module_Player::EventPlayerFatigueChanged)
        RefreshMatrial();
}

void AssistWindow_MoppingUp::OnReply(const net::ScChaseMoppingUp& reply) {
    // A non-zero result doubles as the row of its message in the error table; nothing is queued or
    // counted then.
    if (reply.result != 0) return Module_Global::ShowMessage(kSweepErrors, reply.result);
    // The number of rewards is the number of sweeps the server carried out, so the stage's tries
    // are counted from it and not from what was requested.
    if (auto m = Module_Chase::instance()) m->ProcessTimes(task, static_cast<int32_t>(reply.rewards.size()));
    RefreshMatrial();
    // Clones the rewards so that the queue doesn't depend on the reply, which is only borrowed
    // here.
    for (const auto& r : reply.rewards)
        if (r) waitList.push_back(r->Clone());
    // A second chain would pop from the same queue and make rows appear in pairs.
    if (revealing) return;  // the running reveal takes the new rows too
    revealing = true;
    core::DelayEvents::Add(core::Handler::Bind(
                               this, &kRevealKey, [this] { Reveal(); }, "Reveal"),
                           0.05f);
}

// One step of the chain: it shows the front reward, or ends the run when none is left. The
// level-up popup waits for that end so that it doesn't cover rows still to come.
void AssistWindow_MoppingUp::Reveal() {
    if (waitList.empty()) {
        revealing = false;
        EnableExcuteButton(true);
        auto p = player::Module_Player::instance();
        if (p && p->isLevelUp) ShowLevelUp();
        // Brings the stored experience progress up to the present value once the whole run has
        // been shown.
        if (auto login = login::Module_Login::instance()) login->lastExpProcess = login->expProcess();
        return;
    }
    EnableExcuteButton(false);
    auto entry = std::make_shared<Entry>();
    entry->isNew = true;
    entry->reward = waitList.front();
    // Numbers continue over several replies until the record is cleared: after five rows, the next
    // sweep is number 6.
    entry->times = static_cast<int32_t>(entries->size()) + 1;
    // Must come before the sum below, so that waiting covers only the rows after this one.
    waitList.pop_front();
    if (const auto target = Tracked()) {
        entry->targetItem = target->item;
        entry->targetMatrialCount = target->count;
        int32_t waiting = 0;
        for (const auto& r : waitList) waiting += util::RecordMethods::GetItemCount(r, target->item);
        // The owned count already holds the whole reply, so what later rows will show is taken off
        // again. With 10 owned after five sweeps of 2 each, the first row has 10 - 8 = 2, the next
        // 4, and the last 10.
        entry->nowMatrialCount = target->owned - waiting;
        entry->getCount = util::RecordMethods::GetItemCount(entry->reward, target->item);
    }
    entries->push_back(entry);
    if (data) data->UpdateItems();
    if (resultList) resultList->ScrollToIndex(static_cast<int32_t>(entries->size()) - 1, 0.5f);
    // A row out of view is not drawn: its reveal step must not wait for a tween that never plays.
    if (entry->isNew) {
        // Cleared before going on, so that scrolling to this row later neither plays its tween nor
        // starts another chain.
        entry->isNew = false;
        Reveal();
    }
}

// Runs whenever the list fills a row, including old entries scrolled back into view. The contents
// are set every time, but only a new entry animates and moves the chain on.
void AssistWindow_MoppingUp::OnSetRow(const std::shared_ptr<engine::RectTransform>& node, const EntryPtr& entry) {
    if (!node || !entry) return;
    const auto go = node->gameObject();
    go->GetOrAddComponent<MoppingUpItemTemplete>()->Init(*entry);
    if (!entry->isNew) return;
    entry->isNew = false;
    if (const auto tween = go->GetComponent<ui::TweenBase>()) {
        // Row nodes are reused, so a listener left from an earlier entry would call Reveal a
        // second time.
        tween->onComplete.RemoveAllListeners();
        tween->onComplete.AddListener(
            [this](bool) {
                core::DelayEvents::Add(core::Handler::Bind(
                                           this, &kRevealKey, [this] { Reveal(); }, "Reveal"),
                                       0.0f);
            },
            this, "Reveal");
        tween->PlayForward();
        return;
    }
    // A row without a tween moves on at once, yet through DelayEvents: this callback can run
    // inside UpdateItems, and a direct Reveal would add to entries while the list is still being
    // filled.
    core::DelayEvents::Add(core::Handler::Bind(
                               this, &kRevealKey, [this] { Reveal(); }, "Reveal"),
                           0.0f);
}

// Builds the popup on first need and keeps it for later level-ups; PoolReset destroys it.
void AssistWindow_MoppingUp::ShowLevelUp() {
    auto window = parentWindow();
    if (!window) return;
    if (!levelUpWindow) {
        auto root = window->gameObject() ? window->gameObject()->Find("upLvPanel") : nullptr;
        if (!root) return core::Logger::LogWarning("The sweep panel's window has no upLvPanel for the level-up.");
        levelUpWindow =
            ui::SubWindowBase::CreateSubWindow<player::SubWindow_LevelUp>(std::static_pointer_cast<ui::Window>(window),
                                                                          root);
    }
    if (levelUpWindow) levelUpWindow->Initialize();
}

// Cancels the delayed reveal before clearing what it works on. The data source goes before entries
// is replaced because it was built on the old vector; the next Initialize builds a new one on the
// new vector.
void AssistWindow_MoppingUp::PoolReset() {
    if (levelUpWindow) levelUpWindow->Destroy();
    levelUpWindow.reset();
    core::DelayEvents::RemoveAll(this);
    task.reset();
    waitList.clear();
    data.reset();
    entries = std::make_shared<std::vector<EntryPtr>>();
    revealing = false;
    SubWindowOf<Window_Assist>::PoolReset();
}

// ---- one row ----

void MoppingUpItemTemplete::Init(const AssistWindow_MoppingUp::Entry& data) {
    const auto go = gameObject();
    // The component stays on its reused node, so the widgets are looked up only the first time;
    // the rest of the method must overwrite whatever the previous entry left.
    if (!inited) {
        inited = true;
        if (const auto n = go->Find("rewardList")) rewardList = n->GetComponent<ui::ScrollView>();
        const auto text = [&go](const char* path) {
            const auto n = go->Find(path);
            return n ? n->GetComponent<engine::Text>() : nullptr;
        };
        expText = text("getExp_Text/numebr");
        goldText = text("getGold_Text/numebr");
        progressText = text("target/need_txt/number_txt");
        timesText = text("count/number");
        target = go->Find("target");
        targetItem = go->Find("target/item");
    }
    const auto& reward = data.reward;
    // An entry without a reward gets an empty list, which clears the items of the entry shown here
    // before.
    auto list = std::make_shared<std::vector<std::shared_ptr<net::PItem2>>>(
        reward ? reward->rewardList : std::vector<std::shared_ptr<net::PItem2>>{});
    if (!items && rewardList)
        items = std::make_unique<ui::DataSource<std::shared_ptr<net::PItem2>>>(
            list, rewardList, [](const auto& node, const std::shared_ptr<net::PItem2>& item) {
                const auto info = item ? boot::ConfigManager::Get<items::PropItemInfo>(item->itemTypeId) : nullptr;
                if (!node || !info) return;
                util::ItemCellFunctions::SetItemInfo(node->gameObject(), info.get(), 0, static_cast<int32_t>(item->num),
                                                     false);
                auto b = node->gameObject()->template GetOrAddComponent<engine::Button>();
                // Cells are reused too: without this, a click would also open the tips of items
                // shown here earlier.
                b->onClick.RemoveAllListeners();
                const int32_t id = item->itemTypeId;
                b->onClick.AddListener([id] { Tip(id, false, false); }, nullptr, "OnTip");
            });
    else if (items) items->SetItems(list);
    util::UiTextFunctions::SetText(expText, std::to_string(reward ? reward->expr : 0));
    util::UiTextFunctions::SetText(goldText, std::to_string(reward ? reward->coin : 0));
    util::UiTextFunctions::SetText(timesText, util::TextLookupFunctions::GetString(S, 9, data.times));
    // The target part appears only if this sweep itself gave some of the tracked item, and is
    // hidden again on a reused row that gave none.
    const bool showTarget = data.targetItem != 0 && data.getCount > 0;
    SetShown(target, showTarget);
    if (!showTarget) return;
    if (const auto info = boot::ConfigManager::Get<items::PropItemInfo>(data.targetItem); info && targetItem) {
        util::ItemCellFunctions::SetItemInfo(targetItem, info.get(), 0, data.getCount, false);
        auto b = targetItem->GetOrAddComponent<engine::Button>();
        b->onClick.RemoveAllListeners();
        const int32_t id = data.targetItem;
        b->onClick.AddListener([id] { Tip(id, false, false); }, nullptr, "OnTip");
    }
    // Progress as it stood after this sweep: 8 of 10 reads "8/10" in the "not enough" colour, and
    // 10 of 10 switches the colour.
    util::UiTextFunctions::SetText(progressText, std::to_string(data.nowMatrialCount) + "/" +
                                                     std::to_string(data.targetMatrialCount));
    if (progressText)
        progressText->SetColor(ui::ColorGroup::GetColor(ui::ColorManagerType::IsMatrialEnough,
                                                        data.nowMatrialCount >= data.targetMatrialCount));
}

}  // namespace chase
