#pragma once
// What the event system tells UI components about the pointer, and the handler interfaces a
// component implements to hear it. A handler receives an event when it sits on the object the
// pointer hit or on one of its parents (the nearest one that handles that kind of event).

#include <glm/glm.hpp>

#include "engine/scene/Object.h"

namespace Engine {

class GameObject;

struct PointerEventData {
    /// Pixels, origin bottom-left.
    glm::vec2 position{0.f};
    glm::vec2 pressPosition{0.f};
    /// Movement since the last event, in pixels.
    glm::vec2 delta{0.f};
    /// The object the pointer is over (topmost raycast target), null when none.
    Ref<GameObject> pointerEnter;
    /// The object that received the press (its pointer-down handler, else its click handler).
    Ref<GameObject> pointerPress;
    /// The object receiving drag events.
    Ref<GameObject> pointerDrag;
    /// The raw object hit at press time.
    Ref<GameObject> rawPointerPress;
    bool dragging = false;
    /// Set by a handler to stop the event system from treating the pointer as a click.
    bool eligibleForClick = false;
    /// Clicks in a row on the same object.
    int clickCount = 0;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& data) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& data) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& data) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& data) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& data) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& data) = 0;
};
class ISelectHandler {
public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() = 0;
};
class IDeselectHandler {
public:
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect() = 0;
};

}  // namespace Engine
