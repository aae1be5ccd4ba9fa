#pragma once
// Group settings for a UI subtree: alpha multiplies every graphic below, `m_interactable` false
// makes every selectable below non-interactable, `m_blocksRaycasts` false lets the pointer pass
// through every graphic below. With `m_ignoreParentGroups` the groups above are not consulted.
// A disabled group has no effect.

#include "engine/scene/Component.h"
#include "engine/scene/Reflection.h"

namespace Engine {

class CanvasGroup final : public Behaviour {
public:
    static void Reflect(FieldList& f);

    float alpha() const { return m_alpha; }
    void SetAlpha(float a) { m_alpha = a < 0.f ? 0.f : (a > 1.f ? 1.f : a); }
    bool interactable() const { return m_interactable; }
    void SetInteractable(bool v) { m_interactable = v; }
    bool blocksRaycasts() const { return m_blocksRaycasts; }
    void SetBlocksRaycasts(bool v) { m_blocksRaycasts = v; }
    bool ignoreParentGroups() const { return m_ignoreParentGroups; }

    /// What the groups on `object` and above it say, up to a group that ignores its parents.
    struct Effect {
        float alpha = 1.f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static Effect Combined(const GameObject* object);

    float m_alpha = 1.f;
    bool m_interactable = true;
    bool m_blocksRaycasts = true;
    bool m_ignoreParentGroups = false;
};

}  // namespace Engine
