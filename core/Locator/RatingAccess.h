#pragma once
// Access to the rate-us prompt.

#include "core/Locator/ServiceHandle.h"
#include "core/Revovavo.h"
#include "core/Services/IRatingsManager.h"

namespace TNCore {

class Revovavo::RatingAccess {
public:
    explicit RatingAccess(TNRating::IRatingsManager* ratingsManager)
        : m_ratingsManager(ratingsManager) {}

    /// Shows the rate-us pop-up when its rules allow; nothing without the manager.
    void TryShowRatingPopUp() {
        if (auto* manager = m_ratingsManager.Get()) manager->TryShowRatingsPopUp();
    }

private:
    ServiceHandle<TNRating::IRatingsManager> m_ratingsManager;
};

}  // namespace TNCore
