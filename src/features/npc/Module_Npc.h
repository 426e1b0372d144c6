#pragma once
// The player's bond with each town NPC as the game server reports it: one record per NPC joining the server's
// state (level, experience, star level, mood, body power, outfit) with the NPC's config records, and the values
// derived from them (bond stage, the experience the level needs, level and stage names, star progress, the model).
// The full list replaces every record; level, experience, mood and body power change in place.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Hook.h"
#include "core/Module.h"
#include "core/PacketHandlers.h"
#include "features/npc/NpcActionInfo.h"
#include "features/npc/NpcInfo.h"
#include "features/npc/NpcTypeID.h"

namespace net {
struct PNpcInfo;
struct ScNpcInfo;
struct ScNpcLv;
struct ScNpcExpr;
struct ScNpcTouch;
struct ScNpcChangeMood;
struct ScNpcChangeBobyPower;
}  // namespace net

namespace npc {

// What the readers of a bond record see.
class INpcMessage {
public:
    virtual ~INpcMessage() = default;
    virtual bool isNull() const = 0;
    virtual const std::shared_ptr<NpcInfo>& npcInfo() const = 0;
    virtual const std::shared_ptr<NpcActionInfo>& actionInfo() const = 0;
    virtual uint16_t npcId() const = 0;
    virtual NpcTypeID npcType() const = 0;
    virtual int32_t fetterLv() const = 0;
    virtual int32_t nowFetterValue() const = 0;
    virtual uint32_t toFetterValue() const = 0;
    virtual int32_t maxFetterLv() const = 0;
    virtual int32_t fetterStage() const = 0;
    virtual int32_t maxFetterStage() const = 0;
    virtual int32_t stateStage() const = 0;
    virtual std::string curStageName() const = 0;
    virtual std::vector<std::string> belongStageName() const = 0;
    virtual std::string curLvName() const = 0;
    virtual int32_t starLv() const = 0;
    virtual uint32_t starExp() const = 0;
    virtual float starProcess() const = 0;
    virtual int32_t mood() const = 0;
    virtual int32_t lastMood() const = 0;
    virtual int32_t bobyPower() const = 0;
    virtual int32_t maxBobyPower() const = 0;
    virtual std::string mode() const = 0;
    virtual std::string icon() const = 0;
    virtual std::string name() const = 0;
    virtual std::string uiName() const = 0;
};

class Module_Npc : public core::ModuleOf<Module_Npc> {
public:
    static constexpr const char* NpcAddExpSuccessEvent = "NpcAddExpSuccessEvent";
    static constexpr const char* NpcLvUpEvent = "NpcLvUpEvent";
    // Without a level table: the highest bond level.
    static constexpr int32_t kDefaultMaxFetterLv = 21;
    static constexpr const char* kDefaultModel = "npc_04";
    static constexpr int32_t kDefaultOutfit = 39001;
    static constexpr int32_t kStageNameText = 169, kLevelNameText = 170, kNpcUIText = 210;

    class NpcMessage : public INpcMessage {
    public:
        explicit NpcMessage(std::shared_ptr<net::PNpcInfo> info);

        bool isNull() const override { return !m_npcInfo; }
        const std::shared_ptr<net::PNpcInfo>& info() const { return m_npcInfo; }
        const std::shared_ptr<NpcInfo>& npcInfo() const override { return m_config; }
        const std::shared_ptr<NpcActionInfo>& actionInfo() const override { return m_actionInfo; }
        uint16_t npcId() const override;
        NpcTypeID npcType() const override { return static_cast<NpcTypeID>(npcId()); }
        int32_t fetterLv() const override;
        int32_t nowFetterValue() const override;
        uint32_t toFetterValue() const override;
        int32_t maxFetterLv() const override;
        int32_t fetterStage() const override;
        int32_t maxFetterStage() const override;
        int32_t stateStage() const override;
        std::string curStageName() const override { return GetCurStageName(fetterStage()); }
        std::vector<std::string> belongStageName() const override { return GetCurStageNames(fetterStage()); }
        std::string curLvName() const override;
        int32_t starLv() const override;
        uint32_t starExp() const override;
        float starProcess() const override;
        int32_t mood() const override;
        int32_t lastMood() const override { return m_lastMood; }
        int32_t bobyPower() const override;
        int32_t maxBobyPower() const override;
        std::string mode() const override;
        std::string icon() const override;
        std::string name() const override;
        std::string uiName() const override;

        static std::string GetCurStageName(int32_t stage);
        static std::vector<std::string> GetCurStageNames(int32_t stage);
        static std::string GetCurLvName(int32_t stage, int32_t lv);

        // No effect on a record without data.
        void UpdateFetterLv(int8_t lv);
        void UpdateFetterValue(int32_t value);
        void UpdateMode(uint16_t itemTypeId);
        void UpdateMood(uint32_t value);
        void UpdateBobyPower(uint32_t value);
        // A perfusion's answer: the new star level and star experience.
        void UpdateStar(uint16_t lv, uint32_t exp);

        // The shared record handed out for NPCs without data; rebuilt by CreateDefault.
        static std::shared_ptr<NpcMessage>& defaultNpc();
        static std::shared_ptr<NpcMessage> CreateDefault(int32_t id);

    private:
        std::shared_ptr<net::PNpcInfo> m_npcInfo;
        std::shared_ptr<NpcInfo> m_config;
        std::shared_ptr<NpcActionInfo> m_actionInfo;
        int32_t m_lastMood = 0;
    };

    // The bond levels' experience records in table order (levels ascending); empty without the table.
    static std::vector<std::shared_ptr<NpcGoodFeelingInfo>> npcExps();

    static std::vector<core::PacketHandlerInfo> PacketHandlers();

    const std::vector<std::shared_ptr<NpcMessage>>& allNpcs() const { return m_allNpcs; }
    const std::map<NpcTypeID, std::shared_ptr<NpcMessage>>& allNpcInfo() const { return m_allNpcInfo; }
    std::shared_ptr<NpcMessage> curNpc;

    // Never none: an NPC without data gets the default record (logged).
    std::shared_ptr<NpcMessage> GetTargetNpc(NpcTypeID npcid);
    void SetCurNpc(NpcTypeID npcid);
    void SendAddExp(uint16_t npcID, int8_t posID);
    void UnLockFetter(uint16_t npcId);
    // The assets to load before an NPC's model is made: the model, then its move set's simple assets.
    std::vector<std::string> PrepareAssets(NpcTypeID npcid, const std::string& mode);

    void _Packet(net::ScNpcInfo& p);
    void _Packet(net::ScNpcLv& p);
    void _Packet(net::ScNpcExpr& p);
    void _Packet(net::ScNpcTouch& p);
    void _Packet(net::ScNpcChangeMood& p);
    void _Packet(net::ScNpcChangeBobyPower& p);

    // The dating event that starts when a touch brings no experience; waits for the dating event graph.
    static core::Hook<void(int32_t storyId, NpcTypeID npc)> startHintStory;
    // Module_Awake: the NPC whose awakening is active (none without the module), the request to turn an NPC's
    // awakening on or off, and the request of an NPC's perfusion; unbound, nothing is sent.
    static core::Hook<std::optional<NpcTypeID>()> activeAwakeNpc;
    static core::Hook<void(NpcTypeID npc, bool active)> requestNpcActive;
    static core::Hook<void(NpcTypeID npc)> requestNpcPerfusion;
    // A bond level passed: the level-up announcement with what the level unlocks (0 for nothing).
    static core::Hook<void(const std::shared_ptr<NpcMessage>& record, int32_t unlockType)> levelPassed;

    void OnGameDataReset() override;
    void PoolReset() override;

private:
    std::vector<std::shared_ptr<NpcMessage>> m_allNpcs;
    std::map<NpcTypeID, std::shared_ptr<NpcMessage>> m_allNpcInfo;
    // The default records handed out for NPCs the list lacks, kept so that values applied to them stay.
    std::map<NpcTypeID, std::shared_ptr<NpcMessage>> m_unknownNpcs;
};

using NpcMessage = Module_Npc::NpcMessage;

}  // namespace npc
