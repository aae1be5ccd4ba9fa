// The projectile's skin source: the cosmetic manager's equipped skin (the layers are linked
// whole, so this registration is always part of the game).

#include "gameplay/Projectile/ProjectileSkin.h"
#include "screens/Cosmetics/CosmeticManager.h"

namespace {

class CosmeticProjectileSkin final : public ProjectileSkinSource {
public:
    bool EquippedSkin(ProjectileSkin& skin) override {
        auto* cosmetics = TNGameplay::CosmeticManager::Instance();
        if (!cosmetics) return false;
        const TNGameplay::ProjectCosmeticData& equipped = cosmetics->GetEquippedCosmetic();
        if (equipped.clientID.empty()) return false;
        skin.colour1 = equipped.projectileColor1;
        skin.colour2 = equipped.projectileColor2;
        skin.trailTemplate = equipped.skinTemplate.Get();
        return true;
    }
};

CosmeticProjectileSkin s_skin;
[[maybe_unused]] const bool s_registered = (ProjectileSkinSource::Set(&s_skin), true);

}  // namespace
