#pragma once
// What the framework core relies on of the rate-us prompt.

namespace Engine {
class GameObject;
}

namespace TNRating {

class IRatingsManager {
public:
    /// Implemented by the scene's `RatingInterface` (the rate-us pop-up template).
    class IDelegate {
    public:
        virtual ~IDelegate() = default;
        /// The prompt's template; none when the scene gives none.
        virtual const Engine::GameObject* GetRatingTemplateObject() const = 0;
    };

    virtual ~IRatingsManager() = default;
    virtual void Initialise(IDelegate* ratingDelegate) = 0;
    /// Shows the rate-us pop-up when its rules allow (once ever).
    virtual void TryShowRatingsPopUp() = 0;
};

}  // namespace TNRating
