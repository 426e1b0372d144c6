/*
 * Keeps game-wide constants in one record type, with static accessors so that callers need not
 * fetch a record first. Values start from the member initializers, the built-in record overrides
 * some of them, and a loaded record 0 takes over through Initialize. Apart from GetColorString,
 * the static accessors follow the shared pointer from defaultConfig() at each call, so the next
 * call after a swap already sees the new values. Fields hands the members and their names to a
 * visitor, which ties the data to its stored form.
 */
#pragma once
// Records of the global constants table that the XML form writes and reads.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "boot/StateMachineInfo.h"
#include "config_xml/Config.h"
#include "config_xml/ConfigItem.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "core/SmallVector.h"

namespace boot {

// Records with an ID other than 0 can sit in the same table, but Initialize does not put them in
// force; GetColorString can still use them for their colour.
class GeneralConfigInfo : public ConfigItem {
public:
    // An optional part, held by pointer. The initial 0.08 and 0.5 are repeated as fallbacks in
    // scontextInterval and snpcLeaveTime, so an untouched object and a missing one give the same
    // answers; change both places together.
    class StoryData {
    public:
        float contextInterval = 0.08f;
        float npcLeaveTime = 0.5f;
        int32_t genderTextId = 0;
        float storySpeed = 1;
        template <class V>
        void Fields(V& v) {
            v("contextInterval", contextInterval);
            v("npcLeaveTime", npcLeaveTime);
            v("genderTextId", genderTextId);
            v("storySpeed", storySpeed);
        }
    };

    class InterludeTime {
    public:
        // One object, made on first use and shared by its callers, so it must not be modified. It
        // carries the initial times below: empty means default times here, not zero length.
        static const std::shared_ptr<InterludeTime>& empty() {
            static const auto e = std::make_shared<InterludeTime>();
            return e;
        }
        float fadeInTime = 1, remainInTime = 0.5f, remainOutTime = 0.5f, fadeOutTime = 1;
        template <class V>
        void Fields(V& v) {
            v("fadeInTime", fadeInTime);
            v("remainInTime", remainInTime);
            v("remainOutTime", remainOutTime);
            v("fadeOutTime", fadeOutTime);
        }
    };

    // A plain value stored inside the lineParams vector, so copying a record copies these too,
    // whereas StoryData and InterludeTime are shared through pointers.
    struct LineParam {
        float startWidth = 0, endWidth = 0;
        engine::Color startColor, endColor;
        template <class V>
        void Fields(V& v) {
            v("startWidth", startWidth);
            v("endWidth", endWidth);
            v("startColor", startColor);
            v("endColor", endColor);
        }
    };

    // The built-in record leaves these four at 0 and sets the four maxima below to 1. The
    // accessors return both kinds raw and do not limit a volume to its maximum.
    float volume = 0;
    float bgmVolume = 0;
    float voiceVolume = 0;
    float soundVolume = 0;
    float maxVolume = 0;
    float maxBgmVolume = 0;
    float maxVoiceVolume = 0;
    float maxSoundVolume = 0;
    // An absent optional means no list at all, an empty one a list without entries;
    // IsPercentAttribute answers false for both.
    std::optional<core::SmallVector<uint16_t>> percentAttriIds;
    std::string sensitiveReplace;
    // BuiltIn does not set this, so 2.2 is the built-in value as well.
    float maxAspectRatio = 2.2f;
    int32_t homeLevel = 0;
    int32_t trainLevel = 0;
    int32_t petHomeLevel = 0;
    // In seconds, while swaitLoginTime gives whole milliseconds.
    float waitLoginTime = 0;
    float loadingInfoSwitch = 0;
    float windowFadeDuration = 0;
    float waitToQuit = 0;
    float globalMessageDuration = 0;
    std::string sceneTextObject;
    // This and the next two effects are null in the built-in record, so test them before use.
    std::shared_ptr<action::StateMachineInfo::Effect> lockEffect;
    std::shared_ptr<action::StateMachineInfo::Effect> unlockEffect;
    std::shared_ptr<action::StateMachineInfo::Effect> evolveEffect;
    float mes_moveup_strat = 0;
    float mes_moveup_all = 0;
    float mes_moveup_all_dis = 0;
    float mes_hidden_start = 0;
    float mes_hidden_all = 0;
    float awd_moveup_strat = 0;
    float awd_moveup_all = 0;
    float awd_moveup_all_dis = 0;
    float awd_hidden_start = 0;
    float awd_hidden_all = 0;
    float move_diatance = 0;
    float move_time = 0;
    float strat_diatance = 0;
    int32_t storyMaskRenderQueue = 0;
    // Null in the built-in record, where the three story accessors then give 0.08, 0.5 and 1.
    std::shared_ptr<StoryData> storyData;
    std::optional<core::SmallVector<int32_t>> defaultHomeFunc;
    // Read by position through homeUnlockTime1 to homeUnlockTime3; a shorter list gives 0 for the
    // places it lacks.
    std::optional<core::SmallVector<float>> homeUnlockTime;
    std::optional<core::SmallVector<int32_t>> forbidRuneAndForgeChaseIds;
    int32_t unlockLabyrinthLevel = 0;
    int32_t guideLabyrinthId = 0;
    int32_t guideGoodFeelingId = 0;
    int32_t guideForceEquipRuneId = 0;
    int32_t guideRuneEvolveId = 0;
    int32_t guideShopTheatry = 0;
    int32_t guidePVPId = 0;
    std::optional<core::SmallVector<int32_t>> ignoreToChaseListGuideIds;
    // Zero or less counts as unset here and in guideStoryMaskTime: the accessors turn it into 2,
    // so a real time of zero cannot be expressed.
    float guideInvalidTime = 0;
    float guideStoryMaskTime = 0;
    // Null when absent, as is interludeTextTime; the matching accessors put the shared default
    // times in its place and so never return null.
    std::shared_ptr<InterludeTime> interludeWindowTime;
    std::shared_ptr<InterludeTime> interludeTextTime;
    int32_t InsoulMax = 0;
    float WewaponScale = 0;
    float rotationSpeed = 0;
    engine::Vector3 aroundTarget;
    engine::Color monHealthColor;
    engine::Color npcHealthColor;
    // Shortest length first, then longest. A list with fewer than two entries is ignored as a
    // whole: a list of just 4 gives the limits 2 and 11, not 4 and 11.
    std::optional<core::SmallVector<int32_t>> nameLimit = core::SmallVector<int32_t>{2, 11};
    float waitDragTime = 0;
    int32_t isTouchNpc = 0;
    float borderDis = 20.0f;
    float borderPMDis = 20.0f;
    engine::Color FriendNormal;
    engine::Color FriendTop;
    float ChatMax = 0;
    float ChatTxtWidth = 0;
    float ChatTxtHeight = 0;
    float ChatBackHeight = 0;
    float ChatAllHeight = 0;
    float OverChatTxtWidth = 0;
    float OverChatTxtHeight = 0;
    float OverChatBackHeight = 0;
    float ChatImgAllHeight = 0;
    int32_t PetTimes = 0;
    engine::Color CreateUnionEnough;
    engine::Color CreateUnionLess;
    engine::Color RuneNormal;
    engine::Color RuneConclude;
    engine::Color PropEnough;
    engine::Color WareHouse;
    float friendLerp = 0;
    float chatLerp = 0;
    float fightTime = 0;
    float fightDelayClose = 0;
    int32_t invateInterval = 0;
    float expbarUnitTime = 0;
    // Written without a leading #, since GetColorString puts one in front.
    std::string noEnoughColor;
    int32_t defaultLevel = 0;
    float activeScrollTime = 0;
    std::optional<std::vector<engine::Color>> activeShadowColors;
    std::optional<core::SmallVector<float>> soulMapRange;
    float labyrinthTriggerTime = 0.5f;
    // Handed out unchanged by splayerLimitInScene, so an absent list reaches the caller as absent.
    std::optional<core::SmallVector<int32_t>> playerLimitInScene = core::SmallVector<int32_t>{3, 5, 10, 20};
    float downTime = 0;
    int32_t addPoint = 0;
    int32_t dropOpenID = 0;
    std::optional<std::vector<LineParam>> lineParams;
    int32_t coopInvateTop = 0;
    std::optional<std::vector<engine::Color>> UnionBossBlood;

    // The record in force: the built-in one until a loaded record 0 replaces it.
    static std::shared_ptr<GeneralConfigInfo>& defaultConfig();
    static std::shared_ptr<GeneralConfigInfo> BuiltIn();

    // Must run after the record has entered the table, because it looks itself up there before
    // taking over.
    void Initialize() override;
    // The copy shares the effects, storyData and the interlude times with the original, so a
    // change made through one shows in both. Strings and lists are copied.
    std::shared_ptr<ConfigItem> Clone() const override { return std::make_shared<GeneralConfigInfo>(*this); }

    // Accessors of the record in force; they never fail.
    static int32_t shomeLevel() { return defaultConfig()->homeLevel; }
    static int32_t sTrainLevel() { return defaultConfig()->trainLevel; }
    static int32_t sPetHomeLevel() { return defaultConfig()->petHomeLevel; }
    static int32_t swaitLoginTime();
    static float sloadingInfoSwitch() { return defaultConfig()->loadingInfoSwitch; }
    static float swindowFadeDuration() { return defaultConfig()->windowFadeDuration; }
    static float swaitToQuit() { return defaultConfig()->waitToQuit; }
    static float sglobalMessageDuration() { return defaultConfig()->globalMessageDuration; }
    // Here and in ssensitiveReplace the reference leads into the record itself. Copy the string if
    // it must outlast a swap of the record, which can free the old one.
    static const std::string& ssceneTextObject() { return defaultConfig()->sceneTextObject; }
    static const std::string& ssensitiveReplace() { return defaultConfig()->sensitiveReplace; }
    static float smaxAspectRatio() { return defaultConfig()->maxAspectRatio; }
    static float sexpbarUnitTime() { return defaultConfig()->expbarUnitTime; }
    static float svolume() { return defaultConfig()->volume; }
    static float sbgmVolume() { return defaultConfig()->bgmVolume; }
    static float svoiceVolume() { return defaultConfig()->voiceVolume; }
    static float ssoundVolume() { return defaultConfig()->soundVolume; }
    static float smaxVolume() { return defaultConfig()->maxVolume; }
    static float smaxBgmVolume() { return defaultConfig()->maxBgmVolume; }
    static float smaxVoiceVolume() { return defaultConfig()->maxVoiceVolume; }
    static float smaxSoundVolume() { return defaultConfig()->maxSoundVolume; }
    static int32_t sstoryMaskRenderQueue() { return defaultConfig()->storyMaskRenderQueue; }
    static float scontextInterval();
    static float snpcLeaveTime();
    // Above zero in all cases, since a zero, negative or NaN speed becomes 1.
    static float sstorySpeed();
    // The accessor names count from 1, the list positions from 0.
    static float homeUnlockTime1() { return HomeUnlock(0); }
    static float homeUnlockTime2() { return HomeUnlock(1); }
    static float homeUnlockTime3() { return HomeUnlock(2); }
    static engine::Color monsterHealthColor() { return defaultConfig()->monHealthColor; }
    // Backed by npcHealthColor, so editing that field changes the player's colour.
    static engine::Color playerHealthColor() { return defaultConfig()->npcHealthColor; }
    static float AIBorderDis() { return defaultConfig()->borderDis; }
    static float AIPMDis() { return defaultConfig()->borderPMDis; }
    static int32_t MIN_NAME_LEN();
    static int32_t MAX_NAME_LEN();
    // MIN_NAME_LEN and MAX_NAME_LEN index entries 0 and 1 after this test, so it must keep asking
    // for at least two.
    bool validNameLimit() const { return nameLimit && nameLimit->size() >= 2; }
    // With the built-in record this is true for 101 to 105; a loaded record's list replaces these
    // and does not add to them.
    static bool NeedForbideRuneAndForgeWhenSettlement(int32_t taskId);
    // BuiltIn sets no such list, so the answer is false for any ID until a record with one is in
    // force.
    static bool NeedIgnoreToChaseList(int32_t guideId);
    static int32_t sunlockLabyrinthLevel() { return defaultConfig()->unlockLabyrinthLevel; }
    static int32_t sguideLabyrinthId() { return defaultConfig()->guideLabyrinthId; }
    static int32_t sguideGoodFeelingId() { return defaultConfig()->guideGoodFeelingId; }
    static int32_t sguideRuneEvolveId() { return defaultConfig()->guideRuneEvolveId; }
    static int32_t sguideForceEquipRuneId() { return defaultConfig()->guideForceEquipRuneId; }
    static int32_t sguideShopTheatry() { return defaultConfig()->guideShopTheatry; }
    static int32_t sguidePVPId() { return defaultConfig()->guidePVPId; }
    static float sguideInvalidTime();
    static float sguideStoryMaskTime();
    static std::shared_ptr<InterludeTime> sinterludeWindowTime();
    static std::shared_ptr<InterludeTime> sinterludeTextTime();
    static float slabyrinthTriggerTime() { return defaultConfig()->labyrinthTriggerTime; }
    // Check the optional before use; the reference lives no longer than the record it points into.
    static const std::optional<core::SmallVector<int32_t>>& splayerLimitInScene() {
        return defaultConfig()->playerLimitInScene;
    }
    static bool IsPercentAttribute(uint16_t attrId);
    // Keeps the low 16 bits: 65545 is tested as 9, which the built-in list contains. The cast also
    // selects the uint16_t overload; without it the masked int would call this same function
    // without end.
    static bool IsPercentAttribute(int32_t attrId) {
        return IsPercentAttribute(static_cast<uint16_t>(attrId & 0xFFFF));
    }
    // The value wrapped in the colour tag of record `id`'s noEnoughColor, or in red without that record.
    static std::string GetColorString(const std::optional<std::string>& str, int32_t id = 0);

    // Visits the members under their quoted names, in the order of declaration. A new member has
    // to be added here as well, or the visitor never learns of it. Renaming a quoted name changes
    // what the visitor gets, while renaming a member alone does not.
    template <class V>
    void Fields(V& v) {
        v("volume", volume);
        v("bgmVolume", bgmVolume);
        v("voiceVolume", voiceVolume);
        v("soundVolume", soundVolume);
        v("maxVolume", maxVolume);
        v("maxBgmVolume", maxBgmVolume);
        v("maxVoiceVolume", maxVoiceVolume);
        v("maxSoundVolume", maxSoundVolume);
        v("percentAttriIds", percentAttriIds);
        v("sensitiveReplace", sensitiveReplace);
        v("maxAspectRatio", maxAspectRatio);
        v("homeLevel", homeLevel);
        v("trainLevel", trainLevel);
        v("petHomeLevel", petHomeLevel);
        v("waitLoginTime", waitLoginTime);
        v("loadingInfoSwitch", loadingInfoSwitch);
        v("windowFadeDuration", windowFadeDuration);
        v("waitToQuit", waitToQuit);
        v("globalMessageDuration", globalMessageDuration);
        v("sceneTextObject", sceneTextObject);
        // The pointer itself is passed, null or not, so the visitor can see that a part is missing
        // and can also set it.
        v("lockEffect", lockEffect);
        v("unlockEffect", unlockEffect);
        v("evolveEffect", evolveEffect);
        v("mes_moveup_strat", mes_moveup_strat);
        v("mes_moveup_all", mes_moveup_all);
        v("mes_moveup_all_dis", mes_moveup_all_dis);
        v("mes_hidden_start", mes_hidden_start);
        v("mes_hidden_all", mes_hidden_all);
        v("awd_moveup_strat", awd_moveup_strat);
        v("awd_moveup_all", awd_moveup_all);
        v("awd_moveup_all_dis", awd_moveup_all_dis);
        v("awd_hidden_start", awd_hidden_start);
        v("awd_hidden_all", awd_hidden_all);
        v("move_diatance", move_diatance);
        v("move_time", move_time);
        v("strat_diatance", strat_diatance);
        v("storyMaskRenderQueue", storyMaskRenderQueue);
        v("storyData", storyData);
        v("defaultHomeFunc", defaultHomeFunc);
        v("homeUnlockTime", homeUnlockTime);
        v("forbidRuneAndForgeChaseIds", forbidRuneAndForgeChaseIds);
        v("unlockLabyrinthLevel", unlockLabyrinthLevel);
        v("guideLabyrinthId", guideLabyrinthId);
        v("guideGoodFeelingId", guideGoodFeelingId);
        v("guideForceEquipRuneId", guideForceEquipRuneId);
        v("guideRuneEvolveId", guideRuneEvolveId);
        v("guideShopTheatry", guideShopTheatry);
        v("guidePVPId", guidePVPId);
        v("ignoreToChaseListGuideIds", ignoreToChaseListGuideIds);
        v("guideInvalidTime", guideInvalidTime);
        v("guideStoryMaskTime", guideStoryMaskTime);
        v("interludeWindowTime", interludeWindowTime);
        v("interludeTextTime", interludeTextTime);
        v("InsoulMax", InsoulMax);
        v("WewaponScale", WewaponScale);
        v("rotationSpeed", rotationSpeed);
        v("aroundTarget", aroundTarget);
        v("monHealthColor", monHealthColor);
        v("npcHealthColor", npcHealthColor);
        // Passed on without a length check; validNameLimit makes up for that when the limits are
        // used.
        v("nameLimit", nameLimit);
        v("waitDragTime", waitDragTime);
        v("isTouchNpc", isTouchNpc);
        v("borderDis", borderDis);
        v("borderPMDis", borderPMDis);
        v("FriendNormal", FriendNormal);
        v("FriendTop", FriendTop);
        v("ChatMax", ChatMax);
        v("ChatTxtWidth", ChatTxtWidth);
        v("ChatTxtHeight", ChatTxtHeight);
        v("ChatBackHeight", ChatBackHeight);
        v("ChatAllHeight", ChatAllHeight);
        v("OverChatTxtWidth", OverChatTxtWidth);
        v("OverChatTxtHeight", OverChatTxtHeight);
        v("OverChatBackHeight", OverChatBackHeight);
        v("ChatImgAllHeight", ChatImgAllHeight);
        v("PetTimes", PetTimes);
        v("CreateUnionEnough", CreateUnionEnough);
        v("CreateUnionLess", CreateUnionLess);
        v("RuneNormal", RuneNormal);
        v("RuneConclude", RuneConclude);
        v("PropEnough", PropEnough);
        v("WareHouse", WareHouse);
        v("friendLerp", friendLerp);
        v("chatLerp", chatLerp);
        v("fightTime", fightTime);
        v("fightDelayClose", fightDelayClose);
        v("invateInterval", invateInterval);
        v("expbarUnitTime", expbarUnitTime);
        v("noEnoughColor", noEnoughColor);
        v("defaultLevel", defaultLevel);
        v("activeScrollTime", activeScrollTime);
        v("activeShadowColors", activeShadowColors);
        v("soulMapRange", soulMapRange);
        v("labyrinthTriggerTime", labyrinthTriggerTime);
        v("playerLimitInScene", playerLimitInScene);
        v("downTime", downTime);
        v("addPoint", addPoint);
        v("dropOpenID", dropOpenID);
        v("lineParams", lineParams);
        v("coopInvateTop", coopInvateTop);
        v("UnionBossBlood", UnionBossBlood);
        // The base members follow the record's own; dropping this call would leave them out of the
        // visit.
        ConfigItem::Fields(v);
    }

private:
    // Takes a position counted from 0. It returns 0 past the end or without a list, so a caller
    // cannot tell these cases from a stored 0.
    static float HomeUnlock(std::size_t index);
};

// The table type that RegisterBoot passes to ConfigManager::RegisterTable; its behaviour comes
// entirely from ConfigOf.
class GeneralConfigInfos : public ConfigOf<GeneralConfigInfo> {};

}  // namespace boot
