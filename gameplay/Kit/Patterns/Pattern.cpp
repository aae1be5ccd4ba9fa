/*
 * Sequences the movements found on one object by chaining callbacks. PlayNext picks an index and
 * Play starts that movement; when the movement finishes, its callback stores the overshoot in
 * m_timeOffset and calls PlayNext again. Movements that the offset jumps over are passed by mutual
 * recursion between Play and PlayNext, bounded by m_skipped. Awake has to fill the list before
 * anything is played.
 */
#include "gameplay/Kit/Patterns/Pattern.h"

#include "engine/io/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflection.h"
#include "gameplay/Kit/Patterns/PatternMovement.h"

namespace TNGameplay {

ENGINE_REGISTER_COMPONENT(Pattern, "TNGameplay.Pattern");

void Pattern::Reflect(Engine::FieldList& f) {
    f.Field("m_speedMultiplier", &Pattern::m_speedMultiplier)
        .Field("m_timeOffset", &Pattern::m_timeOffset)
        .Field("m_pingpong", &Pattern::m_pingpong)
        .Field("m_playOnStart", &Pattern::m_playOnStart);
}

void Pattern::Awake() {
    m_movements.clear();
    for (PatternMovement* movement : gameObject()->GetComponents<PatternMovement>())
        m_movements.push_back(movement);
}

void Pattern::Start() {
    if (m_playOnStart) PlayPattern();
}

// Null before the first PlayNext, while the index is still -1, and for an empty list.
PatternMovement* Pattern::CurrentMovement() const {
    if (m_current < 0 || m_current >= static_cast<int>(m_movements.size())) return nullptr;
    return m_movements[m_current].Get();
}

void Pattern::PlayNext() {
    const int count = static_cast<int>(m_movements.size());
    if (count == 0) return;
    // With three movements, ping-pong visits 0, 1, 2, 2, 1, 0, 0, 1; without it, 0, 1, 2, 0.
    m_current += m_backWards ? -1 : 1;
    if (!m_backWards && m_current >= count) {
        if (m_pingpong) {
            m_backWards = true;
            m_current = count - 1;
        } else {
            m_current = 0;
        }
    } else if (m_backWards && m_current < 0) {
        m_current = 0;
        m_backWards = false;
    }
    Play();
}

void Pattern::Play() {
    const int count = static_cast<int>(m_movements.size());
    PatternMovement* movement = CurrentMovement();
    if (count == 0 || !movement) return;
    const float o = m_timeOffset;
    const float duration = movement->Duration();
    if (o >= 0.f && o < duration) {
        m_skipped = 0;
        // Through a checked handle: the movement may outlive this component.
        auto next = [self = Engine::Ref<Pattern>(this)](float overshoot) {
            if (Pattern* pattern = self.Get()) {
                pattern->m_timeOffset = overshoot;
                pattern->PlayNext();
            }
        };
        if (m_backWards)
            movement->PlayBackwards(next, o, m_speedMultiplier);
        else
            movement->Play(next, o, m_speedMultiplier);
        return;
    }
    // Twice round the whole pattern (both directions of a ping-pong) without one movement that
    // takes time: nothing would ever play, so the pattern rests instead of recursing for ever.
    if (++m_skipped > 2 * count + 2) {
        Engine::Log::Warning("pattern on '" + gameObject()->name() +
                             "' has no movement that takes time for its offset: it stops");
        // Cleared so that a later play counts afresh. With three movements, the ninth skip in a
        // row ends here.
        m_skipped = 0;
        return;
    }
    // Durations 2 and 4 with offset 5: the first movement is skipped, 3 seconds remain, and the
    // second starts 3 seconds in.
    if (o >= duration) {
        m_timeOffset = o - duration;
    } else {
        m_timeOffset = o + duration;
        --m_current;
    }
    PlayNext();
}

void Pattern::StopPattern() {
    // Passing false leaves the object where it is, and m_current keeps its place, so PlayPattern
    // goes on to the following movement.
    if (PatternMovement* movement = CurrentMovement()) movement->Stop(false);
}

}  // namespace TNGameplay
