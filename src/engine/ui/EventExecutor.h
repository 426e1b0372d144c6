#pragma once
// UI event delivery: the event kinds, the handler interfaces a component implements to receive them, and the
// executor that delivers one kind to the handler components of a target object.
//
// Every delivery to a handler first raises onPreExecute(target, kind) (when it has listeners), so a hook sees
// each event once per receiving component, before that component reacts; m_currentTarget is the object whose
// handlers are being called (restored after each, so nested deliveries see their own).
#include <cstdint>
#include <memory>

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Camera;
class GameObject;

// Name, value, handler interface, handler method and event data type of every kind.
#define ENGINE_UI_EVENT_KINDS(X)                                                                                \
    X(PointerEnter, 1, IPointerEnterHandler, OnPointerEnter, PointerEventData)                                  \
    X(PointerExit, 2, IPointerExitHandler, OnPointerExit, PointerEventData)                                     \
    X(PointerDown, 3, IPointerDownHandler, OnPointerDown, PointerEventData)                                     \
    X(PointerUp, 4, IPointerUpHandler, OnPointerUp, PointerEventData)                                           \
    X(PointerClick, 5, IPointerClickHandler, OnPointerClick, PointerEventData)                                  \
    X(BeginDrag, 6, IBeginDragHandler, OnBeginDrag, PointerEventData)                                           \
    X(InitializePotentialDrag, 7, IInitializePotentialDragHandler, OnInitializePotentialDrag, PointerEventData) \
    X(Drag, 8, IDragHandler, OnDrag, PointerEventData)                                                          \
    X(EndDrag, 9, IEndDragHandler, OnEndDrag, PointerEventData)                                                 \
    X(Drop, 10, IDropHandler, OnDrop, PointerEventData)                                                         \
    X(Scroll, 11, IScrollHandler, OnScroll, PointerEventData)                                                   \
    X(UpdateSelected, 12, IUpdateSelectedHandler, OnUpdateSelected, BaseEventData)                              \
    X(Select, 13, ISelectHandler, OnSelect, BaseEventData)                                                      \
    X(Deselect, 14, IDeselectHandler, OnDeselect, BaseEventData)                                                \
    X(Move, 15, IMoveHandler, OnMove, AxisEventData)                                                            \
    X(Submit, 16, ISubmitHandler, OnSubmit, BaseEventData)                                                      \
    X(Cancel, 17, ICancelHandler, OnCancel, BaseEventData)

#define ENGINE_UI_EVENT_ENUM(name, value, iface, method, data) name = value,
// Default is never delivered.
enum class EventInterfaceTypes : int32_t { Default = 0, ENGINE_UI_EVENT_KINDS(ENGINE_UI_EVENT_ENUM) };
#undef ENGINE_UI_EVENT_ENUM
const char* EventInterfaceTypesName(EventInterfaceTypes kind);

class BaseEventData {
public:
    virtual ~BaseEventData() = default;
    bool used = false;
    void Use() { used = true; }
};

class PointerEventData : public BaseEventData {
public:
    enum class InputButton { Left = 0, Right = 1, Middle = 2 };
    int pointerId = 0;                       // finger ID, -1 for the left mouse button
    InputButton button = InputButton::Left;  // touches press as the left button
    Vector2 position;
    Vector2 delta;
    Vector2 pressPosition;
    Vector2 scrollDelta;
    int clickCount = 0;
    bool eligibleForClick = false;
    bool dragging = false;
    std::shared_ptr<GameObject> pointerEnter;           // the handler object under the pointer
    std::shared_ptr<GameObject> pointerCurrentRaycast;  // the object hit under the pointer this frame
    std::shared_ptr<GameObject> pointerPress;           // the object that took the press
    std::shared_ptr<GameObject> rawPointerPress;        // the object hit by the press
    std::shared_ptr<GameObject> pointerDrag;            // the object that drags
    std::shared_ptr<Camera> pressEventCamera;           // the camera of the canvas that took the press; none: overlay
};

class AxisEventData : public BaseEventData {
public:
    Vector2 moveVector;
};

#define ENGINE_UI_EVENT_INTERFACE(name, value, iface, method, data) \
    class iface {                                                   \
    public:                                                         \
        virtual ~iface();                                           \
        virtual void method(data& eventData) = 0;                   \
    };
ENGINE_UI_EVENT_KINDS(ENGINE_UI_EVENT_INTERFACE)
#undef ENGINE_UI_EVENT_INTERFACE

class EventExecutor {
public:
    using EventPreExecute = UIEvent<const std::shared_ptr<GameObject>&, EventInterfaceTypes>;
    static inline EventPreExecute onPreExecute;
    static inline std::shared_ptr<GameObject> m_currentTarget;

    // Delivers the kind to every active and enabled handler component of the target, in component order.
    // Returns whether one took it. Data of the wrong type for the kind reaches nobody.
    static bool Execute(const std::shared_ptr<GameObject>& target, BaseEventData& data, EventInterfaceTypes kind);
    // Delivers to the first object from the target up its parents that handles the kind; returns that object.
    static std::shared_ptr<GameObject> ExecuteHierarchy(const std::shared_ptr<GameObject>& root, BaseEventData& data,
                                                        EventInterfaceTypes kind);
    // The first object from the target up its parents with an active handler of the kind.
    static std::shared_ptr<GameObject> GetEventHandler(const std::shared_ptr<GameObject>& root,
                                                       EventInterfaceTypes kind);
    static bool CanHandle(const std::shared_ptr<GameObject>& target, EventInterfaceTypes kind);
};

// A component that hands every kind of event to listeners by kind.
class EventTrigger : public Component
#define ENGINE_UI_EVENT_BASE(name, value, iface, method, data) , public iface
                     ENGINE_UI_EVENT_KINDS(ENGINE_UI_EVENT_BASE)
#undef ENGINE_UI_EVENT_BASE
{
    ENGINE_COMPONENT(EventTrigger)
public:
    EventTrigger() = default;
    EventTrigger(const EventTrigger&) = default;

    using Entry = UIEvent<BaseEventData&>;
    Entry& Trigger(EventInterfaceTypes kind);

#define ENGINE_UI_EVENT_OVERRIDE(name, value, iface, method, data) \
    void method(data& eventData) override { Trigger(EventInterfaceTypes::name).Invoke(eventData); }
    ENGINE_UI_EVENT_KINDS(ENGINE_UI_EVENT_OVERRIDE)
#undef ENGINE_UI_EVENT_OVERRIDE

private:
    Entry entries_[18];
};

}  // namespace engine
