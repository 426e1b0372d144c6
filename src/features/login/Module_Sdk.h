#pragma once
// The channel's role reports from the server's role messages: entering (every role record), creation (the first
// record after the server confirmed a new role), level-up and quit; each role's creation time is kept in the
// persisted key-value store under "creatRole" and the role id.
#include <cstdint>
#include <string>
#include <vector>

#include "core/Module.h"
#include "core/PacketHandlers.h"

namespace net {
struct ScCreateRole;
struct ScRoleInfo;
struct ScRoleLevelUp;
}  // namespace net

namespace login {

class Module_Sdk : public core::ModuleOf<Module_Sdk> {
public:
    bool isFirstCreateRole = false;

    static std::string CreationKey(uint64_t roleId) { return "creatRole" + std::to_string(roleId); }
    // The stored creation time stamp of a role; 0 when none is stored.
    static int32_t CreationTime(uint64_t roleId);
    // The quit report of the own role, before the game is left.
    void ReportQuit();

    static std::vector<core::PacketHandlerInfo> PacketHandlers();
    void _Packet(net::ScCreateRole& p);
    void _Packet(net::ScRoleInfo& p);
    void _Packet(net::ScRoleLevelUp& p);

    void PoolReset() override;
};

}  // namespace login
