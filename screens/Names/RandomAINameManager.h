#pragma once
// Display names for computer-controlled opponents: a general pool of given names and a
// restricted pool of player-style handles. Picks walk a pool in order with one cursor shared by
// both pools, so names repeat only after a full pass; a seeded shuffle reorders both pools the
// same way every time. Main thread only.

#include <string>
#include <vector>

class RandomAINameManager {
public:
    static constexpr int GENERAL_COUNT = 255;
    static constexpr int RESTRICTED_COUNT = 270;

    /// Reseeds the engine's generator when seed > 0, then shuffles the general and then the
    /// restricted pool in place. The cursor stays where it is.
    static void ShuffleList(int seed);
    static std::string GetRandomName();
    static std::string GetRandomNameRestricted();

    /// The pools in their current order.
    static const std::vector<std::string>& GeneralPool() { return Pool(); }
    static const std::vector<std::string>& RestrictedNamesPool() { return RestrictedPool(); }

    /// Restores the built-in order and puts the cursor back at 0.
    static void ResetForTesting();

private:
    static std::vector<std::string>& Pool();
    static std::vector<std::string>& RestrictedPool();
    static std::string Pick(const std::vector<std::string>& pool);

    static inline int s_currentIndex = 0;
};
