/*
 * Clones an object tree in two passes inside a World batch. CloneTree builds the objects, poses
 * and bare components and records which clone belongs to which original; InstantiateImpl then
 * copies the reflected fields through that record, sets the world pose if one was given, and wakes
 * the result last.
 */
#include "engine/scene/Instantiate.h"

#include "engine/io/Log.h"
#include "engine/scene/Reflection.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

namespace Engine {
namespace {

struct Pair {
    const Component* original;
    Component* clone;
};

// Recurses from parent to child, so ctx and pairs list an object's components before those of its
// children. Both are filled for the whole tree before InstantiateImpl reads them.
GameObject* CloneTree(World& w, const GameObject* original, Transform* parent, CloneContext& ctx,
                      std::vector<Pair>& pairs) {
    GameObject* go = w.NewGameObject(original->name(), w.ActiveScene());
    if (parent) go->transform()->SetParent(parent, false);
    go->SetTag(original->tag());
    go->SetLayer(original->layer());
    go->SetActive(original->activeSelf());
    const Transform* from = original->transform();
    Transform* to = go->transform();
    to->SetLocalPosition(from->localPosition());
    to->SetLocalRotation(from->localRotation());
    to->SetLocalScale(from->localScale());
    ctx.Map(original, go);
    ctx.Map(from, to);
    for (const auto& c : original->components()) {
        // The new object already has its own Transform, whose pose was copied above, so the
        // original's is skipped here to avoid attaching a second one.
        if (c->IsDestroyed() || c.get() == from) continue;
        std::unique_ptr<Component> made = ComponentRegistry::CreateLike(*c);
        if (!made) {
            Log::Error("component " + std::string(typeid(*c).name()) + " of '" + original->name() +
                       "' cannot be cloned: register it with ENGINE_REGISTER_COMPONENT");
            continue;
        }
        Component* clone = go->AttachComponent(std::move(made));
        // The downcast of the clone holds because CreateLike picks the maker by the original's
        // dynamic type.
        if (auto* b = dynamic_cast<const Behaviour*>(c.get()))
            static_cast<Behaviour*>(clone)->SetEnabled(b->enabled());
        ctx.Map(c.get(), clone);
        pairs.push_back(Pair{c.get(), clone});
    }
    for (Transform* child : from->children()) {
        if (!child->IsDestroyed()) CloneTree(w, child->gameObject(), to, ctx, pairs);
    }
    return go;
}

GameObject* InstantiateImpl(const GameObject* original, Transform* parent,
                            const glm::vec3* position, const glm::quat* rotation) {
    World* w = World::Current();
    if (!w || !original || original->IsDestroyed()) {
        Log::Error("Instantiate of a missing object");
        return nullptr;
    }
    CloneContext ctx;
    std::vector<Pair> pairs;
    w->BeginBatch();
    GameObject* clone = CloneTree(*w, original, parent, ctx, pairs);
    clone->SetName(original->name() + "(Clone)");
    // Fields are copied once every clone exists, so references inside the copy remap.
    for (const Pair& p : pairs) {
        const ComponentType* type = ComponentRegistry::Find(std::type_index(typeid(*p.original)));
        // A type known only through a bare factory can be constructed but has no field list, so
        // its clone stays as constructed.
        if (!type) continue;
        for (const FieldEntry& f : type->fields) {
            f.copy(static_cast<void*>(p.clone), static_cast<const void*>(p.original), ctx);
        }
    }
    // Set after parenting because these are world values: under an unrotated, unscaled parent at
    // (10, 0, 0), a position of (12, 0, 0) gives a local one of (2, 0, 0). Null leaves the copied
    // local value.
    if (position) clone->transform()->SetPosition(*position);
    if (rotation) clone->transform()->SetRotation(*rotation);
    w->EndBatch();
    // While an outer batch is still open, as when a clone is made inside another batch, nothing is
    // woken here.
    if (!w->InBatch()) w->WakeBatch({clone});
    return clone;
}

}  // namespace

GameObject* Instantiate(const GameObject* original, Transform* parent) {
    return InstantiateImpl(original, parent, nullptr, nullptr);
}

GameObject* Instantiate(const GameObject* original, const glm::vec3& position,
                        const glm::quat& rotation, Transform* parent) {
    return InstantiateImpl(original, parent, &position, &rotation);
}

}  // namespace Engine
