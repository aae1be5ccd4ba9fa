#pragma once
// The game's advertisement locations. The ads service looks its show rules up by these names and
// hands them to the ad provider as placement names, so each text is used exactly as written.

struct AdLocations {
    static constexpr const char* BEFORE_RESULTS = "before_results";
    /// Interstitial of the start screen from its second showing in a run on.
    static constexpr const char* AFTER_RESULTS = "after_results";
    /// Interstitial after the shots ran out.
    static constexpr const char* OUT_OF_SHOTS = "interstitial_out_of_shots";
    /// Interstitial after a won level.
    static constexpr const char* LEVEL_COMPLETE = "interstitial_level_complete";
    /// Rewarded video of the multi-shot button.
    static constexpr const char* MULTI_SHOT = "multi_shot";
    /// Rewarded video of the skip-level button.
    static constexpr const char* SKIP_LEVEL = "skip_level";
    /// Interstitial after the restart button.
    static constexpr const char* RESTART_LEVEL = "restart_level";
};
