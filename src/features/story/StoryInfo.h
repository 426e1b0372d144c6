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

namespace story {

class StoryInfo : public boot::ConfigItem {
public:
    struct TalkingRoleData {
        int32_t roleId = 0, rolePos = 0, highLight = 0;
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
        template <class V>
        void Fields(V& v) {
            v("roleId", roleId);
            v("state", state);
        }
    };
    class BlackScreenData {
    public:
        int32_t isBlackScreen = 0;
        int32_t imme = 0;
        template <class V>
        void Fields(V& v) {
            v("isBlackScreen", isBlackScreen);
            v("imme", imme);
        }
    };
    class CameraShakeData {
    public:
        int32_t delayTime = 0, shakeId = 0;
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
        template <class V>
        void Fields(V& v) {
            v("delayTime", delayTime);
            v("soundName", soundName);
        }
    };
    class MusicData {
    public:
        std::optional<std::string> musicName;
        int32_t loop = 0;
        template <class V>
        void Fields(V& v) {
            v("musicName", musicName);
            v("loop", loop);
        }
    };
    class GivePropData {
    public:
        uint16_t itemTypeId = 0;
        uint8_t level = 0, star = 0;
        uint32_t num = 0;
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
        template <class V>
        void Fields(V& v) {
            v("model", model);
            v("positionIndex", positionIndex);
        }
    };

    class StoryItem {
    public:
        std::optional<std::string> background;
        std::optional<std::vector<std::shared_ptr<TalkingRoleData>>> talkingRoles;
        int32_t showHead = 0;
        std::optional<std::string> content;
        std::optional<std::vector<std::shared_ptr<TalkingRoleState>>> talkingRoleStates;
        int32_t cameraLockRoleId = 0, turnLockRoleId = 0;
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
        engine::Color maskColor;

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

    std::optional<std::vector<std::shared_ptr<StoryItem>>> storyItems;

    template <class V>
    void Fields(V& v) {
        v("storyItems", storyItems);
        ConfigItem::Fields(v);
    }
};

// The answers a player can give in an NPC dialogue.
class DialogueAnswersConfig : public boot::ConfigItem {
public:
    class AnswerItem {
    public:
        int32_t id = 0, contentId = 0, toEventId = 0;
        std::optional<std::vector<float>> goodFeelingLimits;
        std::optional<std::vector<float>> motionLimit;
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

    std::vector<std::shared_ptr<AnswerItem>> answers;

    template <class V>
    void Fields(V& v) {
        v("answers", answers);
        ConfigItem::Fields(v);
    }
};

class StoryInfos : public boot::ConfigOf<StoryInfo> {};
class DialogueAnswersConfigs : public boot::ConfigOf<DialogueAnswersConfig> {};

}  // namespace story
