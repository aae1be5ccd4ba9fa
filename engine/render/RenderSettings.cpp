/*
 * Each static accessor looks up the current World's settings afresh. With no current World, reads
 * fall back to shared defaults and writes are dropped. SceneLighting pushes its values in through
 * the same setters.
 */
#include "engine/render/RenderSettings.h"

#include "engine/scene/World.h"

namespace Engine {

namespace {
RenderSettings* Current() {
    World* w = World::Current();
    return w ? &w->System<RenderSettings>() : nullptr;
}
const RenderSettings s_defaults;
const RenderSettings& Read() {
    RenderSettings* s = Current();
    return s ? *s : s_defaults;
}
}  // namespace

Color RenderSettings::ambientLight() {
    return Read().m_ambient;
}
void RenderSettings::SetAmbientLight(const Color& c) {
    if (RenderSettings* s = Current()) s->m_ambient = c;
}
glm::vec3 RenderSettings::lightDirection() {
    return Read().m_lightDirection;
}
void RenderSettings::SetLightDirection(const glm::vec3& d) {
    float len = glm::length(d);
    // Written as a negation so that a NaN length is refused along with zero; the old direction
    // then stays. (0, -2, 0) is stored as (0, -1, 0).
    if (!(len > 0.f)) return;
    if (RenderSettings* s = Current()) s->m_lightDirection = d / len;
}
Color RenderSettings::lightColor() {
    return Read().m_lightColor;
}
void RenderSettings::SetLightColor(const Color& c) {
    if (RenderSettings* s = Current()) s->m_lightColor = c;
}

ENGINE_REGISTER_COMPONENT(SceneLighting, "SceneLighting");

void SceneLighting::Reflect(FieldList& f) {
    f.Field("ambientLight", &SceneLighting::m_ambientLight)
        .Field("lightDirection", &SceneLighting::m_lightDirection)
        .Field("lightColor", &SceneLighting::m_lightColor);
}

// The values are copied once, so changing the fields later has no effect until the component is
// enabled again.
void SceneLighting::OnEnable() {
    RenderSettings::SetAmbientLight(m_ambientLight);
    RenderSettings::SetLightDirection(m_lightDirection);
    RenderSettings::SetLightColor(m_lightColor);
}

}  // namespace Engine
