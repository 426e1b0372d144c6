/*
 * Drives the two on-screen guide panels, one that blocks the screen and one that leaves it usable.
 * A step arrives in RefreshGuideWindow, which leads to UpdateHotArea finding the target in an open
 * window and then to OnRefreshGuideEnd dressing it up. Update keeps retrying targets inside lists,
 * moves the effect along and reacts when the target disappears. Clicks on the target are wrapped
 * so that its own handler runs first and the guide module then advances. ResetGuideData undoes
 * what was attached to the target and must run before another target is taken up.
 */
#include "features/guide/GuidePanels.h"

#include <algorithm>

#include "boot/GeneralConfigInfo.h"
#include "core/EventManager.h"
#include "core/Handler.h"
#include "core/Logger.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/time/Clock.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/Tween.h"
#include "features/guide/BaseRestrain.h"
#include "features/guide/Module_Guide.h"
#include "features/items/Module_Equip.h"
#include "features/player/Module_Player.h"
#include "level/Level.h"
#include "net/messages/Records.h"
#include "settings/AudioManager.h"
#include "ui/UIManager.h"
#include "ui/toolkit/ScrollView.h"
#include "engine/ui/EnhanceScrollView.h"
#include "engine/ui/ScrollRect.h"
#include "ui/window/Window.h"

namespace guide {

namespace {

// Passing a null parent through lets the chained lookups in InitTemplate run over a template that
// lacks some nodes.
std::shared_ptr<engine::GameObject> Child(const std::shared_ptr<engine::GameObject>& parent, std::string_view name) {
    return parent ? parent->FindChild(name) : nullptr;
}

// Depth-first among all descendants (inactive ones too), each child before its own descendants.
std::shared_ptr<engine::GameObject> FindDeep(const std::shared_ptr<engine::GameObject>& node, const std::string& name) {
    // An empty name matches nothing rather than the first unnamed object.
    if (!node || name.empty()) return nullptr;
    for (const auto& c : node->children()) {
        // The first match in depth order wins, not the shallowest. If a node has children B and X,
        // and B also contains an X, the one inside B is returned.
        if (c->name() == name) return c;
        if (auto f = FindDeep(c, name)) return f;
    }
    return nullptr;
}

void Show(const std::shared_ptr<engine::GameObject>& o, bool on) {
    if (o) o->SetActive(on);
}

// Zero stands for no weapon, and CheckId passes it on as no id to search for.
int32_t WornWeapon() {
    auto e = items::Module_Equip::instance();
    return e && e->weapon() ? static_cast<int32_t>(e->weapon()->itemTypeId) : 0;
}

// Marked objects at or below the parent on active objects, in scene order: derived marks first.
std::vector<std::shared_ptr<BaseRestrain>> MarksSubclassFirst(const std::shared_ptr<engine::GameObject>& parent) {
    std::vector<std::shared_ptr<BaseRestrain>> derived, plain;
    if (!parent) return derived;
    for (const auto& r : parent->GetComponentsInChildren<BaseRestrain>(false)) {
        // typeid on a reference gives the dynamic type, so only marks that are exactly
        // BaseRestrain count as plain. Pushing in visiting order keeps the scene order within both
        // groups, and callers take the first mark that matches.
        const BaseRestrain& mark = *r;
        (typeid(mark) == typeid(BaseRestrain) ? plain : derived).push_back(r);
    }
    derived.insert(derived.end(), plain.begin(), plain.end());
    return derived;
}

float InvalidTime() { return boot::GeneralConfigInfo::sguideInvalidTime(); }

}  // namespace

// Names of containers whose marks are looked up even while inactive. GetHotTrans uses the list to
// choose that search and CheckScrollItem uses it to keep retrying, so both must read the same
// names.
const std::vector<std::string>& GuideBase::INCLUDE_INACTIVE_HOTAREA() {
    static const std::vector<std::string> names = {"1frame", "frame_01", "frame_02"};
    return names;
}

// NormalGuide gets the forced panel and every other type gets the non-forced one. Returns null
// when the template cannot be instantiated. The component is reused if the template already
// carries it.
std::shared_ptr<GuideBase> GuideBase::Make(EnumGuideType type, const std::shared_ptr<engine::GameObject>& tpl,
                                           const std::shared_ptr<engine::GameObject>& parent) {
    auto go = engine::GameObject::Instantiate(tpl, parent, false);
    if (!go) return nullptr;
    go->SetName(type == EnumGuideType::NormalGuide ? "force_guide_panel" : "dispark_guide_panel");
    if (auto r = go->rectTransform()) {
        // Anchors at the two opposite corners with zero offsets stretch the panel over its whole
        // parent.
        r->SetAnchorMin({0.0f, 0.0f});
        r->SetAnchorMax({1.0f, 1.0f});
        r->SetOffsetMin({0.0f, 0.0f});
        r->SetOffsetMax({0.0f, 0.0f});
    }
    std::shared_ptr<GuideBase> panel;
    if (type == EnumGuideType::NormalGuide) {
        auto f = go->GetOrAddComponent<ForceGuide>();
        // InitTemplate must come first, because InitCombatItem copies the hand and arrow objects
        // it looks up into the tip table.
        f->InitTemplate();
        f->InitCombatItem();
        panel = f;
    } else {
        auto d = go->GetOrAddComponent<DisparkGuide>();
        d->InitTemplate();
        d->ListenSceneLoads();
        panel = d;
    }
    return panel;
}

// Looks up the parts of the panel by name and puts them in their starting state. Parts that are
// missing stay null, and the later code tests for that before using them.
void GuideBase::InitTemplate() {
    if (m_init) return;
    // The flag is set before the root is tested, so the setup is tried once only, and a second
    // call cannot hook the mask or reset the panel again.
    m_init = true;
    auto root = gameObject();
    if (!root) return;
    m_cavansGroup = root->GetComponent<engine::CanvasGroup>();
    m_tipObj = Child(root, "aside");
    if (m_tipObj)
        if (auto t = m_tipObj->Find("text_bg/text")) m_tipText = t->GetComponent<engine::Text>();
    if (auto icon = Child(root, "icon")) m_tipIcon = icon->GetComponent<engine::Image>();
    auto mask = Child(root, "mask");
    if (mask) m_maskImage = mask->GetComponent<engine::Image>();
    m_combatObj = Child(root, "combatguide");
    m_clickObj = Child(m_combatObj, "click");
    m_slideObj = Child(m_combatObj, "slide");
    m_pressObj = Child(m_combatObj, "press");
    if (auto a = Child(m_slideObj, "arrowslide")) m_arrowTrans = a->transform();
    m_handSlide = Child(m_slideObj, "handslide");
    m_upHand = Child(m_handSlide, "handuptowards");
    m_rightHand = Child(m_handSlide, "handrighttowards");
    m_downHand = Child(m_handSlide, "handdowntowards");
    Show(m_combatObj, false);
    Show(Child(root, "hot_area"), false);
    if (mask) {
        mask->SetActive(true);
        ui::EventTriggerListener::Get(mask)->onClick = [this](const std::shared_ptr<engine::GameObject>& g) {
            OnMaskClick(g);
        };
    }
    m_effcetDic.clear();
    if (auto c = root->GetComponent<engine::Canvas>()) {
        // The panel sorts on its own, independent of its parent canvas. ForceGuide::UpdateCanvas
        // puts the target one order above this value, so the two settings belong together.
        c->overrideSorting = true;
        c->sortingLayerName = GUIDE_SORTING_LAYER;
        c->sortingOrder = m_guideSorting();
    }
    // Needs the mask image cached above, as this is what changes its colour and click blocking.
    SetPanelMaskEnable(true);
}

void GuideBase::SetActive(bool on) { Show(gameObject(), on); }
bool GuideBase::active() const {
    auto go = gameObject();
    return go && go->activeSelf();
}
std::string GuideBase::name() const {
    auto go = gameObject();
    return go ? go->name() : std::string();
}

void GuideBase::InitGuideWindow() {
    SetPanelMaskEnable(true);
    SetPanelVisible(true);
}

// A null step means the guide is over. A step of another type hides this panel and goes no
// further, though it is still stored as the current item. The panel is switched on before
// OnRefreshGuide fills it in.
void GuideBase::RefreshGuideWindow(const Item& guideItem) {
    m_currentItem = guideItem;
    if (!guideItem) return RefreshOnGuideEnd();
    const bool mine = guideItem->type == panelType();
    SetActive(mine);
    if (mine) OnRefreshGuide();
}

void GuideBase::OnGameDataReset() {
    SetActive(false);
    // Hiding alone would leave the wrapped clicks and the extra canvas on the target, so the
    // step's data is taken down as well.
    ResetGuideData();
}

// The search has to run first, because OnRefreshGuideEnd works on the target it stores.
void GuideBase::OnStartAnimationEnd() {
    UpdateHotArea();
    OnRefreshGuideEnd();
}

// Fades the panel over half a second. Showing activates the object first and runs alpha from 0 to
// 1; hiding runs it from 1 to 0 and deactivates the object at the end.
void GuideBase::SetPanelVisible(bool visible) {
    if (visible) SetActive(true);
    const float end = visible ? 1.0f : 0.0f;
    // Alpha jumps to the start value at once, so a fade that interrupts another begins from a full
    // end and not from wherever the old one stood.
    if (m_cavansGroup) m_cavansGroup->SetAlpha(1.0f - end);
    // The old fade is stopped before a new one begins, otherwise both would write the same alpha.
    if (m_canvasTween) m_canvasTween->Kill();
    m_canvasTween.reset();
    if (!m_cavansGroup) {
        // Without a canvas group there is nothing to fade, so hiding takes effect at once.
        if (!visible) SetActive(false);
        return;
    }
    auto group = m_cavansGroup;
    const float start = 1.0f - end;
    auto tween = engine::Tween::To(
        0.5f, [group, start, end](float t) { group->SetAlpha(start + (end - start) * t); }, gameObject());
    tween->SetUpdate(true);
    if (!visible)
        tween->OnComplete([w = std::weak_ptr<engine::GameObject>(gameObject())] {
            // The weak pointer keeps the callback from holding the panel alive and turns it into a
            // no-op if the object is gone.
            if (auto go = w.lock()) go->SetActive(false);
        });
    m_canvasTween = tween;
}

bool GuideBase::findedHotTransValid() const {
    // A target counts as valid only while it and all its parents are active, so closing a parent
    // makes it invalid without the pointer being cleared.
    auto go = m_findedHotTrans ? m_findedHotTrans->gameObject() : nullptr;
    return go && go->activeInHierarchy();
}

bool GuideBase::findedRestrianTransValid() const {
    auto go = m_restrainChildHotTrans ? m_restrainChildHotTrans->gameObject() : nullptr;
    return go && go->activeInHierarchy();
}

int32_t GuideBase::Profession() {
    auto p = player::Module_Player::instance();
    return p ? p->proto() : 0;
}

// Gives the id the target's mark must carry, or 0 when there is none. The current item and its hot
// area must exist; GetHotTrans has checked both before the list searches call this. For Rune the
// id ends up only in the log, since runes are matched on the full parameter list.
int32_t GuideBase::CheckId() const {
    const auto& h = m_currentItem->hotAreaData;
    switch (h->restrainType) {
        case EnumGuideRestrain::CheckID:
        case EnumGuideRestrain::Rune: return h->restrainId();
        case EnumGuideRestrain::CurrentWeapon: return WornWeapon();
        case EnumGuideRestrain::ProtoID: return h->GetProtoCheckId(static_cast<uint8_t>(Profession()));
        default: return 0;
    }
}

// Finds the target once per step and records its state for later. After a success it returns early
// until RemoveLastRectCanvas or a scene load clears the flag, so repeated calls are cheap.
void GuideBase::UpdateHotArea() {
    if (m_updateHotAreaSucess || !m_currentItem) return;
    m_findedHotTrans = GetHotTrans();
    // A step that names a target blocks the screen only once that target is found; otherwise the
    // player could be locked out with nothing to click. A step without a target keeps the mask on.
    SetPanelMaskEnable(m_currentItem->hasHotArea() ? m_findedHotTrans != nullptr : true);
    if (!m_findedHotTrans) return;
    auto target = m_findedHotTrans->gameObject();
    // This has to be read before any click is attached, since attaching creates a listener.
    // ResetGuideData uses the null case to know that the listener was added by the guide and must
    // be removed.
    m_originalEventTrigger = target ? target->GetComponent<ui::EventTriggerListener>() : nullptr;
    const auto& h = m_currentItem->hotAreaData;
    // The child is optional: if its name is not found, the whole target stays in use.
    if (h && h->hasRestrainChild())
        if (auto c = FindDeep(target, *h->restrainChild)) m_restrainChildHotTrans = c->rectTransform();
    m_transActiveWhenFinded = target && target->activeInHierarchy();
    // The effect follows the child when there is one. Its position is stored as the baseline that
    // CheckEffect compares against.
    m_effectLockTrans = m_restrainChildHotTrans ? m_restrainChildHotTrans : m_findedHotTrans;
    m_transPosWhenFinded = m_effectLockTrans->position();
    if (m_restrainChildHotTrans)
        if (auto c = m_restrainChildHotTrans->gameObject())
            m_originalRestrainHasTrigger = c->GetComponent<ui::EventTriggerListener>();
    core::Logger::LogInfo("---hot area update success,,hot area path is {0} transPos when finded is {1}",
                          target ? target->name() : std::string(), m_transPosWhenFinded.ToString());
    // Set only after everything above is recorded, so a search that found nothing is free to run
    // again.
    m_updateHotAreaSucess = true;
    PlayHotEffect();
}

// Walks the configured path inside the open window and returns the target, or an item within it if
// the path ends at a list. Null without an error means the window is not open or the list has no
// suitable item yet.
GuideBase::Rect GuideBase::GetHotTrans() {
    if (!m_currentItem || !m_currentItem->hasHotArea()) return nullptr;
    auto window = ui::Window::GetOpenedWindow(m_currentItem->hotWindow());
    if (!window || !window->gameObject()) return nullptr;
    const auto root = window->gameObject();
    auto current = root;
    // The profession's own area narrows the search when it exists. If it is not found, the walk
    // starts from the window itself.
    if (m_currentItem->hasProtoArea())
        if (auto p = FindDeep(current, m_currentItem->GetProtoArea(Profession()))) current = p;
    bool complete = true;
    for (const auto& n : *m_currentItem->hotAreaData->hotArea) {
        auto next = FindDeep(current, n);
        // One missing name breaks the whole path; a partly matched path is never used as the
        // target.
        if (!next) {
            complete = false;
            break;
        }
        current = next;
    }
    if (current != root && complete) {
        // Remembered together with the scroll components below so that CheckScrollItem can tell
        // later whether the list has been filled.
        m_lastListObj = current;
        m_lastScrollRect = current->GetComponent<engine::ScrollRect>();
        m_lastScrollView = current->GetComponent<ui::ScrollView>();
        m_lastEnhanceScroll = current->GetComponent<engine::EnhanceScrollView>();
        Rect result;
        if (m_lastScrollRect) {
            auto content = m_lastScrollRect->content();
            result = GetItemFromScroll(content ? content->gameObject() : nullptr);
        } else if (m_lastScrollView) {
            auto content = m_lastScrollView->content();
            result = GetItemFromScroll(content ? content->gameObject() : nullptr);
        } else if (m_lastEnhanceScroll) {
            result = GetEnhanceScrollItem();
        } else if (std::find(INCLUDE_INACTIVE_HOTAREA().begin(), INCLUDE_INACTIVE_HOTAREA().end(), current->name()) !=
                   INCLUDE_INACTIVE_HOTAREA().end()) {
            // The search includes inactive objects here, because these containers may still be
            // hidden. Without a mark the retry flag is raised and the lookup is repeated from
            // Update.
            auto mark = current->GetComponentInChildren<BaseRestrain>(true);
            if (!mark) m_updateCheckScrollItem = true;
            result = mark ? mark->rectTransform() : nullptr;
        } else {
            // An ordinary object is the target itself, so there is no list to watch.
            m_lastListObj.reset();
            result = current->rectTransform();
        }
        return result;
    }
    // Reached only when the window is open but the path does not fit it. The names are joined with
    // semicolons, so {"list", "item"} is logged as "list;item".
    std::string path;
    for (const auto& n : *m_currentItem->hotAreaData->hotArea) path += (path.empty() ? "" : ";") + n;
    auto guide = Module_Guide::instance();
    core::Logger::LogError("window {0} haven't a child with path: {1},please check out guide_config with id {2}",
                           window->name, path, guide && guide->currentGuide() ? guide->currentGuide()->ID : 0);
    return nullptr;
}

// Picks the item of a list in one of three ways: by id, by rune data, or simply the first active
// child. If an id or rune search finds no match it returns null and does not fall back to the
// first child, so the guide cannot point at the wrong item.
GuideBase::Rect GuideBase::GetItemFromScroll(const std::shared_ptr<engine::GameObject>& itemParent) {
    const auto& h = m_currentItem->hotAreaData;
    const int32_t checkId = CheckId();
    core::Logger::LogInfo(
        "GetItemFromScroll---find hot area is a scroll item,will finde target item of scroll restrain type is {0},id is "
        "{1}",
        core::EnumToString(h->restrainType), checkId);
    Rect result;
    // An id of 0 means nothing to compare, for example when no weapon is worn, and the choice
    // moves on to the first active child.
    if (h->canFindByCheckID() && checkId != 0) {
        for (const auto& r : MarksSubclassFirst(itemParent))
            if (r->SameData(checkId) && r->gameObject() && r->gameObject()->activeSelf()) {
                result = r->rectTransform();
                break;
            }
    } else if (h->restrainType == EnumGuideRestrain::Rune && h->validRuneCondition()) {
        // validRuneCondition has guaranteed the three entries read here.
        const auto& p = *h->restrainParames;
        core::Logger::LogInfo("to find rune item,id = {0},level = {1},star = {2}", p[0], p[1], p[2]);
        for (const auto& r : MarksSubclassFirst(itemParent))
            if (r->SameData(h->restrainParames) && r->gameObject() && r->gameObject()->activeSelf()) {
                result = r->rectTransform();
                break;
            }
    } else if (itemParent) {
        for (const auto& c : itemParent->children()) {
            if (!c->activeSelf()) continue;
            auto mark = c->GetComponentInChildren<BaseRestrain>(false);
            // The mark inside the child is preferred to the child itself, since the mark may sit
            // on the part that is to be highlighted.
            result = mark ? mark->rectTransform() : c->rectTransform();
            break;
        }
    }
    // List items may be created some frames after the window opens, so a miss asks Update to try
    // again.
    if (!result) m_updateCheckScrollItem = true;
    return result;
}

// The counterpart of GetItemFromScroll for this kind of view, where items carry their id in ThisID
// and not in a mark. GetHotTrans calls it only when m_lastEnhanceScroll is set, and it is
// dereferenced here without a test.
GuideBase::Rect GuideBase::GetEnhanceScrollItem() {
    const auto& h = m_currentItem->hotAreaData;
    const int32_t checkId = CheckId();
    core::Logger::LogInfo(
        "GetEnhanceScrollItem---find hot area is a scroll item,will finde target item of scroll restrain type is {0},id "
        "is {1}",
        core::EnumToString(h->restrainType), checkId);
    Rect result;
    const bool byId =
        h->restrainType == EnumGuideRestrain::CheckID || h->restrainType == EnumGuideRestrain::CurrentWeapon;
    if (byId && checkId != 0) {
        for (const auto& item : m_lastEnhanceScroll->ActiveItems())
            if (item->ThisID == checkId) {
                result = item->gameObject()->rectTransform();
                break;
            }
    } else if (auto go = m_lastEnhanceScroll->gameObject()) {
        for (const auto& c : go->children())
            if (c && c->activeSelf()) {
                result = c->rectTransform();
                break;
            }
    }
    // As with the other lists, a miss is retried once the view has children.
    if (!result) m_updateCheckScrollItem = true;
    return result;
}

// Repeats a failed list lookup from Update. It waits until some remembered list has at least one
// child, because searching an empty list again could not succeed.
void GuideBase::CheckScrollItem() {
    if (!m_updateCheckScrollItem || !m_currentItem) return;
    const auto filled = [](const std::shared_ptr<engine::RectTransform>& content) {
        auto go = content ? content->gameObject() : nullptr;
        return go && go->childCount() > 0;
    };
    bool again = (m_lastScrollRect && filled(m_lastScrollRect->content())) ||
                 (m_lastScrollView && filled(m_lastScrollView->content()));
    if (m_lastEnhanceScroll && m_lastEnhanceScroll->gameObject())
        again = again || m_lastEnhanceScroll->gameObject()->childCount() > 0;
    const auto name = m_currentItem->defalutHotArea();
    if (std::find(INCLUDE_INACTIVE_HOTAREA().begin(), INCLUDE_INACTIVE_HOTAREA().end(), name) !=
        INCLUDE_INACTIVE_HOTAREA().end())
        again = true;
    if (!again) return;
    core::Logger::LogInfo("---in update -------- after last frame ,continue to find hot area ...........");
    // Cleared before the search, because the search raises it again on another miss. Clearing it
    // afterwards would end the retries after one attempt.
    m_updateCheckScrollItem = false;
    UpdateHotArea();
    OnRefreshGuideEnd();
}

// Acts only on the change between hidden and shown. When the target comes back, its canvas is told
// again to sort on its own, so that it stands above the mask as before.
void GuideBase::CheckHotAreaVisibleChange() {
    if (!m_currentItem || !m_findedHotTrans) return;
    const bool now = findedHotTransValid();
    if (now == m_transActiveWhenFinded) return;
    m_transActiveWhenFinded = now;
    if (now && m_lastHotCanvas) m_lastHotCanvas->overrideSorting = true;
}

void GuideBase::Update() {
    CheckScrollItem();
    CheckEffect();
    CheckHotAreaVisibleChange();
}

// Averages the four world corners, which gives the middle of the rectangle wherever its pivot
// lies. Corners with x values 0, 0, 4 and 4 give x = 2. A null rectangle gives the zero vector.
engine::Vector3 GuideBase::GetCenterPoint(const Rect& rectTrans) {
    if (!rectTrans) return {};
    engine::Vector3 c[4];
    engine::RectTransformUtility::GetWorldCorners(*rectTrans, c);
    return {(c[0].x + c[1].x + c[2].x + c[3].x) / 4.0f, (c[0].y + c[1].y + c[2].y + c[3].y) / 4.0f,
            (c[0].z + c[1].z + c[2].z + c[3].z) / 4.0f};
}

// Shows the step's effect at the centre of the target, or of its child if one was found.
// CheckEffect calls it again whenever the target moves.
void GuideBase::PlayHotEffect() {
    if (!m_currentItem || !m_currentItem->hotAreaData || !m_currentItem->hotAreaData->hasEffect() || !m_findedHotTrans)
        return;
    const std::string& name = *m_currentItem->hotAreaData->effect;
    auto it = m_effcetDic.find(name);
    // Each effect is fetched once and kept by name, so moving or replaying it reuses the same
    // object.
    if (it == m_effcetDic.end()) it = m_effcetDic.emplace(name, level::Level::GetPreloadObjectStatic(name, true)).first;
    auto fx = it->second;
    if (!fx) return core::Logger::LogError("effect:{0} is null,please check out..", name);
    if (fx->transform()->parent() != gameObject()->transform())
        fx->transform()->SetParent(gameObject()->transform(), false);
    fx->SetActive(true);
    m_effectObj = fx;
    // Set after the parenting, which keeps the local position and would otherwise shift the effect
    // in the world.
    fx->transform()->SetPosition(GetCenterPoint(m_restrainChildHotTrans ? m_restrainChildHotTrans : m_findedHotTrans));
}

void GuideBase::CheckEffect() {
    if (!m_effectLockTrans || !m_effectObj) return;
    const auto pos = m_effectLockTrans->position();
    // An exact comparison is enough, as the stored value is a plain copy of an earlier position.
    // While the target stands still nothing else is done.
    if (pos == m_transPosWhenFinded) return;
    m_transPosWhenFinded = pos;
    PlayHotEffect();
}

void GuideBase::OnMaskClick(const std::shared_ptr<engine::GameObject>&) {
    // Clicking the mask advances only steps that ask for nothing else. A step with a success
    // condition waits for that, and a step with a target waits for a click on the target, unless
    // the target is merely a tip.
    if (!m_currentItem || m_currentItem->hasCondition()) return;
    if (m_currentItem->hasHotArea() && !(m_currentItem->hotAreaData && m_currentItem->hotAreaData->isTipHotArea()))
        return;
    if (auto m = Module_Guide::instance()) m->UpdateStep();
}

// Advances the guide after the target's own handler has run. While the module reports that the
// pause is not over, the click does nothing here and the wrapper stays in place for the next one.
void GuideBase::OnHotAreaClick(const std::shared_ptr<engine::GameObject>& go) {
    auto m = Module_Guide::instance();
    if (!m || !m->afterPause()) return;
    // The original click is given back before UpdateStep, because that call may start the next
    // step and attach clicks of its own.
    DetachClick(go);
    ClearScrollCache();
    m->UpdateStep();
}

// Wraps the target's click so that its own handler runs first and the guide is told second. The
// original is stored for DetachClick, which puts it back.
void GuideBase::AttachClick(const std::shared_ptr<engine::GameObject>& go) {
    if (!go) return;
    auto l = ui::EventTriggerListener::Get(go);
    auto previous = l->onClick;
    // emplace fails if the object is already in the table, which stops a second wrap. Without this
    // the wrapper would take itself as the original, and one click would report to the guide
    // twice.
    if (!m_originalClicks.emplace(go.get(), OriginalClick{go, previous}).second) return;  // wrapped already
    l->onClick = [this, previous](const std::shared_ptr<engine::GameObject>& g) {
        if (previous) previous(g);
        OnHotAreaClick(g);
    };
}

// The wrappers hold a raw pointer to this panel, so every target still alive must get its own
// click back before the panel goes away. Targets already destroyed are skipped through the weak
// pointer.
GuideBase::~GuideBase() {
    for (auto& [key, original] : m_originalClicks)
        if (auto go = original.target.lock())
            if (auto l = go->GetComponent<ui::EventTriggerListener>()) l->onClick = original.click;
}

void GuideBase::DetachClick(const std::shared_ptr<engine::GameObject>& go) {
    if (!go) return;
    auto it = m_originalClicks.find(go.get());
    // Objects that were never wrapped are left alone, so callers may pass any target.
    if (it == m_originalClicks.end()) return;
    if (auto l = go->GetComponent<ui::EventTriggerListener>()) l->onClick = it->second.click;
    m_originalClicks.erase(it);
}

void GuideBase::ClearScrollCache() {
    m_lastScrollRect.reset();
    m_lastScrollView.reset();
    m_lastEnhanceScroll.reset();
    m_lastListObj.reset();
}

// Takes away the raycaster and canvas that lifted the target above the mask, the raycaster first
// because it works on that canvas. It also clears the success flag, which lets UpdateHotArea
// search again.
void GuideBase::RemoveLastRectCanvas() {
    m_updateHotAreaSucess = false;
    if (m_lastHotGR) engine::DestroyImmediate(std::static_pointer_cast<engine::Component>(m_lastHotGR));
    if (m_lastHotCanvas) engine::DestroyImmediate(std::static_pointer_cast<engine::Component>(m_lastHotCanvas));
    m_lastHotGR.reset();
    m_lastHotCanvas.reset();
}

// Returns the panel and the target to the state before the step. It can run when no target was
// found, since each part is tested first.
void GuideBase::ResetGuideData() {
    ClearScrollCache();
    Show(m_tipObj, false);
    if (m_tipIcon) Show(m_tipIcon->gameObject(), false);
    for (auto& [n, fx] : m_effcetDic) Show(fx, false);
    // Only the pointer to the current effect is dropped; the object stays in the dictionary,
    // hidden, for later steps.
    m_effectObj.reset();
    Show(m_combatObj, false);
    // Give back the clicks the targets had, and take away the listeners the guide added.
    const auto restore = [this](const Rect& r, const std::shared_ptr<ui::EventTriggerListener>& original) {
        auto go = r ? r->gameObject() : nullptr;
        if (!go) return;
        // Detaching comes before the listener is destroyed, as it writes the original click back
        // into that listener.
        DetachClick(go);
        // No listener was recorded when the target was found, so one that exists now came from the
        // guide and is removed. A listener the target had before is kept.
        if (!original)
            if (auto added = go->GetComponent<ui::EventTriggerListener>())
                engine::DestroyImmediate(std::static_pointer_cast<engine::Component>(added));
    };
    restore(m_findedHotTrans, m_originalEventTrigger);
    restore(m_restrainChildHotTrans, m_originalRestrainHasTrigger);
    // Must follow the two restore calls, which look up the original clicks in this table.
    m_originalClicks.clear();
    m_originalEventTrigger.reset();
    m_originalRestrainHasTrigger.reset();
    m_findedHotTrans.reset();
    m_restrainChildHotTrans.reset();
    m_effectLockTrans.reset();
    m_updateCheckScrollItem = false;
    // Comes last and also resets the success flag, so the next step starts with a fresh search.
    RemoveLastRectCanvas();
}

// ---------------------------------------------------------------------------------------------------------------
// The forced panel

void CombatTipItem::SetItemVisible(bool active) {
    // Hiding stops after the objects are switched off; position and rotation are applied only when
    // showing.
    Show(handObj, active);
    if (arrowObj) Show(arrowObj->gameObject(), active);
    if (!active) return;
    // Only items created with the reset flag are moved, so the others keep the place the template
    // gives them.
    if (m_needResetPos && handObj) handObj->transform()->SetLocalPosition(position);
    if (arrowObj) arrowObj->SetLocalEulerAngles(rotation);
}

// Builds the table that maps a condition's first parameter to the hint to show. RIGHT, UP and DOWN
// share a single arrow, which is turned by 0, 90 or -90 degrees about z when the item becomes
// visible.
void ForceGuide::InitCombatItem() {
    m_combatTipDic.clear();
    m_combatTipDic.emplace(CLICK, CombatTipItem(m_clickObj, nullptr, {}, {}, true));
    m_combatTipDic.emplace(RIGHT, CombatTipItem(m_rightHand, m_arrowTrans, {}, {}, false));
    m_combatTipDic.emplace(UP, CombatTipItem(m_upHand, m_arrowTrans, {}, {0.0f, 0.0f, 90.0f}, false));
    m_combatTipDic.emplace(DOWN, CombatTipItem(m_downHand, m_arrowTrans, {}, {0.0f, 0.0f, -90.0f}, false));
    m_combatTipDic.emplace(POWER, CombatTipItem(m_pressObj, nullptr, {}, {}, true));
}

void ForceGuide::OnEnable() {
    if (auto m = Module_Guide::instance())
        m->AddEventListener(Module_Guide::EventUnlockFunctionComplete,
                            core::Handler(this, &ForceGuide::UnlockComplete, "UnlockComplete"));
}

void ForceGuide::OnDisable() {
    if (auto m = Module_Guide::instance())
        m->RemoveEventListener(Module_Guide::EventUnlockFunctionComplete,
                               core::Handler(this, &ForceGuide::UnlockComplete, "UnlockComplete"));
}

// Resumes the step that UnlockFunctionToWindowHome left waiting: the mask comes back and the
// target search begins.
void ForceGuide::UnlockComplete() {
    SetPanelMaskEnable(true);
    OnStartAnimationEnd();
}

// The mask and tips are cleared first, so nothing from the step before stays visible while the new
// one is prepared.
void ForceGuide::OnRefreshGuide() {
    SetPanelMaskEnable(false);
    UnlockFunctionToWindowHome();
}

// A step that unlocks functions plays that animation first and stops here; the rest of the step
// continues in UnlockComplete when the module raises its event. Any other step goes straight on to
// the target search.
void ForceGuide::UnlockFunctionToWindowHome() {
    auto m = Module_Guide::instance();
    if (m && m_currentItem && m_currentItem->hasUnlockFuncs()) {
        // The mask is invisible during the animation but still catches clicks, so the player
        // cannot use the window beneath it.
        if (m_maskImage) m_maskImage->raycastTarget = true;
        SetMaskColor(false);
        if (m_currentItem->playUnlockAudio()) settings::AudioManager::PlaySound(*m_currentItem->unlockAudio);
        m->PlayUnlockNewFuncAnimation(*m_currentItem->unlockFunctionId);
        return;
    }
    SetPanelMaskEnable(true);
    OnStartAnimationEnd();
}

void ForceGuide::OnRefreshGuideEnd() {
    // Runs even when there is no target, since that is exactly when the countdown to giving up has
    // to begin.
    RefreshCountDownTime();
    if (!m_findedHotTrans) return;
    // From here on a target exists, which UpdateCanvas needs because it dereferences it at once.
    UpdateCanvas();
    UpdateContent();
    if (m_tipIcon) Show(m_tipIcon->gameObject(), false);
    RefreshCombatTip();
}

// Switches the whole overlay, unlike the non-forced panel's version, which changes the mask only.
// The combat hint is shown just for steps with a success condition.
void ForceGuide::SetPanelMaskEnable(bool active) {
    Show(m_tipObj, active);
    if (m_tipIcon) Show(m_tipIcon->gameObject(), active);
    Show(m_combatObj, active && m_currentItem && m_currentItem->hasCondition());
    SetMaskColor(active);
    if (m_maskImage) m_maskImage->raycastTarget = active;
}

void ForceGuide::SetMaskColor(bool active) {
    if (!m_maskImage) return;
    auto c = m_maskImage->color();
    // The dark shade is used only when the mask is on and the step does not ask for a faded one.
    // In both other cases alpha is 0, so a mask can block clicks without being seen.
    c.a = active && !maskFade() ? 0.75f : 0.0f;
    m_maskImage->SetColor(c);
}

// Lifts the target above the mask by giving it a canvas of its own, and makes it clickable where
// the step calls for that. Components already on the target are reused.
void ForceGuide::UpdateCanvas() {
    auto target = m_findedHotTrans->gameObject();
    if (!target) return;
    m_lastHotCanvas = target->GetOrAddComponent<engine::Canvas>();
    m_lastHotCanvas->overrideSorting = true;
    m_lastHotCanvas->sortingLayerName = GUIDE_SORTING_LAYER;
    // One above the panel's own order, so the target is drawn over the mask while everything else
    // in its window stays below.
    m_lastHotCanvas->sortingOrder = m_guideSorting() + 1;
    const bool tip = m_currentItem->hotAreaData && m_currentItem->hotAreaData->isTipHotArea();
    // A tip target gets no raycaster and so is shown without being made clickable; the step is
    // advanced by a click on the mask, which OnMaskClick allows for tips.
    if (!tip) m_lastHotGR = target->GetOrAddComponent<engine::GraphicRaycaster>();
    // Steps with a success condition end when that is met, so the click is not wrapped for them.
    if (m_currentItem->hasCondition() || tip) return;
    // With a child found, only a click on that child advances the guide.
    auto clickObj = m_restrainChildHotTrans ? m_restrainChildHotTrans->gameObject() : target;
    AttachClick(clickObj);
    if (m_restrainChildHotTrans) ui::EventTriggerListener::Get(target);
}

void ForceGuide::UpdateContent() {
    const std::string text = m_currentItem->content();
    // A step without text shows no tip box, so an empty frame never appears.
    Show(m_tipObj, !text.empty());
    if (m_tipText) m_tipText->SetText(text);
    if (!text.empty() && m_tipObj)
        if (auto r = m_tipObj->rectTransform()) r->SetAnchoredPosition3D(m_currentItem->contentPos);
}

void ForceGuide::RefreshCombatTip() {
    const bool has = m_currentItem->hasCondition();
    Show(m_combatObj, has);
    if (!has) return;
    // The configured position is applied first; SetMovePadPos may then replace it for steps on the
    // movement pad.
    if (m_combatObj) m_combatObj->transform()->SetLocalPosition(m_currentItem->successCondition->tipPos);
    // The movement pad gets the click hint and every other target gets the slide hint.
    SetClickOrSlide(m_currentItem->defalutHotArea() == MOVE_PAD_NAME);
    const auto child = NeedLockMovepadClickPos();
    if (!child.empty()) SetMovePadPos(child);
}

void ForceGuide::SetClickOrSlide(bool isClick) {
    Show(m_clickObj, isClick);
    Show(m_slideObj, !isClick);
    Show(m_handSlide, !isClick);
    if (!isClick) RefreshSlideTween();
}

void ForceGuide::RefreshSlideTween() {
    // All items are hidden before one is shown, because several share the arrow. Hiding the others
    // afterwards would switch off the arrow of the one just shown.
    for (auto& [k, item] : m_combatTipDic) item.SetItemVisible(false);
    const auto& c = m_currentItem->successCondition;
    if (!c || !c->intParams || c->intParams->empty()) return;
    auto it = m_combatTipDic.find(c->intParams->front());
    // A parameter without an entry in the table leaves every hint hidden.
    if (it != m_combatTipDic.end()) it->second.SetItemVisible(true);
}

// Chooses which child of the movement pad the hint is fixed to; an empty result leaves the hint at
// its configured position. A Position condition gives "right". An InputKey condition gives "left"
// for 6 and "right" for 7, and other keys give nothing.
std::string ForceGuide::NeedLockMovepadClickPos() const {
    if (!m_currentItem || !m_currentItem->hasCondition() || m_currentItem->defalutHotArea() != MOVE_PAD_NAME) return {};
    const auto& c = m_currentItem->successCondition;
    if (c->type == EnumGuideCondition::Position) return "right";
    if (c->type == EnumGuideCondition::InputKey && c->intParams && !c->intParams->empty()) {
        if (c->intParams->front() == 6) return "left";
        if (c->intParams->front() == 7) return "right";
    }
    return {};
}

void ForceGuide::SetMovePadPos(const std::string& childName) {
    core::Logger::LogDetail("battle guide lock the movepad child is {0}", childName);
    auto combat = ui::Window::GetOpenedWindow("window_combat");
    // Without the combat window or the hint object the hint stays where RefreshCombatTip put it.
    if (!combat || !combat->gameObject() || !m_combatObj) return;
    auto o = combat->gameObject()->Find(std::string(MOVE_PAD_NAME) + "/" + childName);
    if (auto r = o ? o->rectTransform() : nullptr) m_combatObj->transform()->SetPosition(GetCenterPoint(r));
}

// Counts a target as on screen until it is more than its own size outside. For a target 100 wide
// on a screen 1920 wide, x must lie between -100 and 2020. The target must have been found;
// RefreshCountDownTime checks that first.
bool ForceGuide::TargetOnScreen() const {
    auto camera = ui::UIManager::worldCamera();
    if (!camera) return true;  // nothing projects it: the headless screen counts it as shown
    const auto size = m_findedHotTrans->rect();
    const float w = size.width, h = size.height;
    const auto p = camera->WorldToScreenPoint(m_findedHotTrans->position());
    const auto& screen = engine::Platform::screen();
    return p.x > -w && p.x < static_cast<float>(screen.width) + w && p.y > -h &&
           p.y < static_cast<float>(screen.height) + h;
}

// Starts or cancels the countdown for a lost target. Valid means active, with its child active too
// if the step names one, and on screen. A countdown already running is not restarted, otherwise
// calling this every frame would keep it from ever ending.
void ForceGuide::RefreshCountDownTime() {
    bool valid = findedHotTransValid();
    if (valid && m_currentItem && m_currentItem->hotAreaData && m_currentItem->hotAreaData->hasRestrainChild())
        valid = findedRestrianTransValid();
    if (valid) valid = TargetOnScreen();
    if (valid) m_countDownTime = 0.0f;
    else if (m_countDownTime <= 0.0f) m_countDownTime = InvalidTime();
}

void ForceGuide::UpdateHotAreaTimeout() {
    // A step without a target has nothing to lose.
    if (!m_currentItem || !m_currentItem->hasHotArea()) return;
    // Counted on real time and re-evaluated every frame: the steps freeze the game's time, and a target that
    // comes back in time is not given up.
    const bool wasRunning = m_countDownTime > 0.0f;
    RefreshCountDownTime();
    if (!wasRunning || m_countDownTime <= 0.0f) return;
    m_countDownTime -= engine::Time::unscaledDeltaTime();
    if (m_countDownTime > 0.0f) return;
    m_countDownTime = 0.0f;
    // The panel is cleared before the module is told, so what the module does next does not meet
    // the old step's target.
    RefreshOnGuideEnd();
    if (auto m = Module_Guide::instance()) {
        m->HandleGuideStoryGiveData();
        m->HandleGuideInfoEnd();
    }
}

void ForceGuide::Update() {
    GuideBase::Update();
    UpdateHotAreaTimeout();
}

void ForceGuide::ResetGuideData() {
    GuideBase::ResetGuideData();
    // The base class hides the parent of the hints; the items are hidden one by one too, so none
    // is still on when the parent is shown again.
    for (auto& [k, item] : m_combatTipDic) item.SetItemVisible(false);
}

// ---------------------------------------------------------------------------------------------------------------
// The non-forced panel

DisparkGuide::~DisparkGuide() {
    // Both the scene event and the mark's callback refer to this object, so they are removed
    // before it is gone.
    if (m_sceneListening) core::EventManager::RemoveEventListener(this);
    RemoveRestrainCallback();
}

// Registered once and kept until destruction, unlike the OnEnable listener, so a scene load is
// noticed even while the panel is hidden.
void DisparkGuide::ListenSceneLoads() {
    if (m_sceneListening) return;
    m_sceneListening = true;
    core::EventManager::AddEventListener("OnSceneLoadStart",
                                         core::Handler(this, &DisparkGuide::OnSceneLoadStart, "OnSceneLoadStart"));
}

// Listens for marks being enabled only while the panel itself is enabled; OnDisable removes the
// same handler.
void DisparkGuide::OnEnable() {
    if (auto m = Module_Guide::instance())
        m->AddEventListener(Module_Guide::EventCheckGuideEnable,
                            core::Handler(this, &DisparkGuide::OnCheckDisparkItemEnable, "OnCheckDisparkItemEnable"));
}

void DisparkGuide::OnDisable() {
    if (auto m = Module_Guide::instance())
        m->RemoveEventListener(Module_Guide::EventCheckGuideEnable,
                               core::Handler(this, &DisparkGuide::OnCheckDisparkItemEnable,
                                             "OnCheckDisparkItemEnable"));
}

void DisparkGuide::InitGuideWindow() {
    GuideBase::InitGuideWindow();
    m_addEvent = false;
}

void DisparkGuide::OnRefreshGuide() {
    // Remembers the id the guide follows before the search begins. Other restrain types leave it
    // as it is, and if it is still 0 the id is taken from the found mark.
    const auto& h = m_currentItem->hotAreaData;
    if (h && h->restrainType == EnumGuideRestrain::CheckID) m_lastRestrianId = h->restrainId();
    else if (h && h->restrainType == EnumGuideRestrain::CurrentWeapon) m_lastRestrianId = WornWeapon();
    OnStartAnimationEnd();
}

void DisparkGuide::OnRefreshGuideEnd() {
    if (m_maskImage) {
        auto c = m_maskImage->color();
        // The search may have turned the mask on, so it is made invisible and open to clicks here.
        // This is what leaves the rest of the screen usable during a non-forced step.
        c.a = 0.0f;
        m_maskImage->SetColor(c);
        m_maskImage->raycastTarget = false;
    }
    if (m_findedHotTrans) ResetFindedHotTrans(m_findedHotTrans);
}

void DisparkGuide::SetPanelMaskEnable(bool active) {
    if (!m_maskImage) return;
    auto c = m_maskImage->color();
    c.a = active && !maskFade() ? 0.75f : 0.0f;
    m_maskImage->SetColor(c);
    m_maskImage->raycastTarget = active;
}

// Makes the given rectangle the target, whether it was just found or a mark with the followed id
// has turned up elsewhere. The argument must not be null.
void DisparkGuide::ResetFindedHotTrans(const Rect& rectTrans) {
    core::Logger::LogDetail("----to refind the hot trans.......");
    // The old mark's callback is removed first, as only one mark is tracked and the old one would
    // otherwise keep reporting to this panel.
    RemoveRestrainCallback();
    AddRestrainBehaviourValueChange(rectTrans);
    m_updateCheckScrollItem = false;
    m_updateHotAreaSucess = true;
    // Moving to another object gives the old one its click back and clears the flag, so that the
    // click is attached to the new one below.
    if (rectTrans != m_findedHotTrans) {
        if (auto old = m_findedHotTrans ? m_findedHotTrans->gameObject() : nullptr) DetachClick(old);
        m_addEvent = false;
    }
    m_findedHotTrans = rectTrans;
    m_effectLockTrans = rectTrans;
    m_transPosWhenFinded = rectTrans->position();
    // The effect has to exist before the next two calls, which show it and then record what is
    // visible.
    PlayHotEffect();
    SetGuideUiItemActive(true);
    UpdateAllObjsActive();
}

void DisparkGuide::AddRestrainBehaviourValueChange(const Rect& t) {
    auto go = t ? t->gameObject() : nullptr;
    auto mark = go ? go->GetComponent<BaseRestrain>() : nullptr;
    // A target without a mark is followed with no id check.
    if (!mark) return;
    m_restrainComponent = mark;
    // Zero means no id is known yet, so the mark's current id becomes the one to follow.
    if (m_lastRestrianId == 0) m_lastRestrianId = mark->restrainId();
    mark->onCheckGuideDisable = [this](BaseRestrain& r) { OnCheckDisparkGuideDisable(r); };
}

void DisparkGuide::RemoveRestrainCallback() {
    // The mark is held weakly, so one that has been destroyed in the meantime is simply forgotten.
    if (auto mark = m_restrainComponent.lock()) mark->onCheckGuideDisable = nullptr;
    m_restrainComponent.reset();
}

// Tells whether the target still stands for the followed item. A mark's id can change while its
// object stays, and then the effect and the clicks no longer belong to the step. Without a mark
// the answer is true.
bool DisparkGuide::Following() const {
    auto mark = m_restrainComponent.lock();
    return !mark || mark->restrainId() == m_lastRestrianId;
}

void DisparkGuide::OnCheckDisparkGuideDisable(BaseRestrain& restrain) {
    // Hides the effect when the tracked object now carries another id. The target itself is kept
    // until a mark with the right id is enabled.
    if (m_lastRestrianId != 0 && !m_restrainComponent.expired() && restrain.restrainId() != m_lastRestrianId)
        SetGuideUiItemActive(false);
}

void DisparkGuide::OnCheckDisparkItemEnable(core::Event_& e) {
    // The pointer form of any_cast yields null on a type mismatch instead of throwing, so an event
    // with other content is ignored.
    auto* const* mark = std::any_cast<BaseRestrain*>(&e.param1);
    if (!mark || !*mark || (*mark)->restrainId() == 0 || m_lastRestrianId == 0) return;
    // Only a mark with the followed id moves the guide. If id 12 is followed, enabling a mark with
    // id 15 changes nothing.
    if ((*mark)->restrainId() != m_lastRestrianId) return;
    if (auto r = (*mark)->rectTransform()) ResetFindedHotTrans(r);
}

void DisparkGuide::SetGuideUiItemActive(bool active) {
    Show(m_effectObj, active);
    // The click is attached once per target, which m_addEvent records. Steps with a success
    // condition are not advanced by a click, so they get none.
    if (!m_findedHotTrans || !m_currentItem || m_currentItem->hasCondition() || !active || m_addEvent) return;
    AttachClick(m_findedHotTrans->gameObject());
    m_addEvent = true;
}

// Records which parts the step uses as bits: 1 for the effect, 2 for the tip, 4 for the icon.
// Effect and tip together give 3. Bits are only added here and are cleared in ResetGuideData.
void DisparkGuide::UpdateAllObjsActive() {
    if (m_effectObj && m_effectObj->activeSelf()) m_allObjsNeedVisible |= 1;
    if (m_tipObj && m_tipObj->activeSelf()) m_allObjsNeedVisible |= 2;
    if (m_tipIcon && m_tipIcon->gameObject() && m_tipIcon->gameObject()->activeSelf()) m_allObjsNeedVisible |= 4;
    m_allObjsCurrentVisible = m_allObjsTempVisible = m_allObjsNeedVisible;
}

void DisparkGuide::SetAllObjsVisible(int32_t visible) {
    m_allObjsCurrentVisible = visible;
    // Parts are shown only while the target still carries the followed id, whatever the requested
    // bits say.
    const bool allowed = Following();
    Show(m_effectObj, allowed && (visible & 1));
    Show(m_tipObj, allowed && (visible & 2));
    if (m_tipIcon) Show(m_tipIcon->gameObject(), allowed && (visible & 4));
}

void DisparkGuide::Update() {
    GuideBase::Update();
    if (!m_findedHotTrans) return;
    // A target that is hidden wants no parts shown, and one that is visible wants all the recorded
    // ones. Comparing with the last applied value means the objects are touched only on a change.
    m_allObjsTempVisible = findedHotTransValid() ? m_allObjsNeedVisible : 0;
    if (m_allObjsTempVisible != m_allObjsCurrentVisible) SetAllObjsVisible(m_allObjsTempVisible);
}

void DisparkGuide::CheckEffect() {
    // When the mark has taken on another id, the effect must not trail after it or be shown again
    // by PlayHotEffect.
    if (!Following()) return;
    GuideBase::CheckEffect();
}

void DisparkGuide::OnHotAreaClick(const std::shared_ptr<engine::GameObject>& go) {
    // The wrapper stays on the object when its id changes, so a click that now belongs to another
    // item must not advance the guide.
    if (!Following()) return;
    // The base call normally detaches the click, so the flag is cleared to let it be attached
    // again. If the base refuses the click, the wrapper remains, and AttachClick's own check
    // prevents a second one.
    m_addEvent = false;
    GuideBase::OnHotAreaClick(go);
}

void DisparkGuide::OnSceneLoadStart() {
    // Lets the target be searched for and hooked afresh after the load, since the objects of the
    // old scene may not survive it.
    m_updateHotAreaSucess = false;
    m_addEvent = false;
}

void DisparkGuide::ResetGuideData() {
    GuideBase::ResetGuideData();
    // Back to 0, so the next step without a configured id takes it from its own mark and not from
    // this one.
    m_lastRestrianId = 0;
    m_allObjsNeedVisible = m_allObjsCurrentVisible = m_allObjsTempVisible = 0;
    RemoveRestrainCallback();
    m_addEvent = false;
}

}  // namespace guide
