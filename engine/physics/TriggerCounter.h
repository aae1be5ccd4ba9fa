#pragma once
// Counts the colliders inside this object's trigger volume (from the trigger enter and exit
// messages), logs each change, and shows it: the object's renderer takes `occupiedColor` while
// anything is inside and `emptyColor` otherwise (on its own material instance). A collider that
// is destroyed or switched off while inside stops counting at once, even before its exit.

#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Reflection.h"

namespace Engine {

class TriggerCounter : public Behaviour {
public:
    static void Reflect(FieldList& f);

    /// Live, enabled colliders inside now.
    int count() const;
    /// Raised with the new count whenever it changes.
    Event<int>& CountChanged() { return m_countChanged; }

    void Start() override;
    void OnTriggerEnter(Collider* other) override;
    void OnTriggerExit(Collider* other) override;
    void LateUpdate() override;

    std::string m_label = "Trigger";
    Color m_emptyColor{0.3f, 0.9f, 0.5f, 0.25f};
    Color m_occupiedColor{1.f, 0.8f, 0.2f, 0.4f};

private:
    void Changed();
    std::vector<Ref<Collider>> m_inside;
    int m_reported = -1;
    Event<int> m_countChanged;
};

}  // namespace Engine
