#pragma once
// Decides whether the rate-us prompt may show and shows it, at most once per install.

#include <cstdint>

#include "core/Services/IRatingsManager.h"

namespace TNRating::Rating {

class RatingsManager : public IRatingsManager {
public:
    /// What the show decision looks at, gathered from the save store, the settings and the
    /// usage statistics.
    struct ShowFacts {
        bool alreadyShown = false;  // "RATING_SHOWN"
        bool enabled = false;       // the settings' platform switch
        bool updatedSinceInstall = false;
        std::int32_t totalPlays = 0;
        std::int32_t showAfterXGames = 2;
        bool hasTemplate = false;  // a delegate that gives a template
    };
    /// The checks in order; any failing one refuses.
    static bool MayShow(const ShowFacts& facts);

    void Initialise(IDelegate* ratingDelegate) override { m_delegate = ratingDelegate; }
    /// Shows the prompt when MayShow allows and marks it shown once it is on screen, so a prompt
    /// that could not be placed (no canvas) is tried again later.
    void TryShowRatingsPopUp() override;

private:
    IDelegate* m_delegate = nullptr;
};

}  // namespace TNRating::Rating
