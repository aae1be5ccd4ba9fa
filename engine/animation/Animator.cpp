/*
 * Plays one state of a controller at a time on its object, and drives all animators of a world
 * once per frame. AnimationSystem::Tick calls Update, which moves the play position, fires the
 * events it passed, writes the curves to their properties and then looks for a transition. Every
 * change of state goes through Enter, which raises m_serial. Event receivers run in the middle of
 * an update and may switch state or destroy the animator, so the code after them compares m_serial
 * and checks a Ref to itself before going on.
 */
#include "engine/animation/Animator.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/animation/AnimationBindings.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/io/Log.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace Engine {

void Animator::Reflect(FieldList& f) {
    f.Field("m_controller", &Animator::m_controller)
        .Field("m_speed", &Animator::m_speed)
        .Field("m_updateMode", &Animator::m_updateMode);
}
ENGINE_REGISTER_COMPONENT(Animator, "Animator");

bool AnimatorStateInfo::IsName(const std::string& name) const {
    // Accepts the bare state name as well as the form with the "Base Layer." prefix.
    const int h = Animator::StringToHash(name);
    return h == shortNameHash || h == fullPathHash;
}

// The CRC-32 of the name's bytes, reinterpreted as a signed int, so a hash can be negative. An
// empty name gives 0.
int Animator::StringToHash(const std::string& name) {
    const uLong crc =
        crc32(0L, reinterpret_cast<const Bytef*>(name.data()), static_cast<uInt>(name.size()));
    return static_cast<int>(static_cast<std::uint32_t>(crc));
}

// Loads on first use and again whenever the path differs from the one last loaded. The path is
// recorded whatever Load returns, so a failed load is not tried again on each call.
const std::shared_ptr<const AnimatorController>& Animator::controller() const {
    if (m_loadedPath != m_controller.path) {
        m_loadedPath = m_controller.path;
        m_loaded = m_controller.empty() ? nullptr : AnimatorController::Load(m_controller.path);
    }
    return m_loaded;
}

void Animator::SetController(std::shared_ptr<const AnimatorController> c) {
    m_loaded = std::move(c);
    // Marks the current path as loaded; otherwise controller() could load the asset at that path
    // over the controller given here.
    m_loadedPath = m_controller.path;
    m_state = -1;
    m_blendFrom = -1;
    // While disabled, the state stays at -1 and OnEnable enters the default state later.
    if (isActiveAndEnabled() && m_loaded && !m_loaded->states.empty())
        Enter(m_loaded->defaultState, 0.f, 0.f);
}

void Animator::OnEnable() {
    if (AnimationSystem* s = AnimationSystem::Current()) s->Add(this);
    const auto& c = controller();
    // Only an animator without a state starts at the default one, so disabling and enabling again
    // resumes where it stopped.
    if (m_state < 0 && c && !c->states.empty()) Enter(c->defaultState, 0.f, 0.f);
}

bool Animator::GetBool(const std::string& name) const {
    auto it = m_bools.find(name);
    return it != m_bools.end() && it->second;
}

void Animator::Play(const std::string& stateName, int layer, float normalizedTime) {
    const auto& c = controller();
    const int index = c ? c->FindState(stateName) : -1;
    if (index < 0) {
        Log::Warning("animator on '" + name() + "' has no state '" + stateName +
                     "'; nothing plays");
        return;
    }
    Enter(index, normalizedTime, 0.f);
}

void Animator::Play(int hash, int layer, float normalizedTime) {
    const auto& c = controller();
    const int index = c ? c->FindState(hash) : -1;
    if (index < 0) {
        Log::Warning("animator on '" + name() + "' has no state with hash " + std::to_string(hash));
        return;
    }
    Enter(index, normalizedTime, 0.f);
}

void Animator::CrossFade(const std::string& stateName, float duration, int layer,
                         float normalizedTime) {
    const auto& c = controller();
    const int index = c ? c->FindState(stateName) : -1;
    if (index < 0) {
        Log::Warning("animator on '" + name() + "' has no state '" + stateName +
                     "'; nothing plays");
        return;
    }
    // A negative or non-finite duration becomes 0, which Enter treats as a cut.
    Enter(index, normalizedTime, std::isfinite(duration) ? std::max(0.f, duration) : 0.f);
}

bool Animator::HasState(int layer, int stateHash) const {
    const auto& c = controller();
    return layer == 0 && c && c->FindState(stateHash) >= 0;
}

// Makes `state` current, with a fade when `blend` is positive and another state was playing. An
// index out of range changes nothing. Entering the state that is already playing restarts it and
// counts as a change too.
void Animator::Enter(int state, float normalizedTime, float blend) {
    const auto& c = controller();
    if (!c || state < 0 || state >= static_cast<int>(c->states.size())) return;
    // Start values of an earlier fade belong to another clip's curves; once cleared, Apply
    // captures them anew.
    m_blendStart.clear();
    if (blend > 0.f && m_state >= 0) {
        // Must be read before m_state is overwritten below.
        m_blendFrom = m_state;
        m_blendDuration = blend;
        m_blendElapsed = 0.f;
    } else {
        m_blendFrom = -1;
    }
    m_state = state;
    const float len = c->states[static_cast<std::size_t>(state)].clip->length;
    // Converts a fraction of the clip into seconds: 0.5 in a clip of 2 seconds starts at 1.
    m_time = std::isfinite(normalizedTime) ? std::max(0.f, normalizedTime) * len : 0.f;
    // Tells the next Update to include events lying exactly at the start position, which would
    // otherwise count as already passed.
    m_entered = true;
    ++m_serial;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    AnimatorStateInfo info;
    const auto& c = controller();
    if (layer != 0 || !c || m_state < 0) return info;
    const auto& s = c->states[static_cast<std::size_t>(m_state)];
    info.shortNameHash = s.nameHash;
    info.fullPathHash = StringToHash("Base Layer." + s.name);
    info.length = s.clip->length;
    info.speed = s.speed * m_speed;
    info.loop = s.clip->loop;
    // m_time is not wrapped or clamped, so this grows past 1: 3 seconds into a clip of 2 seconds
    // reads 1.5. A clip of length 0 reads 1, so an exit time of up to 1 is met at once.
    info.normalizedTime = s.clip->length > 0.f ? m_time / s.clip->length : 1.f;
    return info;
}

// Maps the ever-growing play time to a time inside the clip: 5 seconds into a clip of 2 seconds is
// 1 when looping, and 2 otherwise. The caller must have checked that a controller is set and
// `state` is a valid index.
float Animator::StateTime(int state, float seconds) const {
    const auto& clip = *controller()->states[static_cast<std::size_t>(state)].clip;
    if (clip.length <= 0.f) return 0.f;
    if (clip.loop) {
        const float t = std::fmod(seconds, clip.length);
        return t < 0.f ? t + clip.length : t;
    }
    return std::clamp(seconds, 0.f, clip.length);
}

// Fires the events in the range from `from` to `to`, with `to` included and `from` only if
// `includeStart` is set. As each update begins where the last one ended, an event on the border
// fires once.
void Animator::FireEvents(const AnimationClip& clip, float from, float to, bool includeStart) {
    if (clip.events.empty() || to < from) return;
    const long serial = m_serial;
    Ref<Animator> self(this);
    auto fire = [&](float lo, float hi, bool closedLow) {
        for (const AnimationEvent& e : clip.events) {
            const bool inside = (closedLow ? e.time >= lo : e.time > lo) && e.time <= hi;
            if (!inside) continue;
            // Only a name other than the last one reported is logged, so a looping clip with one
            // unhandled event does not warn on every lap.
            if (AnimationEvents::Dispatch(gameObject(), e) == 0 &&
                m_reportedMissing != e.functionName) {
                m_reportedMissing = e.functionName;
                Log::Warning("animation event '" + e.functionName + "' of clip '" + clip.name +
                             "' has no receiver on '" + name() +
                             "': register it with AnimationEvents::Register");
            }
            // A receiver may destroy this object or play another state: the rest is then moot.
            if (!self || m_serial != serial) return false;
        }
        return true;
    };
    if (!clip.loop || clip.length <= 0.f) {
        const float len = clip.length;
        // Both ends are capped at the length, so once the clip has run out the range is empty and
        // events at the end do not repeat. A clip of length 0 can still fire its event at 0 on the
        // first update.
        fire(std::min(from, len), std::min(to, len), includeStart);
        return;
    }
    // A looping clip passes its events once per lap.
    const float len = clip.length;
    // Splits the range by lap. With a length of 2, going from 1.5 to 4.5 fires 1.5 to 2, then 0 to
    // 2, then 0 to 0.5.
    long lap = static_cast<long>(std::floor(from / len));
    const long lastLap = static_cast<long>(std::floor(to / len));
    float lo = from - lap * len;
    bool closed = includeStart;
    for (; lap <= lastLap; ++lap) {
        const float hi = lap == lastLap ? to - lap * len : len;
        if (!fire(lo, hi, closed)) return;
        lo = 0.f;
        // Later laps begin at 0 itself, so an event at time 0 must be included.
        closed = true;
        if (lap - static_cast<long>(std::floor(from / len)) > 1000)
            break;  // a huge step: skip the rest
    }
}

// Samples each curve of the current clip and writes the value to the bound property. A curve whose
// object, binding or component cannot be found is skipped without stopping the others.
void Animator::Apply() {
    const auto& c = controller();
    if (!c || m_state < 0) return;
    const auto& clip = *c->states[static_cast<std::size_t>(m_state)].clip;
    const float t = StateTime(m_state, m_time);
    const bool blending = m_blendFrom >= 0;
    const float w = m_blendFrom >= 0 && m_blendDuration > 0.f
                        ? std::clamp(m_blendElapsed / m_blendDuration, 0.f, 1.f)
                        : 1.f;
    Transform* root = transform();
    for (const auto& b : clip.curves) {
        GameObject* target = gameObject();
        if (!b.path.empty()) {
            Transform* found = root->Find(b.path);
            target = found ? found->gameObject() : nullptr;
        }
        const AnimationBinding* binding = AnimationBindings::Find(b.type, b.property);
        Object* o = (target && binding) ? binding->find(target) : nullptr;
        if (!o) {
            const std::string what = b.path + ":" + b.type + "." + b.property;
            if (m_reportedMissing != what) {
                m_reportedMissing = what;
                Log::Warning("clip '" + clip.name + "' on '" + name() + "' animates '" + what +
                             "', which the object does not have; that curve is skipped");
            }
            continue;
        }
        float value = b.curve.Evaluate(t);
        // The curve's position in the vector, taken from its address; it picks the matching slot
        // in m_blendStart.
        const std::size_t index = static_cast<std::size_t>(&b - clip.curves.data());
        // Discrete properties skip the fade and take the new clip's value at once.
        if (blending && !binding->discrete) {
            // Cross-fade: from the pose the property had when the fade began.
            if (index >= m_blendStart.size()) m_blendStart.resize(clip.curves.size(), NAN);
            // NaN marks a slot not captured yet. The property is read before the set below first
            // changes it in this fade. From 10 towards 20 at a weight of 0.25 the result is 12.5.
            if (std::isnan(m_blendStart[index])) m_blendStart[index] = binding->get(o);
            value = m_blendStart[index] + (value - m_blendStart[index]) * w;
        }
        binding->set(o, value);
    }
}

// Takes the first transition in list order that fits, at most one per call. A `from` of -1 matches
// any current state, and all conditions must hold.
bool Animator::TakeTransition() {
    const auto& c = controller();
    if (!c || m_state < 0) return false;
    const float normalized = GetCurrentAnimatorStateInfo(0).normalizedTime;
    for (const auto& tr : c->transitions) {
        if (tr.from != m_state && tr.from != -1) continue;
        if (tr.exitTime && normalized < *tr.exitTime) continue;
        bool ok = true;
        for (const auto& cond : tr.conditions) {
            if (cond.kind == AnimatorController::Condition::Kind::Trigger) {
                auto it = m_triggers.find(cond.parameter);
                ok = ok && it != m_triggers.end() && it->second;
            } else {
                ok = ok && GetBool(cond.parameter) ==
                               (cond.kind == AnimatorController::Condition::Kind::BoolTrue);
            }
        }
        if (!ok) continue;
        // Triggers are used up only once the whole transition is accepted, so one that fails on
        // another condition leaves them set.
        for (const auto& cond : tr.conditions) {
            if (cond.kind == AnimatorController::Condition::Kind::Trigger)
                m_triggers.erase(cond.parameter);
        }
        Enter(tr.to, 0.f, tr.duration);
        return true;
    }
    return false;
}

// Advances by `delta` seconds; a negative or non-finite step is ignored, as is a call with no
// state playing.
void Animator::Update(float delta) {
    const auto& c = controller();
    if (!c || m_state < 0 || !std::isfinite(delta) || delta < 0.f) return;
    Ref<Animator> self(this);
    const auto& state = c->states[static_cast<std::size_t>(m_state)];
    const float rate = state.speed * m_speed;
    const float before = m_time;
    const bool first = m_entered;
    // Cleared before events fire, because a receiver that calls Play sets it again for the new
    // state.
    m_entered = false;
    // A negative rate holds the position instead of playing backwards. The fade below runs on
    // plain delta, so speed does not change how long it lasts.
    m_time += delta * std::max(0.f, rate);
    if (m_blendFrom >= 0) m_blendElapsed += delta;
    const long serial = m_serial;
    FireEvents(*state.clip, before, m_time, first);
    // After a switch, `state` no longer describes what is playing; the new state is first applied
    // by the next Update.
    if (!self || m_serial != serial) return;
    Apply();
    // Ends the fade only after Apply has written a frame at full weight.
    if (m_blendFrom >= 0 && m_blendElapsed >= m_blendDuration) m_blendFrom = -1;
    // Runs after Apply, so the old state's pose is written this frame and the new state starts
    // with the next Update.
    TakeTransition();
    onAnimated.Invoke();
}

// --- AnimationSystem ----------------------------------------------------------------------

AnimationSystem* AnimationSystem::Current() {
    World* w = World::Current();
    if (!w) return nullptr;
    AnimationSystem& s = w->System<AnimationSystem>();
    // Called on each request; Attach returns early when this world is already hooked.
    s.Attach(*w);
    return &s;
}

void AnimationSystem::Attach(World& world) {
    if (m_world == &world) return;
    m_world = &world;
    // The hook keeps a raw `this`, so the system has to stay alive for as long as the world runs
    // it.
    world.AddHook(FramePhase::Animation, [this](float) { Tick(); });
}

void AnimationSystem::Add(Animator* animator) {
    for (const auto& r : m_animators) {
        // OnEnable adds on every enable, and a second entry would advance the animator twice per
        // frame.
        if (r.Get() == animator) return;
    }
    m_animators.emplace_back(animator);
}

void AnimationSystem::Tick() {
    // Drops destroyed animators; disabled ones stay listed and are skipped below until enabled
    // again.
    std::erase_if(m_animators, [](const Ref<Animator>& r) { return !r; });
    const auto list = m_animators;  // an event may enable another animator
    for (const auto& ref : list) {
        // Looked up again at each turn, since an earlier animator's events may have destroyed or
        // disabled this one.
        Animator* a = ref.Get();
        if (!a || !a->isActiveAndEnabled()) continue;
        a->Update(a->m_updateMode == Animator::UpdateMode::UnscaledTime ? Time::UnscaledDeltaTime()
                                                                        : Time::DeltaTime());
    }
}

}  // namespace Engine
