// The channel's role reports: which report kinds each channel takes and the role texts it is sent.
#include <optional>

#include "boot/config/ConfigManager.h"
#include "core/Logger.h"
#include "features/records/PropItemInfo.h"
#include "features/login/RoleCreationInfo.h"
#include "features/login/SdkManager.h"
#include "features/player/Module_Player.h"
#include "net/messages/Records.h"
#include "util/TextLookup.h"
#include "features/login/SdkParts.h"

namespace login {

using core::Logger;

namespace {

// A member of the role record, or the fallback without one.
template <class F>
std::string Of(const std::shared_ptr<net::PRoleInfo>& role, F&& read, const std::string& fallback) {
    return role ? read(*role) : fallback;
}
std::string Id(const net::PRoleInfo& r) { return std::to_string(r.roleId); }
std::string Name(const net::PRoleInfo& r) { return r.roleName; }
std::string Level(const net::PRoleInfo& r) { return std::to_string(r.level); }

}  // namespace

std::string SdkManager::GetTypeTime(int32_t time) {
    switch (time) {
        case 2: return "createRole";
        case 3: return "levelUp";
        case 4: return "exitServer";
        default: return "enterServer";
    }
}

void SdkManager::SDK_UpdateRole(int32_t updateTime, int32_t createRoleTime, bool isFirstCreatRole) {
    const bool enterOrLevel = updateTime == 1 || updateTime == 3;
    switch (m_sdkType) {
        case SdkTypeEnum::QihooSDK:
            return SDK_UpdateRoleQihoo(Get360BaseRoleInfo(GetTypeTime(updateTime)), Get360Currency(true),
                                       Get360Friends(friendRoleIds()), Get360Rankings(false));
        case SdkTypeEnum::UcSDK:
            if (enterOrLevel) SDK_UpdateRoleOther(GetUcRoleInfo(createRoleTime));
            return;
        case SdkTypeEnum::VivoSDK:
            if (enterOrLevel) SDK_UpdateRoleOther(GetVivoRoleInfo());
            return;
        case SdkTypeEnum::OppoSDK:
            if (enterOrLevel) SDK_UpdateRoleOther(GetOppoRoleInfo());
            return;
        case SdkTypeEnum::HwSDK:
            if (updateTime == 1) SDK_UpdateRoleOther(GetHwRoleInfo());
            return;
        case SdkTypeEnum::BiliSDK:
            if (updateTime == 1) SDK_UpdateRoleOther(GetBiliRoleInfo(isFirstCreatRole ? "1" : "0"));
            return;
        case SdkTypeEnum::ZavroSDK:
            if (updateTime != 4) SDK_UpdateRoleOther(GetZavroRoleInfo(updateTime));
            return;
        default: return;
    }
}

std::string SdkManager::Get360BaseRoleInfo(const std::string& type) {
    const auto role = Role();
    const std::string none = SdkText(4);
    std::string profession = none;
    if (role)
        if (auto p = boot::ConfigManager::Get<ProfessionInfo>(role->roleProto))
            profession = util::TextLookupFunctions::GetString(p->professionNameID, 0);
    roleBaseInfo.Clear();
    roleBaseInfo.Set("type", type);
    roleBaseInfo.Set("zoneid", "1");
    roleBaseInfo.Set("zonename", none);
    roleBaseInfo.Set("roleid", Of(role, Id, "0"));
    roleBaseInfo.Set("rolename", Of(role, Name, none));
    roleBaseInfo.Set("professionid",
                     Of(
                         role, [](const net::PRoleInfo& r) { return std::to_string(r.roleProto); }, "0"));
    roleBaseInfo.Set("profession", profession);
    roleBaseInfo.Set("gender", Of(
                                   role, [](const net::PRoleInfo& r) { return std::to_string(r.gender); }, "1"));
    roleBaseInfo.Set("professionroleid", "0");
    roleBaseInfo.Set("professionrolename", none);
    roleBaseInfo.Set("rolelevel", Of(role, Level, "0"));
    roleBaseInfo.Set("power", "0");
    roleBaseInfo.Set("vip", "0");
    roleBaseInfo.Set("partyid", "0");
    roleBaseInfo.Set("partyname", none);
    roleBaseInfo.Set("partyroleid", "0");
    roleBaseInfo.Set("partyrolename", none);
    return ParametersTools::GetJsonObjectString(roleBaseInfo);
}

std::string SdkManager::Get360Currency(bool have) {
    const auto role = Role();
    currency.clear();
    coin.Clear();
    diamond.Clear();
    const auto fill = [](OrderedMap& m, int32_t item, uint32_t amount) {
        auto record = boot::ConfigManager::Get<items::PropItemInfo>(item);
        m.Set("balanceid", std::to_string(item));
        m.Set("balancename", record ? record->itemName : std::string());
        m.Set("balancenum", std::to_string(amount));
    };
    fill(coin, 1, role ? role->coin : 0);
    fill(diamond, 2, role ? role->diamond : 0);
    currency = {coin, diamond};
    return have ? ParametersTools::GetJsonArrayString(currency) : "0";
}

std::string SdkManager::Get360Friends(const std::vector<uint64_t>& list) {
    friends.clear();
    if (list.empty()) return SdkText(4);
    for (uint64_t id : list) {
        OrderedMap f;
        f.Set("roleid", std::to_string(id));
        f.Set("intimacy", "0");
        f.Set("nexusid", "6");
        f.Set("nexusname", SdkText(5));
        friends.push_back(std::move(f));
    }
    return ParametersTools::GetJsonArrayString(friends);
}

std::string SdkManager::Get360Rankings(bool have) {
    rankings.clear();
    return have ? ParametersTools::GetJsonArrayString(rankings) : SdkText(4);
}

std::string SdkManager::GetUcRoleInfo(int32_t cTime) {
    const auto role = Role();
    roleBaseInfo.Clear();
    roleBaseInfo.Set("roleId", Of(role, Id, "0"));
    roleBaseInfo.Set("roleName", Of(role, Name, SdkText(4)));
    roleBaseInfo.Set("roleLevel", Of(role, Level, "0"));
    roleBaseInfo.Set("zoneId", "1");
    roleBaseInfo.Set("zoneName", SdkText(4));
    roleBaseInfo.Set("roleCTime", std::to_string(cTime));
    return ParametersTools::GetJsonObjectString(roleBaseInfo);
}

std::string SdkManager::GetVivoRoleInfo() {
    const auto role = Role();
    roleBaseInfo.Clear();
    roleBaseInfo.Set("roleId", Of(role, Id, "0"));
    roleBaseInfo.Set("roleName", Of(role, Name, "default"));
    roleBaseInfo.Set("roleLevel", Of(role, Level, "0"));
    roleBaseInfo.Set("zoneId", "1");
    roleBaseInfo.Set("zoneName", SdkText(4));
    return ParametersTools::GetJsonObjectString(roleBaseInfo);
}

std::string SdkManager::GetOppoRoleInfo() {
    const auto role = Role();
    roleBaseInfo.Clear();
    roleBaseInfo.Set("roleId", Of(role, Id, "0"));
    roleBaseInfo.Set("roleName", Of(role, Name, "default"));
    roleBaseInfo.Set("roleLevel", Of(role, Level, "0"));
    roleBaseInfo.Set("realmId", "1");
    roleBaseInfo.Set("realmName", "default");
    roleBaseInfo.Set("chapter", "0");
    roleBaseInfo.Set("ext", "null");
    return ParametersTools::GetJsonObjectString(roleBaseInfo);
}

std::string SdkManager::GetHwRoleInfo() {
    const auto role = Role();
    roleBaseInfo.Clear();
    roleBaseInfo.Set("roleName", Of(role, Name, ""));
    roleBaseInfo.Set("level", Of(role, Level, "0"));
    roleBaseInfo.Set("area", "1");
    roleBaseInfo.Set("sociaty", "");
    return ParametersTools::GetJsonObjectString(roleBaseInfo);
}

std::string SdkManager::GetBiliRoleInfo(const std::string& type) {
    const auto role = Role();
    roleBaseInfo.Clear();
    roleBaseInfo.Set("roleId", Of(role, Id, "0"));
    roleBaseInfo.Set("roleName", Of(role, Name, ""));
    roleBaseInfo.Set("firstCreatRole", type);
    return ParametersTools::GetJsonObjectString(roleBaseInfo);
}

std::string SdkManager::GetZavroRoleInfo(int32_t type) {
    const auto role = Role();
    roleBaseInfo.Clear();
    roleBaseInfo.Set("role_type", std::to_string(type));
    roleBaseInfo.Set("server_id", "1");
    roleBaseInfo.Set("server_name", SdkText(4));
    roleBaseInfo.Set("role_id", Of(role, Id, "0"));
    roleBaseInfo.Set("role_name", Of(role, Name, ""));
    roleBaseInfo.Set("role_level", Of(role, Level, "0"));
    roleBaseInfo.Set("partyName", SdkText(4));
    roleBaseInfo.Set("roleVip", "0");
    roleBaseInfo.Set("roleBalence", Of(
                                        role, [](const net::PRoleInfo& r) { return std::to_string(r.diamond); }, "0"));
    return ParametersTools::GetJsonObjectString(roleBaseInfo);
}

void SdkManager::SDK_UpdateRoleQihoo(const std::string& rolebase, const std::string& currencys,
                                     const std::string& friendsText, const std::string& rankingsText) {
    Logger::LogInfo("SdkManager: SDK_UpdateRoleQihoo");
    Call_AndroidApi("doSdkSendRoleInfo", {rolebase, currencys, friendsText, rankingsText});
}

void SdkManager::SDK_UpdateRoleOther(const std::string& roleInfo) {
    Logger::LogInfo("SdkManager: SDK_UpdateRoleOther");
    Call_AndroidApi("doSdkSendRoleInfo", {roleInfo});
}

}  // namespace login
