/*
 * Offers helpers on UI objects: switching them on and off, long-press and key events, building and
 * listing children, paths, colour saturation and particle control. Most helpers test their target
 * with Live first and return quietly, or with an empty result, when it fails. The press and key
 * helpers find their components through the types in UiComponentTypes and use them through base
 * classes, so they yield nothing while no type is set. Key handlers are kept in one event per key,
 * which Invoke fires on key down.
 */
#include "util/UiExtensions.h"

#include <algorithm>

namespace util {

void UiExtensionMethods::SafeSetActive(const std::shared_ptr<engine::Component>& target, bool enable) {
    if (!engine::Live(target)) return;
    auto go = target->gameObject();
    if (engine::Live(go)) go->SetActive(enable);
}

void UiExtensionMethods::SafeSetActive(const Object& go, bool enable) {
    if (engine::Live(go)) go->SetActive(enable);
}

void UiExtensionMethods::SetInteractable(const std::shared_ptr<engine::Button>& button, bool enable) {
    if (!engine::Live(button)) return;
    button->SetInteractable(enable);
    // The graphic follows the button, so that a disabled button's graphic no longer takes pointer
    // hits. It is held weakly and may be gone, hence the lock and the test.
    if (auto g = button->targetGraphic.lock(); engine::Live(g)) g->raycastTarget = enable;
}

namespace {

// Shared way from a button to its press component. With `add` a lacking component is attached;
// without it the object is left unchanged, as suits a mere question. The result is null when no
// type is set, the button or its object is not live, or the component is not a PressButtonBase.
std::shared_ptr<PressButtonBase> PressOf(const std::shared_ptr<engine::Button>& button, bool add) {
    const engine::ComponentType* type = UiComponentTypes::pressButton.Or(nullptr);
    if (!type || !engine::Live(button)) return nullptr;
    auto go = button->gameObject();
    if (!engine::Live(go)) return nullptr;
    return std::dynamic_pointer_cast<PressButtonBase>(add ? go->GetOrAddComponent(*type) : go->GetComponent(*type));
}

}  // namespace

bool UiExtensionMethods::pressed(const std::shared_ptr<engine::Button>& button) {
    auto p = PressOf(button, false);
    // A button that was never given a press component counts as not pressed.
    return engine::Live(p) && p->pressed();
}

void UiExtensionMethods::SetPressDelay(const std::shared_ptr<engine::Button>& button, float delay) {
    if (auto p = PressOf(button, true)) p->pressDelay = delay;
}

void UiExtensionMethods::SetPressEnabled(const std::shared_ptr<engine::Button>& button, bool enabled, float delay) {
    if (enabled) {
        if (auto p = PressOf(button, true)) p->pressDelay = delay;
    } else if (auto p = PressOf(button, false)) {
        // Looked up without adding, so a button is not given the component just to have it
        // switched off.
        p->SetEnabled(false);
    }
}

// Attaches the component if needed, so a listener can be added at once. The returned pointer owns
// nothing: it must not be kept beyond the component's life, and it can be null.
PressButtonBase::ButtonPressedEvent* UiExtensionMethods::onPressed(const std::shared_ptr<engine::Button>& button) {
    auto p = PressOf(button, true);
    return p ? &p->onPressed() : nullptr;
}

InputListenerBase::KeyEvent* UiExtensionMethods::keyEvent(const std::shared_ptr<engine::Selectable>& sel) {
    const engine::ComponentType* type = UiComponentTypes::inputListener.Or(nullptr);
    if (!type || !engine::Live(sel)) return nullptr;
    auto listener = std::dynamic_pointer_cast<InputListenerBase>(GetComponentDefault(sel, *type));
    return listener ? &listener->keyEvent() : nullptr;
}

InputListenerBase::KeyEvent::Token InputListenerBase::KeyEvent::AddListener(engine::KeyCode key, _KeyEvent::Fn handler,
                                                                            const void* receiver, std::string method) {
    // The index operator makes an empty slot for a new key, which is filled at once; the other
    // methods call through the stored pointer without a null test.
    auto& event = m_events[key];
    if (!event) event = std::make_shared<_KeyEvent>();
    return event->AddListener(std::move(handler), receiver, std::move(method));
}

bool InputListenerBase::KeyEvent::RemoveListener(engine::KeyCode key, Token handler) {
    auto it = m_events.find(key);
    return it != m_events.end() && it->second->RemoveListener(handler);
}

bool InputListenerBase::KeyEvent::RemoveListener(engine::KeyCode key, const void* receiver, std::string_view method) {
    auto it = m_events.find(key);
    return it != m_events.end() && it->second->RemoveListener(receiver, method);
}

void InputListenerBase::KeyEvent::RemoveAllListener(engine::KeyCode key) {
    // The listeners go but the key's event stays in the table, ready for later ones.
    if (auto it = m_events.find(key); it != m_events.end()) it->second->RemoveAllListeners();
}

int InputListenerBase::KeyEvent::listenerCount(engine::KeyCode key) const {
    auto it = m_events.find(key);
    return it == m_events.end() ? 0 : it->second->listenerCount();
}

void InputListenerBase::KeyEvent::Invoke() const {
    if (m_events.empty()) return;
    // A handler may edit the table: walk a copy of the events it had.
    const auto events = m_events;
    // The copy shares the events themselves, so they outlive a change of the table. A key first
    // added by a handler is not looked at until the next Invoke.
    for (const auto& [key, event] : events)
        if (engine::Input::GetKeyDown(key)) event->Invoke(key);
}

namespace {
UiExtensionMethods::Trans Settle(const UiExtensionMethods::Object& made, const UiExtensionMethods::Trans& parent) {
    if (!made || !engine::Live(parent)) return nullptr;  // a made copy stays at the top of the scene
    auto t = made->transform();
    // The parent comes first, because the local values set next are relative to it. They leave the
    // child at the parent's origin, unrotated and at scale one.
    t->SetParent(parent, true);
    t->SetLocalPosition(engine::Vector3::zero());
    t->SetLocalRotation(engine::Quaternion::identity());
    t->SetLocalScale(engine::Vector3::one());
    return t;
}
}  // namespace

UiExtensionMethods::Trans UiExtensionMethods::AddNewChild(const Trans& parent, const Object& templ) {
    return Settle(engine::GameObject::Instantiate(templ), parent);
}

UiExtensionMethods::Trans UiExtensionMethods::AddNewChild(const Trans& parent) {
    return Settle(engine::GameObject::Create("child"), parent);
}

std::shared_ptr<engine::RectTransform> UiExtensionMethods::AddNewUIChild(
    const std::shared_ptr<engine::RectTransform>& parent) {
    auto made = engine::GameObject::Create("child");
    if (!engine::Live(parent)) return nullptr;
    auto rect = made->GetOrAddComponent<engine::RectTransform>();
    rect->SetParent(parent, true);
    rect->SetAnchoredPosition(engine::Vector2(0, 0));
    rect->SetLocalRotation(engine::Quaternion::identity());
    rect->SetLocalScale(engine::Vector3::one());
    return made->rectTransform();
}

void UiExtensionMethods::RemoveChildren(const Trans& t, bool includeInactive) {
    if (!engine::Live(t)) return;
    // Walks from the last child to the first, so that a child leaving the list does not shift
    // those still to be visited.
    for (int i = t->childCount() - 1; i >= 0; --i) {
        auto c = t->GetChild(i)->gameObject();
        // activeSelf is the child's own flag: a child switched on under an inactive parent is
        // still removed.
        if (includeInactive || c->activeSelf()) engine::Destroy(c);
    }
}

// No value means that the transform is not live; a live one without children gives an empty list.
std::optional<std::vector<UiExtensionMethods::Trans>> UiExtensionMethods::GetChildList(const Trans& trans) {
    if (!engine::Live(trans)) return std::nullopt;
    std::vector<Trans> out;
    for (int i = 0; i < trans->childCount(); ++i) out.push_back(trans->GetChild(i));
    return out;
}

// A negative start or count is taken as 0, and the range ends at the last child: with 5 children,
// start 3 and count 4 give children 3 and 4.
std::optional<std::vector<UiExtensionMethods::Trans>> UiExtensionMethods::GetChildList(const Trans& trans,
                                                                                       int startIndex, int count) {
    if (!engine::Live(trans)) return std::nullopt;
    startIndex = std::max(startIndex, 0);
    count = std::max(count, 0);
    std::vector<Trans> out;
    for (int i = startIndex; i < trans->childCount() && static_cast<int>(out.size()) < count; ++i)
        out.push_back(trans->GetChild(i));
    return out;
}

void UiExtensionMethods::SetRectTransformAsStrench(const Trans& transform) {
    auto rect = std::dynamic_pointer_cast<engine::RectTransform>(transform);
    // A plain transform has no anchors, so it is left unchanged, as is null.
    if (!rect) return;
    rect->SetAnchorMin({0, 0});
    // With the anchors on the parent's opposite corners, the zero size difference below makes the
    // rectangle as large as the parent.
    rect->SetAnchorMax({1, 1});
    rect->SetSizeDelta({0, 0});
    // Only z is changed here; the anchored position set next settles x and y.
    rect->SetLocalPosition({rect->localPosition().x, rect->localPosition().y, 0});
    rect->SetAnchoredPosition({0, 0});
    rect->SetLocalScale(engine::Vector3::one());
}

// Names are gathered from the object upwards and joined in reverse. For Canvas, Panel and Button,
// root "Canvas" gives "Panel/Button"; an empty root, or one that no ancestor bears, gives the full
// path.
std::string UiExtensionMethods::GetPath(const std::shared_ptr<engine::Component>& component, std::string_view root) {
    if (!component) return {};
    std::vector<std::string> names;
    for (auto o = component->gameObject(); engine::Live(o); o = o->parent()) {
        // The component's own object is exempt, so its name is in the path even when it equals the
        // root.
        if (!root.empty() && o != component->gameObject() && o->name() == root) break;
        names.push_back(o->name());
    }
    std::string path;
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        if (!path.empty()) path += '/';
        path += *it;
    }
    return path;
}

void UiExtensionMethods::SetGray(const Trans& t, bool gray) {
    if (!engine::Live(t)) return;
    for (auto& g : t->gameObject()->GetComponentsInChildren<engine::Graphic>(false)) {
        g->SetSaturation(gray ? 0.0f : 1.0f);
        // Marked after the new saturation is set, so that a rebuild reads the new value.
        g->SetAllDirty();
    }
}

void UiExtensionMethods::SetSaturation(const Object& t, float saturation, bool containChild) {
    if (!engine::Live(t)) return;
    auto graphics =
        containChild ? t->GetComponentsInChildren<engine::Graphic>(true) : t->GetComponents<engine::Graphic>();
    for (auto& g : graphics) g->SetSaturation(saturation);
}

void UiExtensionMethods::SetKeyWord(const std::shared_ptr<engine::Material>& material, const std::string& keyword,
                                    bool enable) {
    if (!material) return;
    if (enable) material->EnableKeyword(keyword);
    else material->DisableKeyword(keyword);
}

std::shared_ptr<engine::Sprite> UiExtensionMethods::ToSprite(const std::shared_ptr<engine::Texture2D>& texture) {
    return texture ? engine::Sprite::Create(texture) : nullptr;
}

void UiExtensionMethods::PauseResumAllParticles(const Object& go, bool pause) {
    // The first call attaches the helper component. SetSimulationSpeed uses the same one, so pause
    // and speed are handled in one place.
    if (engine::Live(go)) go->GetOrAddComponent<PauseResumParticles>()->PauseResum(pause);
}

void UiExtensionMethods::SetSimulationSpeed(const Object& go, float speed) {
    if (engine::Live(go)) go->GetOrAddComponent<PauseResumParticles>()->UpdateSpeed(speed);
}

void UiExtensionMethods::SetRealtimeParticle(const Object& go, bool realtime) {
    if (engine::Live(go)) go->GetOrAddComponent<RealtimeParticle>()->SetRealtime(realtime);
}

}  // namespace util
