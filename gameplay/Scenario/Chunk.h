#pragma once
// The root component of every scene the scenario manager loads: when created it moves itself to
// where the previous chunk ended and registers under the scenario being loaded. A scenario
// index is only unloaded when at least one chunk registered under it.

#include <glm/glm.hpp>

#include "engine/scene/Component.h"

namespace Engine {
class FieldList;
}

namespace TNGameplay {

class Chunk : public Engine::Behaviour {
public:
    static void Reflect(Engine::FieldList& f);

    void Awake() override;

    /// Offset from this chunk's position to where the next chunk starts.
    const glm::vec3& EndPoint() const { return m_endPoint; }
    void SetEndPoint(const glm::vec3& endPoint) { m_endPoint = endPoint; }
    /// Destroys this chunk's object.
    void HandleCleanChunks();

    glm::vec3 m_endPoint{0.f};
    // Editor guide lines only; no effect at run time.
    glm::vec3 m_helperLinesOffset{0.f};
    bool m_drawHelperLines = true;
};

}  // namespace TNGameplay
