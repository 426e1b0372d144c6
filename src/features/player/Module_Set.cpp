/*
 * Turns what the player does on the role page into request packets and turns the replies into
 * flags and events. Each request method fills one packet and sends it at once; the answer arrives
 * later in the _Packet overload for its type. The head-frame choice is held in SelectBoxID from
 * request to reply, so that field links the two.
 */
#include "features/player/Module_Set.h"

#include "boot/config/ConfigManager.h"
#include "boot/config/ConfigText.h"
#include "core/Logger.h"
#include "features/global/Module_Global.h"
#include "features/player/Module_Player.h"
#include "net/Session.h"
#include "net/messages/Group01_Login.h"
#include "net/messages/Group04_Role.h"
#include "net/messages/Group05_System.h"
#include "ui/AtlasHelper.h"
#include "features/player/PlayerParts.h"

namespace player {

core::Hook<bool(const std::string& account, const std::string& password, bool lockUI)> Module_Set::bindAccount{
    "Module_Set::bindAccount"};

namespace {
// M is named by the caller because _Packet is overloaded: the parameter type M& picks the one
// overload whose address is taken.
template <class M>
core::PacketHandlerInfo HandlerOf(void (Module_Set::*method)(M&)) {
    return core::PacketHandlerTable::Handle("_Packet", method);
}

}  // namespace

std::vector<core::PacketHandlerInfo> Module_Set::PacketHandlers() {
    using S = Module_Set;
    return {HandlerOf<net::ScRoleInfo>(&S::_Packet), HandlerOf<net::ScRoleHeadChange>(&S::_Packet),
            HandlerOf<net::ScRoleIntroUpdate>(&S::_Packet), HandlerOf<net::ScRoleNameUpdate>(&S::_Packet),
            HandlerOf<net::ScSystemCodeReward>(&S::_Packet)};
}

void Module_Set::GetAllHead() {
    // Emptied first, so a second call rebuilds the list instead of doubling it.
    m_allheadItems.clear();
    boot::ConfigManager::Foreach<items::PropItemInfo>([&](const items::PropItemInfo& item) {
        if (item.itemType == items::PropType::HeadAvatar)
            if (auto record = boot::ConfigManager::Get<items::PropItemInfo>(item.ID)) m_allheadItems.push_back(record);
        return true;
    });
}

void Module_Set::GetReward(const std::string& code) {
    auto p = net::PacketObject::Create<net::CsSystemCodeReward>();
    p->code = code;
    Send(p);
}

void Module_Set::Change_HeadKuang() {
    auto p = net::PacketObject::Create<net::CsRoleHeadChange>();
    // The choice must be in SelectBoxID before this call, and it must still be there when the
    // reply comes, since the handler stores it from the same field.
    p->head = SelectBoxID;
    Send(p);
}

void Module_Set::Change_Introud(const std::string& introus_str) {
    auto p = net::PacketObject::Create<net::CsRoleIntroUpdate>();
    p->newIntro = introus_str;
    Send(p);
}

void Module_Set::Change_Name(const std::string& name) {
    auto p = net::PacketObject::Create<net::CsRoleNameUpdate>();
    p->newName = name;
    Send(p);
}

void Module_Set::Bang_Acount(const std::string& account, const std::string& password, bool lockUI) {
    // False means nobody took the request, so no answer would ever follow; the event with -1 is
    // raised here to give listeners one.
    if (!bindAccount(account, password, lockUI)) {
        core::Logger::LogError("Module_Set: no login module to bind the account with.");
        return DispatchModuleEvent(EventBindAccount, int32_t{-1});
    }
}

std::string Module_Set::SetSignTxt(const std::string& str) {
    return str.empty() ? boot::ConfigText::GetDefalutString(kSetText, 72) : str;
}

// A reply without a role record counts as not yet renamed.
void Module_Set::_Packet(net::ScRoleInfo& p) { changedname = p.role && p.role->updateNameTimes != 0; }

void Module_Set::_Packet(net::ScRoleHeadChange& p) {
    if (p.result != 0) return global::Module_Global::ShowMessage(kSetText, 32);
    // Stored before the events go out, because PlayerHeadAvatarBox redraws by reading the frame
    // back from Module_Player.
    if (auto player = Module_Player::instance()) player->roleInfo()->headBox = SelectBoxID;
    DispatchModuleEvent(EventHeadChange);
    // The same name goes out a second time as a plain event, besides the module event above.
    DispatchEvent(EventHeadChange, nullptr, true);
}

void Module_Set::_Packet(net::ScRoleIntroUpdate& p) { DispatchModuleEvent(EventIntroudChange, p.result); }

void Module_Set::_Packet(net::ScRoleNameUpdate& p) {
    // A refused rename leaves the flag as it was. The event is raised either way, so listeners
    // have to look at the result.
    if (p.result == 0) changedname = true;
    DispatchModuleEvent(EventNameChange, p.newName, p.result);
}

void Module_Set::_Packet(net::ScSystemCodeReward& p) {
    static constexpr int32_t kToast[] = {35, 61, 62, 63, 64, 65, 66, 67, 68, 71};
    // Results 1 to 10 index the ten texts from zero: 1 shows entry 35, 2 shows 61 and 10 shows 71.
    // Other results show no text, but the event still follows.
    if (p.result >= 1 && p.result <= 10) global::Module_Global::ShowMessage(kSetText, kToast[p.result - 1]);
    DispatchModuleEvent(EventBangAward, p.reward ? p.reward->Clone() : nullptr, p.result);
}

void Module_Set::PoolReset() {
    account_IS = changedname = openChangeName = false;
    spend_num.reset();
    SelectBoxID = 0;
    m_allheadItems.clear();
    ModuleOf::PoolReset();
}

void Module_Avatar::SetPlayerAvatar(const std::shared_ptr<engine::GameObject>& o, bool useNativeSize) {
    // Without a player module the atlas helper is still called, with an empty avatar name.
    if (!o) return;
    auto player = Module_Player::instance();
    ui::AtlasHelper::SetAvatar(o, player ? player->classAvatar() : std::string(), nullptr, useNativeSize);
}

}  // namespace player
