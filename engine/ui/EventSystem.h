#pragma once
// Delivers the primary pointer to the UI: press, release and click on the topmost raycast target
// (and on the nearest parent that handles each event), drags once the pointer moved more than
// `m_dragThreshold` pixels while pressed. It keeps the selected object (the interactable
// selectable pressed last, none after a press elsewhere). It runs in the frame's Input phase, so
// by the time world code updates, IsPointerOverGameObject tells whether the UI has the pointer.
// One event system is current: the most recently enabled one.

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Reflection.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/UISystem.h"

namespace Engine {

class EventSystem final : public Behaviour {
public:
    static void Reflect(FieldList& f);
    void OnEnable() override;
    void OnDisable() override;

    /// The current event system, null when none is enabled.
    static EventSystem* current();

    GameObject* currentSelectedGameObject() const { return m_selected.Get(); }
    /// Selects `object` (null clears), telling the old and the new selection.
    void SetSelectedGameObject(GameObject* object);
    /// Whether the pointer is over a UI raycast target (as of this frame's pointer processing,
    /// or now when the event system has not processed this frame yet).
    bool IsPointerOverGameObject() const;
    /// Whether the press of this frame went to the UI (world code should then ignore it).
    bool pressConsumed() const { return m_pressConsumed; }

    /// Handles this frame's pointer input (the UI system calls it each frame). The pointer is
    /// raycast again only when it moved, was pressed or released, or the UI's structure changed.
    void Process();
    /// Raycast targets under a point, topmost first.
    std::vector<RaycastResult> RaycastAll(const glm::vec2& screenPoint) const;

    const PointerEventData& pointer() const { return m_pointer; }

    float m_dragThreshold = 10.f;

private:
    PointerEventData m_pointer;
    Ref<GameObject> m_selected;
    bool m_pressed = false;
    bool m_pointerOver = false;
    bool m_pressConsumed = false;
    long m_processedFrame = -1;
    glm::vec2 m_lastPosition{0.f};
    /// What the last raycast saw: while the pointer rests and the UI's structure stays, the
    /// answer stands and the raycast is not repeated.
    struct RaycastKey {
        glm::vec2 position{0.f};
        long hierarchy = -1, canvases = -1, graphics = -1, order = -1;
        int width = -1, height = -1;
        bool operator==(const RaycastKey&) const = default;
    };
    RaycastKey m_raycastKey;
    Ref<GameObject> m_over;
};

}  // namespace Engine
