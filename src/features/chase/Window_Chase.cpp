/*
 * Runs the campaign window, from the entry panel through the paged stage lists, level boxes and
 * emergency panel to the hand-over to the assist and team windows. Clicks pass a task type or
 * level to Module_Chase, and its refresh event brings a type, a level and the content back to
 * OnRefreshChaseTask, which switches panels and refills the lists. Row callbacks read the module's
 * currentSelectType, currentClickLevel and firstMoreMax, so these must be current before a list is
 * redrawn. TaskType::Count stands for "no type chosen" throughout. OnOpen builds the data sources
 * and sub panels, which the other methods skip while they are null, and PoolReset drops them
 * again.
 */
#include "features/chase/Window_Chase.h"

#include <algorithm>

#include "boot/config/ConfigManager.h"
#include "features/chase/ChaseStarPanel.h"
#include "features/chase/ChaseTaskItem.h"
#include "features/chase/EmergencyItem.h"
#include "features/global/Module_Global.h"
#include "features/guide/BaseRestrain.h"
#include "features/guide/Module_Guide.h"
#include "features/player/Module_Player.h"
#include "net/messages/Group25_Awake.h"
#include "net/messages/Records.h"
#include "engine/time/Clock.h"
#include "ui/UIDynamicImage.h"
#include "ui/window/ModuleEventsByName.h"
#include "util/UiExtensions.h"
#include "util/UiText.h"
#include "ui/Shown.h"
#include "features/chase/ChaseParts.h"

namespace chase {

// These hooks let other features answer questions without this window depending on them. An empty
// optional from roomMembers means there is no room, and any value, even 0, makes SwitchToSubWindow
// take its room branch.
core::Hook<std::optional<int32_t>()> Window_Chase::Services::roomMembers{"Window_Chase::Services::roomMembers"};
core::Hook<bool()> Window_Chase::Services::isChooseStage{"Window_Chase::Services::isChooseStage"};
core::Hook<bool(int32_t taskId)> Window_Chase::Services::switchStage{"Window_Chase::Services::switchStage"};
core::Hook<void(bool noCreat, const ChaseTaskPtr& task)> Window_Chase::Services::enterRoom{
    "Window_Chase::Services::enterRoom"};
core::Hook<bool(uint64_t roleId)> Window_Chase::Services::isFriend{"Window_Chase::Services::isFriend"};
core::Hook<bool()> Window_Chase::Services::petTaskFinished{"Window_Chase::Services::petTaskFinished"};

namespace {

using global::Module_Global;

using ui::IsShown;
using ui::SetShown;
// The first argument of Or is the fallback, so a function counts as open when nothing has been
// installed to decide it.
bool FunctionOpen(int32_t id) { return Module_Global::Services::isActiveFunction.Or(true, id); }
// Here 1 means full colour and 0 means grey. Rows and buttons that are greyed this way remain
// clickable, so their handlers have to check the lock themselves.
void Saturate(const std::shared_ptr<engine::GameObject>& go, float s) {
    if (!go) return;
    for (const auto& image : go->GetComponentsInChildren<engine::Image>(true)) image->SetSaturation(s);
}
void OpenByName(const char* window, ui::WindowArgs args = {}) {
    ui::Window::ShowAsync(window, {}, {}, false, std::move(args));
}

}  // namespace

// ---- parts ----

void Window_Chase::Title::Grey(bool grey) const {
    const float s = grey ? 0.0f : 1.0f;
    if (image) image->SetSaturation(s);
    if (text) text->SetSaturation(s);
    if (image && image->gameObject()) {
        // Switching the object off and on sends it through a disable and enable after the colour
        // change. It ends up active even if it was hidden before, so Grey also reveals a title.
        image->gameObject()->SetActive(false);
        image->gameObject()->SetActive(true);
    }
}

Window_Chase::SpecialTaskPanel::SpecialTaskPanel(const std::shared_ptr<engine::GameObject>& root) : trans(root) {
    // A missing root leaves every widget of the panel empty.
    if (!root) return;
    task_trans = root->Find("special_task_panel");
    SetShown(task_trans, false);
    mapIcon = root->Find("special_task_panel/kuang/person/icon");
    if (const auto t = root->Find("special_task_panel/kuang/renwuText")) taskName = t->GetComponent<engine::Text>();
    if (const auto p = root->Find("special_task_panel/kuang/nandukuang/parent"))
        stars = p->GetComponentsInChildren<engine::Image>(true);
    if (const auto bg = root->Find("bg"))
        if (auto b = bg->GetComponent<engine::Button>())
            b->onClick.AddListener(
                [this] {
                    // The background listener is installed once and stays, so it checks the
                    // panel's state on each click.
                    if (shown()) Hide();
                },
                this, "OnBgClick");
}

void Window_Chase::SpecialTaskPanel::Hide() {
    SetShown(trans, false);
    SetShown(task_trans, false);
}

void Window_Chase::SpecialTaskPanel::ResfreshSpecial(const ChaseTaskPtr& task) {
    SetShown(trans, true);
    SetShown(task_trans, true);
    if (!task) return;
    ChaseTaskItem::SetStageIcon(mapIcon, task->taskConfigInfo.get());
    util::UiTextFunctions::SetText(taskName, task->taskConfigInfo ? task->taskConfigInfo->name() : std::string());
    // Star images are lit by index: with star() at 2 and three images, indexes 0 and 1 are shown
    // and index 2 is hidden.
    for (std::size_t i = 0; i < stars.size(); ++i) SetShown(stars[i], static_cast<int32_t>(i) < task->star());
}

// ---- binding ----

void Window_Chase::Widgets(ui::WidgetBinder& b) {
    // Each string is a node path inside the window's hierarchy, resolved by name at run time.
    // Renaming or moving a node in the layout means changing its string here, and the same goes
    // for the paths used in OnOpen.
    b(enterPanel, "enterPanel");
    b(middle_left, "middle_left");
    b(emergencyBtn, "enterPanel/emergencyBtn");
    b(easyBtn, "enterPanel/easyBtn");
    b(activeBtn, "enterPanel/activeBtn");
    b(awakenBtn, "enterPanel/awakenBtn");
    b(petTrainBtn, "enterPanel/sprite_mission");
    b(missionMark, "enterPanel/sprite_mission/mark");
    b(tittlePanel, "tittlePanel");
    b(mainTittles, "tittlePanel/mainTittles");
    b(shadow, "tittlePanel/mainTittles/shadow");
    b(emergencyTittle, "tittlePanel/emergencyTittle");
    b(activeTittle, "tittlePanel/activeTittle");
    b(selectView, "tittlePanel/scrollView");
    b(selectBox, "tittlePanel/scrollView/selectBox_img");
    b(selectBoxText, "tittlePanel/scrollView/selectBox_img/selectBox_txt");
    b(tasksPanel, "tasksPanel");
    b(pageView, "tasksPanel/scrollview");
    b(normal_bg, "tasksPanel/background/normal_bg");
    b(normal_img_bg, "tasksPanel/background/normal_bg/bg/normal_img_bg");
    b(active_bg, "tasksPanel/background/active_bg");
    b(normalArrows, "tasksPanel/directionBtns/normal");
    b(normalUp, "tasksPanel/directionBtns/normal/changepage_top_02");
    b(normalDown, "tasksPanel/directionBtns/normal/changepage_bottom_02");
    b(diffArrows, "tasksPanel/directionBtns/diffcult");
    b(diffUp, "tasksPanel/directionBtns/diffcult/changepage_top_01");
    b(diffDown, "tasksPanel/directionBtns/diffcult/changepage_bottom_01");
    b(emergencyPanel, "emergencyPanel");
    b(emergencyRoot, "emergencyPanel/emergencyItem");
    b(middle_centre, "middle_centre");
    b(specialRoot, "middle_centre/task_gaoneng");
    b(payChallengeCount, "middle_centre/payChallengeCount");
    b(selectActivePanel, "activePanel");
    b(activeView, "activePanel/scrollView");
    b(leftBtn, "activePanel/Scroll_btn/left");
    b(rigBtn, "activePanel/Scroll_btn/right");
    b(active_preview, "tasksPanel/active_reward_Preview");
    b(rewardsParent, "tasksPanel/active_reward_Preview/pre_content");
    b(rewardItem, "tasksPanel/active_reward_Preview/item_modle");
    b(challengeCount, "tasksPanel/active_reward_Preview/challengeCount");
    b(starRewardEnter, "tasksPanel/reward_Panel");
    b(normalStar, "tasksPanel/reward_Panel/box_normal");
    b(diffStar, "tasksPanel/reward_Panel/box_hard");
    b(currentLvStarNumber, "tasksPanel/reward_Panel/number");
    b(canGetReward, "tasksPanel/reward_Panel/mark");
    b(starRewardPanel, "middle_centre/starRewardPanel");
    b(starRewardLevelTittle, "middle_centre/starRewardPanel/substance/smalltittle/level_text");
    b(currentStarCount, "middle_centre/starRewardPanel/substance/smalltittle/star_number");
    b(starView, "middle_centre/starRewardPanel/substance/scrollView");
}

void Window_Chase::OnOpen() {
    // The order matters: index 0 is easy, 1 is difficult and 2 is nightmare. ToDifferentModel
    // picks by index and the title click handlers unpack the array in this order.
    const char* titlePaths[] = {"tittlePanel/mainTittles/01_img", "tittlePanel/mainTittles/02_img",
                                "tittlePanel/mainTittles/03_img"};
    for (std::size_t i = 0; i < titles.size(); ++i) {
        const auto go = gameObject()->Find(titlePaths[i]);
        // A title missing from the layout keeps its empty fields, which is why the code using
        // titles tests each pointer first.
        if (!go) continue;
        Title& t = titles[i];
        t.button = go->GetComponent<engine::Button>();
        // Added when the layout lacks one, because ToDifferentModel hides and shows titles through
        // the group's alpha.
        t.group = go->GetOrAddComponent<engine::CanvasGroup>();
        t.alpha = go->GetComponent<ui::TweenAlpha>();
        t.position = go->GetComponent<ui::TweenPosition>();
        t.image = go->GetComponent<engine::Image>();
        if (const auto txt = go->FindChild("txt")) t.text = txt->GetComponent<engine::Text>();
    }
    specialpanel = std::make_unique<SpecialTaskPanel>(specialRoot);
    // This node is the parent of the special task panel, the star reward panel and the pay
    // counter. It has to stay active for any of them to appear, so they are hidden one by one
    // instead.
    SetShown(middle_centre, true);
    SetShown(starRewardPanel, false);
    SetShown(rewardItem, false);
    SetShown(shadow, false);
    if (emergencyRoot)
        emergency = ui::SubWindowBase::CreateSubWindow<EmergencyItem, Window_Chase>(self(), emergencyRoot);

    // Clears a button before binding it, so opening the same window object again doesn't leave two
    // handlers that both fire on one click. It also removes listeners added elsewhere, so anything
    // extra must be attached after this point.
    const auto click = [this](const ButtonPtr& b, std::function<void()> f) {
        if (!b) return;
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener(std::move(f), this, "OnClick");
    };
    click(emergencyBtn, [this] { OnToEmergencyMode(); });
    click(easyBtn, [this] { OnToEasyMode(); });
    click(activeBtn, [this] { OnClickAtciveBtn(); });
    click(petTrainBtn, [] { OpenByName(kPetTrainWindow); });
    click(awakenBtn, [] { OpenByName(kAwakeTeamWindow); });
    click(titles[0].button, [this] { OnClickEasyBtn(); });
    click(titles[1].button, [this] { OnClickDifficultBtn(); });
    click(titles[2].button, [this] { OnClickNightmareBtn(); });
    click(leftBtn, [this] { OnGoToDirction(true); });
    click(rigBtn, [this] { OnGoToDirction(false); });
    // The source starts over an empty list. InitLevelCheckBox supplies the levels once a task type
    // is known, and the two callbacks then paint a row and handle a click on it.
    if (selectView)
        dataSelect = std::make_unique<ui::DataSource<int32_t>>(
            std::make_shared<std::vector<int32_t>>(), selectView,
            [this](const auto& node, int32_t level) { OnSetSelectBox(node, level); },
            [this](const auto& node, int32_t level) { OnClickSelectBox(node, level); });
    if (pageView) {
        dataPage = std::make_unique<ui::DataSource<std::shared_ptr<Chase_PageItem>>>(
            std::make_shared<std::vector<std::shared_ptr<Chase_PageItem>>>(), pageView,
            [this](const auto& node, const auto& page) { OnSetPageItem(node, page); });
        // Scrolling by hand changes the page without touching the arrows, so every progress report
        // works out their state again.
        pageView->onProgress().AddListener([this](float) { SetUpAndDownImageState(); }, this, "OnPageProgress");
    }
    if (activeView) {
        activeData = std::make_unique<ui::DataSource<std::shared_ptr<ActiveTaskInfo>>>(
            std::make_shared<std::vector<std::shared_ptr<ActiveTaskInfo>>>(), activeView,
            [this](const auto& node, const auto& row) { OnSetActiveItems(node, row); },
            [this](const auto& node, const auto& row) { OnClickActiveItem(node, row); });
        activeView->onProgress().AddListener([this](float p) { OnProgressChanged(p); }, this, "OnProgressChanged");
        activeView->onIndexChanged().AddListener(
            [](int i) {
                // The position is kept in the module, so it outlives this window's widgets.
                if (auto m = Module_Chase::instance()) m->lastSelectIndex = i;
            },
            this, "OnIndexChanged");
    }
    if (starView)
        starData = std::make_unique<ui::DataSource<std::shared_ptr<ChaseLevelStarInfo>>>(
            std::make_shared<std::vector<std::shared_ptr<ChaseLevelStarInfo>>>(), starView,
            [this](const auto& node, const auto& row) { OnSetStarRewardInfo(node, row); });

    // Each pair is a node path and the row of text table T that fills it, which keeps the fixed
    // labels in one place.
    const std::pair<const char*, int32_t> texts[] = {
        {"middle_centre/task_gaoneng/text_image/text", 14},
        {"middle_centre/task_confirm_panel/kuang/zhuibu/zhuibu_text", 17},
        {"middle_centre/task_confirm_panel/kuang/bg/missioninfo", 18},
        {"middle_centre/task_gaoneng/special_task_panel/kuang/specialTask", 19},
        {"middle_centre/task_gaoneng/special_task_panel/kuang/nandukuang/Text", 20},
        {"tittlePanel/mainTittles/01_img/txt", 40},
        {"tittlePanel/mainTittles/02_img/txt", 41},
        {"tittlePanel/mainTittles/03_img/txt", 54},
        {"tittlePanel/emergencyTittle/txt", 42},
        {"tittlePanel/activeTittle/txt", 43},
        {"middle_centre/starRewardPanel/back/tittle/tittle_text", 45},
        {"enterPanel/biaoti/title_big", 48},
        {"enterPanel/biaoti/title_small", 49},
        {"activePanel/bottom_img/Text", 51}};
    for (const auto& [path, row] : texts) util::UiTextFunctions::SetText(gameObject()->Find(path), T, row);
    util::UiTextFunctions::SetText(gameObject()->Find("enterPanel/sprite_mission/Text"), kPetTrainText, 0);
    // Team events are received by name, without a typed handler, so OnTeamEvent has to filter by
    // module name itself.
    ui::ListenToModuleEventsByName(this, [this](const core::ModuleEvent& e) { OnTeamEvent(e); });
    // Asks only while the list is empty. OnToEmergencyMode needs this list, both to let the player
    // in and to read the unlock level.
    if (auto m = Module_Chase::instance(); m && m->emergencyList().empty()) Module_Chase::Services::requestTeamTasks(1);
}

// ---- screens ----

void Window_Chase::DefaultState() {
    // Brings the window back to its entry panel from whichever panel was open. It is used on a
    // fresh opening, on the way back and when the requested type is None.
    Module_Global::ShowGlobalLayerDefault(1, true);
    SetShown(enterPanel, true);
    SetShown(middle_left, true);
    SetShown(tasksPanel, false);
    SetShown(selectActivePanel, false);
    // The visibility test has to run before the panel is hidden on the next step, otherwise it
    // would fail and the emergency item would not be uninitialised.
    if (IsShown(emergencyPanel) && emergency) emergency->UnInitialize(true);
    SetShown(emergencyPanel, false);
    SetShown(tittlePanel, false);
    if (specialpanel) specialpanel->Hide();
    SetShown(starRewardPanel, false);
    SetShown(payChallengeCount, false);
    // PutMarker hangs the marker under a level row. It is moved back to the list itself here, so
    // that it doesn't stay attached to a row that is later reused or replaced.
    if (selectBox && selectView) selectBox->SetParent(selectView->gameObject(), false);
    SetShown(selectView, false);
    SetShown(shadow, false);
    // Forgetting the type makes the next OnRefreshChaseTask see a change and fill the level boxes
    // from scratch.
    initType = TaskType::Count;
}

void Window_Chase::AnyPanelState() {
    // The counterpart of DefaultState for leaving the entry panel. It only hides the entry parts;
    // ClickGoToBtnState then decides what is shown in their place.
    Module_Global::ShowGlobalLayerDefault(1, false);
    SetShown(enterPanel, false);
    SetShown(middle_left, false);
}

void Window_Chase::GuideKind(int32_t kind) {
    // Callers pass a task type as a number, or -1 on paths that select no task list. The value is
    // remembered here as well as sent on.
    lastGuideKind = kind;
    Module_Chase::Services::addWindowChaseEvent(static_cast<TaskType>(kind));
}

void Window_Chase::OnBecameVisible(bool, bool forward, const ui::WindowArgs&) {
    auto m = Module_Chase::instance();
    if (!m) return;
    if (forward) {
        // The reset comes first because SwitchToSubWindow may open a panel straight away, and a
        // later reset would close it again.
        DefaultState();
        m->SendChaseInfo();
        m->SendActiveState();
        SwitchToSubWindow(TaskType::Count);
        // The campaign asks for its info once a login: the guide's task conditions follow the records it holds.
        if (auto guide = guide::Module_Guide::instance()) {
            guide->CreateTempCondition();
            guide->RecreateAllTaskCondition();
        }
    } else {
        Module_Global::ShowGlobalLayerDefault(1, true);
        // On the way back from another window, a destination chosen here ends the method, so the
        // friend prompt and the pet mark below are skipped. Without one, an open task panel has
        // its current level requested again, while the entry panel is left alone.
        if (SwitchToSubWindow(TaskType::Count)) return;
        if (!enterShown()) m->RequestChaseList(m->currentClickLevel);
    }
    // The friend prompt for the partner of the last stage; that window reads and clears it.
    if (const auto& comrade = m->LastComrade) {
        // A partner of type 4 brings up the prompt in every case. Type 3 does so only if player
        // data is present and the role isn't a friend already; other types bring up nothing.
        const bool stranger = comrade->type == 4;
        const bool member =
            comrade->type == 3 && comrade->playerInfo && !Services::isFriend(comrade->playerInfo->roleId);
        if (stranger || member) OpenByName(kApplyFriendWindow);
    }
    SetShown(missionMark, Services::petTaskFinished());
}

bool Window_Chase::SwitchToSubWindow(TaskType type) {
    // Picks where the window should go, in a fixed order: the current team room, then the target
    // from the forge, then a type asked for by another window, then the last started stage. It
    // returns true once one of these applies, even if no panel was opened, and false when none
    // does or the module is gone.
    auto m = Module_Chase::instance();
    if (!m) return false;
    // The request is stored before the room and forge checks. If one of those wins, the stored
    // type stays pending for a later call, because only the last branch clears it.
    if (type != TaskType::Count) m->skipTypeFormOtherWindow = type;
    if (const auto members = Services::roomMembers()) {
        const auto task = Module_Chase::Services::currentTeamTask();
        // A room without a task is treated as None, which falls into the final branch: no window
        // opens, but the call still counts as handled.
        const TaskType k = task ? task->taskType() : TaskType::None;
        if (k == TaskType::Awake) {
            OpenByName(kAwakeTeamWindow);
            GuideKind(-1);
        } else if (k == TaskType::Nightmare || k == TaskType::Emergency) {
            m->SkipTargetTask(task);
            GuideKind(static_cast<int32_t>(k));
            // The match window opens on top of the list that was just selected, so closing it
            // leaves the player on the matching stages.
            if (*members >= 1) OpenByName(kTeamMatchWindow);
        } else {
            GuideKind(-1);
        }
        return true;
    }
    if (const auto target = m->targetTaskFromForge) {
        m->SkipTargetTask(target);
        GuideKind(static_cast<int32_t>(target->taskType()));
        return true;
    }
    // No type was asked for, so the last started stage decides. If there is none either, the
    // caller gets false and the entry panel stays as it is.
    if (m->skipTypeFormOtherWindow == TaskType::Count) {
        if (!m->lastStartChase) {
            GuideKind(-1);
            return false;
        }
        GuideKind(static_cast<int32_t>(m->lastStartChase->taskType()));
        m->SkipLastTypeAndLevel();
        return true;
    }
    // Copied first, because the stored request is cleared below while the type is still needed for
    // GuideKind.
    const TaskType k = m->skipTypeFormOtherWindow;
    if (k == TaskType::Awake) OpenByName(kAwakeTeamWindow);
    else if (k == TaskType::None) DefaultState();
    else m->SkipTargetTypeTasks(k, 100, false);
    m->skipTypeFormOtherWindow = TaskType::Count;
    GuideKind(static_cast<int32_t>(k));
    return true;
}

void Window_Chase::OnToEasyMode() {
    auto m = Module_Chase::instance();
    if (!m) return;
    // An empty list means there is no easy stage to show, so the player gets a message and the
    // entry panel stays open.
    if (m->easyTasksToMaxDic().empty()) return Module_Global::ShowMessage(T, 4);
    m->SkipTargetTypeTasks(TaskType::Easy, 100, true);
}

void Window_Chase::OnToEmergencyMode() {
    auto m = Module_Chase::instance();
    if (!m) return;
    const auto& list = m->emergencyList();
    if (list.empty()) return Module_Global::ShowMessage(T, 4);
    // The first emergency task sets the entry level for the whole mode. With unlockLv at 20, a
    // player at 19 gets the message with 20 in it and a player at 20 goes in; a task without
    // configuration gives 0, which asks for nothing.
    const int32_t unlock = list.front()->taskConfigInfo ? list.front()->taskConfigInfo->unlockLv : 0;
    if (PlayerLevel() < unlock) return Module_Global::ShowMessageFormat(T, 38, unlock);
    m->SkipTargetTypeTasks(TaskType::Emergency, 100, true);
}

void Window_Chase::ClickGoToBtnState(TaskType t, int32_t level) {
    // Sets nearly every panel from the type alone, so the result doesn't depend on which screen
    // was open before. Difficult, for example, shows the task panel, normal background, main
    // titles, star entry and difficult arrows, while Active shows its own background, title and
    // reward preview with the normal arrows.
    AnyPanelState();
    using K = TaskType;
    const auto in = [t](std::initializer_list<K> ks) { return std::find(ks.begin(), ks.end(), t) != ks.end(); };
    SetShown(tasksPanel, in({K::Easy, K::Difficult, K::Active, K::Nightmare}));
    SetShown(tittlePanel, t != K::Awake);
    SetShown(normal_bg, in({K::Easy, K::Difficult, K::Nightmare}));
    SetShown(active_bg, t == K::Active);
    // Emergency has a single panel in place of pages, so the page list is hidden exactly when that
    // panel is shown.
    SetShown(pageView, t != K::Emergency);
    SetShown(emergencyPanel, t == K::Emergency);
    SetShown(mainTittles, in({K::Easy, K::Difficult, K::Awake, K::Nightmare}));
    SetShown(activeTittle, t == K::Active);
    SetShown(emergencyTittle, t == K::Emergency);
    SetShown(starRewardEnter, in({K::Easy, K::Difficult}));
    SetShown(active_preview, t == K::Active);
    SetShown(normalArrows, in({K::Easy, K::Active}));
    SetShown(diffArrows, in({K::Difficult, K::Nightmare}));
    SetShown(starRewardPanel, false);
    SetShown(selectActivePanel, false);
    if (in({K::Easy, K::Difficult, K::Nightmare}))
        if (auto m = Module_Chase::instance())
            for (const auto& row : m->allTasks())
                if (row && row->level == level && m->GetCurrentTaskType(row.get()) == t) {
                    // The first row matching both level and type supplies the picture. If its icon
                    // name is empty the search still stops, and the background keeps the picture
                    // it had.
                    if (normal_img_bg && !row->bgIcon.empty())
                        ui::UIDynamicImage::LoadImage(normal_img_bg->gameObject(), row->bgIcon, nullptr);
                    break;
                }
    ToDifferentModel(t);
}

void Window_Chase::ToDifferentModel(TaskType t) {
    // Everything except Easy and Difficult maps to the third title. For Active and Emergency this
    // can't be seen, because their refresh hides the group of main titles.
    const std::size_t shown = t == TaskType::Easy ? 0 : t == TaskType::Difficult ? 1 : 2;
    for (std::size_t i = 0; i < titles.size(); ++i)
        if (titles[i].group) titles[i].group->SetAlpha(i == shown ? 1.0f : 0.0f);
    // The three titles share one area, so the visible one is also moved to the end of its
    // siblings, above the two transparent ones.
    if (titles[shown].button) titles[shown].button->gameObject()->SetAsLastSibling();
    SetShown(shadow, false);
}

bool Window_Chase::DifficultUnlocked() const {
    auto m = Module_Chase::instance();
    // Both conditions are needed: at least one entry in the difficult task map, and the function
    // switch for the difficult button being open.
    return m && !m->diffTasksToMaxDic().empty() && FunctionOpen(CHASE_DIFFICULT_BTN_ID);
}

bool Window_Chase::NightmareUnlocked() const {
    auto m = Module_Chase::instance();
    return m && !m->nightmareTasksToMax().empty() && FunctionOpen(CHASE_NIGHT_BTN_ID);
}

void Window_Chase::OnClickEasyBtn() {
    auto m = Module_Chase::instance();
    if (!m) return;
    auto& [easy, diff, night] = titles;
    // The titles work like a drop-down. If another title is open, the fan is already spread and
    // this click chooses Easy: the others close, this title slides back and the module jumps to
    // the easy list. Otherwise the click only spreads the fan.
    if (diff.Open() || night.Open()) {
        diff.Play(false);
        night.Play(false);
        SetShown(shadow, false);
        if (easy.position) easy.position->PlayReverse();
        m->SetTargetTask(nullptr);
        m->SkipTargetTypeTasks(TaskType::Easy, 100, true);
        if (easy.button) easy.button->gameObject()->SetAsLastSibling();
        return;
    }
    easy.Play(true);
    diff.Play(true);
    // Locked titles are greyed after they are opened. They still take clicks, and their handlers
    // then tell the player what is missing.
    diff.Grey(!DifficultUnlocked());
    night.Play(true);
    night.Grey(!NightmareUnlocked());
    SetShown(shadow, true);
}

void Window_Chase::OnClickDifficultBtn() {
    auto m = Module_Chase::instance();
    if (!m) return;
    auto& [easy, diff, night] = titles;
    // The lock is tested before the fan, so clicking a locked title explains the lock and leaves
    // the fan as it was. The first difficult stage supplies the reason, or a general message if
    // the table holds none.
    if (!DifficultUnlocked()) {
        if (!m->allDiffTasks().empty()) return m->ClickUnlock(m->allDiffTasks().front().get());
        return Module_Global::ShowMessage(T, 36);
    }
    // Only the other two titles are tested, since they show whether the fan is spread. If neither
    // is open, this click spreads it and chooses nothing.
    if (!easy.Open() && !night.Open()) {
        diff.Play(true);
        easy.Play(true);
        night.Play(true);
        night.Grey(!NightmareUnlocked());
        SetShown(shadow, true);
        return;
    }
    easy.Play(false);
    night.Play(false);
    SetShown(shadow, false);
    // The chosen title has only its position played back, whereas the other two go through
    // Play(false).
    if (diff.position) diff.position->PlayReverse();
    m->SetTargetTask(nullptr);
    m->SkipTargetTypeTasks(TaskType::Difficult, 100, true);
    if (diff.button) diff.button->gameObject()->SetAsLastSibling();
}

void Window_Chase::OnClickNightmareBtn() {
    auto m = Module_Chase::instance();
    if (!m) return;
    auto& [easy, diff, night] = titles;
    // Follows the same steps as the difficult title, with the lock explained through the first
    // nightmare stage.
    if (!NightmareUnlocked()) {
        if (!m->allNightmareTasks().empty()) return m->ClickUnlock(m->allNightmareTasks().front().get());
        return Module_Global::ShowMessage(T, 36);
    }
    if (!easy.Open() && !diff.Open()) {
        night.Play(true);
        easy.Play(true);
        diff.Play(true);
        diff.Grey(!DifficultUnlocked());
        SetShown(shadow, true);
        return;
    }
    easy.Play(false);
    diff.Play(false);
    SetShown(shadow, false);
    if (night.position) night.position->PlayReverse();
    m->SetTargetTask(nullptr);
    m->SkipTargetTypeTasks(TaskType::Nightmare, 100, true);
    if (night.button) night.button->gameObject()->SetAsLastSibling();
}

// ---- task pages ----

void Window_Chase::RefreshScollPage(const PageList& pages) {
    auto m = Module_Chase::instance();
    // An empty list leaves the earlier pages in place. OnRefreshChaseTask relies on this when its
    // event carries no usable pages.
    if (!m || pages.empty() || !dataPage) return;
    // The pages are copied into a shared vector that the data source can hold on to, since the
    // argument belongs to the caller.
    dataPage->SetItems(std::make_shared<PageList>(pages));
    const auto pageOf = [&pages](int32_t taskId) -> int32_t {
        for (std::size_t i = 0; i < pages.size(); ++i)
            for (const auto& row : pages[i]->current_Tasks)
                if (row && row->ID == taskId) return static_cast<int32_t>(i);
        return -1;
    };
    // The last page is the default. A last started stage whose isFirst is false moves it to that
    // stage's page, or to page 0 if the stage isn't in this list. A forge target overrides both
    // when found. With three pages the default is 2, a last stage on page 0 gives 0, and a target
    // on page 1 gives 1.
    int32_t page = static_cast<int32_t>(pages.size()) - 1;
    if (m->lastStartChase && !m->lastStartChase->isFirst) page = std::max(pageOf(m->lastStartChase->taskId()), 0);
    const auto target = m->targetTaskFromForge;
    if (target)
        if (const int32_t p = pageOf(target->taskId()); p >= 0) page = p;
    if (pageView) pageView->ScrollToPage(page);
    if (target && m->isShowDetailPanel) {
        const TaskType k = target->taskType();
        if (k == TaskType::Easy || k == TaskType::Difficult || k == TaskType::Nightmare || k == TaskType::Active) {
            OnItemClick(target);
            // The request is used up once the stage has been opened, so the next refresh doesn't
            // open it again. A target of another type leaves the request standing.
            m->isShowDetailPanel = false;
        }
    }
}

void Window_Chase::OnSetPageItem(const std::shared_ptr<engine::RectTransform>& node,
                                 const std::shared_ptr<Chase_PageItem>& page) {
    if (!node) return;
    // The scroll view may hand over the same node for different pages, so the component is added
    // once and then refreshed with the current page.
    node->gameObject()->GetOrAddComponent<ChasePageItem>()->RefreshPage(page, [this](const ChaseTaskPtr& task) {
        OnItemClick(task);
    });
}

void Window_Chase::SetUpAndDownImageState() {
    auto m = Module_Chase::instance();
    if (!m || !pageView) return;
    // Points at the module's own map, so choosing a type copies no lists. Easy and Active share
    // the normal arrows, while Difficult and Nightmare share the other pair.
    const std::map<int32_t, PageList>* map = nullptr;
    ButtonPtr up, down;
    switch (m->currentSelectType) {
        case TaskType::Easy: map = &m->easyTasksToMaxDic(), up = normalUp, down = normalDown; break;
        case TaskType::Difficult: map = &m->diffTasksToMaxDic(), up = diffUp, down = diffDown; break;
        case TaskType::Active: map = &m->activeToMaxDic(), up = normalUp, down = normalDown; break;
        case TaskType::Nightmare: map = &m->nightmareTasksToMax(), up = diffUp, down = diffDown; break;
        default: return;
    }
    const auto it = map->find(m->currentClickLevel);
    if (it == map->end()) return;
    // With three pages maxPage is 2: page 0 shows only the down arrow, page 1 shows both and page
    // 2 only the up arrow. With one page or none, both arrows are hidden.
    const int32_t n = static_cast<int32_t>(it->second.size()), maxPage = std::max(n - 1, 0);
    const int32_t current = pageView->currentPage();
    SetShown(up, n >= 1 && current > 0);
    SetShown(down, n >= 1 && current < maxPage);
    // The click handlers hold the view weakly, so a listener left on a button doesn't keep the
    // scroll view alive.
    std::weak_ptr<ui::ScrollView> view = pageView;
    if (up) {
        // This method runs on every scroll report, so the old listener has to go before a new one
        // is added, or one click would turn several pages.
        up->onClick.RemoveAllListeners();
        up->onClick.AddListener(
            [view] {
                if (auto v = view.lock()) v->ScrollToPage(std::max(v->currentPage() - 1, 0));
            },
            this, "OnPageUp");
    }
    if (down) {
        // Bound again each time because maxPage is captured by value, and the page count changes
        // with the level and the type.
        down->onClick.RemoveAllListeners();
        down->onClick.AddListener(
            [view, maxPage] {
                if (auto v = view.lock()) v->ScrollToPage(std::min(v->currentPage() + 1, maxPage));
            },
            this, "OnPageDown");
    }
}

void Window_Chase::OnItemClick(const ChaseTaskPtr& task) {
    auto m = Module_Chase::instance();
    // Stored before the checks because OnTeamEvent reads it later, when a match result asks
    // whether to enter a room.
    currentTask = task;
    if (!task || !m) return;
    if (Services::isChooseStage()) {
        // While the player is choosing a stage for a team, the click only offers this stage to the
        // room. The match window opens here when the switch returns false or no handler is
        // installed.
        if (!Services::switchStage.Or(false, task->taskId())) OpenByName(kTeamMatchWindow);
        return;
    }
    // Nightmare stages go to the team room and other types go to the assist window. The task
    // travels as the first window argument in both cases.
    OpenByName(m->currentSelectType == TaskType::Nightmare ? kTeamRoomWindow : kAssistWindow, {task});
}

// ---- level boxes ----

void Window_Chase::InitLevelCheckBox(TaskType t) {
    auto m = Module_Chase::instance();
    if (!m || !dataSelect) return;
    const auto it = m->haveLvDic().find(t);
    if (it == m->haveLvDic().end()) return;
    // Set only after the levels were found. If the lookup fails, initType keeps its old value and
    // the next refresh of this type tries again.
    initType = t;
    dataSelect->SetItems(std::make_shared<std::vector<int32_t>>(it->second));
}

void Window_Chase::SetSelectText(TaskType t, int32_t level) {
    if (t != TaskType::Emergency) return util::UiTextFunctions::SetText(selectBoxText, std::to_string(level));
    // Emergency levels are shown by name. Levels count from 1 and table rows from 0, so level 1
    // reads row 0.
    const std::string name = util::TextLookupFunctions::GetString(kEmergencyNames, level - 1);
    // The first character, as the original runtime counted them.
    std::size_t n = 0;
    if (!name.empty()) {
        const auto c = static_cast<unsigned char>(name[0]);
        // In UTF-8 the first byte tells how long the character is. A name starting with byte 0xE7
        // keeps three bytes, and a plain letter keeps one; cutting at a fixed length could split a
        // character.
        n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    }
    util::UiTextFunctions::SetText(selectBoxText, name.substr(0, std::min(n, name.size())));
}

void Window_Chase::PutMarker(const std::shared_ptr<engine::RectTransform>& node, TaskType t, int32_t level) {
    // The single marker is moved from row to row. Without a node it stays where it is, but its
    // text is still updated.
    if (selectBox && node) {
        selectBox->SetParent(node->gameObject(), false);
        if (const auto tween = selectBox->GetComponent<ui::TweenPosition>()) tween->PlayForward();
    }
    SetSelectText(t, level);
}

void Window_Chase::OnSetSelectBox(const std::shared_ptr<engine::RectTransform>& node, int32_t level) {
    auto m = Module_Chase::instance();
    if (!m || !node) return;
    const auto go = node->gameObject();
    // A row holds only its level number, so the type has to come from the module's current
    // selection.
    const TaskType t = m->currentSelectType;
    guide::BaseRestrain::SetRestrainData(go, level, 0, 0);
    std::string icon;
    if (t == TaskType::Emergency) {
        // For emergency tasks the level in the row is compared with the task's difficulty; for the
        // others it is matched against the level and type in the stage table.
        for (const auto& task : m->emergencyList())
            if (task->taskConfigInfo && task->taskConfigInfo->difficult == level) {
                icon = task->taskConfigInfo->checkBoxIcon;
                break;
            }
    } else {
        for (const auto& row : m->allTasks())
            if (row && row->level == level && m->GetCurrentTaskType(row.get()) == t) {
                icon = row->checkBoxIcon;
                break;
            }
    }
    if (const auto iconNode = go->FindChild("icon"); iconNode && !icon.empty())
        ui::UIDynamicImage::LoadImage(iconNode, icon, nullptr);
    // The row of the selected level claims the marker whenever it is painted, so the marker finds
    // its place again after the list is refilled. The star entry is updated here too, but only for
    // the two types that have star rewards.
    if (level == m->currentClickLevel) {
        PutMarker(node, t, level);
        if (t == TaskType::Easy || t == TaskType::Difficult) {
            m->GetLevelStarInfo();
            SetStarEnterState(t);
        }
    }
    const auto label = go->FindChild("chapter_01_text");
    // This is the first level that isn't open yet. With a value of 4, rows 1 to 3 are in colour,
    // row 4 is grey with a lock text, and row 5 and above are hidden.
    const int32_t f = m->firstMoreMax;
    if (level < f) {
        go->SetActive(true);
        // Active state and colour are set again in full, because the same node may have shown a
        // locked or hidden level before.
        Saturate(go, 1.0f);
        if (t == TaskType::Emergency)
            util::UiTextFunctions::SetText(label, util::TextLookupFunctions::GetString(kEmergencyNames, level - 1));
        else util::UiTextFunctions::SetText(label, Module_Chase::GetCurrentLevelString(level));
        return;
    }
    if (level > f) return go->SetActive(false);
    go->SetActive(true);
    Saturate(go, 0.0f);
    std::string text = util::TextLookupFunctions::GetString(T, 33);
    if (t == TaskType::Emergency) {
        const auto lock = m->emerLockLv().find(level);
        // A level missing from the lock table counts as 0, so no level requirement is added to the
        // text.
        const int32_t unlock = lock == m->emerLockLv().end() ? 0 : lock->second;
        if (PlayerLevel() < unlock)
            text = util::FormatFunctions::Format(text + util::TextLookupFunctions::GetString(T, 52), unlock);
    } else if (t == TaskType::Easy || t == TaskType::Difficult || t == TaskType::Nightmare) {
        // The player's level is mentioned only once a special task of the level before has been
        // passed. Until then that task is still in the way, and the plain lock text is enough.
        const bool special = std::any_of(m->allChaseTasks().begin(), m->allChaseTasks().end(), [f](const auto& task) {
            return task->taskConfigInfo && task->taskConfigInfo->level == f - 1 &&
                   task->taskConfigInfo->isSpecialTask() && task->taskData && task->taskData->state == kTaskPassed;
        });
        // The row with the smallest ID stands for the whole level, whatever the order of the
        // table. If it unlocks at 30 and the player is at 28, the text gains the level part with
        // 30; at 30 the plain text stays.
        std::shared_ptr<TaskInfo> lowest;
        for (const auto& row : m->allTasks())
            if (row && row->level == f && m->GetCurrentTaskType(row.get()) == t && (!lowest || row->ID < lowest->ID))
                lowest = row;
        if (special && lowest && PlayerLevel() < lowest->unlockLv)
            text = util::FormatFunctions::Format(text + util::TextLookupFunctions::GetString(T, 52), lowest->unlockLv);
    }
    util::UiTextFunctions::SetText(label, text);
}

void Window_Chase::OnClickSelectBox(const std::shared_ptr<engine::RectTransform>& node, int32_t level) {
    auto m = Module_Chase::instance();
    if (!m) return;
    const TaskType t = m->currentSelectType;
    // Painted rows other than this one are open, since higher ones are hidden. The marker moves at
    // once only if the module has already taken over the level; otherwise it moves when
    // OnSetSelectBox repaints the row.
    if (level != m->firstMoreMax) {
        m->RequestChaseList(level);
        if (m->currentClickLevel == level) PutMarker(node, t, level);
        return;
    }
    if (t == TaskType::Emergency) {
        const auto lock = m->emerLockLv().find(level);
        const int32_t unlock = lock == m->emerLockLv().end() ? 0 : lock->second;
        // The level requirement is reported first. The earlier difficulty is mentioned only to a
        // player who already meets it.
        if (PlayerLevel() < unlock) return Module_Global::ShowMessageFormat(T, 38, unlock);
        const bool held = std::any_of(m->emergencyList().begin(), m->emergencyList().end(), [level](const auto& task) {
            return task->taskConfigInfo && task->taskConfigInfo->difficult == level;
        });
        // Names the difficulty just below the clicked one. Level 3 reads row 1, which is the name
        // of level 2, and level 1 is held at row 0 instead of going negative.
        if (!held)
            Module_Global::ShowMessageFormat(T, 35,
                                             util::TextLookupFunctions::GetString(kEmergencyNames,
                                                                                  std::max(level - 2, 0)));
        return;
    }
    if (t != TaskType::Easy && t != TaskType::Difficult && t != TaskType::Nightmare) return;
    // The first matching stage is passed to the module, which handles the explanation of the lock.
    for (const auto& row : m->allTasks())
        if (row && row->level == level && m->GetCurrentTaskType(row.get()) == t) return m->ClickUnlock(row.get());
}

// ---- module events ----

void Window_Chase::_ME(core::ModuleEventOf<Module_Chase>& e) {
    // Events are dropped while the window isn't active. What was missed has to be made up by the
    // requests in OnBecameVisible.
    if (!actived()) return;
    auto m = e.module();
    const std::string& name = e.moduleEvent;
    if (name == Module_Chase::EventRefreshChaseTask) {
        // The pointer form of any_cast gives null on a type mismatch instead of throwing, so an
        // event with unexpected parameters is ignored.
        const auto* t = std::any_cast<TaskType>(&e.param1);
        const auto* l = std::any_cast<int32_t>(&e.param2);
        if (t && l) OnRefreshChaseTask(*t, *l, e.param3);
    } else if (name == Module_Chase::EventIsSpecial) {
        if (const auto* task = std::any_cast<ChaseTaskPtr>(&e.param1); task && specialpanel)
            specialpanel->ResfreshSpecial(*task);
    } else if (name == Module_Chase::EventSkiptargetChaseTask) {
        if (m) m->SkipTargetTask(m->targetTaskFromForge);
    } else if (name == Module_Chase::EventGetChaseInfo) {
        // Grey shows that there are no emergency tasks. The button still works, and
        // OnToEmergencyMode answers the click with a message.
        if (emergencyBtn && m) Saturate(emergencyBtn->gameObject(), m->emergencyList().empty() ? 0.0f : 1.0f);
    } else if (name == Module_Chase::EventRefreshMainActivepanel) {
        RefreshActiveSaturation();
    } else if (name == Module_Chase::EventRefreshActiveAddAndRemove) {
        RefreshActiveSaturation();
        // The activity list is rebuilt only while it is on screen; the button colour above is
        // updated either way.
        if (IsShown(selectActivePanel)) RefreshActive();
    } else if (name == Module_Chase::EventOpenStarRewardPanel) {
        if (m) SetRewardMark(m->currentStarRewardInfo);
        if (starRewardEnter) {
            // The event can arrive many times, so the listener is replaced each time and a click
            // opens the panel once.
            starRewardEnter->onClick.RemoveAllListeners();
            starRewardEnter->onClick.AddListener([this] { OnOpenStarRewardPanel(); }, this, "OnOpenStarRewardPanel");
        }
    } else if (name == Module_Chase::EventRefreshRewardPanel) {
        // Count and -1 mean that no type or level is selected, and then there are no star rows to
        // refresh.
        if (m && m->currentSelectType != TaskType::Count && m->currentClickLevel != -1) {
            if (starData) starData->UpdateItems();
            m->SendStarPanelState();
        }
    }
}

void Window_Chase::OnRefreshChaseTask(TaskType t, int32_t level, const std::any& third) {
    // These four types are split into levels and show the column of level boxes; other types hide
    // it.
    const bool box =
        t == TaskType::Emergency || t == TaskType::Easy || t == TaskType::Difficult || t == TaskType::Nightmare;
    SetShown(selectView, box);
    ClickGoToBtnState(t, level);
    if (box) {
        // The boxes are rebuilt only when the type changes. For the same type the existing rows
        // are repainted, which is enough to move the marker and update the locks.
        if (t != initType) {
            // The marker is taken off its row before the rows are replaced, so it stays with the
            // list.
            if (selectBox && selectView) selectBox->SetParent(selectView->gameObject(), false);
            InitLevelCheckBox(t);
        } else if (dataSelect) {
            dataSelect->UpdateItems();
        }
    }
    if (t != TaskType::Emergency) {
        // The third event parameter depends on the type: a list of pages here, a single task for
        // Emergency. Anything else becomes an empty list, which RefreshScollPage ignores.
        const auto* pages = std::any_cast<PageList>(&third);
        RefreshScollPage(pages ? *pages : PageList{});
        // The arrows depend on the current page, so they are worked out after the scrolling in the
        // step before.
        SetUpAndDownImageState();
        if (t == TaskType::Active) SetActiveState(level);
        return;
    }
    const auto* task = std::any_cast<ChaseTaskPtr>(&third);
    currentTask = task ? *task : nullptr;
    if (!emergency) return;
    // The same emergency item serves every emergency task, so it lets go of the previous one
    // before it takes the new one. This happens even if the new task is null.
    emergency->UnInitialize(true);
    emergency->Initialize({currentTask});
}

void Window_Chase::OnTeamEvent(const core::ModuleEvent& e) {
    // The by-name subscription isn't limited to one module, so events from other senders and
    // events without a sender are dropped here, as are those that arrive while the window is
    // inactive.
    if (!e.baseModule || e.baseModule->name != kTeamModule || !actived()) return;
    if (e.moduleEvent == "OnStartMatch") {
        const auto* msg = dynamic_cast<const net::ScTeamPveStartMatch*>(e.msg.get());
        if (!msg) return;
        if (msg->result != 0) return Module_Global::ShowMessage(kStartMatchErrors, msg->result);
        // Turns the remaining time into a fixed end time: a countdown of 30 received at 100 gives
        // 130. The receiving window can then subtract the current time, however long it takes to
        // open.
        const float end = static_cast<float>(msg->countDown) + engine::Time::realtimeSinceStartup();
        // The first argument is left empty because that place holds the task when OnItemClick
        // opens the same window; the end time goes second.
        OpenByName(kTeamRoomWindow, {std::any(), end});
    } else if (e.moduleEvent == "OnMatchSuccess") {
        const auto* msg = dynamic_cast<const net::ScTeamPveMatchSuccess*>(e.msg.get());
        if (!msg) return;
        if (msg->result == 0) return OpenByName(kTeamMatchWindow);
        // Result 0 opens the match window directly, 3 goes on to ask the player, and any other
        // value shows its error text.
        if (msg->result != 3) return Module_Global::ShowMessage(kMatchErrors, msg->result);
        // Copied for the callback, so the answer applies to the stage that was current when the
        // question appeared, even if another is clicked meanwhile.
        const auto task = currentTask;
        Module_Global::ShowMessageBox(util::TextLookupFunctions::GetString(kAwakeStage, 10), [task](bool ok) {
            if (ok) Services::enterRoom(false, task);
        });
    } else if (e.moduleEvent == "OnSwitchStage") {
        if (Services::isChooseStage()) OpenByName(kTeamMatchWindow);
    }
}

// ---- return, hide, close ----

void Window_Chase::OnReturn() {
    auto m = Module_Chase::instance();
    // The back button undoes one step at a time, and the first case that applies ends the method.
    // Choosing a stage for a team comes first and leads back to the match window.
    if (Services::isChooseStage()) return OpenByName(kTeamMatchWindow);
    if (specialpanel && specialpanel->shown()) return specialpanel->Hide();
    if (!enterShown()) {
        // The reward preview together with the task panel means the stages of an activity are
        // open, so one step back is the list of activities, not the entry panel.
        if (IsShown(active_preview) && IsShown(tasksPanel)) return CreateActiveContains();
        DefaultState();
        if (m) m->SetTargetTask(nullptr);
        GuideKind(-1);
        return;
    }
    // Reached only from the entry panel, where there is no further step inside the window, so the
    // window itself closes.
    Hide(true, false, 1.0f);
    // The target material is forgotten when the player leaves the campaign here; an itemId of 0
    // means there is none.
    if (auto g = Module_Global::instance(); g && g->targetMatrial().itemId != 0) g->targetMatrial().Clear();
}

void Window_Chase::OnHide(bool forward) {
    // With forward false the module keeps its data, including the last stage and the chosen level
    // that OnBecameVisible uses when the window returns.
    if (!forward) return;
    if (auto m = Module_Chase::instance()) m->ClearDataOnReturn();
}

void Window_Chase::OnClose() {
    // Destroy has to be called through the pointer before it is released, since reset only gives
    // up this window's reference.
    if (emergency) emergency->Destroy();
    emergency.reset();
}

void Window_Chase::PoolReset() {
    // Puts the object back to its starting state before it is used again, so that no stage, list
    // or type from the last use shows up. OnOpen builds the panels and data sources anew.
    initType = TaskType::Count;
    currentTask.reset();
    isShowBtn = false;
    specialpanel.reset();
    emergency.reset();
    // The sources hold callbacks that capture this window, so they are released here and not
    // carried over into the next use.
    dataSelect.reset();
    dataPage.reset();
    activeData.reset();
    starData.reset();
    titles = {};
    // Differs from the -1 that GuideKind is given when no list is selected, so "nothing reported
    // yet" can be told apart from it.
    lastGuideKind = -2;
    // The base class resets last, after this class has let go of what it built on top.
    Window::PoolReset();
}

}  // namespace chase
