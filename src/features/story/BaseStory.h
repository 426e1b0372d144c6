#pragma once
// The base of the story players: a component on the root of a story dialog object. It fades the dialog in, plays
// the current story's steps one after another with their timed actions (camera shake, sounds, text and voice,
// the least display time), fades out when the steps run out and asks the story module to announce the end. It owns
// fast forward and the step sync of team stages: only the leader's clicks are sent, and every member follows the
// steps the room relays.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "features/story/Module_Story.h"

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Text;
class Tween;
}  // namespace engine

namespace story {

enum class EnumContextStep : int32_t { Wait = 0, Show = 1, OnlyShowEnded = 2, End = 3 };

class BaseStory : public engine::Component {
public:
    BaseStory() = default;
    BaseStory(const BaseStory& o) : engine::Component(o) {}

    // --- the module's and the team level's entry points ---
    void ShowDialog(int32_t plotId, EnumStoryType type);
    void RecvFrameData(int32_t id, int32_t index, int32_t changeToStep);

    // --- the step flow ---
    void SendStoryStepToServer(EnumContextStep step);
    void ChangeToNextStoryItem();
    void UpdatePerStoryItem();
    void StartCheckWhenItemRefresh();
    void DoContentTextAnim(const std::shared_ptr<engine::Text>& text, const std::string& endText);
    void AddCheckFunction(EnumStroyCheckFunc func, int32_t delayTime, const std::string& paramers = {});
    void HandleDelayFunc(const DelayStoryFunc& func);
    void UpdateCheckFunction();
    void SetFastForwardBtnVisible(bool fastForward);
    void PlayBgMusic();
    void PlayUIEffect();
    void HandleCameraShake();
    void HandleSoundEffect(const std::string& name);
    void HandleDelayVoice();
    void InitData();
    void OnUIFadeOutComplete();
    // Shows the whole line of a text at once and reports the reveal's end.
    void ShowAllContextImme(const std::shared_ptr<engine::Text>& text);

    // --- derived values ---
    float speed() const;
    std::shared_ptr<StoryInfo> storyInfo() const;
    EnumStoryType storyType() const;
    int32_t curStoryItemIndex() const;
    void curStoryItemIndex(int32_t index);
    std::shared_ptr<StoryInfo::StoryItem> storyItem() const;
    int32_t storyId() const;
    bool canUseFastForward() const;
    bool tweenPlaying() const { return m_tweenPlaying; }
    bool fastForward = false;
    EnumContextStep contextStep() const { return m_contextStep; }
    bool isForceTimeEnd() const { return m_isForceTimeEnd; }
    const std::vector<DelayStoryFunc>& delayFuncList() const { return m_delayFuncList; }
    const std::string& lastPlayMusic() const { return m_lastPlayMusic; }
    float bgmVolume() const { return m_bgmVolume; }
    bool playDefalutMusic() const { return m_playDefalutMusic; }
    const std::shared_ptr<engine::Button>& fastForwardButton() const { return m_fastForwardBtn; }
    const std::shared_ptr<engine::Button>& normalButton() const { return m_normalBtn; }

    // --- the overridable steps ---
    virtual void InitComponent() {}
    virtual void AddEvent() {}
    virtual void ResetPerStoryItem();
    virtual void OnUpdatePerStoryFail();
    virtual void OnUpdatePerStorySuccess();
    virtual void OnContextAnimEnd();
    virtual void CheckCanChangeToNext();
    virtual void HandleDelayContext();
    virtual void HandleDelayPlayState() {}
    virtual void OnOpenStory();
    virtual void OnUIFadeInComplete();
    virtual void OnCloseStory();
    virtual void SwitchFastForward();
    virtual void OnPlayUIEffect(const std::shared_ptr<engine::GameObject>& effect) { static_cast<void>(effect); }
    virtual void OnRecvFrameData(EnumContextStep changeToStep) { m_contextStep = changeToStep; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void InitStoryComponent();
    void InitEffectNode();
    static void SetTimeScale(float scale);
    void LabelSpeedButtons();

    std::shared_ptr<engine::CanvasGroup> m_baseDialogCg;
    std::shared_ptr<engine::Tween> m_baseDialogTween;
    std::map<const engine::Text*, std::string> m_contentStrDic;
    std::map<const engine::Text*, std::shared_ptr<engine::Tween>> m_textTweens;
    std::vector<DelayStoryFunc> m_delayFuncList;
    bool m_isForceTimeEnd = false;
    EnumContextStep m_contextStep = EnumContextStep::Wait;
    std::string m_lastPlayVoiceName;
    std::shared_ptr<engine::GameObject> m_effectNode;
    std::string m_lastPlayMusic;
    bool m_lastMusicLoop = false;
    bool m_playDefalutMusic = true;
    float m_bgmVolume = 1.0f;
    bool m_tweenPlaying = false;
    std::shared_ptr<engine::Button> m_fastForwardBtn, m_normalBtn;
    EnumContextStep m_lastSendStep = EnumContextStep::Wait;
    bool m_storyMusicPlaying = false;
};

}  // namespace story
