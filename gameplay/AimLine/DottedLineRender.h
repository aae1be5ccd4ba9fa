#pragma once
// A cannon's aim line while the player holds a press: a direct line from the cannon along its
// direction of fire up to the first wall the shot would reach, and a shorter bounce line for the
// path after the first reflection, fading out. The level's aim length limits both, so harder
// levels show less of the path. Main thread only.

#include <vector>

#include "engine/math/Color.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Routine.h"

class DottedLineRender : public Engine::Behaviour {
public:
    /// The direct line stops this far before the wall.
    static constexpr float BULLET_RADIOUS = 0.01f;
    /// Duration of the hide fade, seconds.
    static constexpr float HIDE_TIME = 0.2f;

    static void Reflect(Engine::FieldList& f);

    void Awake() override;
    void Start() override;

    /// Recomputes and shows both lines (called each frame while the cannon aims).
    void DrawDottedLine();
    /// Fades both lines out over 0.2 s, once until the next draw.
    void Hide();

    Engine::Color DotColour() const { return m_dotColour; }
    void SetDotColour(const Engine::Color& colour) { m_dotColour = colour; }

    /// Index 0 the direct line, 1 the bounce line; null before creation.
    Engine::LineRenderer* AimLine(int index) const;
    bool IsHidden() const { return m_hidden; }
    float TotalFadeDistance() const { return m_totalFadeDistance; }
    float BounceFadeDistance() const { return m_bounceFadeDistance; }
    /// Sets the aim lengths that the component otherwise reads when it starts.
    void SetFadeDistances(float total, float bounce) {
        m_totalFadeDistance = total;
        m_bounceFadeDistance = bounce;
    }

    // Editor-set.
    Engine::Ref<Engine::GameObject> m_aimLineModel;
    Engine::Color m_dotColour = Engine::Color::White();
    Engine::LayerMask m_rayCollidesWith = Engine::LayerMask(~0);

private:
    Engine::Routine HideRoutine(Engine::Ref<Engine::LineRenderer> line);
    void ShowLine(int index, bool shown);

    std::vector<Engine::Ref<Engine::LineRenderer>> m_aimLines;
    bool m_hidden = false;
    float m_totalFadeDistance = 0.f;
    float m_bounceFadeDistance = 0.f;
};
