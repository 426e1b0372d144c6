#pragma once
// The role page of the system window: the head-frame choice, renaming, the self-introduction, redeem codes and
// binding a guest login to an account. It sends the requests, keeps the flags the window shows and reports the
// replies as module events.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Hook.h"
#include "core/Module.h"
#include "core/PacketHandlers.h"
#include "engine/scene/GameObject.h"
#include "features/records/PropItemInfo.h"

namespace net {
struct ScRoleInfo;
struct ScRoleHeadChange;
struct ScRoleIntroUpdate;
struct ScRoleNameUpdate;
struct ScSystemCodeReward;
}  // namespace net

namespace player {

class Module_Set : public core::ModuleOf<Module_Set> {
public:
    static constexpr const char* EventHeadChange = "EventHeadChange";
    static constexpr const char* EventIntroudChange = "EventIntroudChange";
    static constexpr const char* EventNameChange = "EventNameChange";
    static constexpr const char* EventBindAccount = "EventBindAccount";
    static constexpr const char* EventBangAward = "EventBangAward";

    // Module_Login::BindAccount; false when there is no login module to take it. Unbound: false.
    static core::Hook<bool(const std::string& account, const std::string& password, bool lockUI)> bindAccount;

    struct Price {
        uint16_t itemTypeId = 0;
        uint16_t price = 0;
    };

    static std::vector<core::PacketHandlerInfo> PacketHandlers();

    bool account_IS = false;
    bool changedname = false;
    std::optional<Price> spend_num;
    int16_t SelectBoxID = 0;
    bool openChangeName = false;
    const std::vector<std::shared_ptr<items::PropItemInfo>>& AllheadItems() const { return m_allheadItems; }

    // Every head frame of the item table, in table order.
    void GetAllHead();
    void GetReward(const std::string& code);
    void Change_HeadKuang();
    void Change_Introud(const std::string& introus_str);
    void Change_Name(const std::string& name);
    // Binds the guest login to an account through the account platform (the login module holds the account),
    // with the UI locked while it waits when asked; "EventBindAccount" carries the platform's code.
    void Bang_Acount(const std::string& account, const std::string& password, bool lockUI);
    // The text, or the set texts' entry 72 when it is empty.
    static std::string SetSignTxt(const std::string& str);

    void _Packet(net::ScRoleInfo& p);
    void _Packet(net::ScRoleHeadChange& p);
    void _Packet(net::ScRoleIntroUpdate& p);
    void _Packet(net::ScRoleNameUpdate& p);
    void _Packet(net::ScSystemCodeReward& p);

    void OnEnterGame() override { openChangeName = false; }
    void PoolReset() override;

private:
    std::vector<std::shared_ptr<items::PropItemInfo>> m_allheadItems;
};

// The own player's class avatar on an object, through the avatar atlas.
struct Module_Avatar {
    static void SetPlayerAvatar(const std::shared_ptr<engine::GameObject>& o, bool useNativeSize);
};

}  // namespace player
