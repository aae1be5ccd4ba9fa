#pragma once
// Colours one part of a level (walls, sliceables and their cut faces, floor, cannon, its arrow,
// curve line and aim line, the projectile's trail, the shot counter) from the palette of the
// current level when it starts and on every recolour event, and sets the scene's ambient colour
// from it too. Materials are written where they are shared, so everything that shares one takes
// the colour until the next level writes it again. Without a palette nothing changes; a part
// without the component its type needs is logged and keeps its colours. Main thread only.

#include "engine/scene/Component.h"

namespace Engine {
class FieldList;
}

class Recolour : public Engine::Behaviour {
public:
    enum class Type {
        Walls = 0,
        Platforms = 1,
        Slicer = 2,
        Floor = 3,
        Cannon = 4,
        CannonArrow = 5,
        CannonCurveLine = 6,
        CannonDottedLine = 7,
        BulletTrail = 8,
        BulletCount = 9
    };

    static void Reflect(Engine::FieldList& f);
    /// Subscribes to the recolour event.
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    /// Applies the current level's palette to this part.
    void RecolourScene();

    // Editor-set.
    Type m_recolourType = Type::Platforms;

private:
    /// Logs once that this part lacks `component`.
    void Missing(const char* component);

    bool m_reportedMissing = false;
};
