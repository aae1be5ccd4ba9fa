/*
 * Turns the state of mouse button 0 into UI pointer events, at most once per frame. Process finds
 * the object under the pointer, then handles press, drag and release in that order, so a press and
 * release in one frame both take effect. The steps share `m_pointer`, which also carries the press
 * and drag targets from frame to frame and is what the handlers receive. Targets are held as Refs
 * and read again before use, because a handler may destroy them.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace Engine {

void EventSystem::Reflect(FieldList& f) {
    f.Field("m_dragThreshold", &EventSystem::m_dragThreshold);
}
ENGINE_REGISTER_COMPONENT(EventSystem, "EventSystem");

namespace {

// Kept in order of enabling, so the last entry is the current system and disabling it hands over
// to the one enabled before.
std::vector<Ref<EventSystem>>& Enabled() {
    static std::vector<Ref<EventSystem>> s_enabled;
    return s_enabled;
}

// Components that are not Behaviours have no enabled flag, so for them only the object's active
// state counts.
bool Live(const Component* c) {
    if (!c || c->IsDestroyed()) return false;
    if (auto* b = dynamic_cast<const Behaviour*>(c)) return b->isActiveAndEnabled();
    return c->gameObject()->activeInHierarchy();
}

// Collects Refs before any handler runs, so handlers may add or destroy components without
// breaking the caller's loop.
template <class H>
std::vector<Ref<Component>> HandlersOn(GameObject* go) {
    std::vector<Ref<Component>> out;
    for (const auto& c : go->components()) {
        if (dynamic_cast<H*>(c.get()) && Live(c.get())) out.emplace_back(c.get());
    }
    return out;
}

/// The object nearest to `go` (itself or a parent) with a live handler of kind H.
template <class H>
GameObject* HandlerObject(GameObject* go) {
    for (GameObject* o = go; o; o = o->ParentObject()) {
        if (!HandlersOn<H>(o).empty()) return o;
    }
    return nullptr;
}

/// Calls `f` on every handler of kind H on `target` (not its parents); handlers destroyed by an
/// earlier one in the same call are skipped.
template <class H, class F>
bool Execute(GameObject* target, F&& f) {
    if (!target) return false;
    const auto handlers = HandlersOn<H>(target);
    for (const auto& ref : handlers) {
        Component* c = ref.Get();
        // Tested again because an earlier handler may have disabled this one or deactivated its
        // object.
        if (c && Live(c)) f(*dynamic_cast<H*>(c));
    }
    return !handlers.empty();
}

}  // namespace

void EventSystem::OnEnable() {
    auto& list = Enabled();
    // Removing itself first avoids a duplicate and moves a re-enabled system to the end, making it
    // current.
    std::erase_if(list, [this](const Ref<EventSystem>& r) { return !r || r.Get() == this; });
    list.emplace_back(this);
    UISystem::Current();  // attaches the frame hooks
}

void EventSystem::OnDisable() {
    std::erase_if(Enabled(), [this](const Ref<EventSystem>& r) { return !r || r.Get() == this; });
    SetSelectedGameObject(nullptr);
}

EventSystem* EventSystem::current() {
    auto& list = Enabled();
    std::erase_if(list, [](const Ref<EventSystem>& r) { return !r; });
    return list.empty() ? nullptr : list.back().Get();
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
    GameObject* old = m_selected.Get();
    if (old == object) return;
    // Stored before the messages go out, so a handler may change the selection itself. If A's
    // OnDeselect selects C while B is being selected, the nested call notifies C, and the test
    // below then keeps B from getting a late OnSelect.
    m_selected = object;
    if (old) Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
    if (object && m_selected.Get() == object) {
        Execute<ISelectHandler>(object, [](ISelectHandler& h) { h.OnSelect(); });
    }
}

std::vector<RaycastResult> EventSystem::RaycastAll(const glm::vec2& screenPoint) const {
    UISystem* ui = UISystem::Current();
    return ui ? ui->RaycastAll(screenPoint) : std::vector<RaycastResult>{};
}

bool EventSystem::IsPointerOverGameObject() const {
    // Once Process has run this frame its answer is reused; before that, a fresh raycast is made.
    if (m_processedFrame == Time::FrameCount()) return m_pointerOver;
    return !RaycastAll(Input::MousePosition()).empty();
}

void EventSystem::Process() {
    // A second call in the same frame does nothing, so one press or release is not handled twice.
    if (m_processedFrame == Time::FrameCount()) return;
    m_processedFrame = Time::FrameCount();
    UISystem* ui = UISystem::Current();
    // Comes before the raycast so that hits are tested against the updated layout.
    if (ui) ui->UpdateLayoutIfStructureChanged();

    const glm::vec2 pos = Input::MousePosition();
    m_pointer.delta = pos - m_lastPosition;
    m_pointer.position = pos;
    m_lastPosition = pos;
    RaycastKey key;
    key.position = pos;
    if (World* w = World::Current()) {
        key.hierarchy = w->HierarchyVersion();
        key.canvases = w->LiveVersion<Canvas>();
        key.graphics = w->LiveVersion<Graphic>();
    }
    if (ui) key.order = ui->CanvasOrderVersion();
    key.width = Screen::Width();
    key.height = Screen::Height();
    const bool stateChanged = Input::GetMouseButtonDown(0) || Input::GetMouseButtonUp(0);
    // The last hit is reused while the pointer, hierarchy, canvases, graphics and screen size stay
    // the same; a press or release raycasts regardless.
    if (stateChanged || !(key == m_raycastKey)) {
        const auto hits = RaycastAll(pos);
        m_over = hits.empty() ? nullptr : hits.front().gameObject.Get();
        m_raycastKey = key;
    }
    GameObject* over = m_over.Get();
    m_pointerOver = over != nullptr;
    m_pointer.pointerEnter = over;
    m_pressConsumed = false;

    if (Input::GetMouseButtonDown(0)) {
        m_pressed = true;
        m_pressConsumed = over != nullptr;
        m_pointer.pressPosition = pos;
        // Drops the jump from the last position to the press point, so it is not sent as drag
        // movement if the drag begins in this same frame.
        m_pointer.delta = glm::vec2(0.f);
        m_pointer.rawPointerPress = over;
        m_pointer.eligibleForClick = true;
        m_pointer.dragging = false;

        // Selection follows the press: the interactable selectable under the pointer, or none.
        GameObject* selectable = nullptr;
        // The nearest enabled selectable decides: if it is not interactable the walk still stops,
        // and the press clears the selection instead of selecting a parent.
        for (GameObject* o = over; o; o = o->ParentObject()) {
            if (auto* s = o->GetComponent<Selectable>(); s && s->isActiveAndEnabled()) {
                if (s->IsInteractable()) selectable = o;
                break;
            }
        }
        SetSelectedGameObject(selectable);

        GameObject* press = HandlerObject<IPointerDownHandler>(over);
        Execute<IPointerDownHandler>(
            press, [this](IPointerDownHandler& h) { h.OnPointerDown(m_pointer); });
        // An object that handles only clicks still becomes the press target, since the release
        // compares against it.
        if (!press) press = HandlerObject<IPointerClickHandler>(over);
        m_pointer.pointerPress = press;
        m_pointer.pointerDrag = HandlerObject<IDragHandler>(over);
    }

    if (m_pressed && Input::GetMouseButton(0)) {
        GameObject* drag = m_pointer.pointerDrag.Get();
        // Distance is taken from the press point, not from the last frame: with a threshold of 10,
        // a press at (100, 100) starts dragging at (106, 108).
        if (drag && !m_pointer.dragging &&
            glm::length(pos - m_pointer.pressPosition) >= std::max(0.f, m_dragThreshold)) {
            m_pointer.dragging = true;
            Execute<IBeginDragHandler>(drag,
                                       [this](IBeginDragHandler& h) { h.OnBeginDrag(m_pointer); });
            // A drag taken by another object (a scroll view around a button) cancels the press.
            GameObject* press = m_pointer.pointerPress.Get();
            if (press && press != drag) {
                Execute<IPointerUpHandler>(
                    press, [this](IPointerUpHandler& h) { h.OnPointerUp(m_pointer); });
                m_pointer.eligibleForClick = false;
                // With no press target left, the release sends neither a second OnPointerUp nor a
                // click.
                m_pointer.pointerPress = nullptr;
            }
        }
        if (m_pointer.dragging && m_pointer.delta != glm::vec2(0.f)) {
            Execute<IDragHandler>(m_pointer.pointerDrag.Get(),
                                  [this](IDragHandler& h) { h.OnDrag(m_pointer); });
        }
    }

    if (m_pressed && Input::GetMouseButtonUp(0)) {
        m_pressed = false;
        GameObject* press = m_pointer.pointerPress.Get();
        Execute<IPointerUpHandler>(press,
                                   [this](IPointerUpHandler& h) { h.OnPointerUp(m_pointer); });
        // Looked up from the object under the pointer now, so pressing one child of a button and
        // releasing over another still clicks, while releasing outside it does not.
        GameObject* clickTarget = HandlerObject<IPointerClickHandler>(over);
        if (press && press == clickTarget && m_pointer.eligibleForClick) {
            m_pointer.clickCount += 1;
            Execute<IPointerClickHandler>(
                press, [this](IPointerClickHandler& h) { h.OnPointerClick(m_pointer); });
        }
        if (m_pointer.dragging) {
            Execute<IEndDragHandler>(m_pointer.pointerDrag.Get(),
                                     [this](IEndDragHandler& h) { h.OnEndDrag(m_pointer); });
        }
        // Cleared after all release messages, so the click and end-drag handlers can still read
        // the drag state and targets.
        m_pointer.dragging = false;
        m_pointer.pointerPress = nullptr;
        m_pointer.pointerDrag = nullptr;
        m_pointer.rawPointerPress = nullptr;
    }
}

}  // namespace Engine
