#pragma once
// Prize keys in levels: remembers whether the current level's key was collected (cleared at
// every game start and scene clean), and reaches the prize box's rules, which live in the layer
// above and register themselves once at start-up (SetRules). Without rules no level gives a key
// and the box never opens. Main thread only.

#include <cstdint>
#include <functional>

#include "core/Utils/SceneSingleton.h"

class PrizeKeyManager : public TNCore::Utils::SceneSingleton<PrizeKeyManager> {
public:
    /// The prize box's rules as the keys need them.
    class IRules {
    public:
        virtual ~IRules() = default;
        virtual bool WillLevelGiveKey(std::int32_t levelIndex) = 0;
        /// Adds a key when the level gives one; whether it did.
        virtual bool TryGiveKey(std::int32_t levelIndex) = 0;
        virtual std::int32_t GetKeyCount() = 0;
        /// Opens the prize box when it can (true, `callback` runs when it closes); otherwise
        /// calls `callback` at once and returns false. While a box shows, false and no call.
        virtual bool TryDoUnlockFlow(std::function<void()> callback) = 0;
    };
    static void SetRules(IRules* rules) { s_rules = rules; }
    static IRules* Rules() { return s_rules; }

    /// "keys_given" under the level's index: that level's key was collected.
    static bool HasCollectedBefore(std::int32_t levelIndex);
    static void MarkCollected(std::int32_t levelIndex);

    void OnKeySliced() { m_hasSliced = true; }
    bool HasSlicedKeyThisLevel() const { return m_hasSliced; }
    /// The prize box's unlock flow (the callback runs at once without rules).
    bool TryShowKeyUnlock(std::function<void()> callback);

    void OnDestroy() override;

protected:
    void Init() override;

private:
    void Clear() { m_hasSliced = false; }

    static inline IRules* s_rules = nullptr;
    bool m_hasSliced = false;
    bool m_subscribed = false;
};
