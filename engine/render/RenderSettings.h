#pragma once
// Lighting of the current World's scene: the ambient colour (which palettes change per level)
// and one directional light. Kept per World, so tests and scene changes start from the
// defaults. A scene sets them with a SceneLighting component.

#include <glm/glm.hpp>

#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Reflection.h"

namespace Engine {

class RenderSettings {
public:
    static Color ambientLight();
    static void SetAmbientLight(const Color& c);
    /// The direction the light shines in (world space, normalised on set).
    static glm::vec3 lightDirection();
    static void SetLightDirection(const glm::vec3& direction);
    static Color lightColor();
    static void SetLightColor(const Color& c);

    // Per-World state (World::System).
    Color m_ambient{0.4f, 0.4f, 0.45f, 1.f};
    glm::vec3 m_lightDirection = glm::normalize(glm::vec3(-0.3f, -1.f, 0.5f));
    Color m_lightColor{0.8f, 0.8f, 0.75f, 1.f};
};

/// Applies its values to RenderSettings when it becomes enabled.
class SceneLighting : public Behaviour {
public:
    static void Reflect(FieldList& f);
    void OnEnable() override;

    Color m_ambientLight{0.4f, 0.4f, 0.45f, 1.f};
    glm::vec3 m_lightDirection{-0.3f, -1.f, 0.5f};
    Color m_lightColor{0.8f, 0.8f, 0.75f, 1.f};
};

}  // namespace Engine
