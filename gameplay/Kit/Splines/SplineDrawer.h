#pragma once
// Draws a kit spline with a line renderer when it starts, and again every physics step when
// `m_updateInRealtime` is set: the points at t = j / accuracy for j = 0 .. accuracy (101 with the
// default 100), in world space. Main thread only.

#include <memory>

#include "engine/animation/AnimationCurve.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Engine {
class FieldList;
class GameObject;
class LineRenderer;
class Material;
}  // namespace Engine

namespace TNGameplay {

class Spline;

class SplineDrawer : public Engine::Behaviour {
public:
    static void Reflect(Engine::FieldList& f);
    /// Logs "Spline is null" and draws nothing without a spline.
    void Start() override;
    void FixedUpdate() override;

    Engine::LineRenderer* LineRender() const { return m_lr.Get(); }

    // Editor-set.
    bool m_updateInRealtime = false;
    Engine::Ref<Spline> m_spline;
    Engine::Ref<Engine::GameObject> m_lineRenderTemplate;
    std::shared_ptr<Engine::Material> m_lineMat;
    Engine::AnimationCurve m_lineCurve;
    float m_accuracy = 100.f;

private:
    void Fill();

    Engine::Ref<Engine::LineRenderer> m_lr;
};

}  // namespace TNGameplay
