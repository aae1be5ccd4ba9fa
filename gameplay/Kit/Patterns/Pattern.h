#pragma once
// Plays the pattern movements of its object one after another without end, each starting where
// the previous one's overshoot left off: after the last it starts again at the first or, with
// ping-pong, turns back (the last plays again in reverse, down to the first, then forwards
// again). A time offset longer than a movement skips it. Main thread only.

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Engine {
class FieldList;
}

namespace TNGameplay {

class PatternMovement;

class Pattern : public Engine::Behaviour {
public:
    static void Reflect(Engine::FieldList& f);
    /// Takes the object's pattern movements, in component order.
    void Awake() override;
    void Start() override;

    void PlayPattern() { PlayNext(); }
    /// Moves to the next movement in the current direction and plays it.
    void PlayNext();
    /// Plays the current movement with the pattern's time offset; nothing without movements.
    void Play();
    /// Stops the current movement and rewinds its timer, direction and loops.
    void StopPattern();

    int Current() const { return m_current; }
    bool Backwards() const { return m_backWards; }
    const std::vector<Engine::Ref<PatternMovement>>& Movements() const { return m_movements; }

    // Editor-set.
    float m_speedMultiplier = 1.f;
    float m_timeOffset = 0.f;
    bool m_pingpong = false;
    bool m_playOnStart = true;

private:
    PatternMovement* CurrentMovement() const;

    std::vector<Engine::Ref<PatternMovement>> m_movements;
    int m_current = -1;
    bool m_backWards = false;
    /// Movements passed over without playing since one last played: a pattern whose movements
    /// all take no time would pass over them for ever.
    int m_skipped = 0;
};

}  // namespace TNGameplay
