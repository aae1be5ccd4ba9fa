#pragma once
// Ready-made timed routines of the gameplay kit: a delay, moves, scales, rotations and value and
// colour interpolations, each optionally shaped by a curve and ending with a callback. Building
// one has no side effect; the caller runs it on a behaviour of its choice:
//   host->StartRoutine(TNGameplay::RoutineUtils::MoveTo(t, a, b, 0.5f, {}, done, true));
// Duration-based routines step once per frame: the time advances first, so the first step is
// already one frame in, and the last interpolating step has a fraction at or past 1. A target
// object destroyed while a routine runs ends the routine without its callback.

#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <optional>

#include "engine/animation/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/scene/Routine.h"

namespace Engine {
class Transform;
class Material;
class Renderer;
class SpriteRenderer;
class Image;
}  // namespace Engine

namespace TNGameplay {

class RoutineUtils {
public:
    using Curve = std::optional<Engine::AnimationCurve>;
    using Callback = std::function<void()>;

    /// Waits `delayInSeconds` of scaled game time, then calls `finishedCallback`.
    static Engine::Routine Delay(float delayInSeconds, Callback finishedCallback);
    /// The same with unscaled real time.
    static Engine::Routine DelayRealTime(float delayInSeconds, Callback finishedCallback);

    static Engine::Routine MoveTo(Engine::Transform* transform, glm::vec3 origin, glm::vec3 target,
                                  float duration, Curve curve, Callback finishedCallback,
                                  bool clamp);
    static Engine::Routine MoveToLocal(Engine::Transform* transform, glm::vec3 origin,
                                       glm::vec3 target, float duration, Curve curve,
                                       Callback finishedCallback, bool clamp);
    static Engine::Routine ScaleTo(Engine::Transform* transform, glm::vec3 startScale,
                                   glm::vec3 endScale, float duration, Curve curve,
                                   Callback finishedCallback, bool clamp);
    /// From the rotation at the start to `targetRot` (Euler degrees) over `duration`.
    static Engine::Routine RotateOverTime(Engine::Transform* transform, glm::vec3 targetRot,
                                          float duration, Curve curve, Callback finishedCallback,
                                          bool clamp);
    /// Spherical turn to `targetRot` at `rotationSpeed` fractions of the turn per second.
    static Engine::Routine Rotate(Engine::Transform* transform, glm::vec3 targetRot,
                                  float rotationSpeed, Curve curve, Callback finishedCallback);

    static Engine::Routine LerpFloat(float startValue, float endValue, float duration,
                                     std::function<void(float)> valueChangedCallback,
                                     std::function<void(float)> finishedCallback, Curve curve,
                                     bool clamp);
    static Engine::Routine LerpVector(glm::vec3 startValue, glm::vec3 endValue, float duration,
                                      std::function<void(glm::vec3)> valueChangedCallback,
                                      Curve curve, std::function<void(glm::vec3)> finishedCallback,
                                      bool clamp);
    static Engine::Routine LerpColour(Engine::Color startColour, Engine::Color endColour,
                                      float duration,
                                      std::function<void(Engine::Color)> valueChangedCallback,
                                      Curve curve,
                                      std::function<void(Engine::Color)> finishedCallback,
                                      bool clamp);

    // The colour of the target stays at the last step's value when these end.
    static Engine::Routine LerpImageColour(Engine::Image* image, Engine::Color startColour,
                                           Engine::Color endColour, float duration, Curve curve,
                                           Callback finishedCallback, bool clamp);
    static Engine::Routine LerpSpriteColour(Engine::SpriteRenderer* sprite,
                                            Engine::Color startColour, Engine::Color endColour,
                                            float duration, Curve curve, Callback finishedCallback,
                                            bool clamp);
    static Engine::Routine LerpMaterialColour(std::shared_ptr<Engine::Material> material,
                                              Engine::Color startColour, Engine::Color endColour,
                                              float duration, Curve curve,
                                              Callback finishedCallback, bool clamp);
    /// On the renderer's own material instance.
    static Engine::Routine LerpRendererColour(Engine::Renderer* renderer, Engine::Color startColour,
                                              Engine::Color endColour, float duration, Curve curve,
                                              Callback finishedCallback, bool clamp);

    // Alpha fades keep the RGB the target has when the routine is built.
    static Engine::Routine LerpAlpha(Engine::Image* image, float startAlpha, float endAlpha,
                                     float duration, Curve curve, Callback finishedCallback,
                                     bool clamp);
    static Engine::Routine LerpAlpha(std::shared_ptr<Engine::Material> material, float startAlpha,
                                     float endAlpha, float duration, Curve curve,
                                     Callback finishedCallback, bool clamp);
    /// Renderers (sprite renderers included) fade their material instance.
    static Engine::Routine LerpAlpha(Engine::Renderer* renderer, float startAlpha, float endAlpha,
                                     float duration, Curve curve, Callback finishedCallback,
                                     bool clamp);
};

}  // namespace TNGameplay
