#pragma once
// The fixed creation order of the modules: the session first, then every feature module.
// The order is fixed here; each module class joins by registering its factory under its
// name (Game::RegisterModule) from its subsystem's registration function.
#include <array>
#include <string_view>

namespace core {

// clang-format off
#define CORE_MODULE_TABLE(X)                                                                                   \
    X(session, "session") X(moduleActive, "module_active") X(moduleAI, "module_ai")                            \
    X(moduleAnnouncement, "module_announcement") X(moduleAnswerOption, "module_answerOption")                  \
    X(moduleAssist, "module_assist") X(moduleAttribute, "module_attribute") X(moduleAvatar, "module_avatar")   \
    X(moduleAwake, "module_awake") X(moduleAwakeMatch, "module_awakeMatch") X(moduleBattle, "module_battle")   \
    X(moduleBordlands, "module_bordlands") X(moduleCangku, "module_cangku") X(moduleCharge, "module_charge")   \
    X(moduleChase, "module_chase") X(moduleChat, "module_chat") X(moduleCollection, "module_collection")       \
    X(moduleEquip, "module_equip") X(moduleForging, "module_forging") X(moduleFriend, "module_friend")         \
    X(moduleFurnace, "module_furnace") X(moduleGift, "module_gift") X(moduleGlobal, "module_global")           \
    X(moduleGm, "module_gm") X(moduleGuide, "module_guide") X(moduleHome, "module_home")                       \
    X(moduleLabyrinth, "module_labyrinth") X(moduleLoading, "module_loading") X(moduleLogin, "module_login")   \
    X(moduleMailbox, "module_mailbox") X(moduleMatch, "module_match") X(moduleNpc, "module_npc")               \
    X(modulePet, "module_pet") X(modulePlayer, "module_player") X(modulePVE, "module_pve")                     \
    X(modulePVEEvent, "module_pveEvent") X(modulePVP, "module_pvp") X(moduleRune, "module_rune")               \
    X(moduleSdk, "module_sdk") X(moduleSet, "module_set") X(moduleShop, "module_shop")                         \
    X(moduleSkill, "module_skill") X(moduleStory, "module_story") X(moduleTalkingData, "module_talkingData")   \
    X(moduleTask, "module_task") X(moduleTeam, "module_team") X(moduleUnion, "module_union")                   \
    X(moduleWelfare, "module_welfare") X(moduleWish, "module_wish")                                            \
    X(moduleDatingEventItemConfig, "module_datingEventItemConfig") X(moduleDatingNextEvent, "module_datingNextEvent")
// clang-format on

// Slots of the static module accessors, in creation order.
enum class ModuleSlot : int {
#define CORE_MODULE_SLOT_(accessor, name) accessor,
    CORE_MODULE_TABLE(CORE_MODULE_SLOT_)
#undef CORE_MODULE_SLOT_
        Count
};

inline constexpr int kModuleCount = static_cast<int>(ModuleSlot::Count);

inline constexpr std::array<std::string_view, kModuleCount> kModuleNames = {
#define CORE_MODULE_NAME_(accessor, name) name,
    CORE_MODULE_TABLE(CORE_MODULE_NAME_)
#undef CORE_MODULE_NAME_
};

// The slot of a module name, or -1.
constexpr int ModuleSlotOf(std::string_view name) {
    for (int i = 0; i < kModuleCount; ++i)
        if (kModuleNames[static_cast<std::size_t>(i)] == name) return i;
    return -1;
}

}  // namespace core
