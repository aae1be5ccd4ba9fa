/*
 * Keeps the player's skin lists in memory and writes them through to the Tarnel store under one
 * sub-key. ConfigureSystem has to run first, since it sets that sub-key and loads the lists. After
 * that, the changing methods edit a list, raise a static event where one applies and, apart from
 * RemoveFromSeenCosmetics, call Save. Ownership decides what is allowed: Equip takes only owned
 * ids, SkipItemWithClientID only ids not owned. The events are shared by all instances.
 */
#include "screens/Cosmetics/UnlockManager.h"

#include <algorithm>

#include "core/Tarnel.h"
#include "screens/BucketGameplaySubmodule.h"

namespace TNGameplay {

namespace {

bool Contains(const std::vector<std::string>& list, const std::string& id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

void AddOnce(std::vector<std::string>& list, const std::string& id) {
    if (!Contains(list, id)) list.push_back(id);
}

/// A stored list with each id once and no empty ids: a record written by an older build may
/// repeat an id, and a repeat would make the seen count disagree with the catalogue.
std::vector<std::string> LoadList(const char* key, const std::string& subKey) {
    std::vector<std::string> loaded = Tarnel::GetList<std::string>(key, subKey);
    std::vector<std::string> list;
    // The first occurrence wins, so the stored order survives: a, b, a loads as a, b.
    for (const std::string& id : loaded)
        if (!id.empty()) AddOnce(list, id);
    return list;
}

}  // namespace

UnlockManager::StringDelegate& UnlockManager::CosmeticEquipped() {
    // A function-local static is built on first use, so code that subscribes during static
    // initialisation finds it ready.
    static StringDelegate s_event;
    return s_event;
}
UnlockManager::StringDelegate& UnlockManager::CosmeticUnlocked() {
    static StringDelegate s_event;
    return s_event;
}
UnlockManager::StringDelegate& UnlockManager::CosmeticSkipped() {
    static StringDelegate s_event;
    return s_event;
}

void UnlockManager::ClearEvents() {
    CosmeticEquipped().Clear();
    CosmeticUnlocked().Clear();
    CosmeticSkipped().Clear();
}

void UnlockManager::ConfigureSystem(const std::string& defaultCosmetic, const std::string& subKey) {
    m_defaultCosmetic = defaultCosmetic;
    m_subKey = subKey;
    m_seenCosmetics = LoadList(BucketGameplaySubmodule::SEEN_COSMETICS, m_subKey);
    m_unlockedItems = LoadList(BucketGameplaySubmodule::UNLOCKED_ITEMS, m_subKey);
    m_skippedItems = LoadList(BucketGameplaySubmodule::SKIPPED_ITEMS, m_subKey);
    // An empty owned list is what marks a first run, because the branch below leaves at least the
    // default in it.
    if (!m_unlockedItems.empty()) {
        m_currentCosmeticItem = Tarnel::GetString(BucketGameplaySubmodule::CURRENT_COSMETIC,
                                                  m_defaultCosmetic, m_subKey);
        return;
    }
    // First run: the default skin is owned, equipped and seen from the start.
    m_unlockedItems.push_back(m_defaultCosmetic);
    m_currentCosmeticItem = m_defaultCosmetic;
    // The seen list was loaded on its own and may already hold the default, hence AddOnce.
    AddOnce(m_seenCosmetics, m_defaultCosmetic);
    Save();
}

void UnlockManager::Save() {
    Tarnel::SetList<std::string>(BucketGameplaySubmodule::UNLOCKED_ITEMS, m_unlockedItems,
                                 m_subKey);
    Tarnel::SetString(BucketGameplaySubmodule::CURRENT_COSMETIC, m_currentCosmeticItem, m_subKey);
    Tarnel::SetList<std::string>(BucketGameplaySubmodule::SKIPPED_ITEMS, m_skippedItems, m_subKey);
    Tarnel::SetList<std::string>(BucketGameplaySubmodule::SEEN_COSMETICS, m_seenCosmetics,
                                 m_subKey);
    Tarnel::Save();
}

void UnlockManager::UnlockItemWithClientID(const std::string& clientID, bool equip) {
    if (clientID.empty() || HasUnlockedItem(clientID)) return;
    // Ownership comes before Equip, which refuses an id that is not owned. With `equip` set, the
    // equipped event and a first save therefore happen before the id is marked seen and the
    // unlocked event goes out.
    m_unlockedItems.push_back(clientID);
    if (equip) Equip(clientID);
    AddOnce(m_seenCosmetics, clientID);
    CosmeticUnlocked().Invoke(clientID);
    Save();
}

void UnlockManager::Equip(const std::string& clientID) {
    if (!HasUnlockedItem(clientID)) return;
    m_currentCosmeticItem = clientID;
    CosmeticEquipped().Invoke(clientID);
    Save();
}

void UnlockManager::RemoveUnlock(const std::string& clientID) {
    auto it = std::find(m_unlockedItems.begin(), m_unlockedItems.end(), clientID);
    if (it == m_unlockedItems.end()) return;
    // The equipped id and the seen list stay as they are. Removing the last owned id saves an
    // empty list, which the next ConfigureSystem takes for a first run.
    m_unlockedItems.erase(it);
    Save();
}

void UnlockManager::SkipItemWithClientID(const std::string& clientID) {
    if (!clientID.empty() && !HasUnlockedItem(clientID)) {
        AddOnce(m_skippedItems, clientID);
        AddOnce(m_seenCosmetics, clientID);
        CosmeticSkipped().Invoke(clientID);
    }
    Save();
}

void UnlockManager::ClearSkippedItems() {
    // The ids remain in the seen list; RemoveFromSeenCosmetics is what takes them out there.
    m_skippedItems.clear();
    Save();
}

void UnlockManager::RemoveFromSeenCosmetics(const std::string& clientID) {
    auto it = std::find(m_seenCosmetics.begin(), m_seenCosmetics.end(), clientID);
    if (it != m_seenCosmetics.end()) m_seenCosmetics.erase(it);
}

bool UnlockManager::HasUnlockedItem(const std::string& clientID) const {
    // ConfigureSystem adds the default id unchecked, so the list can hold an empty one; this test
    // keeps an empty id from counting as owned.
    return !clientID.empty() && Contains(m_unlockedItems, clientID);
}

bool UnlockManager::HasSkippedItem(const std::string& clientID) const {
    return !clientID.empty() && Contains(m_skippedItems, clientID);
}

bool UnlockManager::HasSeen(const std::string& clientID) const {
    return !clientID.empty() && Contains(m_seenCosmetics, clientID);
}

}  // namespace TNGameplay
