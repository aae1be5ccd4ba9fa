#pragma once
// A loading spinner shown while requests are pending: each AddRequest shows it (with its listed
// objects), each RemoveRequest counts one down, and it hides when none is left. Hidden when
// created.

#include <vector>

#include "core/Utils/BaseBehaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Reflection.h"

namespace TNCore::UI {

class LoadingSpinnerWidget : public Utils::BaseBehaviour {
public:
    static void Reflect(Engine::FieldList& f);
    void Awake() override;

    void AddRequest();
    /// Never counts below 0.
    void RemoveRequest();
    void Clear();
    /// Shows or hides the listed objects (in list order), then the spinner's own object.
    void ActivateSpinner(bool active);
    void ActivateTurnOnObjects(bool active);

    int NumPendingRequests() const { return m_numPendingRequests; }

    /// Editor-set: objects shown together with the spinner.
    std::vector<Engine::Ref<Engine::GameObject>> m_turnOnObjects;

private:
    int m_numPendingRequests = 0;
};

}  // namespace TNCore::UI
