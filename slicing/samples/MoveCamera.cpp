#include "slicing/samples/MoveCamera.h"

#include <glm/glm.hpp>

#include "engine/input/Input.h"
#include "engine/scene/Transform.h"

ENGINE_REGISTER_COMPONENT(Gorvane::ObjectSlicerSamples::MoveCamera, "MoveCamera");

namespace Gorvane::ObjectSlicerSamples {

using Engine::Input;
using Engine::KeyCode;

void MoveCamera::Reflect(Engine::FieldList& f) {
    f.Field("TurnSpeed", &MoveCamera::TurnSpeed)
        .Field("MoveSpeed", &MoveCamera::MoveSpeed)
        .Field("yaw", &MoveCamera::yaw)
        .Field("pitch", &MoveCamera::pitch);
}

void MoveCamera::Update() {
    // The step is per frame, not per second: the sample moves as fast as the game draws.
    float step = MoveSpeed / 100.f;
    if (Input::GetKey(KeyCode::LeftShift)) step *= 5.f;
    static constexpr struct {
        KeyCode key;
        glm::vec3 direction;
    } MOVES[] = {{KeyCode::W, {0, 0, 1}}, {KeyCode::S, {0, 0, -1}}, {KeyCode::A, {-1, 0, 0}},
                 {KeyCode::D, {1, 0, 0}}, {KeyCode::Q, {0, -1, 0}}, {KeyCode::E, {0, 1, 0}}};
    glm::vec3 move(0.f);
    for (const auto& m : MOVES)
        if (Input::GetKey(m.key)) move += m.direction * step;
    if (move != glm::vec3(0.f)) transform()->Translate(move);

    if (Input::GetMouseButton(1)) {
        yaw += TurnSpeed * Input::GetAxis("Mouse X");
        // The pointer's y grows upwards while a positive tilt looks down.
        pitch -= TurnSpeed * Input::GetAxis("Mouse Y");
        transform()->SetEulerAngles({pitch, yaw, 0.f});
    }
}

}  // namespace Gorvane::ObjectSlicerSamples
