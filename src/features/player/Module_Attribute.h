#pragma once
// The own role's attribute record as the server reports it, and the potential points that level-ups grant: the
// attribute window spends them on power, technique and energy or resets them here, and the server answers with
// the attributes that result. It also keeps the awakening's attribute changes, which battles read through the
// creature builder, and the three base values from before the last level-up for the level-up displays.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Module.h"
#include "core/PacketHandlers.h"

namespace net {
struct PRoleAttr;
struct PRoleAttrItem;
struct ScRoleInfo;
struct ScAddCustomAttr;
struct ScResetCustomAttrs;
struct ScRoleLevelUp;
struct ScRoleAttrChange;
struct ScAwakeAttrChanged;
}  // namespace net

namespace player {

class Module_Attribute : public core::ModuleOf<Module_Attribute> {
public:
    static constexpr const char* EventAddSuccess = "EventAddSuccess";
    static constexpr const char* EventAddFailed = "EventAddFailed";
    static constexpr const char* EventLevelUp = "EventLevelUp";
    static constexpr const char* EventResetAttributeSuceess = "EventResetAttributeSuceess";
    static constexpr const char* EventResetAttributeFailed = "EventResetAttributeFailed";
    static constexpr const char* EventChangeAttribute = "EventChangeAttribute";

    // The attribute IDs an attribute change names: 2 power ... 23 ice defense; 6 (maximum mana) is ignored.
    static constexpr uint16_t kFirstAttribute = 2, kLastAttribute = 23, kManaAttribute = 6;

    static std::vector<core::PacketHandlerInfo> PacketHandlers();

    // Null until the first role message and after a game-data reset.
    const std::shared_ptr<net::PRoleAttr>& attrInfo() const { return m_attrInfo; }
    const std::vector<std::shared_ptr<net::PRoleAttrItem>>& awakeChangeAttr() const { return m_awakeChangeAttr; }
    double oldPower = 0, oldTechnique = 0, oldEnergy = 0;
    // The points of the request that waits for its answer (0: none waits).
    uint16_t addPoint() const { return m_addPoint; }

    // The role has unspent points (the home menu's mark).
    bool NeedNotice() const;
    // Spends points; false (nothing sent) while an earlier request waits for its answer.
    bool SendAddAttr(uint16_t powerPoint, uint16_t techniquePoint, uint16_t bodyPowerPoint);
    void ResetAttr();
    // The developer command with the level and its arguments.
    void SendLevelInfo(int32_t level, const std::vector<std::string>& ags);
    // Sets each named attribute's three values; unknown IDs and maximum mana are skipped, a later item wins.
    void ChangeAttribute(const std::vector<std::shared_ptr<net::PRoleAttrItem>>& attrList);
    void GMCreatePlayer(const net::ScRoleInfo&) {}

    // The attribute array an ID names; none for an ID outside 2..23 or maximum mana.
    static std::vector<double>* Field(net::PRoleAttr& attr, uint16_t id);

    void _Packet(net::ScRoleInfo& p);
    void _Packet(net::ScAddCustomAttr& p);
    void _Packet(net::ScResetCustomAttrs& p);
    void _Packet(net::ScRoleLevelUp& p);
    void _Packet(net::ScRoleAttrChange& p);
    void _Packet(net::ScAwakeAttrChanged& p);

    void OnGameDataReset() override;
    void PoolReset() override;

private:
    std::shared_ptr<net::PRoleAttr> m_attrInfo;
    std::vector<std::shared_ptr<net::PRoleAttrItem>> m_awakeChangeAttr;
    uint16_t m_addPoint = 0;
    bool m_pending = false;
};

}  // namespace player
