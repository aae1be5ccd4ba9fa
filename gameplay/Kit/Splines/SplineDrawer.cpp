/*
 * Samples a spline into world points and hands them to a line renderer. Start builds the line
 * through MakeKitLine and keeps a reference to it; with realtime updating on, FixedUpdate then
 * refills that same line from the spline's current points. A refill does nothing while either the
 * spline or the line is null.
 */
#include "gameplay/Kit/Splines/SplineDrawer.h"

#include <cmath>

#include "engine/io/Log.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Transform.h"
#include "gameplay/Kit/Splines/KitLine.h"
#include "gameplay/Kit/Splines/Spline.h"

namespace TNGameplay {

ENGINE_REGISTER_COMPONENT(SplineDrawer, "TNGameplay.SplineDrawer");

namespace {

/// The spline's points at j / accuracy, j = 0 .. accuracy, in world space. An accuracy of 0
/// gives the start alone (no division by it); a negative or NaN one gives none.
std::vector<glm::vec3> WorldSamples(const Spline& spline, float accuracy) {
    std::vector<glm::vec3> points;
    if (!(accuracy >= 0.f)) return points;
    // A fractional accuracy stops before the end of the spline: 2.5 gives j = 0, 1 and 2, so t =
    // 0, 0.4 and 0.8.
    const int last = static_cast<int>(std::floor(accuracy));
    points.reserve(static_cast<std::size_t>(last) + 1);
    for (int j = 0; j <= last; ++j) {
        const glm::vec3 p =
            spline.GetPoint(accuracy > 0.f ? static_cast<float>(j) / accuracy : 0.f);
        // GetPoint already returns world positions when the spline is set so; transforming those
        // again would apply the object's transform twice.
        points.push_back(spline.IsInWorldSpace() ? p : spline.transform()->TransformPoint(p));
    }
    return points;
}

}  // namespace

void SplineDrawer::Reflect(Engine::FieldList& f) {
    f.Field("m_updateInRealtime", &SplineDrawer::m_updateInRealtime)
        .Field("m_spline", &SplineDrawer::m_spline)
        .Field("m_lineRenderTemplate", &SplineDrawer::m_lineRenderTemplate)
        .Field("m_lineMat", &SplineDrawer::m_lineMat)
        .Field("m_lineCurve", &SplineDrawer::m_lineCurve)
        .Field("m_accuracy", &SplineDrawer::m_accuracy);
}

void SplineDrawer::Start() {
    Spline* spline = m_spline.Get();
    if (!spline) {
        Engine::Log::Error("Spline is null");
        return;
    }
    // The result is null when the template's clone has no line renderer, and Fill then has nothing
    // to update.
    m_lr = MakeKitLine(transform(), m_lineRenderTemplate.Get(), m_lineMat, m_lineCurve,
                       WorldSamples(*spline, m_accuracy));
}

void SplineDrawer::FixedUpdate() {
    if (m_updateInRealtime) Fill();
}

void SplineDrawer::Fill() {
    Spline* spline = m_spline.Get();
    Engine::LineRenderer* line = m_lr.Get();
    if (spline && line) line->SetPositions(WorldSamples(*spline, m_accuracy));
}

}  // namespace TNGameplay
