/*
 * Runs one complete cut on a throwaway rig. OnEnable builds the rig inactive, adds and configures
 * its sliceable, activates it and slices; PrepareData hands the cut its collider manager, and the
 * callback checks the result and destroys the halves. A process-wide flag keeps later enables from
 * repeating this.
 */
#include "slicing/character/CharacterSlicerInitializer.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Transform.h"
#include "slicing/SliceErrors.h"
#include "slicing/engine/MeshGenerator/Cube.h"
#include "slicing/engine/StaticComponentManager.h"

ENGINE_REGISTER_COMPONENT(Gorvane::CharacterSlicer::CharacterSlicerInitializer,
                          "CharacterSlicerInitializer");
ENGINE_REGISTER_COMPONENT(
    Gorvane::CharacterSlicer::CharacterSlicerInitializer::CharacterSlicerInitializerObj,
    "CharacterSlicerInitializerObj");

namespace Gorvane::CharacterSlicer {

using namespace Gorvane::ObjectSlicer;

std::optional<GvSliceTryData>
CharacterSlicerInitializer::CharacterSlicerInitializerObj::PrepareData(const GvPlane& plane) {
    GvSliceTryData data;
    data.plane = plane;
    data.componentManager = std::make_shared<StaticComponentManager>(
        gameObject(), plane, gameObject()->GetComponentsInChildren<Engine::Collider>());
    return data;
}

Engine::GameObject* CharacterSlicerInitializer::CreateRig() {
    auto* root = Engine::GameObject::Create("CharacterSlicerRig");
    // Stays inactive until OnEnable has added and configured the sliceable.
    root->SetActive(false);
    // A 1 x 2 x 1 box standing on the root: the lower half follows bone 0, the upper bone 1.
    auto mesh = MeshGenerator::Cube::Create({1.f, 2.f, 1.f}, {0.f, 1.f, 0.f});
    std::vector<Engine::BoneWeight> weights(mesh->vertices().size());
    for (std::size_t i = 0; i < weights.size(); ++i) {
        // The box's corners lie at y = 0 or y = 2, so the test at 1 gives each vertex one bone at
        // full weight.
        weights[i].boneIndex0 = mesh->vertices()[i].y > 1.f ? 1 : 0;
        weights[i].weight0 = 1.f;
    }
    mesh->SetBoneWeights(std::move(weights));
    // One matrix per bone. Identity fits because both bones sit at the root's origin, so the
    // skinned box keeps its modelled shape.
    mesh->SetBindposes({glm::mat4(1.f), glm::mat4(1.f)});
    std::vector<Engine::Ref<Engine::Transform>> bones;
    for (int b = 0; b < 2; ++b) {
        auto* bone = Engine::GameObject::Create("Bone" + std::to_string(b));
        bone->transform()->SetParent(root->transform(), false);
        bone->AddComponent<Engine::Rigidbody>()->SetIsKinematic(true);
        bones.emplace_back(bone->transform());
    }
    auto* skinned = root->AddComponent<Engine::SkinnedMeshRenderer>();
    skinned->SetSharedMesh(mesh);
    skinned->SetBones(std::move(bones));
    skinned->SetRootBone(root->transform());
    root->AddComponent<Engine::Rigidbody>()->SetIsKinematic(true);
    auto* box = root->AddComponent<Engine::BoxCollider>();
    box->SetSize({1.f, 2.f, 1.f});
    box->SetCenter({0.f, 1.f, 0.f});
    return root;
}

const GvSliceCallback& CharacterSlicerInitializer::CallBack() {
    static const GvSliceCallback s_callBack = [](const GvSliceTryResult* result) {
        // A warm-up that cut nothing is reported as an error, not passed over.
        if (!result || !result->sliced) throw InvalidOperationError("Not sliced");
        if (auto* neg = result->outObjectNeg.Get()) Engine::Object::Destroy(neg);
        if (auto* pos = result->outObjectPos.Get()) Engine::Object::Destroy(pos);
    };
    return s_callBack;
}

void CharacterSlicerInitializer::OnEnable() {
    if (_initialized) return;
    // Set before the work starts, so a warm-up that throws is not tried again at the next enable.
    _initialized = true;
    Engine::GameObject* rig = CreateRig();
    auto* obj = rig->AddComponent<CharacterSlicerInitializerObj>();
    obj->SetAsynchronously(false);
    obj->SetDefaultSliceMaterial(Engine::Material::Create("Standard"));
    rig->SetActive(true);
    // Read as dot(normal, p) + d = 0, this plane is y = 1, the middle of a box that spans 0 to 2,
    // with one bone's vertices on each side.
    obj->Slice(GvPlane(glm::vec3(0, 1, 0), -1.f), CallBack());
}

}  // namespace Gorvane::CharacterSlicer
