/*
 * Declares the overlay panels that present one guide step at a time. The guide module drives a
 * panel from outside: InitGuideWindow when a guide starts, then for each step ResetGuideData
 * followed by RefreshGuideWindow, with Update running in between. GuideBase holds the state of the
 * current step (the item, the target resolved for it, the effect, the click listeners it borrowed)
 * and declares protected virtual methods that ForceGuide and DisparkGuide fill in. Whatever a
 * panel borrows from a target has to be handed back before the panel goes away.
 */
#pragma once
// The guide panels: the overlay through which a guide step points at a UI object. GuideBase finds the step's
// target in the opened window (a path of names, inside a list the cell whose mark fits), plays the step's effect on
// it and reports the player's click; ForceGuide (forced steps) dims the screen, lifts the target above the mask and
// shows tips and combat hints; DisparkGuide (tip steps) only marks the target and follows its list cell's mark.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "features/guide/GuideInfo.h"
#include "ui/widgets/Listeners.h"

namespace core {
class Event_;
}
namespace engine {
// Forward declarations are enough because the members hold these types through shared_ptr, which
// accepts an incomplete type. A source file that calls into one of them has to include its real
// header.
class Canvas;
class CanvasGroup;
class EnhanceScrollView;
class GameObject;
class GraphicRaycaster;
class Image;
class RectTransform;
class ScrollRect;
class Text;
class Tween;
}  // namespace engine
namespace ui {
class ScrollView;
}

namespace guide {

class BaseRestrain;
class Module_Guide;

class GuideBase : public engine::Component {
    ENGINE_COMPONENT(GuideBase)
public:
    using Item = std::shared_ptr<GuideInfo::GuideItem>;
    using Rect = std::shared_ptr<engine::RectTransform>;
    static constexpr const char* GUIDE_SORTING_LAYER = "TopMost";
    static const std::vector<std::string>& INCLUDE_INACTIVE_HOTAREA();

    GuideBase() = default;
    // Copies only the Component part. The guide members take their default initialisers, so a copy
    // starts with no step, no target and no wrapped clicks; sharing m_originalClicks would make
    // two panels give the same click back.
    GuideBase(const GuideBase& o) : engine::Component(o) {}
    // Gives back the clicks it wrapped, so no target calls a panel that is gone.
    ~GuideBase() override;

    // A panel of the step type's kind made from the template under the parent, stretched over it.
    static std::shared_ptr<GuideBase> Make(EnumGuideType type, const std::shared_ptr<engine::GameObject>& tpl,
                                           const std::shared_ptr<engine::GameObject>& parent);

    // The module files its panels under this kind of step. ForceGuide does not override it and so
    // serves NormalGuide steps, while DisparkGuide answers TipGuide.
    virtual EnumGuideType panelType() const { return EnumGuideType::NormalGuide; }
    // ForceGuide raises this to 4 and DisparkGuide keeps 3, so the two kinds of panel do not share
    // a sorting number.
    virtual int32_t m_guideSorting() const { return 3; }

    void InitTemplate();
    // Runs on every live panel each time a guide's assets are ready, including panels kept from an
    // earlier guide, so an override has to bear being called again.
    virtual void InitGuideWindow();
    // The item is null once the guide has run out of steps, so an override or helper must not
    // assume a step. It can also run twice for one step: at the step's start, and again when the
    // window holding the step's target is displayed.
    void RefreshGuideWindow(const Item& guideItem);
    // Called on all live panels before the next step is set up, and also as soon as the player
    // presses the key of an input step. In that second case no refresh follows until the key time
    // is over, so it may run twice in a row.
    virtual void ResetGuideData();
    void OnGameDataReset();
    void OnStartAnimationEnd();
    void SetPanelVisible(bool visible);
    virtual void OnHotAreaClick(const std::shared_ptr<engine::GameObject>& go);
    void OnMaskClick(const std::shared_ptr<engine::GameObject>& go);
    static engine::Vector3 GetCenterPoint(const Rect& rectTrans);
    void ClearScrollCache();

    void SetActive(bool active);
    bool active() const;
    std::string name() const;

    // Reads for the player's view and for tests.
    const Item& currentItem() const { return m_currentItem; }
    const Rect& findedHotTrans() const { return m_findedHotTrans; }
    bool hotAreaFound() const { return m_updateHotAreaSucess; }
    bool updateCheckScrollItem() const { return m_updateCheckScrollItem; }
    const std::shared_ptr<engine::Image>& maskImage() const { return m_maskImage; }
    const std::shared_ptr<engine::GameObject>& tipObj() const { return m_tipObj; }
    const std::shared_ptr<engine::GameObject>& combatObj() const { return m_combatObj; }
    const std::shared_ptr<engine::GameObject>& effectObj() const { return m_effectObj; }
    const std::shared_ptr<engine::Canvas>& lastHotCanvas() const { return m_lastHotCanvas; }
    // False when no step is set, so a caller needs no null check of its own.
    bool maskFade() const { return m_currentItem && m_currentItem->isMaskFade(); }
    bool findedHotTransValid() const;
    bool findedRestrianTransValid() const;

    void Update() override;

protected:
    virtual void RefreshOnGuideEnd() { SetPanelVisible(false); }
    virtual void OnRefreshGuide() {}
    virtual void OnRefreshGuideEnd() {}
    // The base has no mask to switch and ignores the flag; both derived panels override this.
    virtual void SetPanelMaskEnable(bool active) { static_cast<void>(active); }
    virtual void UpdateHotArea();
    virtual void CheckEffect();
    void PlayHotEffect();
    void RemoveLastRectCanvas();
    Rect GetHotTrans();
    Rect GetItemFromScroll(const std::shared_ptr<engine::GameObject>& itemParent);
    Rect GetEnhanceScrollItem();
    int32_t CheckId() const;
    void CheckScrollItem();
    void CheckHotAreaVisibleChange();
    // Adds the hot-area click to an object's listener, keeping what it did before.
    void AttachClick(const std::shared_ptr<engine::GameObject>& go);
    void DetachClick(const std::shared_ptr<engine::GameObject>& go);
    static int32_t Profession();

    std::shared_ptr<engine::GameObject> m_tipObj;
    std::shared_ptr<engine::Text> m_tipText;
    std::shared_ptr<engine::Image> m_tipIcon;
    std::shared_ptr<engine::Image> m_maskImage;
    std::shared_ptr<engine::GameObject> m_combatObj, m_clickObj, m_slideObj, m_handSlide, m_pressObj;
    std::shared_ptr<engine::GameObject> m_upHand, m_rightHand, m_downHand;
    std::shared_ptr<engine::Transform> m_arrowTrans;
    Item m_currentItem;
    std::shared_ptr<engine::Canvas> m_lastHotCanvas;
    std::shared_ptr<engine::GraphicRaycaster> m_lastHotGR;
    bool m_updateHotAreaSucess = false;
    Rect m_findedHotTrans;
    bool m_transActiveWhenFinded = false;
    engine::Vector3 m_transPosWhenFinded;
    Rect m_restrainChildHotTrans;
    Rect m_effectLockTrans;
    // The listeners the target and the restrain child had before the guide touched them (none: added by the guide),
    // and the click each had, given back at clean-up.
    std::shared_ptr<ui::EventTriggerListener> m_originalEventTrigger, m_originalRestrainHasTrigger;
    // The weak pointer keeps the guide from prolonging the life of the target. It also tells
    // whether the object is still there, which the raw pointer used as the map's key cannot.
    struct OriginalClick {
        std::weak_ptr<engine::GameObject> target;
        ui::EventTriggerListener::VoidDelegate click;
    };
    // The key serves only as an identity and must not be dereferenced: the object may be gone
    // while its entry remains. Go through the entry's target instead.
    std::map<const engine::GameObject*, OriginalClick> m_originalClicks;
    std::shared_ptr<engine::ScrollRect> m_lastScrollRect;
    std::shared_ptr<ui::ScrollView> m_lastScrollView;
    std::shared_ptr<engine::EnhanceScrollView> m_lastEnhanceScroll;
    std::shared_ptr<engine::GameObject> m_lastListObj;
    bool m_updateCheckScrollItem = false;
    bool m_init = false;
    std::shared_ptr<engine::CanvasGroup> m_cavansGroup;
    std::shared_ptr<engine::Tween> m_canvasTween;
    std::map<std::string, std::shared_ptr<engine::GameObject>> m_effcetDic;
    std::shared_ptr<engine::GameObject> m_effectObj;
};

class CombatTipItem {
public:
    CombatTipItem(std::shared_ptr<engine::GameObject> hand, std::shared_ptr<engine::Transform> arrow,
                  engine::Vector3 pos, engine::Vector3 rot, bool resetPos)
        : handObj(std::move(hand)), arrowObj(std::move(arrow)), position(pos), rotation(rot), m_needResetPos(resetPos) {
    }
    void SetItemVisible(bool active);
    std::shared_ptr<engine::GameObject> handObj;
    std::shared_ptr<engine::Transform> arrowObj;
    engine::Vector3 position, rotation;
    bool m_needResetPos = false;
};

class ForceGuide : public GuideBase {
    ENGINE_COMPONENT(ForceGuide)
public:
    static constexpr const char* MOVE_PAD_NAME = "movementPad";
    static constexpr int32_t CLICK = 1, RIGHT = 2, UP = 3, DOWN = 4, POWER = 8;

    ForceGuide() = default;
    // As in the base, a copy begins with an empty m_combatTipDic and a zero countdown and does not
    // share the tip objects of the panel it came from.
    ForceGuide(const ForceGuide& o) : GuideBase(o) {}

    int32_t m_guideSorting() const override { return 4; }
    void InitCombatItem();
    void UnlockComplete();
    void Update() override;
    void ResetGuideData() override;
    float countDownTime() const { return m_countDownTime; }
    const std::map<int32_t, CombatTipItem>& combatTips() const { return m_combatTipDic; }
    std::string NeedLockMovepadClickPos() const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    void OnRefreshGuide() override;
    void OnRefreshGuideEnd() override;
    void SetPanelMaskEnable(bool active) override;

private:
    void UnlockFunctionToWindowHome();
    void RefreshCountDownTime();
    void UpdateCanvas();
    void UpdateContent();
    void RefreshCombatTip();
    void SetMaskColor(bool active);
    void SetClickOrSlide(bool isClick);
    void SetMovePadPos(const std::string& childName);
    void RefreshSlideTween();
    void UpdateHotAreaTimeout();
    bool TargetOnScreen() const;

    // CombatTipItem has no default constructor, so operator[] does not compile on this map. Add
    // with emplace and look up with find or at.
    std::map<int32_t, CombatTipItem> m_combatTipDic;
    float m_countDownTime = 0.0f;
};

class DisparkGuide : public GuideBase {
    ENGINE_COMPONENT(DisparkGuide)
public:
    DisparkGuide() = default;
    // The weak link to the cell's mark and the listening flags are not copied, so a copy does not
    // believe it is subscribed to events that only the first panel registered for.
    DisparkGuide(const DisparkGuide& o) : GuideBase(o) {}
    ~DisparkGuide() override;

    EnumGuideType panelType() const override { return EnumGuideType::TipGuide; }
    void InitGuideWindow() override;
    void OnHotAreaClick(const std::shared_ptr<engine::GameObject>& go) override;
    void ResetGuideData() override;
    void Update() override;
    void OnEnable() override;
    void OnDisable() override;
    void ListenSceneLoads();
    int32_t wantedId() const { return m_lastRestrianId; }

protected:
    void OnRefreshGuide() override;
    void OnRefreshGuideEnd() override;
    void SetPanelMaskEnable(bool active) override;
    void CheckEffect() override;

private:
    void ResetFindedHotTrans(const Rect& rectTrans);
    void AddRestrainBehaviourValueChange(const Rect& t);
    void RemoveRestrainCallback();
    void OnCheckDisparkGuideDisable(BaseRestrain& restrain);
    void OnCheckDisparkItemEnable(core::Event_& e);
    void OnSceneLoadStart();
    void SetGuideUiItemActive(bool active);
    void UpdateAllObjsActive();
    void SetAllObjsVisible(int32_t visible);
    bool Following() const;

    // Weak because the mark belongs to a list cell, which can be destroyed while the panel still
    // follows it. Lock it and check the result at each use.
    std::weak_ptr<BaseRestrain> m_restrainComponent;
    int32_t m_lastRestrianId = 0;
    int32_t m_allObjsNeedVisible = 0, m_allObjsCurrentVisible = 0, m_allObjsTempVisible = 0;
    bool m_addEvent = false;
    bool m_sceneListening = false;
};

}  // namespace guide
