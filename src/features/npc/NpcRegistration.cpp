#include "features/npc/NpcRegistration.h"

#include <optional>

#include "boot/config/ConfigManager.h"
#include "combat/levels/BattleAssets.h"
#include "core/Game.h"
#include "features/items/Module_Equip.h"
#include "features/npc/Module_Gift.h"
#include "features/npc/Module_Npc.h"
#include "features/npc/Dating.h"
#include "features/npc/Module_Task.h"
#include "features/npc/Window_AnswerOption.h"
#include "features/npc/Window_Gift.h"
#include "features/npc/NpcMono.h"
#include "features/npc/NpcPrecast.h"
#include "features/npc/NpcWindows.h"
#include "features/npc/Window_NpcRelationShip.h"
#include "features/charge/Window_Wish.h"
#include "engine/assets/ComponentRegistry.h"
#include "features/guide/Module_Guide.h"
#include "features/home/Module_Home.h"
#include "features/shop/Module_Shop.h"
#include "features/story/Module_Story.h"
#include "ui/window/Window.h"
#include "features/npc/NpcActionInfo.h"
#include "features/npc/NpcInfo.h"
#include "features/npc/TaskConfig.h"
#include "stage/SceneEventInfo.h"
#include "stage/levels/Level_PVE.h"

namespace npc {

void RegisterNpc() {
    using boot::ConfigManager;
    core::Game::RegisterModule<Module_Npc>("module_npc");
    core::Game::RegisterModule<Module_Gift>("module_gift");
    core::Game::RegisterModule<Module_Task>("module_task");
    core::Game::RegisterModule<Module_DatingEventItemConfig>("module_datingEventItemConfig");
    // The shop's NPC outfits: the NPCs of the bond list and the one talked to.
    shop::Module_Shop::Services::npcIds.Set([] {
        std::vector<int32_t> ids;
        if (const auto m = Module_Npc::instance())
            for (const auto& n : m->allNpcs())
                if (n) ids.push_back(n->npcId());
        return ids;
    });
    shop::Module_Shop::Services::currentNpcCloth.Set([]() -> std::optional<int32_t> {
        const auto m = Module_Npc::instance();
        const auto npc = m ? m->curNpc : nullptr;
        if (!npc || !npc->npcInfo()) return std::nullopt;
        return npc->npcInfo()->cloth;
    });
    shop::Module_Shop::Services::dressCurrentNpc.Set([](int32_t itemTypeId) {
        if (const auto m = Module_Npc::instance(); m && m->curNpc) m->curNpc->UpdateMode(itemTypeId);
    });
    // The stories' characters are the NPCs of the config table.
    story::StoryNpc::find.Set([](int32_t npcId) -> std::shared_ptr<const story::StoryNpc> {
        const auto info = ConfigManager::Get<NpcInfo>(npcId);
        if (!info) return nullptr;
        return std::make_shared<const story::StoryNpc>(story::StoryNpc{info->ID, info->mode, info->name});
    });
    // The home's NPCs wear their bond record's outfit.
    home::Module_Home::npcModel.Set([](int32_t npcInfoId) -> std::optional<std::pair<std::string, int32_t>> {
        const auto config = ConfigManager::Get<NpcInfo>(npcInfoId);
        if (!config) return std::nullopt;
        std::string model;
        if (config->type == NpcInfo::kOutfitType) {
            // The bond record's outfit; none without a record.
            if (auto m = Module_Npc::instance()) {
                const auto it = m->allNpcInfo().find(static_cast<NpcTypeID>(npcInfoId));
                if (it != m->allNpcInfo().end() && it->second) model = it->second->mode();
            }
        } else {
            model = config->mode;
        }
        if (model.empty()) model = Module_Npc::kDefaultModel;
        return std::pair{model, config->stateMachine};
    });
    core::Game::RegisterModule<Module_DatingNextEvent>("module_datingNextEvent");
    core::Game::RegisterModule<Module_AnswerOption>("module_answerOption");
    ui::RegisterWindow<Window_AnswerOption>(Window_AnswerOption::kName);
    ui::RegisterWindow<Window_Gift>(Window_Gift::kName);
    engine::ComponentRegistry::RegisterOnce<NpcMono>();
    RegisterNpcWindows();
    ui::RegisterWindow<Window_NpcRelationShip>(Window_NpcRelationShip::kName);
    engine::ComponentRegistry::RegisterOnce<NpcGroup>();
    engine::ComponentRegistry::RegisterOnce<NpcPrecast>();
    // The wish window's NPC comes from the NPC panel its layout carries.
    charge::Window_Wish::Services::initNpc.Set(
        [](const std::shared_ptr<engine::GameObject>& render,
           std::function<void(const std::shared_ptr<combat::Creature>&)> onCreature) {
            const auto mono = render ? render->GetComponent<NpcMono>() : nullptr;
            if (mono) mono->InitAction(std::move(onCreature));
        });
    // The guide raises the gift panel's canvas while one of its steps points into it.
    guide::Module_Guide::Services::giftCanvas.Set(
        [](const std::shared_ptr<ui::Window>& window) -> std::shared_ptr<engine::Canvas> {
            const auto gift = std::dynamic_pointer_cast<Window_Gift>(window);
            return gift ? gift->giftCavas : nullptr;
        });
    // A theatre story's last answer opens its answer set; a touch worth nothing starts the NPC's hint event.
    story::Module_Story::openAnswer.Set([](int32_t answerId) {
        if (auto m = Module_AnswerOption::instance()) m->DoLogic(answerId);
    });
    Module_Npc::startHintStory.Set([](int32_t storyId, NpcTypeID) {
        if (auto m = Module_DatingEventItemConfig::instance()) m->DoLogic(storyId);
    });
    // A bond level passed is announced; closing the announcement starts the NPC's unlock dating event.
    Module_Npc::levelPassed.Set([](const std::shared_ptr<NpcMessage>& record, int32_t unlockType) {
        Window_NpcUpLv::ShowUpWindow(record, unlockType,
                                     [](const std::shared_ptr<NpcMessage>& msg) { NpcMono::OnClickUpWindow(msg); });
    });
    // A gift item consumed: the gift list is read again.
    items::Module_Equip::Services::refreshGiftList.Set([] {
        if (auto gift = Module_Gift::instance()) gift->GetGiftList();
    });
    ConfigManager::RegisterTable<NpcInfos>();
    ConfigManager::RegisterTable<NpcActionInfos>();
    ConfigManager::RegisterTable<NpcGoodFeelingInfos>();
    ConfigManager::RegisterTable<NpcPerfusionInfos>();
    ConfigManager::RegisterTable<TaskConfigs>();
    ConfigManager::RegisterTable<DatingEventItemConfigs>();
    ConfigManager::RegisterTable<DatingNextEventConfigs>();
    stage::PveLevelServices::npcMonsterId.Set([](int32_t npcId) -> std::optional<int32_t> {
        const auto npc = ConfigManager::Get<NpcInfo>(npcId);
        return npc ? std::optional<int32_t>(npc->monsterId) : std::nullopt;
    });
    stage::SceneEventInfo::npcExists.Set([](int32_t npcId) { return ConfigManager::Get<NpcInfo>(npcId) != nullptr; });
    // An NPC's look in a fight: its bond record's model when the bond list holds it, else its config model.
    combat::BattleAssets::npcLook.Set([](int32_t npcId) -> std::optional<combat::BattleAssets::NpcLook> {
        const auto config = ConfigManager::Get<NpcInfo>(npcId);
        if (!config) return std::nullopt;
        combat::BattleAssets::NpcLook look;
        look.stateMachine = config->stateMachine;
        look.model = config->mode;
        if (auto m = Module_Npc::instance()) {
            const auto it = m->allNpcInfo().find(static_cast<NpcTypeID>(npcId));
            if (it != m->allNpcInfo().end() && it->second) look.model = it->second->mode();
        }
        if (look.model.empty()) look.model = Module_Npc::kDefaultModel;
        return look;
    });
}

void ResetNpc() {
    NpcMessage::defaultNpc().reset();
    NpcMono::today = nullptr;
    Window_NpcUpLv::m_msg.reset();
    Window_NpcUpLv::m_unlockType = 0;
    Window_NpcUpLv::m_callback = nullptr;
}

}  // namespace npc
