#pragma once
// The player's record of skins: which are owned (in order of unlocking), which were passed over,
// which were offered so far, and which is equipped; all four saved under one sub-key. Every
// change but RemoveFromSeenCosmetics is saved and flushed at once. An id appears at most once in
// each list, so a skin passed over twice is listed once. Main thread only.

#include <string>
#include <vector>

#include "engine/scene/Event.h"

namespace TNGameplay {

class UnlockManager {
public:
    using StringDelegate = Engine::Event<const std::string&>;
    static StringDelegate& CosmeticEquipped();
    static StringDelegate& CosmeticUnlocked();
    static StringDelegate& CosmeticSkipped();
    /// Forgets every subscriber (tests; a full game restart).
    static void ClearEvents();

    /// Loads the record; a first run owns, equips and has seen `defaultCosmetic`, and saves.
    void ConfigureSystem(const std::string& defaultCosmetic, const std::string& subKey);
    void Save();

    /// Owns `clientID` (not when empty or owned), equips it when asked, raises the unlock event.
    void UnlockItemWithClientID(const std::string& clientID, bool equip);
    /// Equips an owned id only.
    void Equip(const std::string& clientID);
    void RemoveUnlock(const std::string& clientID);
    /// Passes over a non-empty id that is not owned (raising the skip event each time, listing it
    /// once); saves in every case.
    void SkipItemWithClientID(const std::string& clientID);
    void ClearSkippedItems();
    /// Without saving.
    void RemoveFromSeenCosmetics(const std::string& clientID);

    int NumberOfCosmeticsUnlocked() const { return static_cast<int>(m_unlockedItems.size()); }
    int NumberOfCosmeticsSkipped() const { return static_cast<int>(m_skippedItems.size()); }
    int GetSeenCosmeticCount() const { return static_cast<int>(m_seenCosmetics.size()); }
    const std::string& GetCurrentCosmetic() const { return m_currentCosmeticItem; }
    const std::vector<std::string>& GetUnlockedItems() const { return m_unlockedItems; }
    const std::vector<std::string>& GetSkippedItems() const { return m_skippedItems; }
    const std::vector<std::string>& GetSeenCosmetics() const { return m_seenCosmetics; }
    bool HasUnlockedItem(const std::string& clientID) const;
    bool HasSkippedItem(const std::string& clientID) const;
    bool HasSeen(const std::string& clientID) const;

private:
    std::string m_defaultCosmetic;
    std::string m_subKey;
    std::vector<std::string> m_unlockedItems;
    std::vector<std::string> m_skippedItems;
    std::vector<std::string> m_seenCosmetics;
    std::string m_currentCosmeticItem;
};

}  // namespace TNGameplay
