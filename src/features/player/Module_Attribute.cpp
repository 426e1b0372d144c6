/*
 * Keeps the role's attribute record in step with the server and tells listeners about changes
 * through module events. A role message brings the whole record; level-ups, spent points and other
 * changes then overwrite single values in it through ChangeAttribute and Field. Spending points is
 * a request and answer pair: the amount sent is remembered until the answer arrives, because the
 * unspent points are lowered by that amount. Messages are cloned before they are stored or passed
 * on, so the module's state does not depend on the packet's lifetime.
 */
#include "features/player/Module_Attribute.h"

#include <algorithm>

#include "core/Logger.h"
#include "features/player/Module_Player.h"
#include "net/Session.h"
#include "net/messages/Group01_Login.h"
#include "net/messages/Group04_Role.h"
#include "features/global/ServerNumbers.h"
#include "features/player/PlayerParts.h"

namespace player {

namespace {

// A message carried by a module event.

template <class M>
core::PacketHandlerInfo On(void (Module_Attribute::*method)(M&)) {
    // The message type given to On selects the matching _Packet overload.
    return core::PacketHandlerTable::Handle("_Packet", method);
}

// Fresh copies; the records of a list they replace stay with the creature records that share them.
std::vector<std::shared_ptr<net::PRoleAttrItem>> Copies(const std::vector<std::shared_ptr<net::PRoleAttrItem>>& from) {
    std::vector<std::shared_ptr<net::PRoleAttrItem>> out;
    out.reserve(from.size());
    for (const auto& r : from)
        if (r) out.push_back(r->Clone());
    return out;
}

}  // namespace

std::vector<core::PacketHandlerInfo> Module_Attribute::PacketHandlers() {
    using A = Module_Attribute;
    return {On<net::ScRoleInfo>(&A::_Packet),         On<net::ScAddCustomAttr>(&A::_Packet),
            On<net::ScResetCustomAttrs>(&A::_Packet), On<net::ScRoleLevelUp>(&A::_Packet),
            On<net::ScRoleAttrChange>(&A::_Packet),   On<net::ScAwakeAttrChanged>(&A::_Packet)};
}

// True while the role has unspent points; false as long as the player module or its role info is
// missing.
bool Module_Attribute::NeedNotice() const {
    auto player = Module_Player::instance();
    return player && player->roleInfo() && player->roleInfo()->attrPoint > 0;
}

bool Module_Attribute::SendAddAttr(uint16_t powerPoint, uint16_t techniquePoint, uint16_t bodyPowerPoint) {
    // One request at a time: the answer lowers the points by what its own request sent.
    if (m_pending) {
        core::Logger::LogWarning("Module_Attribute: points sent while {0} points wait for their answer", m_addPoint);
        return false;
    }
    auto p = net::PacketObject::Create<net::CsAddCustomAttr>();
    // The parameter names differ from the message fields: technique points travel as tenacious,
    // body power points as energy.
    p->power = powerPoint;
    p->tenacious = techniquePoint;
    p->energy = bodyPowerPoint;
    // Summed in 32 bits and capped, so 40000 + 30000 is kept as 65535 and does not wrap to 4464.
    // Both this and the pending flag are set before sending, ready for the answer to read.
    m_addPoint =
        static_cast<uint16_t>(std::min<uint32_t>(uint32_t{powerPoint} + techniquePoint + bodyPowerPoint, UINT16_MAX));
    m_pending = true;
    Send(p);
    return true;
}

void Module_Attribute::ResetAttr() { Send(net::PacketObject::Create<net::CsResetCustomAttrs>()); }

void Module_Attribute::SendLevelInfo(int32_t level, const std::vector<std::string>& ags) {
    auto p = net::PacketObject::Create<net::CsRoleGm>();
    p->gmType = static_cast<int16_t>(level);
    p->args = ags;
    Send(p);
}

// Maps an attribute ID to its value list inside the given record. The pointer is valid only as
// long as that record lives, and IDs without a list, such as 6, give null, which ChangeAttribute
// skips.
std::vector<double>* Module_Attribute::Field(net::PRoleAttr& a, uint16_t id) {
    switch (id) {
        case 2: return &a.power;
        case 3: return &a.tenacious;
        case 4: return &a.energy;
        case 5: return &a.maxHp;
        case 7: return &a.attack;
        case 8: return &a.defense;
        case 9: return &a.knock;
        case 10: return &a.knockRate;
        case 11: return &a.artifice;
        case 12: return &a.attackSpeed;
        case 13: return &a.moveSpeed;
        case 14: return &a.bone;
        case 15: return &a.brutal;
        case 16: return &a.angerSec;
        case 17: return &a.gunAttack;
        case 18: return &a.elementAttack;
        case 19: return &a.elementDefenseWind;
        case 20: return &a.elementDefenseFire;
        case 21: return &a.elementDefenseWater;
        case 22: return &a.elementDefenseThunder;
        case 23: return &a.elementDefenseIce;
        default: return nullptr;
    }
}

void Module_Attribute::ChangeAttribute(const std::vector<std::shared_ptr<net::PRoleAttrItem>>& attrList) {
    // Changes before the record have nothing to apply to; the next role message brings the whole record.
    if (!m_attrInfo) {
        if (!attrList.empty())
            core::Logger::LogWarning("Module_Attribute: {0} attribute changes before the attribute record, ignored",
                                     attrList.size());
        return;
    }
    for (const auto& item : attrList) {
        auto* field = item ? Field(*m_attrInfo, item->id) : nullptr;
        if (!field) continue;
        // Ensures three values before writing. The new values replace the old ones and are not
        // added: {10, 20, 30} changed by {15} becomes {15, 20, 30}.
        if (field->size() < 3) field->resize(3);
        // A shorter list from the server sets what it carries; the rest keep their values.
        const std::size_t n = std::min<std::size_t>(3, item->value.size());
        for (std::size_t i = 0; i < n; ++i) (*field)[i] = item->value[i];
    }
}

void Module_Attribute::_Packet(net::ScRoleInfo& p) {
    global::CheckServerNumbers("Module_Attribute", p);
    // A message without attributes leaves the present record in place.
    if (p.attr) m_attrInfo = p.attr->Clone();
    // An empty list on the wire is the role's whole awakening: none.
    m_awakeChangeAttr = Copies(p.awakeChangeAttr);
}

void Module_Attribute::_Packet(net::ScAddCustomAttr& p) {
    global::CheckServerNumbers("Module_Attribute", p);
    // Read the amount before clearing it, and clear the pending state before any event goes out;
    // otherwise a listener that sends points again from its handler would be refused. A failed
    // answer also ends the wait, but leaves record and points untouched.
    const uint16_t sent = m_addPoint;
    m_pending = false;
    m_addPoint = 0;
    if (p.result != 0) return DispatchModuleEvent(EventAddFailed, Message(p.Clone()));
    ChangeAttribute(p.changeAttrs);
    auto player = Module_Player::instance();
    if (player && player->roleInfo()) {
        auto& points = player->roleInfo()->attrPoint;
        if (sent > points)
            core::Logger::LogWarning("Module_Attribute: {0} points spent of {1} held; none left", sent, points);
        // With 5 held and 3 sent, 2 remain. With 3 held and 5 sent the result is 0, where the
        // plain unsigned subtraction would wrap to 65534.
        points = sent > points ? 0 : static_cast<uint16_t>(points - sent);
    }
    DispatchModuleEvent(EventAddSuccess);
}

// Here the server sends the full record and the resulting point total, so both are replaced
// outright, unlike the subtraction after spending. On failure nothing changes and the result code
// goes to the listeners.
void Module_Attribute::_Packet(net::ScResetCustomAttrs& p) {
    global::CheckServerNumbers("Module_Attribute", p);
    if (p.result != 0) return DispatchModuleEvent(EventResetAttributeFailed, p.result);
    if (p.roleAttrs) m_attrInfo = p.roleAttrs->Clone();
    if (auto player = Module_Player::instance(); player && player->roleInfo())
        player->roleInfo()->attrPoint = p.attrPoint;
    DispatchModuleEvent(EventResetAttributeSuceess);
}

void Module_Attribute::_Packet(net::ScRoleLevelUp& p) {
    global::CheckServerNumbers("Module_Attribute", p);
    // The old values must be taken before ChangeAttribute overwrites them, so that listeners of
    // the level-up event can compare before and after. Without a record they keep their earlier
    // values.
    if (m_attrInfo) {
        oldPower = First(m_attrInfo->power);
        oldTechnique = First(m_attrInfo->tenacious);
        oldEnergy = First(m_attrInfo->energy);
    }
    ChangeAttribute(p.changeAttrs);
    DispatchModuleEvent(EventLevelUp, Message(p.Clone()));
}

void Module_Attribute::_Packet(net::ScRoleAttrChange& p) {
    global::CheckServerNumbers("Module_Attribute", p);
    ChangeAttribute(p.changeAttrs);
    // Raised even if no change could be applied, so listeners should read the record afresh and
    // allow for it being absent.
    DispatchModuleEvent(EventChangeAttribute);
}

void Module_Attribute::_Packet(net::ScAwakeAttrChanged& p) {
    global::CheckServerNumbers("Module_Attribute", p);
    // Replaces the whole list, with no merging by ID, and raises no event.
    m_awakeChangeAttr = Copies(p.changeAttrs);
}

// Drops the record, so changes are ignored until the next role message. The awakening list stays
// until that message replaces it.
void Module_Attribute::OnGameDataReset() {
    ModuleOf::OnGameDataReset();
    m_attrInfo.reset();
    // An answer lost with the connection must not block the next request.
    m_pending = false;
    m_addPoint = 0;
}

// Goes further than the data reset: the awakening list and the values from before the last
// level-up are cleared too, so a reused module starts without the previous role's numbers.
void Module_Attribute::PoolReset() {
    m_attrInfo.reset();
    m_awakeChangeAttr.clear();
    oldPower = oldTechnique = oldEnergy = 0;
    m_addPoint = 0;
    m_pending = false;
    ModuleOf::PoolReset();
}

}  // namespace player
