#pragma once
// What the projectile wears: the equipped skin's two body colours and the template cloned as its
// trail. The skins live in the layer above, which registers the source once at start-up; without
// one the projectile keeps its template's look. Main thread only.

#include "engine/math/Color.h"
#include "engine/scene/GameObject.h"

struct ProjectileSkin {
    Engine::Color colour1{1.f, 1.f, 1.f, 1.f};
    Engine::Color colour2{1.f, 1.f, 1.f, 1.f};
    /// May be none: no trail.
    const Engine::GameObject* trailTemplate = nullptr;
};

class ProjectileSkinSource {
public:
    virtual ~ProjectileSkinSource() = default;
    /// The equipped skin; false when there is none to wear.
    virtual bool EquippedSkin(ProjectileSkin& skin) = 0;

    /// Registers the source (null removes it); the caller keeps it alive.
    static void Set(ProjectileSkinSource* source) { s_source = source; }
    static ProjectileSkinSource* Get() { return s_source; }

private:
    static inline ProjectileSkinSource* s_source = nullptr;
};
