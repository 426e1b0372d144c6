/*
 * Runs a pooled label controller through its use: Create schedules Initialize, which asks for the
 * asset and then calls Show, and Show builds the label and starts its tweens. The last tween to
 * finish destroys the label and returns the controller to the pool. The delay and asset steps
 * remember the m_life value they started with, and Back raises it, so a step left from an earlier
 * use is ignored. Between Show and Back the showing() list keeps the controller alive.
 */
#include "combat/view/ShowText.h"

#include "core/DelayEvents.h"
#include "core/Event.h"
#include "core/EventManager.h"
#include "core/Logger.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Graphic.h"
#include "level/Level.h"
#include "ui/tween/TweenBase.h"
#include "ui/widgets/DisplayComponents.h"
#include "util/UiExtensions.h"
#include "util/UiText.h"

namespace view {

namespace {
const char kShotUIState[] = "OnCameraShotUIState";
// Only the addresses of these two serve, as keys that tell the handlers apart; their value is not
// read.
const char kTweenKey = 0, kDelayKey = 0;
}  // namespace

core::Pool<ControllerEffect_ShowText>& ControllerEffect_ShowText::pool() {
    static core::Pool<ControllerEffect_ShowText> p;
    return p;
}

std::vector<std::shared_ptr<ControllerEffect_ShowText>>& ControllerEffect_ShowText::showing() {
    static std::vector<std::shared_ptr<ControllerEffect_ShowText>> list;
    return list;
}

void ControllerEffect_ShowText::ResetStatics() {
    // Calls Uninitialize rather than Back, since Back erases from showing() and would disturb this
    // loop.
    for (const auto& c : showing()) c->Uninitialize();
    showing().clear();
    pool().Clear();
}

std::shared_ptr<ControllerEffect_ShowText> ControllerEffect_ShowText::Create(
    const ShowText& rInfo, const std::shared_ptr<engine::Transform>& rParent) {
    auto c = pool().Pop();
    if (!c) return nullptr;
    const int life = c->m_life;
    // While it is out of the pool, its pending steps and then its label keep the controller.
    core::DelayEvents::Add(core::Handler::Bind(c.get(), &kDelayKey,
                                               [c, life, rInfo, rParent] {
                                                   // If the use began with m_life 3 and Back has since
                                                   // made it 4, the step still holds 3 and does
                                                   // nothing.
                                                   if (c->m_life == life) c->Initialize(rInfo, rParent);
                                               }),
                           rInfo.delay);
    return c;
}

void ControllerEffect_ShowText::Initialize(const ShowText& rInfo, const std::shared_ptr<engine::Transform>& rParent) {
    if (!rParent) {
        // No label exists yet, so Back is enough and Uninitialize is not needed.
        Back();
        return;
    }
    const std::string asset = rInfo.assets.value_or("");
    auto self = shared_from_this();
    const int life = m_life;
    level::Level::PrepareAssetStatic(asset, [self, life, rInfo, rParent](const level::PreloadObject*) {
        if (self->m_life == life) self->Show(rInfo, rParent);
    });
}

void ControllerEffect_ShowText::Show(const ShowText& rInfo, const std::shared_ptr<engine::Transform>& rParent) {
    const std::string asset = rInfo.assets.value_or("");
    auto templ = level::Level::GetPreloadObjectStatic(asset, false);
    if (!templ) {
        core::Logger::LogError("显示文本失败，找不到资源：{0}", asset);
        Back();
        return;
    }
    root = util::UiExtensionMethods::AddNewChild(rParent, templ);
    if (!root) {
        Back();
        return;
    }
    auto o = root->gameObject();
    auto text = o->Find("bg/Text");
    nameText = text ? text->GetComponent<engine::Text>() : nullptr;
    NameObj = o->Find("bg");
    if (NameObj) NameObj->GetOrAddComponent<ui::Board>()->camera = level::Level::currentMainCamera();
    showing().push_back(shared_from_this());
    root->SetLocalScale(engine::Vector3{0.01f, 0.01f, 0.01f});
    root->SetLocalPosition(engine::Vector3{rInfo.offset.x, rInfo.offset.y, 0});
    util::UiTextFunctions::SetText(nameText, rInfo.showTextId, 0);
    if (text) text->SetActive(true);
    const auto tweens = o->GetComponents<ui::TweenBase>();
    // The full count is set before the first PlayForward, so a tween that completes early cannot
    // be taken for the last one.
    tweenCount = static_cast<int>(tweens.size());
    for (const auto& t : tweens) {
        // The listener captures a plain this, which relies on the entry in showing() made above to
        // keep the controller alive.
        t->onComplete.AddListener([this](bool) { OnTweenComplete(); }, &kTweenKey, "OnTweenComplete");
        t->PlayForward();
    }
    core::EventManager::AddEventListener(kShotUIState,
                                         core::Handler(this, &ControllerEffect_ShowText::OnCameraShotUIState,
                                                       kShotUIState));
}

void ControllerEffect_ShowText::OnCameraShotUIState(core::Event_& e) {
    if (!root) return;
    // A parameter that is not a bool yields a null pointer and counts as "not hidden", so the
    // label is shown.
    const auto* hide = std::any_cast<bool>(&e.param1);
    const bool hidden = hide && *hide;
    root->gameObject()->SetActive(!hidden);
    if (hidden) return;
    // The tweens are resumed only after the object is active again.
    for (const auto& t : root->gameObject()->GetComponents<ui::TweenBase>()) t->Resum();
}

void ControllerEffect_ShowText::OnTweenComplete() {
    if (--tweenCount > 0) return;
    // Uninitialize needs root to destroy the label, so it runs before the controller is handed
    // back and PoolReset can clear that pointer.
    Uninitialize();
    Back();
}

void ControllerEffect_ShowText::Uninitialize() {
    if (root) engine::Destroy(root->gameObject());
    core::EventManager::RemoveEventListener(kShotUIState,
                                            core::Handler(this, &ControllerEffect_ShowText::OnCameraShotUIState,
                                                          kShotUIState));
}

void ControllerEffect_ShowText::Back() {
    ++m_life;  // steps still pending for this use do nothing
    // Holds a reference across the erase, which may drop the list's own one, until it is moved
    // into the pool.
    auto self = shared_from_this();
    std::erase(showing(), self);
    pool().Back(std::move(self));
}

void ControllerEffect_ShowText::PoolReset() {
    NameObj.reset();
    nameText.reset();
    root.reset();
    tweenCount = 0;
}

}  // namespace view
