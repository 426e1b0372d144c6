#pragma once
// Battle dialogues spoken by monsters inside a fight: a speech panel (with or without the speaker's portrait) that
// the story module keeps over the talking monster's health bar. The free story lets the fight go on and moves on by
// itself after each step's least display time; the pause story stops the fight, waits for the camera to reach the
// speaker, reveals the line and goes on by a click on its mask (or at once in fast forward).
#include <memory>
#include <string>

#include "features/story/BaseStory.h"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine
namespace stage {
class MonsterInfo;
}

namespace story {

// One speech panel of the battle dialog.
class BaseBattleItem {
public:
    explicit BaseBattleItem(std::shared_ptr<engine::GameObject> root);
    virtual ~BaseBattleItem() = default;
    std::shared_ptr<engine::GameObject> gameObject() const { return m_root; }
    std::shared_ptr<engine::RectTransform> rectTransform() const;
    virtual void SetPanelVisible(bool visible);
    virtual void ResetItem();
    engine::Vector2 size();

    std::shared_ptr<engine::Text> nameText, contentText;
    std::shared_ptr<engine::GameObject> arrowTrans;
    std::shared_ptr<engine::CanvasGroup> canvasGroup;

protected:
    std::shared_ptr<engine::GameObject> m_root;
    std::optional<engine::Vector2> m_size;
};

class PortraitBattleItem : public BaseBattleItem {
public:
    explicit PortraitBattleItem(std::shared_ptr<engine::GameObject> root);
    void ResetItem() override;
    std::shared_ptr<engine::Image> portrait;
};

class BattleStory : public BaseStory {
public:
    BattleStory() = default;
    BattleStory(const BattleStory& o) : BaseStory(o) {}

    void InitComponent() override;
    void HandleDelayPlayState() override;

    void ResetAllItems();
    void ResetLastTranslatedMonster() { m_tempFindedMonster.reset(); }
    std::shared_ptr<const stage::MonsterInfo> GetMonsterInfo() const;
    void FindTalkingMonsters();
    void UpdateStoryAndMonster(bool portrait);
    void HandleMonsterIcon(const std::shared_ptr<const stage::MonsterInfo>& info);
    void HandleCameraMove();
    void ResetCameraMove();
    void HandleRoleTurn();
    void CheckContentTimeValid() const;

    std::shared_ptr<BaseBattleItem> chosenItem() const;
    const std::shared_ptr<BaseBattleItem>& normalItem() const { return m_normalItem; }
    const std::shared_ptr<PortraitBattleItem>& portraitItem() const { return m_portraitItem; }
    const std::shared_ptr<combat::MonsterCreature>& talkingMonster() const { return m_tempFindedMonster; }
    const std::shared_ptr<engine::Button>& mask() const { return m_maskBtn; }
    bool portraitMode = false;

protected:
    void ResetBattleStep();
    std::shared_ptr<BaseBattleItem> m_normalItem;
    std::shared_ptr<PortraitBattleItem> m_portraitItem;
    std::shared_ptr<combat::MonsterCreature> m_tempFindedMonster;
    std::shared_ptr<engine::GameObject> m_maskObj;
    std::shared_ptr<engine::Button> m_maskBtn;
};

class FreeBattleStory : public BattleStory {
    ENGINE_COMPONENT(FreeBattleStory)
public:
    FreeBattleStory() = default;
    FreeBattleStory(const FreeBattleStory& o) : BattleStory(o) {}
    void InitComponent() override;
    void ResetPerStoryItem() override;
    void OnUpdatePerStorySuccess() override;
    void HandleDelayContext() override;
    void CheckCanChangeToNext() override;
    void OnUpdatePerStoryFail() override;
};

class PauseBattleStory : public BattleStory {
    ENGINE_COMPONENT(PauseBattleStory)
public:
    PauseBattleStory() = default;
    PauseBattleStory(const PauseBattleStory& o) : BattleStory(o) {}
    void InitComponent() override;
    void AddEvent() override;
    void ResetPerStoryItem() override;
    void OnUpdatePerStorySuccess() override;
    void HandleDelayContext() override;
    void CheckCanChangeToNext() override;
    void SwitchFastForward() override;
    void OnUpdatePerStoryFail() override;
    void OnRecvFrameData(EnumContextStep changeToStep) override;

    void OnCombatCameraMove(core::Event_& e);
    void OnMaskClick();
    void OnChangeToStoryStep();
    void ChangeTeamStoryStep();
    void CheckAutoNextDialog();
    // The step's panel and timed actions, once the camera has reached the speaker.
    void LayOutAfterCamera();
    bool handleCameraEvent() const { return m_handleCameraEvent; }

protected:
    void Awake() override;
    void OnDestroy() override;
    std::shared_ptr<engine::Text> m_currentText;
    bool m_handleCameraEvent = false;
    bool m_listening = false;
};

}  // namespace story
