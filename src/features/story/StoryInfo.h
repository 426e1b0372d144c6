/*
 * Declares the config records of the story system: stories with their steps, the answers of NPC
 * dialogues and the chat emoji, plus shared constants and the delayed actions of a step. A story
 * holds its steps in order, and a step's nested records can be filled either by a Fields visitor
 * or from compact texts, through the step's Load methods and the records' SetData. An unset
 * optional or null pointer means nothing was given, so readers test it before use. Small
 * predicates such as validMusic() and canPlayEffect() combine that test with one for empty text.
 */
#pragma once
// Dialogues and cut-scenes: one story is a sequence of items, each a line with its roles,
// camera, sound and screen effects.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config_xml/Config.h"
#include "config_xml/ConfigItem.h"
#include "engine/math/Color.h"
#include "core/SmallVector.h"

namespace net {
struct PItem2;
}

namespace story {

// The values of one entry of a compact step text ("a,b;c,d"): entries at ";", values at ",", empties skipped.
using StoryValues = std::vector<std::string>;
// Absent and empty text both give no entries. An entry made of commas alone still counts and comes
// out without values, so code taking an entry must cope with an empty list.
std::vector<StoryValues> GetDatas(const std::optional<std::string>& msg);

// Constants of the story code.
struct StoryConst {
    static constexpr int32_t CAMERA_LOCK_ENDED_ID = -1;
    static constexpr float BASE_DIALOG_ALPHA_DURACTION = 0.3f;
    // The text constants of this struct are plain pointers: compare them with a std::string or
    // std::string_view, since == between two const char* compares addresses.
    static constexpr const char* STOP_CURRENT_MUSIC_FLAG = "0";
    static constexpr const char* RESET_CURRENT_MUSIC_FLAG = "1";
    static constexpr const char* RESET_LAST_MUSIC_FLAG = "2";
    static constexpr int32_t GLOBAL_MASK_PRIORITY = 1;
    static constexpr float MASK_PANEL_ALPHA_DURACTION = 1.0f;
    // -1 is also CAMERA_LOCK_ENDED_ID, so a bare -1 has a meaning just together with the field it
    // was read from.
    static constexpr int32_t THEATRE_NPC_LEAVE_TO_LEFT = -1;
    static constexpr int32_t THEATRE_NPC_LEAVE_TO_RIGHT = -2;
    static constexpr int32_t THEATRE_NPC_HIDE = -3;
    static constexpr float THEATRE_NPC_LEAVE_DIS = 6.0f;
    static constexpr int32_t THEATRE_PLAYER_POS_POINT_ID = 999;
    static constexpr int32_t THEATRE_CAMERA_POS_POINT_ID = 1000;
    static constexpr int32_t THEATRE_MODEL_POS_POINT_ID = 1001;
    static constexpr int32_t THEATRE_CAMREA_POS_POINT_INDEX = 0;
    static constexpr const char* THEATRE_STORY_ASSET_NAME = "theatre_dialog";
    static constexpr const char* BATTLE_STORY_ASSET_NAME = "battle_dialog";
    static constexpr const char* THEATRE_MASK_ASSET_NAME = "theatre_mask";
    static constexpr float BGM_CROSS_FADR_DURACTION = 0.1f;
    static constexpr const char* EYE_CLIP_EFFECT = "eyeclip";
    static constexpr const char* EYE_GAUSS_MATERIAL_ASSET = "ui_mat_gauss_blur";
    static constexpr const char* DEFALUT_CONTENT_BG = "ui_public_talkingbg";
    static constexpr const char* PLAYER_NAME_PARAM = "PlayerName";
    static constexpr const char* PLAYER_GENDER_PARAM = "PlayerGender";
    static constexpr const char* DEVINE_TYPE_PARAM = "DevineType";
    static constexpr const char* CRYSTAL_DEVINE_RESULT_PARAM = "CrystalDevineResultName";
    static constexpr const char* LOT_DEVINE_RESULT_PARAM = "LotDevineResultName";
    static constexpr const char* DEVINE_INT_PARAM = "DevineResultValueInt";
    static constexpr const char* DEVINE_PERCENT_PARAM = "DevineResultValuePer";
    static constexpr const char* SHOPITEM_NAME_PARAM = "ShopItemName";
    static constexpr const char* SHOPITEM_PRICE_PARAM = "ShopItemPrice";
};

// The kind of a delayed step action.
enum class EnumStroyCheckFunc : int32_t {
    None = 0,
    CameraShake = 1,
    SoundEffect = 2,
    ContentDelay = 3,
    ContentForce = 4
};

// A delayed action of the step being shown.
class DelayStoryFunc {
public:
    EnumStroyCheckFunc funcType = EnumStroyCheckFunc::None;
    float delayTime = 0;  // seconds left
    bool isHandle = false;
    std::string paramers;
    DelayStoryFunc() = default;
    // Takes the kind and the delay only; paramers starts empty, so an action that needs a
    // parameter gets it set afterwards.
    DelayStoryFunc(EnumStroyCheckFunc func, float delay) : funcType(func), delayTime(delay) {}
    void Reset() {
        funcType = EnumStroyCheckFunc::None;
        delayTime = 0;
        isHandle = false;
    }
};

// List entries may be null, which the methods here check before use. ItemAt hands out the shared
// step, not a copy, so a change made through it is seen by every holder.
class StoryInfo : public boot::ConfigItem {
public:
    struct TalkingRoleData {
        // SetData reads roleId and rolePos from one text, while highLight comes from a second text
        // through LoadRoleHighLight, which stores just 0 or 1.
        int32_t roleId = 0, rolePos = 0, highLight = 0;
        bool isHighlight() const { return highLight > 0; }
        void SetData(const StoryValues& values);
        // Names each member and passes it by reference, so the visitor may read or write it. The
        // records below repeat the pattern: a member left out of Fields is invisible to visitors,
        // and the string, not the C++ name, is the key they get.
        template <class V>
        void Fields(V& v) {
            v("roleId", roleId);
            v("rolePos", rolePos);
            v("highLight", highLight);
        }
    };
    struct TalkingRoleState {
        int32_t roleId = 0;
        std::optional<std::string> state;
        void SetData(const StoryValues& values);
        template <class V>
        void Fields(V& v) {
            v("roleId", roleId);
            v("state", state);
        }
    };
    // The sign of isBlackScreen carries the order: above 0 turns the black screen on, below 0
    // cancels it, and 0 asks for neither. So "1,1" is on at once, and "1" alone leaves imme at 0.
    class BlackScreenData {
    public:
        int32_t isBlackScreen = 0;
        int32_t imme = 0;
        bool blackScreen() const { return isBlackScreen > 0; }
        bool cancelBlack() const { return isBlackScreen < 0; }
        bool immediately() const { return imme != 0; }
        void SetData(const StoryValues& values);
        template <class V>
        void Fields(V& v) {
            v("isBlackScreen", isBlackScreen);
            v("imme", imme);
        }
    };
    class CameraShakeData {
    public:
        // In the text the delay comes before the id, so "500,3" is shake 3 with delay 500.
        int32_t delayTime = 0, shakeId = 0;
        void SetData(const StoryValues& values);
        template <class V>
        void Fields(V& v) {
            v("delayTime", delayTime);
            v("shakeId", shakeId);
        }
    };
    class StorySoundEffect {
    public:
        int32_t delayTime = 0;
        std::optional<std::string> soundName;
        void SetData(const StoryValues& values);
        template <class V>
        void Fields(V& v) {
            v("delayTime", delayTime);
            v("soundName", soundName);
        }
    };
    class MusicData {
    public:
        std::optional<std::string> musicName;
        // The default of 0 holds for a record that never saw an entry; SetData makes it 1 when the
        // entry gives no loop value.
        int32_t loop = 0;
        bool validMusic() const { return musicName && !musicName->empty(); }
        bool loopMusic() const { return loop > 0; }
        void SetData(const StoryValues& values);
        template <class V>
        void Fields(V& v) {
            v("musicName", musicName);
            v("loop", loop);
        }
    };
    class GivePropData {
    public:
        // The widths limit what a record can hold: type ids up to 65535, level and star up to 255.
        uint16_t itemTypeId = 0;
        uint8_t level = 0, star = 0;
        uint32_t num = 0;
        // An entry of two values is an item (type, count), of four a rune (type, level, star, count).
        void SetData(const StoryValues& values);
        // Carries over all four values, so the two-value form gives level 0 and star 0. PItem2 is
        // just declared here, and a caller that reads its members needs the full definition.
        std::shared_ptr<net::PItem2> GetPItem2() const;
        template <class V>
        void Fields(V& v) {
            v("itemTypeId", itemTypeId);
            v("level", level);
            v("star", star);
            v("num", num);
        }
    };
    class ModelData {
    public:
        std::optional<std::string> model;
        int32_t positionIndex = 0;
        void SetData(const StoryValues& values);
        template <class V>
        void Fields(V& v) {
            v("model", model);
            v("positionIndex", positionIndex);
        }
    };

    // One step of a story. Its lists are optional vectors, so unset and empty are different
    // states: a Load method leaves its list set even for empty text, and LoadRoleHighLight relies
    // on that to tell whether there are roles to mark.
    class StoryItem {
    public:
        std::optional<std::string> background;
        std::optional<std::vector<std::shared_ptr<TalkingRoleData>>> talkingRoles;
        int32_t showHead = 0;
        std::optional<std::string> content;
        std::optional<std::vector<std::shared_ptr<TalkingRoleState>>> talkingRoleStates;
        int32_t cameraLockRoleId = 0, turnLockRoleId = 0;
        // After LoadBlackData this is non-null even for empty text, so ask blackScreen() and
        // cancelBlack() rather than the pointer alone. cameraShake and musicData are likewise
        // always set by their Load methods.
        std::shared_ptr<BlackScreenData> blackData;
        std::shared_ptr<CameraShakeData> cameraShake;
        int32_t forceTime = 0, contentDelayTime = 0;
        std::optional<std::string> effect;
        std::shared_ptr<MusicData> musicData;
        std::optional<std::vector<std::shared_ptr<StorySoundEffect>>> soundEffect;
        std::optional<std::string> voiceName, openWindow, replaceName;
        std::optional<std::vector<std::shared_ptr<GivePropData>>> giveDatas;
        int32_t cameraPosIndex = 0;
        std::optional<std::string> contentBg, playerIcon;
        int32_t answerId = 0;
        std::optional<std::vector<std::shared_ptr<ModelData>>> models;
        // Channels run from 0 to 1, with alpha 1, once SetTheatryMaskColor has set them.
        engine::Color maskColor;

        // False when the step names a window to open, so such a step doesn't by itself allow
        // moving on to the next line.
        bool canChangeNextDialog() const { return !openWindow || openWindow->empty(); }
        bool needReplaceName() const { return replaceName && !replaceName->empty(); }
        bool canPlayEffect() const { return effect && !effect->empty(); }
        bool showHeadIcon() const { return showHead > 0; }
        // `playerIcon` with the player's profession as two digits for "{0}".
        std::string playerIconDetail() const;
        // Takes the profession as an argument and doesn't touch the player module; an unset or
        // empty playerIcon gives an empty string.
        std::string playerIconDetail(int32_t profession) const;
        bool IsNeedChangeState(int32_t roleId) const;

        // The compact text forms of the nested fields.
        void LoadRoleData(const std::optional<std::string>& msg);
        // Call after LoadRoleData: it marks the roles already in talkingRoles, and loading the
        // roles again makes new records with highLight 0.
        void LoadRoleHighLight(const std::optional<std::string>& msg);
        void LoadRoleState(const std::optional<std::string>& msg);
        void LoadBlackData(const std::optional<std::string>& msg);
        void LoadCameraShake(const std::optional<std::string>& msg);
        void LoadStorySounds(const std::optional<std::string>& msg);
        void LoadMusicData(const std::optional<std::string>& msg);
        void LoadGiveDatas(const std::optional<std::string>& msg);
        void LoadModelDatas(const std::optional<std::string>& msg);
        // stroyId serves the error message alone and has no effect on the colour.
        void SetTheatryMaskColor(const std::optional<std::string>& msg, int32_t stroyId);

        template <class V>
        void Fields(V& v) {
            v("background", background);
            v("talkingRoles", talkingRoles);
            v("showHead", showHead);
            v("content", content);
            v("talkingRoleStates", talkingRoleStates);
            v("cameraLockRoleId", cameraLockRoleId);
            v("turnLockRoleId", turnLockRoleId);
            v("blackData", blackData);
            v("cameraShake", cameraShake);
            v("forceTime", forceTime);
            v("contentDelayTime", contentDelayTime);
            v("effect", effect);
            v("musicData", musicData);
            v("soundEffect", soundEffect);
            v("voiceName", voiceName);
            v("openWindow", openWindow);
            v("replaceName", replaceName);
            v("giveDatas", giveDatas);
            v("cameraPosIndex", cameraPosIndex);
            v("contentBg", contentBg);
            v("playerIcon", playerIcon);
            v("answerId", answerId);
            v("models", models);
            v("maskColor", maskColor);
        }
    };

    // Order matters, as a step is addressed by its index. An unset list reads as a story without
    // steps: itemCount() gives 0 and ItemAt null.
    std::optional<std::vector<std::shared_ptr<StoryItem>>> storyItems;

    bool NeedChangeBackground() const;
    bool NeedChangeHead() const;
    // The step at `index`, none outside the steps.
    std::shared_ptr<StoryItem> ItemAt(int32_t index) const;
    // Null entries are counted, so ItemAt can still return null for an index below this count.
    int32_t itemCount() const { return storyItems ? static_cast<int32_t>(storyItems->size()) : 0; }
    // Trims every step's content at both ends.
    void Initialize() override;

    template <class V>
    void Fields(V& v) {
        v("storyItems", storyItems);
        ConfigItem::Fields(v);
    }
};

// One chat emoji: the asset name of its object.
class FaceName : public boot::ConfigItem {
public:
    // A plain string, so a missing name and an empty one look the same; FaceHeadIcons skips both.
    std::string head_icon;
    template <class V>
    void Fields(V& v) {
        ConfigItem::Fields(v);
        v("head_icon", head_icon);
    }
};

// The answers a player can give in an NPC dialogue.
class DialogueAnswersConfig : public boot::ConfigItem {
public:
    class AnswerItem {
    public:
        int32_t id = 0, contentId = 0, toEventId = 0;
        std::optional<core::SmallVector<float>> goodFeelingLimits;
        std::optional<core::SmallVector<float>> motionLimit;
        float addMotion = 0;
        int32_t answerType = 0, rate = 0;
        template <class V>
        void Fields(V& v) {
            v("id", id);
            v("contentId", contentId);
            v("toEventId", toEventId);
            v("goodFeelingLimits", goodFeelingLimits);
            v("motionLimit", motionLimit);
            v("addMotion", addMotion);
            v("answerType", answerType);
            v("rate", rate);
        }
    };

    // The next-event records to pick from when no answer is offered.
    std::optional<core::SmallVector<int32_t>> toNextEventIds;
    // Not optional, unlike toNextEventIds, so having no answers shows as an empty vector.
    std::vector<std::shared_ptr<AnswerItem>> answers;

    template <class V>
    void Fields(V& v) {
        v("toNextEventIds", toNextEventIds);
        v("answers", answers);
        ConfigItem::Fields(v);
    }
};

// One table type per record type, adding nothing to ConfigOf.
class StoryInfos : public boot::ConfigOf<StoryInfo> {};
class DialogueAnswersConfigs : public boot::ConfigOf<DialogueAnswersConfig> {};
class FaceNames : public boot::ConfigOf<FaceName> {};

// The head icons of the chat emoji, which the maps with chat preload.
std::vector<std::string> FaceHeadIcons();

}  // namespace story
