/*
 * Shares a cut body's mass between its halves in proportion to their mesh volumes. ObjectSliced
 * only starts the routine; a frame later FixNextFrame reads the original's mass, has Measure sum
 * each half's meshes, and writes mass and centre of mass to whichever halves carry a body.
 */
#include "slicing/optional/GvFixMassSmart.h"

#include <cmath>

#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Transform.h"
#include "slicing/game/GvFixMass.h"

ENGINE_REGISTER_COMPONENT(Gorvane::ObjectSlicer::EventHandlers::GvFixMassSmart, "GvFixMassSmart");

namespace Gorvane::ObjectSlicer::EventHandlers {

GvFixMassSmart::VolumeAndCenter GvFixMassSmart::Measure(Engine::GameObject* half) {
    VolumeAndCenter out;
    if (!half) return out;
    int meshes = 0;
    glm::vec3 centerSum(0.f);
    for (Engine::MeshFilter* filter : half->GetComponentsInChildren<Engine::MeshFilter>()) {
        const auto& mesh = filter->sharedMesh();
        if (!mesh) continue;
        const glm::vec3 s = filter->transform()->lossyScale();
        // A mirrored scale makes this negative; the sign cancels in weighted / volume and std::abs
        // drops it from the total.
        const double scale = double(s.x) * s.y * s.z;
        const auto& v = mesh->vertices();
        double volume = 0;
        glm::dvec3 weighted(0.0);
        for (int sub = 0; sub < mesh->subMeshCount(); ++sub) {
            const auto& t = mesh->GetTriangles(sub);
            for (std::size_t k = 0; k + 2 < t.size(); k += 3) {
                if (t[k] >= v.size() || t[k + 1] >= v.size() || t[k + 2] >= v.size()) continue;
                const glm::dvec3 p1 = v[t[k]], p2 = v[t[k + 1]], p3 = v[t[k + 2]];
                // Signed volume of the tetrahedron from the mesh origin to the triangle: corners
                // (1,0,0), (0,1,0), (0,0,1) give 1/6. On a closed mesh, triangles facing the
                // origin subtract what lies outside.
                const double tetra = glm::dot(p1, glm::cross(p2, p3)) / 6.0 * scale;
                volume += tetra;
                weighted += (p1 + p2 + p3) / 4.0 * tetra;
            }
        }
        // A mesh with zero volume falls back to its own origin, which avoids dividing by zero.
        const glm::vec3 local = volume != 0 ? glm::vec3(weighted / volume) : glm::vec3(0.f);
        const glm::vec3 world = filter->transform()->TransformPoint(local);
        centerSum += half->transform()->InverseTransformPoint(world);
        out.volume += float(std::abs(volume));
        ++meshes;
    }
    if (meshes > 0) out.center = centerSum / float(meshes);
    return out;
}

void GvFixMassSmart::ObjectSliced(Engine::GameObject* original, Engine::GameObject* resutlNeg,
                                  Engine::GameObject* resultPos) {
    StartRoutine(FixNextFrame(original, resutlNeg, resultPos));
}

Engine::Routine GvFixMassSmart::FixNextFrame(Engine::Ref<Engine::GameObject> original,
                                             Engine::Ref<Engine::GameObject> neg,
                                             Engine::Ref<Engine::GameObject> pos) {
    co_await Engine::WaitFrame{};
    Engine::GameObject* o = original.Get();
    Engine::GameObject* n = neg.Get();
    Engine::GameObject* p = pos.Get();
    if (!o || !n || !p) co_return;
    auto* source = o->GetComponent<Engine::Rigidbody>();
    if (!source) co_return;
    // Must precede the writes below: the original is also the negative half, so SetMass on it
    // would change this value.
    const float m = source->mass();
    const glm::vec3 scale = o->transform()->lossyScale();
    const VolumeAndCenter vn = Measure(n);
    const VolumeAndCenter vp = Measure(p);
    // With m = 8 and k = 0.25 the negative half gets 2 and the positive half 6.
    const float k = GvFixMass::NegativeShare(vn.volume, vp.volume);
    const float massN = m * k, massP = m * (1.f - k);
    if (auto* body = n->GetComponent<Engine::Rigidbody>()) {
        // A zero, infinite or NaN share leaves the body's mass as it was; the centre is still set.
        if (std::isfinite(massN) && massN > 0.f) body->SetMass(massN);
        // Measure's centre has the half's scale divided out, so the original's scale is multiplied
        // back in: 0.5 at scale 2 becomes 1.
        body->SetCenterOfMass(vn.center * scale);
    }
    if (auto* body = p->GetComponent<Engine::Rigidbody>()) {
        if (std::isfinite(massP) && massP > 0.f) body->SetMass(massP);
        body->SetCenterOfMass(vp.center * scale);
    }
}

}  // namespace Gorvane::ObjectSlicer::EventHandlers
