/*
 * Joins three sources: the catalogue of skins, the remote settings that order and narrow it, and
 * m_cosmeticManager, which answers for the equipped, unlocked, skipped and seen skins. Init loads
 * the catalogue, subscribes, configures m_cosmeticManager and then applies the settings; later
 * settings come in through the event. Lookups go by client id against m_cosmetics and fall back to
 * the default skin. Unlocks and skips are validated here, passed on, and followed by a check that
 * clears the skips once the whole catalogue has been seen. UnlockManager's events carry the
 * player's decisions to analytics.
 */
#include "screens/Cosmetics/CosmeticManager.h"

#include <algorithm>
#include <unordered_set>

#include "core/Tarnel.h"
#include "engine/io/Assets.h"
#include "engine/io/Log.h"
#include "screens/Analytics/ProjectAnalyticsHandler.h"
#include "screens/BucketGameplaySubmodule.h"
#include "settings/GameSettings.h"
#include "settings/GameSettingsEvents.h"
#include "settings/GameplaySettings.h"

ENGINE_REGISTER_COMPONENT(TNGameplay::SkinCatalogue, "TNGameplay.SkinCatalogue");
ENGINE_REGISTER_COMPONENT(TNGameplay::CosmeticManager, "TNGameplay.CosmeticManager");

namespace TNGameplay {

namespace {

// Gives null both when there are no settings at all and when they lack a gameplay part, so callers
// need a single test before going deeper.
std::shared_ptr<TNGameSettings::GameSettings::GameplaySettings> Gameplay() {
    auto settings = Tarnel::GetGameSettings();
    return settings ? settings->gameplaySettings : nullptr;
}

// Both features must be present and switched on; a missing settings block counts as disabled.
bool PrizeBoxAndProgressRewardEnabled() {
    auto gameplay = Gameplay();
    if (!gameplay) return false;
    return gameplay->prizeBoxSettings && gameplay->prizeBoxSettings->enabled &&
           gameplay->progressRewardSettings && gameplay->progressRewardSettings->isEnabled;
}

}  // namespace

void CosmeticData::Reflect(Engine::FieldList& f) {
    f.Field("clientID", &CosmeticData::clientID)
        .Field("localKey", &CosmeticData::localKey)
        .Field("skinTemplate", &CosmeticData::skinTemplate)
        .Field("displayImage", &CosmeticData::displayImage);
}

void ProjectCosmeticData::Reflect(Engine::FieldList& f) {
    // The base fields have to be registered through this call, since the lines below add only the
    // two colours.
    CosmeticData::Reflect(f);
    f.Field("projectileColor1", &ProjectCosmeticData::projectileColor1)
        .Field("projectileColor2", &ProjectCosmeticData::projectileColor2);
}

void SkinCatalogue::Reflect(Engine::FieldList& f) {
    f.Field("m_cosmetics", &SkinCatalogue::m_cosmetics)
        .Field("m_defaultCosmetic", &SkinCatalogue::m_defaultCosmetic);
}

void CosmeticManager::Reflect(Engine::FieldList& f) {
    f.Field("m_subKey", &CosmeticManager::m_subKey)
        .Field("m_cosmetics", &CosmeticManager::m_cosmetics)
        .Field("m_defaultCosmetic", &CosmeticManager::m_defaultCosmetic);
}

void CosmeticManager::Init() {
    // A list already set on the component wins. The catalogue template is read only when that list
    // is empty, and its default skin then replaces the component's own along with it.
    if (m_cosmetics.empty()) {
        const Engine::GameObject* asset = Engine::Resources::LoadTemplate(CATALOGUE_PATH);
        const SkinCatalogue* catalogue = asset ? asset->GetComponent<SkinCatalogue>() : nullptr;
        if (catalogue) {
            m_cosmetics = catalogue->m_cosmetics;
            m_defaultCosmetic = catalogue->m_defaultCosmetic;
        } else {
            Engine::Log::Error(std::string("CosmeticManager: no skin catalogue at ") +
                               CATALOGUE_PATH + "; only the default skin is known");
        }
    }
    TNGameSettings::GameSettingsEvents::GameSettingsUpdated.Add(
        this, &CosmeticManager::GameSettingsReceived);
    // The player's decision on an offered skin is reported as it is made.
    UnlockManager::CosmeticUnlocked().Add(this, &CosmeticManager::ReportUnlocked);
    UnlockManager::CosmeticSkipped().Add(this, &CosmeticManager::ReportSkipped);
    m_subscribed = true;
    // Configured here rather than a frame later: the first projectile may ask at once.
    m_cosmeticManager.ConfigureSystem(m_defaultCosmetic.clientID, m_subKey);
    // The settings may have arrived before this manager existed.
    GameSettingsReceived();
}

void CosmeticManager::OnDestroy() {
    if (m_subscribed) {
        TNGameSettings::GameSettingsEvents::GameSettingsUpdated.Remove(
            this, &CosmeticManager::GameSettingsReceived);
        UnlockManager::CosmeticUnlocked().Remove(this, &CosmeticManager::ReportUnlocked);
        UnlockManager::CosmeticSkipped().Remove(this, &CosmeticManager::ReportSkipped);
    }
    // Cleared so that a repeated call does not try to remove the handlers again.
    m_subscribed = false;
    SceneSingleton::OnDestroy();
}

// Rebuilds m_cosmetics in the order of the settings, keeping only the skins they list. A catalogue
// of a, b, c with the order c, a, c, x becomes c, a: b is not listed, the second c is a repeat and
// x has no catalogue entry. Without an order the catalogue stays as it is.
void CosmeticManager::GameSettingsReceived() {
    auto gameplay = Gameplay();
    if (!gameplay || !gameplay->cosmeticSettings || !gameplay->cosmeticSettings->cosmeticOrder)
        return;
    gameplay->cosmeticSettings->SortCosmeticOrder();
    std::vector<ProjectCosmeticData> narrowed;
    std::unordered_set<std::string> taken;
    for (const auto& entry : *gameplay->cosmeticSettings->cosmeticOrder) {
        if (!entry || !entry->clientID) continue;
        // An id listed twice is taken once: a doubled entry would make the catalogue larger than
        // the number of skins the player can ever see, and the seen check would never pass.
        if (!taken.insert(*entry->clientID).second) continue;
        for (const ProjectCosmeticData& cosmetic : m_cosmetics)
            if (cosmetic.clientID == *entry->clientID) {
                narrowed.push_back(cosmetic);
                break;
            }
    }
    // This replaces the whole list, so references handed out earlier by GetCosmeticFromClientID
    // must not be kept across a settings update.
    m_cosmetics = std::move(narrowed);
}

void CosmeticManager::ReportUnlocked(const std::string& clientID) {
    ProjectAnalyticsHandler::CosmeticUnlocked(clientID, true);
}

void CosmeticManager::ReportSkipped(const std::string& clientID) {
    ProjectAnalyticsHandler::CosmeticUnlocked(clientID, false);
}

std::vector<std::string> CosmeticManager::SortedOrder() const {
    std::vector<std::string> ids;
    auto gameplay = Gameplay();
    if (!gameplay || !gameplay->cosmeticSettings || !gameplay->cosmeticSettings->cosmeticOrder)
        return ids;
    // Sorts a copy of the list, so this const query leaves the sequence held by the settings
    // alone.
    auto order = *gameplay->cosmeticSettings->cosmeticOrder;
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
        // Null entries sort behind real ones and count as equal to each other, which keeps the
        // comparison a valid strict ordering and keeps CompareTo away from a null. The loop below
        // then drops them.
        if (!a || !b) return a && !b;
        return a->CompareTo(*b) < 0;
    });
    for (const auto& entry : order)
        if (entry && entry->clientID) ids.push_back(*entry->clientID);
    return ids;
}

// Returns a reference into m_cosmetics or to m_defaultCosmetic, not a copy. An unknown id silently
// yields the default, so callers that must tell the two apart ask IsClientIDValid first.
const ProjectCosmeticData& CosmeticManager::GetCosmeticFromClientID(
    const std::string& clientID) const {
    for (const ProjectCosmeticData& cosmetic : m_cosmetics)
        if (cosmetic.clientID == clientID) return cosmetic;
    return m_defaultCosmetic;
}

const ProjectCosmeticData& CosmeticManager::GetEquippedCosmetic() const {
    return GetCosmeticFromClientID(m_cosmeticManager.GetCurrentCosmetic());
}

const Engine::GameObject* CosmeticManager::GetEquipped() const {
    return GetEquippedCosmetic().skinTemplate.Get();
}

std::string CosmeticManager::GetClientIDOfCurrentCosmetic() const {
    return m_cosmeticManager.GetCurrentCosmetic();
}

void CosmeticManager::EquipCosmetic(const std::string& clientID) {
    m_cosmeticManager.Equip(clientID);
}

int CosmeticManager::NumberOfUnlocks() const {
    return m_cosmeticManager.NumberOfCosmeticsUnlocked();
}

int CosmeticManager::NumberOfCosmetics() const {
    // One less than the catalogue size but at least 1: ten skins give 9, while one skin or none
    // gives 1. The size is cast to int before the subtraction, so an empty list gives -1 here
    // instead of wrapping round.
    return std::max(static_cast<int>(m_cosmetics.size()) - 1, 1);
}

std::vector<ProjectCosmeticData> CosmeticManager::GetAllCosmeticsInGame(
    bool onlyIncludeUnlocked) const {
    if (!onlyIncludeUnlocked) return m_cosmetics;
    std::vector<ProjectCosmeticData> list;
    for (const ProjectCosmeticData& cosmetic : m_cosmetics)
        if (HasUnlockedCosmetic(cosmetic.clientID)) list.push_back(cosmetic);
    return list;
}

// Differs from GetAllCosmeticsInGame only when filtering: a skin that was skipped counts as well
// as one that was unlocked.
std::vector<ProjectCosmeticData> CosmeticManager::GetAllSkippableCosmeticsInGame(
    bool onlyIncludeUnlocked) const {
    if (!onlyIncludeUnlocked) return m_cosmetics;
    std::vector<ProjectCosmeticData> list;
    for (const ProjectCosmeticData& cosmetic : m_cosmetics)
        if (HasUnlockedCosmetic(cosmetic.clientID) || HasSkippedCosmetic(cosmetic.clientID))
            list.push_back(cosmetic);
    return list;
}

std::string CosmeticManager::GetNextCosmeticID() const {
    const auto owned = GetAllCosmeticsInGame(true);
    if (owned.empty()) return {};
    const std::string current = GetClientIDOfCurrentCosmetic();
    // The modulo wraps the last owned skin round to the first: with three owned, index 2 leads to
    // (2 + 1) % 3 = 0. A single owned skin leads back to itself, and an equipped skin outside the
    // owned list falls through to the first.
    for (std::size_t i = 0; i < owned.size(); ++i)
        if (owned[i].clientID == current) return owned[(i + 1) % owned.size()].clientID;
    return owned.front().clientID;
}

std::string CosmeticManager::GetPreviousCosmeticID() const {
    const auto owned = GetAllCosmeticsInGame(true);
    if (owned.empty()) return {};
    const std::string current = GetClientIDOfCurrentCosmetic();
    // The size is added before 1 is taken away because the index is unsigned and 0 - 1 would wrap.
    // With three owned, index 0 leads to (0 + 3 - 1) % 3 = 2. An equipped skin outside the owned
    // list falls through to the last.
    for (std::size_t i = 0; i < owned.size(); ++i)
        if (owned[i].clientID == current)
            return owned[(i + owned.size() - 1) % owned.size()].clientID;
    return owned.back().clientID;
}

const ProjectCosmeticData& CosmeticManager::GetNextCosmetic() const {
    return GetCosmeticFromClientID(GetNextCosmeticID());
}

bool CosmeticManager::IsClientIDValid(const std::string& clientID) const {
    // An empty id is refused outright, even if a catalogue entry had been left without one.
    if (clientID.empty()) return false;
    return std::any_of(m_cosmetics.begin(), m_cosmetics.end(),
                       [&](const ProjectCosmeticData& c) { return c.clientID == clientID; });
}

void CosmeticManager::UnlockItemWithClientID(const std::string& clientID, bool equip) {
    if (!IsClientIDValid(clientID)) {
        Engine::Log::Error(clientID + "  is not a valid unlock id");
        return;
    }
    m_cosmeticManager.UnlockItemWithClientID(clientID, equip);
    // Runs after the unlock has been passed on, so the check judges the state that includes it.
    // SkipItemWithClientID keeps the same order.
    CheckSeenCosmetics();
}

void CosmeticManager::SkipItemWithClientID(const std::string& clientID) {
    if (!IsClientIDValid(clientID)) {
        Engine::Log::Error(clientID + "  is not a valid client id to skip");
        return;
    }
    m_cosmeticManager.SkipItemWithClientID(clientID);
    CheckSeenCosmetics();
}

void CosmeticManager::CheckSeenCosmetics() {
    // Every catalogue skin seen, whatever else the seen list holds (the default skin outside
    // the order, ids of an older catalogue): counting the list against the catalogue's size
    // would miss that moment or hit it early.
    if (m_cosmeticManager.GetSeenCosmeticCount() == 0 || m_cosmetics.empty()) return;
    // A single unseen skin ends the check with nothing changed.
    for (const ProjectCosmeticData& cosmetic : m_cosmetics)
        if (!m_cosmeticManager.HasSeen(cosmetic.clientID)) return;
    // Only skipped skins lose their seen mark, so they can come round again; the others keep
    // theirs. This loop must run before the skipped list is cleared, because that list is what it
    // reads.
    for (const ProjectCosmeticData& cosmetic : m_cosmetics)
        if (m_cosmeticManager.HasSkippedItem(cosmetic.clientID))
            m_cosmeticManager.RemoveFromSeenCosmetics(cosmetic.clientID);
    m_cosmeticManager.ClearSkippedItems();
}

bool CosmeticManager::HasUnlockedCosmetic(const std::string& clientID) const {
    return m_cosmeticManager.HasUnlockedItem(clientID);
}

bool CosmeticManager::HasSkippedCosmetic(const std::string& clientID) const {
    return m_cosmeticManager.HasSkippedItem(clientID);
}

// Walks the settings' order from the stored start index and offers the first skin that is neither
// unlocked nor skipped. When there is none, a skipped skin can still be offered, but only if the
// last valid entry walked is one. With a unlocked, b skipped and c untouched the answer is c; once
// c is skipped too, it is c again.
std::optional<ProjectCosmeticData> CosmeticManager::GetNextUnlock(
    bool ignoreAnyItemWithProgress) const {
    const bool progressIsTaken = ignoreAnyItemWithProgress && PrizeBoxAndProgressRewardEnabled();
    const std::vector<std::string> order = SortedOrder();
    // A negative stored index is raised to 0, since the cast to an unsigned position below would
    // turn it into a huge one. An index at or past the end of the order skips the loop and gives
    // no offer.
    const int start =
        std::max(Tarnel::GetInt(BucketGameplaySubmodule::COSMETIC_UNLOCK_INDEX, 0), 0);
    std::optional<std::string> lastMerelySkipped;
    for (std::size_t p = static_cast<std::size_t>(start); p < order.size(); ++p) {
        const std::string& id = order[p];
        // An ordered id the catalogue lacks is no skin to offer: passed by, never the default.
        if (!IsClientIDValid(id)) continue;
        // Both flags are forced to true below for a skin the progress reward has already begun to
        // fill. That keeps it from being offered and, because it then counts as unlocked, from
        // becoming the fallback.
        bool unlocked = HasUnlockedCosmetic(id);
        bool skipped = HasSkippedCosmetic(id);
        if (progressIsTaken &&
            Tarnel::GetFloat(BucketGameplaySubmodule::PROGRESS_REWARD_CURRENT_PROGRESS, 0.f, id) >
                0.f)
            unlocked = skipped = true;
        if (!unlocked && !skipped) return GetCosmeticFromClientID(id);
        lastMerelySkipped = unlocked ? std::nullopt : std::optional<std::string>(id);
    }
    if (lastMerelySkipped) return GetCosmeticFromClientID(*lastMerelySkipped);
    return std::nullopt;
}

// Gives true for an empty order or one without valid ids, because nothing is left to win. Skipped
// skins still count as open here.
bool CosmeticManager::HasUnlockedAllItemsInCosmeticOrder() const {
    // An ordered id the catalogue lacks can never be won, so it does not hold the offer open.
    for (const std::string& id : SortedOrder())
        if (IsClientIDValid(id) && !HasUnlockedCosmetic(id)) return false;
    return true;
}

void CosmeticManager::DebugUnlockAllCosmetics() {
    // Loops over a copy, so the walk does not depend on m_cosmetics staying unchanged while the
    // unlocks run. Each unlock also asks for the skin to be equipped, so the last in the list is
    // the last one requested.
    const auto all = m_cosmetics;
    for (const ProjectCosmeticData& cosmetic : all) UnlockItemWithClientID(cosmetic.clientID, true);
}

}  // namespace TNGameplay
