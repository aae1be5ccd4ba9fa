#pragma once
// Surface properties of a collider. Materials are shared: colliders hold a
// std::shared_ptr<PhysicMaterial>, clones share their original's material, and an edited
// material takes effect on a collider when it is assigned to it again (SetSharedMaterial).

#include <memory>
#include <string>

#include "engine/scene/Reflection.h"

namespace Engine {

/// How two touching materials combine a value. When they differ, the one listed last wins.
enum class PhysicMaterialCombine { Average = 0, Minimum = 1, Multiply = 2, Maximum = 3 };

struct PhysicMaterial {
    std::string name;
    float dynamicFriction = 0.6f;
    float staticFriction = 0.6f;
    /// 0 keeps no speed after a hit, 1 keeps all of it.
    float bounciness = 0.f;
    PhysicMaterialCombine frictionCombine = PhysicMaterialCombine::Average;
    PhysicMaterialCombine bounceCombine = PhysicMaterialCombine::Average;

    static std::shared_ptr<PhysicMaterial> Create(std::string name = {}) {
        auto m = std::make_shared<PhysicMaterial>();
        m->name = std::move(name);
        return m;
    }

    static void Reflect(FieldList& f) {
        f.Field("name", &PhysicMaterial::name)
            .Field("dynamicFriction", &PhysicMaterial::dynamicFriction)
            .Field("staticFriction", &PhysicMaterial::staticFriction)
            .Field("bounciness", &PhysicMaterial::bounciness)
            .Field("frictionCombine", &PhysicMaterial::frictionCombine)
            .Field("bounceCombine", &PhysicMaterial::bounceCombine);
    }
};

/// A material in a scene file is a record of its values (null: none); clones share it.
template <>
struct FieldCodec<std::shared_ptr<PhysicMaterial>> {
    static void Read(std::shared_ptr<PhysicMaterial>& dst, const Json& j, LoadContext& ctx,
                     const std::string& path) {
        if (j.is_null()) {
            dst.reset();
            return;
        }
        auto m = std::make_shared<PhysicMaterial>();
        FieldCodec<PhysicMaterial>::Read(*m, j, ctx, path);
        dst = std::move(m);
    }
    static void Copy(std::shared_ptr<PhysicMaterial>& dst,
                     const std::shared_ptr<PhysicMaterial>& src, CloneContext&) {
        dst = src;
    }
};

}  // namespace Engine
