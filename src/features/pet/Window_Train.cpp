/*
 * Runs the pet training tasks: a task list with countdowns, a dispatch panel that fills pet slots
 * for one task, a picker over the owned pets, and a box that confirms a paid speed-up. A row's
 * button either opens the dispatch panel or sends an operator request, and the start request
 * carries the item ids of the pets in the slots. Results come back as pet module events: the
 * window redraws its list from them, and the dispatch panel closes itself once its own task has
 * changed. The picker works on a selection of its own and hands it to the panel's slots on
 * confirmation. A speed-up takes two requests, a price query and a confirmed one, and the window
 * remembers the confirmed price until the matching reply.
 */
#include "features/pet/Window_Train.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/Logger.h"
#include "core/text/Format.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "features/global/Module_Global.h"
#include "features/guide/BaseRestrain.h"
#include "features/items/ItemCells.h"
#include "features/records/PropItemInfo.h"
#include "features/items/Window_ItemTip.h"
#include "features/login/Module_TalkingData.h"
#include "features/pet/PetUi.h"
#include "features/player/Module_Player.h"
#include "net/Session.h"
#include "net/messages/Group23_Pet.h"
#include "net/messages/Records.h"
#include "settings/AudioManager.h"
#include "settings/UISoundEffect.h"
#include "ui/AtlasHelper.h"
#include "ui/UIDynamicImage.h"
#include "ui/window/Window_Alert.h"
#include "util/UiExtensions.h"
#include "features/pet/PetParts.h"

namespace pet {

using namespace ui_;
using util::FormatFunctions;

namespace {

// The codes used here are 1 to cancel, 2 to speed up and 3 to collect. The confirm flag matters
// for code 2: false comes from the row's button and asks first, true comes from the confirm box
// once the player has agreed to the price.
void SendOperator(uint16_t taskId, uint8_t code, bool confirm) {
    auto m = net::PacketObject::Create<net::CsPetTaskOperator>();
    m->taskId = taskId;
    m->operatorCode = code;
    m->comfirm = confirm;
    Send(m);
}
// Gives 0 when the player module does not exist, so any nonzero price then shows as not
// affordable.
uint32_t HeldGems() {
    const auto p = player::Module_Player::instance();
    return p ? p->gemCount() : 0;
}
// The task's preview items, one copy of the template each, under the group (the template itself stays, hidden).
void FillPreview(const std::shared_ptr<engine::GameObject>& group, const std::shared_ptr<engine::GameObject>& temp,
                 const std::optional<std::vector<int32_t>>& ids, bool hideCount) {
    // Clears the copies left from the last call before making new ones, so a row or panel that is
    // redrawn for another task does not pile up items. This also happens when there are no ids,
    // which leaves the group empty.
    if (!group) return;
    // Runs from the last child down, because destroying a child shifts the indices of those after
    // it. Counting upwards would skip neighbours.
    for (int i = group->transform()->childCount() - 1; i >= 0; --i) {
        const auto c = group->transform()->GetChild(i);
        if (c && c->gameObject() && c->gameObject() != temp) engine::DestroyImmediate(c->gameObject());
    }
    SetShown(temp, false);
    if (!ids || !temp) return;
    for (int32_t id : *ids) {
        const auto info = boot::ConfigManager::Get<items::PropItemInfo>(id);
        // An id without a config entry is dropped and the remaining ones are still shown.
        if (!info) continue;
        const auto cell = engine::GameObject::Instantiate(temp, group);
        if (!cell) continue;
        cell->SetActive(true);
        util::ItemCellFunctions::SetItemInfoSimple(cell, info.get());
        if (hideCount) SetShown(Child(cell, "numberdi"), false);
        // The id is captured by value, since the loop variable is gone by the time the item is
        // clicked.
        Click(cell->GetComponent<engine::Button>(), cell.get(), [id] {
            if (auto g = global::Module_Global::instance()) g->UpdateGlobalTip(static_cast<uint16_t>(id), true, true);
        });
    }
}

}  // namespace

// Formats seconds as hours, minutes and seconds with the fraction cut off: 5400.9 becomes 5400 and
// prints 01:30:00. Hours are not folded into days, so 90000 seconds prints 25:00:00. A negative
// input counts as 0.
std::string TrainTime(double seconds) {
    // Whole seconds of whole 100-ns ticks; a time past its end shows as zero until the server's word comes.
    const auto total = static_cast<int64_t>(std::max(0.0, std::floor(seconds)));
    char out[48];
    std::snprintf(out, sizeof out, "%02lld:%02d:%02d", static_cast<long long>(total / 3600),
                  static_cast<int>(total / 60 % 60), static_cast<int>(total % 60));
    return out;
}

// ---- the task row ----

void PetTaskItem::Refresh(const std::shared_ptr<engine::GameObject>& row, const SealPetTaskInfo& task) {
    // The state drives the whole row: 0 is waiting to start, 1 is running, 2 is completed and 3 is
    // failed. Being used up changes the buttons and the finished overlay in state 0 alone, so a
    // last permitted run can still be watched and collected.
    if (!row || !task.Task) return;
    const auto& t = *task.Task;
    const uint8_t state = task.State();
    const bool usedUp = task.TimesUseUp();
    Label(row, "missiontitle_txt", Txt(t.name, 0));
    const auto count = ChildOf<engine::Text>(row, "missioncount_txt");
    // Shows the tries left, not the tries done: with a limit of 3 and 1 run finished the label
    // reads 2/3. A limit of 0 means unlimited and gets a fixed text instead.
    if (task.LimitCount() != 0)
        Label(count, FormatFunctions::Format(Txt(kText, 8),
                                             FormatFunctions::Format("{0}/{1}", task.LimitCount() - task.Count(),
                                                                     task.LimitCount())));
    else Label(count, Txt(kText, 24));
    Tint(count, ui::ColorManagerType::TimesUseUp, usedUp);
    Label(row, "missionlevel_txt", FormatFunctions::Format(Txt(kText, 7), t.minlv));
    if (const auto icon = ChildOf<engine::Image>(row, "icon"); icon && t.icon)
        ui::AtlasHelper::SetShared(icon, *t.icon);
    FillPreview(Child(row, "item_group"), Child(row, "item_group/item"), t.previewRewardItemId, false);
    SetShown(Child(row, "Image"), state == 1);
    SetShown(Child(row, "btn_03"), state == 1);
    SetShown(Child(row, "hourglass"), state == 1);
    // A failed task is closed with the same button as a completed one, so both states must show
    // it.
    SetShown(Child(row, "btn_02"), state == 2 || state == 3);
    SetShown(Child(row, "btn_01"), state == 0 && !usedUp);
    SetShown(Child(row, "missioncomplete_img"), state == 2);
    SetShown(Child(row, "missiondefeat_img"), state == 3);
    SetShown(Child(row, "missionover"), usedUp && state == 0);
    // The overlay has one wording for weekly tasks and another for the rest, so the text is
    // written again whenever the overlay appears.
    if (usedUp && state == 0) Label(row, "missionover/missionover_Txt", Txt(kText, task.IsWeekTask() ? 29 : 26));
    const auto time = ChildOf<engine::Text>(row, "timeremaining_txt");
    // Blanks the time for a running task too. The Countdown call below must therefore stay after
    // this step, or the row would show no time until the next update.
    if (state != 0 || usedUp) Label(time, "");
    else Label(time, FormatFunctions::Format(Txt(kText, 6), TrainTime(static_cast<double>(t.costTime) * 60.0)));
    if (state == 1) Countdown(row, task);
    if (const auto colour = ChildOf<engine::Image>(row, "icon/Image"))
        colour->SetColor(ui::ColorGroup::GetColor(ui::ColorManagerType::TaskType, static_cast<float>(t.type)));
}

// Called by Refresh and again from the window's OnUpdate. The state test keeps it from overwriting
// the planned duration of a waiting task or the blank of a finished one.
void PetTaskItem::Countdown(const std::shared_ptr<engine::GameObject>& row, const SealPetTaskInfo& task) {
    if (task.State() == 1) Label(row, "timeremaining_txt", TrainTime(task.RestTime()));
}

// ---- the speed-up box ----

void CostComfirmBox::Widgets(ui::WidgetBinder& b) {
    b(Close, "fastforward/bg/no");
    b(CostText, "fastforward/bg/xiaohao_tip/remain");
    b(NoButton, "fastforward/bg/nobtn");
    b(YesButton, "fastforward/bg/yes");
}

bool CostComfirmBox::Initialize(const ui::WindowArgs& p) {
    const bool first = SubWindowBase::Initialize(p);
    // The pointer form of any_cast yields null when the argument holds another type, instead of
    // throwing. The old offer is dropped before that is tested, so a call without a new offer
    // cannot leave the previous price pending.
    const auto* reply = p.empty() ? nullptr : std::any_cast<Operator>(&p[0]);
    pending.reset();
    if (!reply) return first;
    pending = *reply;
    const uint32_t gems = HeldGems();
    Label(CostText, FormatFunctions::Format(Txt(Window_Train::kFastText, 3), reply->cost, gems));
    // Holding exactly the price counts as enough: 50 gems against a cost of 50 gets the affordable
    // colour.
    Tint(CostText, ui::ColorManagerType::IsMoneyEnough, gems >= reply->cost);
    Click(YesButton, this, [this] { OnYes(); });
    Click(NoButton, this, [this] { UnInitialize(true); });
    // The close control ends the box and hides it too: an inert box left on screen would only confuse.
    Click(Close, this, [this] { UnInitialize(true); });
    return first;
}

// The offer is stored in the window before the request goes out, because the reply to a confirmed
// speed-up has a cost of 0 and the price could not be recovered from it. Closing comes last, since
// UnInitialize clears the pending offer.
void CostComfirmBox::OnYes() {
    if (pending) {
        if (auto w = parentWindow()) w->paidSpeedUp = pending;
        SendOperator(pending->taskId, 2, true);
    }
    UnInitialize(true);
}

bool CostComfirmBox::UnInitialize(bool hide) {
    Unclick(YesButton, this);
    Unclick(NoButton, this);
    Unclick(Close, this);
    pending.reset();
    return SubWindowBase::UnInitialize(hide);
}

void CostComfirmBox::PoolReset() {
    pending.reset();
    ui::SubWindowOf<Window_Train>::PoolReset();
}

// ---- the start conditions ----

int32_t PetProcess_Train::ConditionSourceData::PetCount() const {
    return static_cast<int32_t>(std::count_if(pets.begin(), pets.end(), [](const PetPtr& p) { return p != nullptr; }));
}
int32_t PetProcess_Train::ConditionSourceData::PetCountMin() const {
    return taskInfo && taskInfo->Task ? taskInfo->Task->petCountMin : 0;
}
// Averages over the filled entries, so empty slots do not pull the value down. The division
// truncates: levels 10 and 11 give 21 / 2 = 10, which fails a minimum of 11. No pets at all gives
// 0.
int32_t PetProcess_Train::ConditionSourceData::AvgLevel() const {
    int64_t sum = 0;
    int32_t n = 0;
    for (const auto& p : pets)
        if (p) {
            sum += p->Level();
            ++n;
        }
    return n == 0 ? 0 : static_cast<int32_t>(sum / n);
}
int32_t PetProcess_Train::ConditionSourceData::AvgLevelMin() const {
    return taskInfo && taskInfo->Task ? taskInfo->Task->level : 0;
}
int32_t PetProcess_Train::ConditionSourceData::FinishCount() const { return taskInfo ? taskInfo->Count() : 0; }
// Without a task this is 0, which Check reads as having no limit.
int32_t PetProcess_Train::ConditionSourceData::FinishCountMax() const { return taskInfo ? taskInfo->LimitCount() : 0; }

// Works in two modes. With UpdateUIData set it also writes the label, the check mark and
// WarningText; without it nothing but the result is produced, so conditions with null widgets can
// be tested. A caller that wants to show WarningText has to check with the flag set.
bool PetProcess_Train::Condition::Check(const ConditionSourceData& data) {
    bool holds = false;
    std::string text;
    switch (kind) {
        case ConditionKind::Count:
            holds = data.PetCount() >= data.PetCountMin();
            text = FormatFunctions::Format(Txt(kText, 19), data.PetCountMin());
            if (data.UpdateUIData) WarningText = text;
            break;
        case ConditionKind::AvgLevel:
            holds = data.AvgLevel() >= data.AvgLevelMin();
            text = FormatFunctions::Format(Txt(kText, 20), data.AvgLevelMin());
            // The warning for the level differs from the line in the condition list, unlike the
            // other two kinds, which reuse the list text.
            if (data.UpdateUIData) WarningText = FormatFunctions::Format(Txt(kText, 25), data.AvgLevelMin());
            break;
        case ConditionKind::Time: {
            // r is the number of tries a start needs: 1 for a limited task, 0 for an unlimited
            // one. With a limit of 3, two finished runs leave 1 and the condition holds; three
            // leave 0 and it fails.
            const int32_t r = data.FinishCountMax() > 0 ? 1 : 0;
            // A task without a limit (0) stays open however often it was done; the server counts every run.
            holds = r == 0 || data.FinishCountMax() - data.FinishCount() >= r;
            // Such a task names no count: "no limit", where a count of 0 tries would read as a rule.
            text = r == 0 ? Txt(kText, 24) : FormatFunctions::Format(Txt(kText, 21), r);
            if (data.UpdateUIData) WarningText = text;
            break;
        }
    }
    if (data.UpdateUIData) {
        Label(conditionText, text);
        SetShown(condtionCheck, holds);
    }
    return holds;
}

// ---- the dispatch panel ----

std::vector<ui::ModuleHandlerInfo> PetProcess_Train::ModuleHandlers() { return {UI_ME(PetProcess_Train, Module_Pet)}; }

void PetProcess_Train::Widgets(ui::WidgetBinder& b) {
    b(awardsItem, "missioninfo_panel/pre_group/item_modle");
    b(awardsRoot, "missioninfo_panel/pre_group");
    b(conditions[0], "missioninfo_panel/condition_group/condition_01");
    b(conditions[1], "missioninfo_panel/condition_group/condition_02");
    b(conditions[2], "missioninfo_panel/condition_group/condition_03");
    b(detail, "missioninfo_panel/mission_des");
    b(messionName, "missioninfo_panel/missionname_txt");
    b(mission_successrate_txt, "missioninfo_panel/mission_successrate_txt");
    b(oneKeyDispatch, "missioninfo_panel/btn_02");
    b(selectGroup, "missioninfo_panel/select_group");
    b(startTrain, "missioninfo_panel/btn_01");
    b(timeremaining_txt, "missioninfo_panel/timeremaining_txt");
    b(trainSelectPet, "sprite_info");
}

void PetProcess_Train::InitComponent() {
    if (auto w = WindowCache(); w && trainSelectPet)
        _petProcessTrainSelectPet = ui::SubWindowBase::CreateSubWindow<PetProcess_TrainSelectPet>(w, trainSelectPet);
    // Children without a button are skipped, so an index into petBtns is a slot number and not a
    // child index. The handlers set here stay for the life of the panel, since Initialize and
    // UnInitialize do not touch the slot buttons.
    petBtns.clear();
    if (selectGroup)
        for (int i = 0; i < selectGroup->transform()->childCount(); ++i) {
            const auto c = selectGroup->transform()->GetChild(i);
            const auto button = c ? c->gameObject()->GetComponent<engine::Button>() : nullptr;
            if (!button) continue;
            petBtns.push_back(button);
            Click(button, this, [this] { OnDispatch(); });
        }
    conditionsImpl.clear();
    // The order has to match the three condition rows bound in Widgets. It also decides which
    // broken condition is reported first.
    const ConditionKind kinds[] = {ConditionKind::Count, ConditionKind::AvgLevel, ConditionKind::Time};
    for (int i = 0; i < 3; ++i)
        conditionsImpl.push_back({kinds[i],
                                  ChildOf<engine::Text>(conditions[i], "condition_txt"),
                                  Child(conditions[i], "condition_check"),
                                  {}});
}

bool PetProcess_Train::Initialize(const ui::WindowArgs& p) {
    // Read before the base call, so it tells whether the panel was already open. In that case the
    // task and the chosen pets stay as they are and the new argument is ignored.
    const bool was = isInit;
    SubWindowBase::Initialize(p);
    if (was) return false;
    currentTaskInfo = p.empty() ? nullptr : [&] {
        const auto* t = std::any_cast<TaskPtr>(&p[0]);
        return t ? *t : nullptr;
    }();
    DrawTask();
    Click(startTrain, this, [this] { OnStartTrain(); });
    Click(oneKeyDispatch, this, [this] { OnOneKeyDispatch(); });
    // UnInitialize leaves the slots filled, so pets picked for the previous task are removed here.
    // Each call also redraws the success rate and the conditions, which is why the task has to be
    // set beforehand.
    for (int i = 0; i < PetSelectMax; ++i) SetPet(i, nullptr);
    if (currentTaskInfo && currentTaskInfo->Task)
        Label(timeremaining_txt,
              FormatFunctions::Format(Txt(kText, 6),
                                      TrainTime(static_cast<double>(currentTaskInfo->Task->costTime) * 60.0)));
    return true;
}

bool PetProcess_Train::UnInitialize(bool hide) {
    Unclick(startTrain, this);
    Unclick(oneKeyDispatch, this);
    return SubWindowBase::UnInitialize(hide);
}

// Going back peels off one layer at a time: an open picker is closed first and the panel stays,
// and the next return closes the panel. The true from the first case tells the window that the
// step has been dealt with.
bool PetProcess_Train::OnReturn() {
    if (_petProcessTrainSelectPet && _petProcessTrainSelectPet->isInit) {
        _petProcessTrainSelectPet->UnInitialize(true);
        return true;
    }
    return UnInitialize(true);
}

void PetProcess_Train::PoolReset() {
    _petProcessTrainSelectPet.reset();
    conditionsImpl.clear();
    currentTaskInfo.reset();
    ReadlyPets = {};
    petBtns.clear();
    ui::SubWindowOf<Window_Train>::PoolReset();
}

void PetProcess_Train::DrawTask() {
    if (!currentTaskInfo || !currentTaskInfo->Task) return;
    const auto& t = *currentTaskInfo->Task;
    RefreshSuccessRate();
    Label(messionName, Txt(t.name, 0));
    Label(detail, Txt(t.desc, 0));
    if (!t.reward || !t.reward->props) return;
    FillPreview(awardsRoot, awardsItem, t.previewRewardItemId, true);
}

void PetProcess_Train::RefreshSuccessRate() {
    const float rate = currentTaskInfo ? currentTaskInfo->CalcSuccessRate(ReadlyPetList()) : 0.0f;
    Label(mission_successrate_txt, FormatFunctions::Format(Txt(kText, 9), rate));
    if (mission_successrate_txt)
        mission_successrate_txt->SetColor(ui::ColorGroup::GetColor(ui::ColorManagerType::TaskSuccessRate, rate));
}

// Switches all direct children of the slot together, so an empty slot shows just its own button.
// The bound is the number of buttons found, which may be smaller than the number of slots.
void PetProcess_Train::DrawSlot(int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(petBtns.size())) return;
    const auto slot = petBtns[static_cast<size_t>(index)]->gameObject();
    const auto& pet = ReadlyPets[static_cast<size_t>(index)];
    for (int i = 0; slot && i < slot->transform()->childCount(); ++i)
        if (const auto c = slot->transform()->GetChild(i)) c->gameObject()->SetActive(pet != nullptr);
    if (!pet) return;
    if (const auto grade = pet->UpGradeInfo(); grade && grade->halfIcon)
        ui::UIDynamicImage::LoadImage(Child(slot, "sprite"), *grade->halfIcon, nullptr);
    Label(slot, "level_img/level_txt", std::to_string(pet->Level()));
    // Lights the star children from the left: with 3 stars and 5 children, indices 0 to 2 are on
    // and 3 and 4 are off.
    if (const auto stars = Child(slot, "stars/count"))
        for (int i = 0; i < stars->transform()->childCount(); ++i)
            stars->transform()->GetChild(i)->gameObject()->SetActive(i < pet->Star());
}

// Overwrites the whole selection. Slots past the end of the list are emptied, and pets past the
// last slot are ignored: a list of one pet fills slot 0 and clears the others.
void PetProcess_Train::SetPet(const PetList& pets) {
    for (int i = 0; i < PetSelectMax; ++i) SetPet(i, i < static_cast<int32_t>(pets.size()) ? pets[i] : nullptr);
}

// A null pet empties the slot. All changes to a single slot go through here, so the drawing, the
// success rate and the condition marks keep in step with ReadlyPets.
void PetProcess_Train::SetPet(int32_t rIndex, const PetPtr& rPetInfo) {
    if (rIndex < 0 || rIndex >= PetSelectMax) return;
    ReadlyPets[static_cast<size_t>(rIndex)] = rPetInfo;
    DrawSlot(rIndex);
    RefreshSuccessRate();
    CheckCondition(ConditionSourceData{ReadlyPetList(), currentTaskInfo, true});
}

int32_t PetProcess_Train::ReadlyPetCount() const {
    return static_cast<int32_t>(
        std::count_if(ReadlyPets.begin(), ReadlyPets.end(), [](const PetPtr& p) { return p != nullptr; }));
}

std::vector<uint64_t> PetProcess_Train::GetReadlyPetItemID() const {
    std::vector<uint64_t> ids;
    for (const auto& p : ReadlyPets)
        if (p) ids.push_back(p->ItemID);
    return ids;
}

// Returns the first condition that fails, or null when all hold. The loop does not stop at a
// failure, because Check also refreshes the labels and the later rows would otherwise keep old
// marks. The pointer refers into conditionsImpl and is valid until that list is rebuilt or
// cleared.
PetProcess_Train::Condition* PetProcess_Train::CheckCondition(const ConditionSourceData& data) {
    Condition* failed = nullptr;
    for (auto& c : conditionsImpl)
        if (!c.Check(data) && !failed) failed = &c;
    return failed;
}

// Tests a trial selection without touching the labels or WarningText.
PetProcess_Train::Condition* PetProcess_Train::CheckCondition(const PetList& pets) {
    return CheckCondition(ConditionSourceData{pets, currentTaskInfo, false});
}

void PetProcess_Train::OnStartTrain() {
    // The flag is true here because WarningText is filled in that mode alone and is shown on the
    // next line.
    if (const auto* failed = CheckCondition(ConditionSourceData{ReadlyPetList(), currentTaskInfo, true})) {
        global::Module_Global::ShowMessage(failed->WarningText);
        return;
    }
    if (_petProcessTrainSelectPet) _petProcessTrainSelectPet->UnInitialize(true);
    // Still needed after the conditions have passed: without a task all minimums are 0 and there
    // is no limit, so an empty selection satisfies them.
    if (!currentTaskInfo) return;
    auto m = net::PacketObject::Create<net::CsPetTaskStart>();
    m->taskId = currentTaskInfo->ID();
    m->trainPetId = GetReadlyPetItemID();
    // The panel stays open after sending. It closes in the module event handler when the change to
    // this task arrives.
    Send(m);
}

// Picks the fewest pets that meet the conditions, strongest first. For a minimum of 2 pets at
// average level 10 and candidates of 30, 12 and 8: 30 alone fails the count, adding 12 gives 2
// pets at average 21, and the search stops. The result may be incomplete, so the caller has to
// look at fits before using it.
PetList PetProcess_Train::OneKeyChoice(PetList candidates, const TaskPtr& task, bool& fits) {
    // Local conditions with null widgets, so the choice depends on its arguments alone and leaves
    // the panel's labels untouched.
    std::vector<Condition> checks = {{ConditionKind::Count, nullptr, nullptr, {}},
                                     {ConditionKind::AvgLevel, nullptr, nullptr, {}},
                                     {ConditionKind::Time, nullptr, nullptr, {}}};
    // The first condition the pets break: 0 count, 1 average level, 2 times left; -1 none.
    const auto firstFailure = [&](const PetList& pets) {
        const ConditionSourceData data{pets, task, false};
        int failed = -1;
        for (int i = 0; i < 3; ++i)
            if (!checks[static_cast<size_t>(i)].Check(data) && failed < 0) failed = i;
        return failed;
    };
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const PetPtr& a, const PetPtr& b) { return a && b && a->Level() > b->Level(); });
    PetList chosen;
    for (const auto& c : candidates) {
        // Never more pets than slots: a task asking for more cannot be met by the one-key choice.
        if (!c || c->IsTraining() || static_cast<int32_t>(chosen.size()) >= PetSelectMax) continue;
        chosen.push_back(c);
        const int failed = firstFailure(chosen);
        if (failed < 0) break;
        // Too few pets is the one failure that another pet can cure, so the search goes on.
        if (failed == 0) continue;
        // With levels in descending order, further pets can only lower the average or keep it. The
        // pet that broke the minimum is taken out and the search ends.
        if (failed == 1) chosen.pop_back();
        break;
    }
    // Evaluated again because the list may have changed since the last test: a pet may have been
    // removed, or no candidate may have been usable at all.
    fits = firstFailure(chosen) < 0;
    return chosen;
}

void PetProcess_Train::OnOneKeyDispatch() {
    const auto pets = Pets();
    bool fits = false;
    const PetList chosen = OneKeyChoice(pets ? pets->PetsExcludeFightingPet() : PetList{}, currentTaskInfo, fits);
    // The slots are left as they were when no fitting set exists, so a selection made by hand
    // survives the attempt.
    if (!fits) {
        global::Module_Global::ShowMessage(kText, 22);
        return;
    }
    for (int i = 0; i < PetSelectMax; ++i) SetPet(i, nullptr);
    for (size_t i = 0; i < chosen.size() && i < PetSelectMax; ++i) SetPet(static_cast<int32_t>(i), chosen[i]);
}

void PetProcess_Train::OnDispatch() {
    // The cast to the exact panel type matters: the picker reads the argument with any_cast, which
    // does not convert between pointer types, so a base pointer would be taken for a missing
    // panel.
    if (_petProcessTrainSelectPet)
        _petProcessTrainSelectPet->Initialize({std::static_pointer_cast<PetProcess_Train>(shared_from_this())});
}

// Reacts to a change of the panel's own task and ignores events for other tasks. Whatever the new
// state is, the panel closes, since its selection belonged to the state before.
void PetProcess_Train::_ME(core::ModuleEventOf<Module_Pet>& e) {
    if (e.moduleEvent != Module_Pet::TaskInfoChange) return;
    const auto* task = std::any_cast<TaskPtr>(&e.param1);
    if (!task || !*task || !currentTaskInfo || (*task)->ID() != currentTaskInfo->ID()) return;
    if ((*task)->State() == 1) {
        const auto& voices = settings::AudioInLogicInfo::audioConst()->petTrain;
        const auto player = player::Module_Player::instance();
        // The voice index is the player's proto minus 1, clamped to the list: with 3 voices, a
        // proto of 2 plays index 1 and a proto of 5 plays index 2.
        if (!voices.empty() && player)
            settings::AudioManager::PlaySound(
                voices[static_cast<size_t>(std::clamp<int64_t>(player->proto() - 1, 0, int64_t(voices.size()) - 1))]);
    }
    UnInitialize(true);
}

// ---- the picker ----

void PetProcess_TrainSelectPet::Widgets(ui::WidgetBinder& b) {
    b(closeButton, "sprite_info/close_button");
    b(go, "sprite_info/go");
    b(levelText, "sprite_info/sprite_level");
    b(scrollView, "sprite_info/scrollView");
    b(successRate, "sprite_info/success_rate");
}

void PetProcess_TrainSelectPet::InitComponent() {
    // The module reports each change of the selection through the callback, which redraws the
    // average level and the success rate. The selection limit equals the number of slots, so what
    // is picked fits the panel.
    _petSelectModule = PetSelectMultiModule::Create(
        scrollView, [this](const PetPtr&, const PetSelectModuleBase::Node&) { Refresh(); },
        PetProcess_Train::PetSelectMax);
}

bool PetProcess_TrainSelectPet::Initialize(const ui::WindowArgs& p) {
    const bool was = isInit;
    SubWindowBase::Initialize(p);
    if (was) return false;
    const auto* panel = p.empty() ? nullptr : std::any_cast<std::shared_ptr<PetProcess_Train>>(&p[0]);
    if (!panel || !*panel) {
        _petProcessTrain.reset();
        return false;
    }
    // Must be set before the list is sorted, because SortHandle looks up the panel's slots through
    // it. It is locked on each use, so the picker does not keep the panel that created it alive.
    _petProcessTrain = *panel;
    _task = (*panel)->currentTaskInfo;
    // A sorted copy: the module's own list keeps its order (the fighting pet is its first with that status).
    const auto pets = Module_Pet::instance();
    PetList list = pets ? pets->PetList() : PetList{};
    std::stable_sort(list.begin(), list.end(), [this](const PetPtr& a, const PetPtr& b) { return SortHandle(a, b); });
    // Starts from the pets already in the slots, so reopening the picker continues the current
    // selection.
    if (_petSelectModule) _petSelectModule->Initalize(list, (*panel)->ReadlyPetList());
    Click(go, this, [this] { Excute(); });
    Click(closeButton, this, [this] { UnInitialize(true); });
    Refresh();
    return true;
}

// Sorts by slotted pets first, then idle before training, then higher level, with null entries
// last. A level 20 pet in a slot comes before an idle level 40 one, which comes before a level 60
// one in training. Ties return false both ways, as a strict ordering requires, and the stable sort
// keeps their order.
bool PetProcess_TrainSelectPet::SortHandle(const PetPtr& a, const PetPtr& b) const {
    if (!a || !b) return a != nullptr;
    if (const auto panel = _petProcessTrain.lock()) {
        const auto inSlot = [&](const PetPtr& p) {
            return std::any_of(panel->ReadlyPets.begin(), panel->ReadlyPets.end(),
                               [&](const PetPtr& s) { return s && s->ID() == p->ID(); });
        };
        if (inSlot(a) != inSlot(b)) return inSlot(a);
    }
    if (a->IsTraining() != b->IsTraining()) return !a->IsTraining();
    return a->Level() > b->Level();
}

// Previews the selection before it reaches the slots. The average is cut to a whole number in the
// same way as in the start condition: levels 10 and 13 show 11.
void PetProcess_TrainSelectPet::Refresh() {
    const PetList selected = _petSelectModule ? _petSelectModule->SelectList : PetList{};
    int64_t sum = 0;
    for (const auto& p : selected) sum += p ? p->Level() : 0;
    Label(levelText, std::to_string(selected.empty() ? 0 : sum / static_cast<int64_t>(selected.size())));
    Label(successRate, FormatFunctions::Format(Txt(kText, 9), _task ? _task->CalcSuccessRate(selected) : 0.0f));
}

// The one place where the picker writes to the panel. The close button skips it, so the slots then
// keep their earlier pets. The selection is handed over before UnInitialize winds the module down.
void PetProcess_TrainSelectPet::Excute() {
    if (const auto panel = _petProcessTrain.lock(); panel && _petSelectModule)
        panel->SetPet(_petSelectModule->SelectList);
    UnInitialize(true);
}

bool PetProcess_TrainSelectPet::UnInitialize(bool hide) {
    if (_petSelectModule) _petSelectModule->UnInitalize();
    Unclick(go, this);
    Unclick(closeButton, this);
    return SubWindowBase::UnInitialize(hide);
}

void PetProcess_TrainSelectPet::PoolReset() {
    _petSelectModule.reset();
    _petProcessTrain.reset();
    _task.reset();
    ui::SubWindowBase::PoolReset();
}

// ---- the window ----

std::vector<ui::ModuleHandlerInfo> Window_Train::ModuleHandlers() { return {UI_ME(Window_Train, Module_Pet)}; }

void Window_Train::Widgets(ui::WidgetBinder& b) {
    b(confirmBoxRoot, "fastforward");
    b(missionInfo, "missioninfo_panel");
    b(processText, "missionlist_panel/bg/subtitle");
    b(scrollView, "missionlist_panel/mission_list");
}

// Fills the labels that do not depend on a task's data. The texts under Item/0 belong to the first
// row, and its finished overlay gets a default that PetTaskItem::Refresh replaces when it shows
// the overlay.
void Window_Train::FixedTexts() {
    if (!HasTable(kText)) {
        core::Logger::LogError("无法找到文本配置：ID = {0}", kText);
        return;
    }
    const auto root = gameObject();
    const struct {
        const char* path;
        int32_t table, index;
    } texts[] = {
        {"missionlist_panel/bg/title", kText, 0},
        {"missionlist_panel/mission_list/Content/Item/0/Text", kText, 2},
        {"missionlist_panel/mission_list/Content/Item/0/btn_01/Text", kText, 4},
        {"missionlist_panel/mission_list/Content/Item/0/btn_02/Text", kText, 3},
        {"missionlist_panel/mission_list/Content/Item/0/btn_03/Text", kText, 5},
        {"missioninfo_panel/prereward_txt", kText, 13},
        {"missioninfo_panel/btn_01/Text", kText, 15},
        {"missioninfo_panel/btn_02/Text", kText, 14},
        {"missioninfo_panel/condition_group/conditions_txt", kText, 12},
        {"sprite_info/equipinfo", kText, 16},
        {"sprite_info/go/Text", kText, 17},
        {"missionlist_panel/mission_list/Content/Item/0/missionover/missionover_Txt", kText, 26},
        {"missioninfo_panel/chosenpet", kText, 28},
        {"fastforward/bg/equipinfo", kFastText, 0},
        {"fastforward/bg/detail_content", kFastText, 1},
        {"fastforward/bg/xiaohao_tip/xiaohao", kFastText, 2},
        {"fastforward/bg/yes/yes_text", kFastText, 4},
        {"fastforward/bg/nobtn/no_text", kFastText, 5},
    };
    for (const auto& t : texts) Label(root, t.path, Txt(t.table, t.index));
}

void Window_Train::OnOpen() {
    FixedTexts();
    global::Module_Global::ShowGlobalLayerDefault(1, true);
    const auto self = std::static_pointer_cast<Window_Train>(shared_from_this());
    // The sub windows receive a shared pointer to this window. They are made on each opening and
    // destroyed in OnClose.
    if (missionInfo) _petProcessTrain = PetProcess_Train::CreateSubWindow<PetProcess_Train>(self, missionInfo);
    if (confirmBoxRoot) _costComfirmBox = CostComfirmBox::CreateSubWindow<CostComfirmBox>(self, confirmBoxRoot);
    const auto pets = Pets();
    *m_tasks = pets ? pets->PetTasks() : std::vector<TaskPtr>{};
    taskDataSource = std::make_unique<ui::DataSource<TaskPtr>>(m_tasks, scrollView,
                                                               [this](const ui::DataSource<TaskPtr>::Node& node,
                                                                      const TaskPtr& task) {
                                                                   OnSetData(node ? node->gameObject() : nullptr, task);
                                                               });
    // Switches on the updates that keep the countdowns moving; PoolReset switches them off again.
    enableUpdate = true;
}

void Window_Train::OnSetData(const std::shared_ptr<engine::GameObject>& row, const TaskPtr& task) {
    if (!row) return;
    // Drops entries whose row was destroyed or whose task no longer exists, so the map does not
    // grow as the list is refreshed.
    std::erase_if(m_rows, [](const auto& r) { return !r.first || r.first->destroyed() || r.second.expired(); });
    if (!task) return;
    // A row can be reused for another task, and this assignment then replaces the old link, so
    // OnUpdate writes the time of the task now shown.
    m_rows[row] = task;
    PetTaskItem::Refresh(row, *task);
    guide::BaseRestrain::SetRestrainData(row, task->ID(), 0, 0);
    // The click handlers hold the task weakly. If the task list has been replaced and the task
    // freed, a late click does nothing instead of acting on old data.
    const std::weak_ptr<SealPetTaskInfo> weak = task;
    const auto with = [weak](auto fn) {
        return [weak, fn] {
            if (const auto t = weak.lock()) fn(t);
        };
    };
    // Which of these buttons can be reached depends on the state set in PetTaskItem::Refresh:
    // speed-up and cancel while running, start while waiting, collect once finished.
    Click(ChildOf<engine::Button>(row, "Image"), this, with([this](const TaskPtr& t) { OnSpeedUp(t); }));
    Click(ChildOf<engine::Button>(row, "btn_01"), this, with([this](const TaskPtr& t) { EnterTask(t); }));
    Click(ChildOf<engine::Button>(row, "btn_02"), this, with([this](const TaskPtr& t) { OnGotAward(t); }));
    Click(ChildOf<engine::Button>(row, "btn_03"), this, with([this](const TaskPtr& t) { OnCancelRequest(t); }));
}

// Rewrites nothing but the time label, which is far cheaper than a full row refresh. Countdown
// itself passes over tasks that are not running.
void Window_Train::OnUpdate(int32_t) {
    for (const auto& [row, weak] : m_rows)
        if (const auto task = weak.lock(); task && row && !row->destroyed()) PetTaskItem::Countdown(row, *task);
}

void Window_Train::OnBecameVisible(bool oldState, bool forward, const ui::WindowArgs& args) {
    ui::Window::OnBecameVisible(oldState, forward, args);
    if (scrollView) scrollView->SetProgress(0.0f);
}

void Window_Train::OnShow() { RefreshProcessText(); }

// Counts the running tasks afresh from the module's list, so there is no counter that could drift.
void Window_Train::RefreshProcessText() {
    const auto pets = Pets();
    int32_t running = 0;
    if (pets)
        for (const auto& t : pets->PetTasks()) running += t && t->State() == 1 ? 1 : 0;
    Label(processText, FormatFunctions::Format(Txt(kText, 1), running));
}

// The argument has to be a TaskPtr, as the panel reads it back with exactly that type. If the
// panel is already open, the call changes nothing.
void Window_Train::EnterTask(const TaskPtr& task) {
    if (!_petProcessTrain || !task) return;
    _petProcessTrain->Initialize({task});
}

// Asks without confirming. A reply with a nonzero cost then opens the confirm box through
// ResponseTaskOprator.
void Window_Train::OnSpeedUp(const TaskPtr& task) { SendOperator(task->ID(), 2, false); }

void Window_Train::OnGotAward(const TaskPtr& task) { SendOperator(task->ID(), 3, false); }

void Window_Train::OnCancelRequest(const TaskPtr& task) {
    // The id is copied because the alert may be answered after the task object has gone.
    const uint16_t id = task->ID();
    ui::Window_Alert::ShowAlertDefalut(
        Txt(kFastText, 6), [id] { SendOperator(id, 1, false); }, [] {}, Txt(kFastText, 4), Txt(kFastText, 5));
}

void Window_Train::ResponseTaskOprator(const net::ScPetTaskOperator& reply) {
    // A nonzero cost marks a price offer and not a result, so the box opens and nothing is
    // reported as done. For example, an offer of 50 for task 7 is confirmed and stored as task 7
    // and cost 50; the next reply for task 7 with cost 0 is then the paid result.
    if (reply.cost != 0) {
        if (auto td = login::Module_TalkingData::instance()) td->fastPetCost = reply.cost;
        if (_costComfirmBox) _costComfirmBox->Initialize({CostComfirmBox::Operator{reply.taskId, reply.cost}});
        return;
    }
    const bool paid = paidSpeedUp && paidSpeedUp->taskId == reply.taskId;
    // Copied before the stored offer is cleared, as the purchase record further down still needs
    // it.
    const uint16_t price = paid ? paidSpeedUp->cost : 0;
    // Cleared before the response code is looked at, so a refused payment is forgotten as well.
    // Otherwise a later success for the same task, such as collecting its award, would be recorded
    // as a purchase.
    if (paid) paidSpeedUp.reset();
    if (reply.response != 0) {
        global::Module_Global::ShowMessage(kErrors, reply.response);
        return;
    }
    settings::AudioManager::PlaySound(settings::AudioInLogicInfo::audioConst()->clickToSucc);
    // Only the confirmed speed-up is a purchase of diamonds.
    if (paid) login::TalkingDataManager::OnPurchase(Txt(kSdkText, 17), 1, price);
}

// The task list vector is refilled in place and passed to the data source again, and the list
// jumps back to its start. The message casts give null for another message type, and the event is
// then ignored.
void Window_Train::_ME(core::ModuleEventOf<Module_Pet>& e) {
    if (e.moduleEvent == Module_Pet::TaskInfoChange) {
        RefreshProcessText();
        const auto pets = Pets();
        *m_tasks = pets ? pets->PetTasks() : std::vector<TaskPtr>{};
        if (taskDataSource) taskDataSource->SetItems(m_tasks);
        if (scrollView) scrollView->SetProgress(0.0f);
    } else if (e.moduleEvent == Module_Pet::ResponseTaskOprator) {
        if (const auto* m = dynamic_cast<const net::ScPetTaskOperator*>(e.msg.get())) ResponseTaskOprator(*m);
    } else if (e.moduleEvent == Module_Pet::ResponseTrainGotAward) {
        if (const auto* m = dynamic_cast<const net::ScTrainAward*>(e.msg.get()))
            items::Window_ItemTip::Show(Txt(kText, 27), m->awards, false);
    }
}

// An open dispatch panel takes the return first, and the window itself goes back only when that
// panel is hidden. When the panel has merely closed its picker it reports true and stays open.
void Window_Train::OnReturn() {
    if (!_petProcessTrain || !_petProcessTrain->Root || !_petProcessTrain->Root->activeSelf())
        return ui::Window::OnReturn();
    if (!_petProcessTrain->OnReturn()) _petProcessTrain->UnInitialize(true);
}

// Both sub windows are ended with the window, so an unanswered offer or a half-made dispatch does
// not reappear when it is shown again.
void Window_Train::OnHide(bool forward) {
    ui::Window::OnHide(forward);
    if (_petProcessTrain) _petProcessTrain->UnInitialize(true);
    if (_costComfirmBox) _costComfirmBox->UnInitialize(true);
}

void Window_Train::OnClose() {
    if (_petProcessTrain) _petProcessTrain->Destroy();
    if (_costComfirmBox) _costComfirmBox->Destroy();
    _petProcessTrain.reset();
    _costComfirmBox.reset();
    // The data source's callback captures this window, so it is released here and not left to
    // outlive the closing.
    taskDataSource.reset();
    m_rows.clear();
}

void Window_Train::PoolReset() {
    _petProcessTrain.reset();
    _costComfirmBox.reset();
    taskDataSource.reset();
    // Empties the shared vector but keeps the object itself, since OnOpen writes through the
    // pointer without creating a new one.
    m_tasks->clear();
    m_rows.clear();
    // A pooled window may be opened again, and an offer left from its earlier use could then match
    // an unrelated reply for the same task.
    paidSpeedUp.reset();
    enableUpdate = false;
    ui::Window::PoolReset();
}

}  // namespace pet
