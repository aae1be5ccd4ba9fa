/*
 * Draws a cannon's aim as two line renderers, index 0 from the cannon towards the wall and index 1
 * along the reflection. Awake creates both and leaves them inactive, Start reads the two aim
 * lengths, and DrawDottedLine casts the rays and sets points and colours from the hits. Hide
 * starts one fade routine per line, which ends by deactivating that line; m_hidden keeps repeated
 * calls from starting more until the next draw.
 */
#include "gameplay/AimLine/DottedLineRender.h"

#include <cmath>

#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "gameplay/Cannon/CannonTuning.h"
#include "gameplay/Cannon/LevelLink.h"

ENGINE_REGISTER_COMPONENT(DottedLineRender, "DottedLineRender");

namespace {

Engine::Color WithAlpha(Engine::Color colour, float alpha) {
    // An aim length equal to the wall distance gives an infinite ratio: fully opaque.
    colour.a = std::isfinite(alpha) ? alpha : 1.f;
    return colour;
}

}  // namespace

void DottedLineRender::Reflect(Engine::FieldList& f) {
    f.Field("m_aimLineModel", &DottedLineRender::m_aimLineModel)
        .Field("m_dotColour", &DottedLineRender::m_dotColour)
        .Field("m_rayCollidesWith", &DottedLineRender::m_rayCollidesWith);
}

void DottedLineRender::Awake() {
    m_aimLines.clear();
    for (int i = 0; i < 2; ++i) {
        Engine::LineRenderer* line = nullptr;
        if (Engine::GameObject* model = m_aimLineModel.Get()) {
            Engine::GameObject* clone = Engine::Instantiate(model, transform());
            line = clone ? clone->GetComponent<Engine::LineRenderer>() : nullptr;
        }
        if (!line) {
            // Without a usable model the lines are plain ones, so the aim still shows.
            Engine::GameObject* plain =
                Engine::GameObject::Create(i == 0 ? "AimLine" : "BounceLine", transform());
            line = plain->AddComponent<Engine::LineRenderer>();
            line->material();  // its own material of the line shader: none would draw magenta
        }
        // The points set later are world positions, while the line object is a child of this
        // transform, whose movement would otherwise shift them.
        line->SetUseWorldSpace(true);
        m_aimLines.emplace_back(line);
        ShowLine(i, false);
    }
}

// The level's row gives the aim length unless the override settings impose a global one. Lengths
// set earlier through SetFadeDistances are overwritten here.
void DottedLineRender::Start() {
    const auto gameplay = CannonTuning::Gameplay();
    const auto overrides = gameplay->GetLevelOverrideSettings();
    m_totalFadeDistance = overrides->useGlobalAimLineSize
                              ? static_cast<float>(overrides->globalAimLineSize)
                              : LevelLink::CurrentRow().aimLineSize;
    m_bounceFadeDistance = gameplay->aimLineDistanceAfterWallBounce;
}

Engine::LineRenderer* DottedLineRender::AimLine(int index) const {
    if (index < 0 || index >= static_cast<int>(m_aimLines.size())) return nullptr;
    return m_aimLines[index].Get();
}

void DottedLineRender::ShowLine(int index, bool shown) {
    if (Engine::LineRenderer* line = AimLine(index)) line->gameObject()->SetActive(shown);
}

void DottedLineRender::DrawDottedLine() {
    m_hidden = false;
    const glm::vec3 o = transform()->position();
    const glm::vec3 dir = transform()->up();
    Engine::RaycastHit first;
    if (!Engine::Physics::Raycast(o, dir, first, Engine::Physics::INFINITE_DISTANCE,
                                  m_rayCollidesWith))
        return;
    const float d1 = glm::distance(o, first.point);
    const float remaining = m_totalFadeDistance - d1;
    glm::vec3 end1;
    float a;
    // With an aim length of 5 and a wall at 8, remaining is -3 and the line stops at 5, fading to
    // nothing. With a wall at 3 it stops at 2.99 and remaining is 2.
    if (remaining < 0.f) {
        end1 = o + dir * m_totalFadeDistance;
        a = 0.f;
    } else {
        end1 = o + dir * (d1 - BULLET_RADIOUS);
        a = m_totalFadeDistance / remaining;
    }
    if (Engine::LineRenderer* direct = AimLine(0)) {
        ShowLine(0, true);
        direct->SetPositions({o, end1});
        direct->SetStartColor(m_dotColour);
        direct->SetEndColor(WithAlpha(m_dotColour, a));
    }

    glm::vec3 n = first.normal;
    n.z = 0.f;
    // A direction of (0.6, 0.8) meeting a wall with normal (-1, 0) has a dot product of -0.6 and
    // reflects to (-0.6, 0.8). Since n.z is 0, the direction's z passes through unchanged.
    const glm::vec3 r = glm::normalize(dir - 2.f * glm::dot(dir, n) * n);
    Engine::RaycastHit second;
    // The second ray starts at end1, just short of the wall rather than on its surface. An aim
    // length that ends at or before the wall leaves no bounce to draw.
    if (remaining > 0.f &&
        Engine::Physics::Raycast(end1, r, second, Engine::Physics::INFINITE_DISTANCE,
                                 m_rayCollidesWith)) {
        // With 2 units remaining and a bounce length of 3, len is 2: a second wall 1.5 away ends
        // the line at the hit, one 4 away leaves it 2 units long.
        const float len = std::min(remaining, m_bounceFadeDistance);
        const float d3 = glm::distance(end1, second.point);
        const glm::vec3 end2 =
            d3 <= len ? glm::vec3(second.point.x, second.point.y, o.z) : end1 + r * len;
        if (Engine::LineRenderer* bounce = AimLine(1)) {
            ShowLine(1, true);
            bounce->SetPositions({end1, end2});
            bounce->SetStartColor(WithAlpha(m_dotColour, a));
            bounce->SetEndColor(WithAlpha(m_dotColour, 0.f));
        }
        return;
    }
    ShowLine(1, false);
}

void DottedLineRender::Hide() {
    if (m_hidden) return;
    m_hidden = true;
    for (const auto& line : m_aimLines) StartRoutine(HideRoutine(line));
}

// The line may be destroyed while the fade is suspended, so the Ref is looked up again after every
// wait and no raw pointer is trusted across a co_await.
Engine::Routine DottedLineRender::HideRoutine(Engine::Ref<Engine::LineRenderer> line) {
    Engine::LineRenderer* target = line.Get();
    if (!target) co_return;
    const Engine::Color fromStart = target->startColor();
    const Engine::Color fromEnd = target->endColor();
    const Engine::Color toStart = WithAlpha(fromStart, 0.f);
    const Engine::Color toEnd = WithAlpha(fromEnd, 0.f);
    float elapsed = 0.f;
    while (elapsed < HIDE_TIME) {
        target = line.Get();
        if (!target) co_return;
        // Taken before the frame time is added, so the fade starts at 0 and k stays below 1;
        // deactivating the object completes it.
        const float k = elapsed / HIDE_TIME;
        target->SetStartColor(Engine::Color::Lerp(fromStart, toStart, k));
        target->SetEndColor(Engine::Color::Lerp(fromEnd, toEnd, k));
        elapsed += Engine::Time::DeltaTime();
        co_await Engine::WaitFrame{};
    }
    if ((target = line.Get())) target->gameObject()->SetActive(false);
}
