#pragma once
// One projectile skin of the catalogue: its id (shared with the remote settings), the
// localisation key of its name, the template cloned as the projectile's trail, its icon and the
// two colours the projectile's body takes. Plain data, copied freely.

#include <memory>
#include <string>

#include "engine/math/Color.h"
#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Reflection.h"

namespace TNGameplay {

struct CosmeticData {
    static void Reflect(Engine::FieldList& f);

    std::string clientID;
    std::string localKey;
    Engine::Ref<Engine::GameObject> skinTemplate;
    std::shared_ptr<Engine::Sprite> displayImage;
};

/// The game's skins: a cosmetic with the projectile's two body colours.
struct ProjectCosmeticData : CosmeticData {
    static void Reflect(Engine::FieldList& f);

    Engine::Color projectileColor1{1.f, 1.f, 1.f, 1.f};
    Engine::Color projectileColor2{1.f, 1.f, 1.f, 1.f};
};

}  // namespace TNGameplay
