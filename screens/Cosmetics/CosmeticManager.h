#pragma once
// The catalogue of projectile skins and every question about them. The catalogue is the
// editor-set list, or, when the manager has none, the shipped catalogue asset
// ("Cosmetics/SkinCatalogue"); every settings update narrows and orders it by the remote
// "cosmeticOrder" (sorted by order, each id taken once; ids the order lacks are dropped). The
// player's lists live in the UnlockManager it owns, configured when the manager initialises.
// Lookups of an id the catalogue lacks answer the default skin. Main thread only.

#include <optional>
#include <string>
#include <vector>

#include "core/Utils/SceneSingleton.h"
#include "engine/scene/Reflection.h"
#include "screens/Cosmetics/CosmeticData.h"
#include "screens/Cosmetics/UnlockManager.h"

namespace TNGameplay {

/// The shipped catalogue asset: a template whose root carries this component.
class SkinCatalogue : public Engine::Behaviour {
public:
    static void Reflect(Engine::FieldList& f);

    std::vector<ProjectCosmeticData> m_cosmetics;
    ProjectCosmeticData m_defaultCosmetic;
};

class CosmeticManager : public TNCore::Utils::SceneSingleton<CosmeticManager> {
public:
    static constexpr const char* CATALOGUE_PATH = "Cosmetics/SkinCatalogue";
    static constexpr const char* DEFAULT_SUB_KEY = "projectile_skins";

    static void Reflect(Engine::FieldList& f);

    void OnDestroy() override;

    /// Narrows and orders the catalogue by the settings' cosmeticOrder (sorted in place in the
    /// settings document); nothing without an order.
    void GameSettingsReceived();

    const ProjectCosmeticData& GetCosmeticFromClientID(const std::string& clientID) const;
    const ProjectCosmeticData& GetEquippedCosmetic() const;
    const Engine::GameObject* GetEquipped() const;
    std::string GetClientIDOfCurrentCosmetic() const;
    void EquipCosmetic(const std::string& clientID);
    int NumberOfUnlocks() const;
    /// Catalogue size minus one, at least 1.
    int NumberOfCosmetics() const;
    std::vector<ProjectCosmeticData> GetAllCosmeticsInGame(bool onlyIncludeUnlocked) const;
    std::vector<ProjectCosmeticData> GetAllSkippableCosmeticsInGame(bool onlyIncludeUnlocked) const;
    /// In the owned catalogue entries, the id after (before) the equipped one, wrapping; empty
    /// when nothing of the catalogue is owned.
    std::string GetNextCosmeticID() const;
    std::string GetPreviousCosmeticID() const;
    const ProjectCosmeticData& GetNextCosmetic() const;
    const ProjectCosmeticData& GetNextSkippableCosmetic() const { return GetNextCosmetic(); }
    void CycleForwardsThroughCosmetics() { EquipCosmetic(GetNextCosmeticID()); }
    void CycleBackwardsThroughCosmetics() { EquipCosmetic(GetPreviousCosmeticID()); }
    bool IsClientIDValid(const std::string& clientID) const;
    /// Refuses (with a log line) an id the catalogue lacks; then the seen check.
    void UnlockItemWithClientID(const std::string& clientID, bool equip);
    void SkipItemWithClientID(const std::string& clientID);
    bool HasUnlockedCosmetic(const std::string& clientID) const;
    bool HasSkippedCosmetic(const std::string& clientID) const;
    /// The first skin of the remote order still to be won, from the saved
    /// "cosmetic_unlock_index": neither owned nor passed over (nor, with the flag while the prize
    /// box and the progress reward are both on, partly filled). Ids the catalogue lacks are
    /// passed by. When every one is taken, the last one examined if it was merely passed over;
    /// otherwise none.
    std::optional<ProjectCosmeticData> GetNextUnlock(bool ignoreAnyItemWithProgress) const;
    bool HasUnlockedAllItemsInCosmeticOrder() const;
    void DebugUnlockAllCosmetics();

    const std::vector<ProjectCosmeticData>& Catalogue() const { return m_cosmetics; }
    UnlockManager& Unlocks() { return m_cosmeticManager; }
    const UnlockManager& Unlocks() const { return m_cosmeticManager; }

    // Editor-set.
    std::string m_subKey = DEFAULT_SUB_KEY;
    std::vector<ProjectCosmeticData> m_cosmetics;
    ProjectCosmeticData m_defaultCosmetic;

protected:
    void Init() override;

private:
    /// Once every catalogue skin has been offered, the passed-over ones are offered again.
    void CheckSeenCosmetics();
    std::vector<std::string> SortedOrder() const;
    void ReportUnlocked(const std::string& clientID);
    void ReportSkipped(const std::string& clientID);

    UnlockManager m_cosmeticManager;
    bool m_subscribed = false;
};

}  // namespace TNGameplay
