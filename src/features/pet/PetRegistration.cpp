/*
 * Connects the pet feature to the rest of the game at start-up. RegisterPet registers the pet
 * module, its config tables, windows and components, and fills service slots that the bag,
 * storage, home, battle, stage, chase and analytics code call without including pet code. The
 * callbacks that need the pet module look it up on each call instead of keeping a pointer, so they
 * still answer with false, 0 or null while no module exists. Two local helpers serve the chase
 * slots: one lists training tasks as item sources, the other opens the training window on a chosen
 * task.
 */
#include "features/pet/PetRegistration.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "boot/config/ConfigManager.h"
#include "combat/levels/Level_Battle.h"
#include "combat/monster/PetCreature.h"
#include "core/Game.h"
#include "engine/assets/ComponentRegistry.h"
#include "features/chase/ChaseDropSources.h"
#include "features/chase/Window_Chase.h"
#include "features/global/Module_Global.h"
#include "features/home/HomePets.h"
#include "features/home/Window_Home.h"
#include "features/items/Module_Cangku.h"
#include "features/items/Module_Equip.h"
#include "features/login/Module_TalkingData.h"
#include "core/Logger.h"
#include "boot/config/ConfigText.h"
#include "features/pet/Module_Pet.h"
#include "features/pet/PetAssets.h"
#include "features/pet/PetConfigs.h"
#include "features/pet/PetUICharacter.h"
#include "features/records/PetUpGradeInfo.h"
#include "features/pet/Window_Sprite.h"
#include "features/pet/Window_Summon.h"
#include "features/pet/Window_Train.h"
#include "ui/window/Window.h"
#include "stage/levels/UnitSceneEventData.h"

namespace pet {

namespace {

// kTrainingSource is the window type put on training sources; the task itself travels in the
// chaseId, which TakeTraining later receives.
constexpr int32_t kGlobalUIText = 204, kTrainingFunction = 103, kTrainingSource = -1;

// Walks the task table, not the player's tasks, so a task that cannot be started now is still
// listed, with open set to false. The result is empty when no task previews the item.
std::vector<global::DropInfo> TrainingSources(int32_t itemTypeId) {
    std::vector<global::DropInfo> out;
    const auto pets = Module_Pet::instance();
    for (const auto& task : boot::ConfigManager::GetAll<PetTask>()) {
        if (!task || !task->previewRewardItemId) continue;
        const auto& ids = *task->previewRewardItemId;
        if (std::find(ids.begin(), ids.end(), itemTypeId) == ids.end()) continue;
        bool open = global::Module_Global::Services::isActiveFunction.Or(true, kTrainingFunction);
        if (open) {
            // An active function is not enough: the source opens only if the pet module holds the
            // same task, with tries left and in state 0 (idle). Without a pet module it stays
            // closed.
            open = false;
            if (pets)
                for (const auto& t : pets->PetTasks())
                    if (t && t->ID() == task->ID && !t->TimesUseUp() && t->State() == 0) open = true;
        }
        global::DropInfo source;
        source.windowType = kTrainingSource;
        source.desc =
            boot::ConfigText::GetDefalutString(kGlobalUIText, 27) + boot::ConfigText::GetDefalutString(task->name, 0);
        source.chaseId = task->ID;
        source.open = open;
        out.push_back(source);
    }
    return out;
}

// Opens the training window on one task of the pet module. The window shows asynchronously, so the
// task is resolved first and handed over in the callback.
void TakeTraining(int32_t taskId) {
    const auto pets = Module_Pet::instance();
    std::shared_ptr<SealPetTaskInfo> task;
    if (pets)
        for (const auto& t : pets->PetTasks())
            if (t && t->ID() == taskId) task = t;
    // Covers both a missing pet module and an ID that none of its tasks has; the window is not
    // opened in either case.
    if (!task) {
        core::Logger::LogError("this task not in pet task id{0} ", taskId);
        return;
    }
    ui::Window::ShowAsync(
        Window_Train::kName, {},
        [task](const std::shared_ptr<ui::Window>& w) {
            // The callback holds its own shared pointer to the task, so the task outlives a change
            // of the module's list between the request and the show. A window of another type is
            // ignored.
            if (auto train = std::dynamic_pointer_cast<Window_Train>(w)) train->EnterTask(task);
        },
        true);
}

}  // namespace

void RegisterPet() {
    core::Game::RegisterModule<Module_Pet>("module_pet");
    // The bag's pet items: a new pet joins the pet list, an owned pet's debris is not composable.
    items::Module_Equip::Services::addPet.Set([](const net::PItem& item) {
        if (auto pets = Module_Pet::instance()) pets->AddPet(item, true);
    });
    items::Module_Cangku::Services::ownsPet.Set([](int32_t petId) {
        auto pets = Module_Pet::instance();
        if (!pets) return false;
        // Empty entries of the pet list are skipped, so they count as not owned.
        const auto& list = pets->PetList();
        return std::any_of(list.begin(), list.end(), [&](const auto& p) { return p && p->ID() == petId; });
    });
    items::Module_Cangku::Services::petId.Set([](const PetInfo& pet) { return pet.ID(); });
    // The analytics report of a summon stone purchase: its diamond price.
    login::Module_TalkingData::Services::summonStonePrice.Set([] {
        const auto p = Module_Pet::instance();
        // Without a pet module the report gets a price of 0.
        return p ? p->buyStoneCostDiamond : 0;
    });
    // The home scene's pets.
    home::HomePets::fightingPet.Set([]() -> std::shared_ptr<PetInfo> {
        auto pets = Module_Pet::instance();
        return pets ? pets->FightingPet() : nullptr;
    });
    home::HomePets::owns.Set([](int32_t petId) {
        auto pets = Module_Pet::instance();
        return pets && pets->Contains(petId);
    });
    home::HomePets::id.Set([](const PetInfo& pet) { return pet.ID(); });
    home::HomePets::grade.Set([](const PetInfo& pet) { return pet.UpGradeInfo(); });
    home::HomePets::preloadAssets.Set([](const PetInfo& pet, std::vector<std::string>& assets, int32_t way) {
        PetAssets::BuildPetSimplePreloadAssets(&pet, assets, way);
    });
    home::HomePets::event.Set([](std::string_view event, std::any param) {
        if (auto pets = Module_Pet::instance()) pets->DispatchModuleEvent(event, std::move(param));
    });
    boot::ConfigManager::RegisterTable<PetAttributeInfos>();
    boot::ConfigManager::RegisterTable<PetSkills>();
    boot::ConfigManager::RegisterTable<PetUpGradeInfos>();
    boot::ConfigManager::RegisterTable<PetMoods>();
    boot::ConfigManager::RegisterTable<ConfigPetInfos>();
    boot::ConfigManager::RegisterTable<PetTasks>();
    PetAssets::Register();
    ui::RegisterWindow<Window_Sprite>(Window_Sprite::kName);
    ui::RegisterWindow<Window_Summon>(Window_Summon::kName);
    ui::RegisterWindow<Window_Train>(Window_Train::kName);
    engine::ComponentRegistry::RegisterOnce<PetSummonSSS>();
    engine::ComponentRegistry::RegisterOnce<PetUICharacter>();
    // The battle levels' pets: the pet module's fighting pet, and the pet of a player's pet item.
    combat::BattleLevelServices::fightingPet.Set([]() -> std::optional<combat::PetSpec> {
        // BattleSpec takes a reference, so a missing pet has to be turned into an empty optional
        // before the call.
        const auto pet = PetAssets::fightingPet();
        return pet ? BattleSpec(*pet) : std::nullopt;
    });
    combat::BattleLevelServices::petOfItem.Set([](const net::PItem& item) -> std::optional<combat::PetSpec> {
        // The pet is built from the item alone, so this works for another player's pet that the
        // local pet module does not hold.
        const auto pet = PetInfo::Create(item);
        return pet ? BattleSpec(*pet) : std::nullopt;
    });
    // A stage's fighters bring the pets the battle made for them.
    stage::UnitSceneEventData::petOf.Set(
        [](const combat::Creature& c) -> std::shared_ptr<combat::Creature> { return c.Pet.get(); });
    // The training tasks as drop sources of the items they may give, and the way to one of them.
    chase::ChaseDropSources::petTaskSources.Set([](int32_t itemTypeId) { return TrainingSources(itemTypeId); });
    // Follows a source made by TrainingSources, whose chaseId is the task ID.
    chase::ChaseDropSources::takePetTask.Set([](const global::DropInfo& source) { TakeTraining(source.chaseId); });
    chase::Window_Chase::Services::petTaskFinished.Set([] {
        const auto pets = Module_Pet::instance();
        return pets && pets->AnyTaskFinish();
    });
    // The home menu's pet red dot.
    home::Window_Home::Services::petNotice.Set([] {
        const auto pets = Module_Pet::instance();
        return pets && pets->NeedNotice();
    });
}

void ResetPet() {}

}  // namespace pet
