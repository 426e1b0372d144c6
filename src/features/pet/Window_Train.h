#pragma once
// Pet training: the offered tasks with their counts, times and marks, the live countdown of running tasks, the
// speed-up asked in two steps (the server's price, then paid), cancel and collect; and the dispatch panel of one
// task with its three pet slots, its start conditions, the success rate, the one-key choice and the pet picker.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ModuleEvent.h"
#include "engine/scene/GameObject.h"
#include "features/pet/Module_Pet.h"
#include "features/pet/PetSelect.h"
#include "features/pet/SealPetTaskInfo.h"
#include "ui/DataSource.h"
#include "ui/toolkit/ScrollView.h"
#include "ui/window/ModuleHandlers.h"
#include "ui/window/SubWindow.h"
#include "ui/window/Window.h"

namespace engine {
class Text;
class Button;
class Image;
}  // namespace engine
namespace net {
struct ScPetTaskOperator;
struct ScTrainAward;
}  // namespace net

namespace pet {

class Window_Train;
using TaskPtr = std::shared_ptr<SealPetTaskInfo>;

// "{0:00}:{1:00}:{2:00}" of whole hours (not wrapped at a day), minutes and seconds; never below zero.
std::string TrainTime(double seconds);

// One row of the task list, its widgets found below the row.
struct PetTaskItem {
    static constexpr int32_t kText = 235;
    // Fills the row from its task: texts, the reward preview, which buttons and marks show.
    static void Refresh(const std::shared_ptr<engine::GameObject>& row, const SealPetTaskInfo& task);
    // The running task's countdown.
    static void Countdown(const std::shared_ptr<engine::GameObject>& row, const SealPetTaskInfo& task);
};

// The speed-up price, asked before it is paid.
class CostComfirmBox : public ui::SubWindowOf<Window_Train> {
public:
    struct Operator {
        uint16_t taskId = 0, cost = 0;
    };
    std::shared_ptr<engine::Button> Close, NoButton, YesButton;
    std::shared_ptr<engine::Text> CostText;
    std::optional<Operator> pending;

    void Widgets(ui::WidgetBinder& b) override;
    bool Initialize(const ui::WindowArgs& p = {}) override;
    bool UnInitialize(bool hide = true) override;
    void PoolReset() override;
    void OnYes();
};

class PetProcess_Train;

// The pet picker over the dispatch panel: up to three idle pets.
class PetProcess_TrainSelectPet : public ui::SubWindowBase {
public:
    static constexpr int32_t kText = 235;
    std::unique_ptr<PetSelectMultiModule> _petSelectModule;
    std::weak_ptr<PetProcess_Train> _petProcessTrain;
    TaskPtr _task;
    std::shared_ptr<engine::Button> closeButton, go;
    std::shared_ptr<engine::Text> levelText, successRate;
    std::shared_ptr<ui::ScrollView> scrollView;

    void Widgets(ui::WidgetBinder& b) override;
    bool Initialize(const ui::WindowArgs& p = {}) override;
    bool UnInitialize(bool hide = true) override;
    void PoolReset() override;
    void Refresh();
    void Excute();
    // Pets in a slot first, then pets not in training, then the higher level.
    bool SortHandle(const PetPtr& a, const PetPtr& b) const;

protected:
    void InitComponent() override;
};

class PetProcess_Train : public ui::SubWindowOf<Window_Train> {
public:
    static constexpr int32_t PetSelectMax = 3;
    static constexpr int32_t kText = 235;

    // What the start conditions look at.
    struct ConditionSourceData {
        PetList pets;
        TaskPtr taskInfo;
        bool UpdateUIData = false;
        int32_t PetCount() const;
        int32_t PetCountMin() const;
        int32_t AvgLevel() const;
        int32_t AvgLevelMin() const;
        int32_t FinishCount() const;
        int32_t FinishCountMax() const;
    };
    enum class ConditionKind { Count, AvgLevel, Time };
    struct Condition {
        ConditionKind kind = ConditionKind::Count;
        std::shared_ptr<engine::Text> conditionText;
        std::shared_ptr<engine::GameObject> condtionCheck;
        std::string WarningText;
        bool Check(const ConditionSourceData& data);
    };

    std::shared_ptr<PetProcess_TrainSelectPet> _petProcessTrainSelectPet;
    std::vector<Condition> conditionsImpl;
    TaskPtr currentTaskInfo;
    std::array<PetPtr, PetSelectMax> ReadlyPets;

    std::shared_ptr<engine::GameObject> awardsItem, awardsRoot, trainSelectPet, selectGroup;
    std::array<std::shared_ptr<engine::GameObject>, 3> conditions;
    std::shared_ptr<engine::Text> detail, messionName, mission_successrate_txt, timeremaining_txt;
    std::shared_ptr<engine::Button> oneKeyDispatch, startTrain;
    std::vector<std::shared_ptr<engine::Button>> petBtns;

    void Widgets(ui::WidgetBinder& b) override;
    bool Initialize(const ui::WindowArgs& p = {}) override;
    bool UnInitialize(bool hide = true) override;
    bool OnReturn() override;
    void PoolReset() override;
    void _ME(core::ModuleEventOf<Module_Pet>& e);
    static std::vector<ui::ModuleHandlerInfo> ModuleHandlers();

    void SetPet(const PetList& pets);
    void SetPet(int32_t rIndex, const PetPtr& rPetInfo);
    int32_t ReadlyPetCount() const;
    PetList ReadlyPetList() const { return {ReadlyPets.begin(), ReadlyPets.end()}; }
    std::vector<uint64_t> GetReadlyPetItemID() const;
    // Every condition is checked (so every mark follows); the first that fails, or none.
    Condition* CheckCondition(const ConditionSourceData& data);
    Condition* CheckCondition(const PetList& pets);
    void OnStartTrain();
    void OnOneKeyDispatch();
    // The one-key choice: idle candidates by level, highest first, never more than the slots; none fits when the
    // choice still breaks a condition.
    static PetList OneKeyChoice(PetList candidates, const TaskPtr& task, bool& fits);
    void OnDispatch();

protected:
    void InitComponent() override;

private:
    void DrawSlot(int32_t index);
    void RefreshSuccessRate();
    void DrawTask();
};

class Window_Train : public ui::Window {
public:
    static constexpr const char* kName = "window_train";
    static constexpr int32_t kText = 235, kFastText = 238, kSdkText = 247, kErrors = 9706;

    std::shared_ptr<engine::GameObject> confirmBoxRoot, missionInfo;
    std::shared_ptr<engine::Text> processText;
    std::shared_ptr<ui::ScrollView> scrollView;
    std::shared_ptr<PetProcess_Train> _petProcessTrain;
    std::shared_ptr<CostComfirmBox> _costComfirmBox;
    std::shared_ptr<std::vector<TaskPtr>> m_tasks = std::make_shared<std::vector<TaskPtr>>();
    std::unique_ptr<ui::DataSource<TaskPtr>> taskDataSource;
    // The speed-up paid last (its task), reported as a purchase when the server confirms it.
    std::optional<CostComfirmBox::Operator> paidSpeedUp;

    void Widgets(ui::WidgetBinder& b) override;
    void _ME(core::ModuleEventOf<Module_Pet>& e);
    static std::vector<ui::ModuleHandlerInfo> ModuleHandlers();
    void PoolReset() override;
    void OnUpdate(int32_t diff) override;

    // Opens the dispatch panel on a task (also from outside, after the window opened).
    void EnterTask(const TaskPtr& task);
    void RefreshProcessText();
    void ResponseTaskOprator(const net::ScPetTaskOperator& reply);
    void OnSpeedUp(const TaskPtr& task);
    void OnGotAward(const TaskPtr& task);
    void OnCancelRequest(const TaskPtr& task);

protected:
    void OnOpen() override;
    void OnBecameVisible(bool oldState, bool forward, const ui::WindowArgs& args) override;
    void OnShow() override;
    void OnHide(bool forward) override;
    void OnClose() override;
    void OnReturn() override;

private:
    void OnSetData(const std::shared_ptr<engine::GameObject>& row, const TaskPtr& task);
    void FixedTexts();
    std::map<std::shared_ptr<engine::GameObject>, std::weak_ptr<SealPetTaskInfo>> m_rows;
};

}  // namespace pet
