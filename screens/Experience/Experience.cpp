/*
 * Turns awarded XP into levels against a table of targets and announces the results.
 * ExperienceManager keeps an Experience component on its own object and passes each award to it,
 * then raises the static events and, if saving is on, writes level and XP to the preferences. The
 * counter has to go through Init before it can take XP, since that is where the table size and the
 * current targets are set. The manager calls it with the saved numbers when saving is on;
 * otherwise Awake starts it from zero.
 */
#include "screens/Experience/Experience.h"

#include <algorithm>
#include <string>

#include "engine/animation/AnimationEvents.h"
#include "engine/io/Log.h"
#include "engine/io/Preferences.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Reflection.h"
#include "screens/Widgets/SavedNumbers.h"

namespace TNGameplay {

namespace {

// What buttons call ("m_onClickCalls").
const bool s_operationsRegistered = [] {
    Engine::AnimationEvents::Register<ExperienceManager>(
        "GiveXP",
        [](ExperienceManager& m, const Engine::AnimationEvent& e) { m.GiveXP(e.intParameter); });
    return true;
}();

}  // namespace

void ExpData::LevelData::Reflect(Engine::FieldList& f) {
    f.Field("nextLevelXP", &LevelData::nextLevelXP);
    f.Field("reward", &LevelData::reward);
}

void ExpData::Reflect(Engine::FieldList& f) {
    f.Field("levelData", &ExpData::levelData);
}

void Experience::Reflect(Engine::FieldList& f) {
    f.Field("m_xpData", &Experience::m_xpData);
    f.Field("m_accumulativeXP", &Experience::m_accumulativeXP);
}

void Experience::Awake() {
    // The flag keeps a level already loaded through Init from being reset to zero here.
    if (!m_initialized) Init(0, 0);
}

std::int32_t Experience::TargetOf(std::int32_t level) const {
    if (level < 0 || level >= static_cast<std::int32_t>(m_xpData.levelData.size())) return 0;
    return m_xpData.levelData[static_cast<std::size_t>(level)].nextLevelXP;
}

// Takes the table size from m_xpData, so the table must be filled before this call. With 5
// entries, level 7 becomes 4; with an empty table the level is 0. The XP is stored as given,
// without a check against the level.
void Experience::Init(std::int32_t level, std::int32_t currentXP) {
    m_maxLevel = static_cast<std::int32_t>(m_xpData.levelData.size());
    const std::int32_t last = std::max(0, m_maxLevel - 1);
    if (level < 0 || level > last) {
        Engine::Log::Warning("experience level " + std::to_string(level) +
                             " is outside the XP table; using level " +
                             std::to_string(std::clamp(level, 0, last)));
        level = std::clamp(level, 0, last);
    }
    m_level = level;
    m_currentXP = currentXP;
    m_currentXPTarget = TargetOf(level);
    m_lastXPTarget = level > 0 ? TargetOf(level - 1) : 0;
    m_initialized = true;
}

bool Experience::IsComplete() const {
    // An empty table counts as complete, so GiveXP refuses every award and the progress reads 1.
    return m_maxLevel == 0 || (m_level >= m_maxLevel - 1 && m_currentXP >= m_currentXPTarget);
}

bool Experience::GiveXP(std::int32_t xp) {
    if (m_level >= m_maxLevel || IsComplete()) return false;
    m_currentXP += xp;
    if (m_currentXP < m_currentXPTarget) return false;
    // The last level's target completes the table: no level beyond it to move to.
    if (m_level >= m_maxLevel - 1) return false;
    // In accumulative mode targets are running totals and XP is kept; otherwise each level counts
    // from zero and the surplus carries over. With targets 100 and 250, 90 XP plus 20 gives level
    // 1 with 110 XP, or with 10 XP when not accumulative.
    if (!m_accumulativeXP) m_currentXP -= m_currentXPTarget;
    const std::int32_t oldTarget = m_currentXPTarget;
    m_level = std::min(m_level + 1, m_maxLevel - 1);
    m_lastXPTarget = oldTarget;
    m_currentXPTarget = TargetOf(m_level);
    return true;
}

std::int32_t Experience::GetReward(std::int32_t) const {
    if (m_level < 0 || m_level >= m_maxLevel) return 0;
    return m_xpData.levelData[static_cast<std::size_t>(m_level)].reward;
}

float Experience::CurrentXPNormalized() const {
    if (IsComplete()) return 1.f;
    const float current = static_cast<float>(m_currentXP);
    // Accumulative progress is measured between two targets: 110 XP between 100 and 250 gives 10 /
    // 150, about 0.07.
    const float span = m_accumulativeXP ? static_cast<float>(m_currentXPTarget - m_lastXPTarget)
                                        : static_cast<float>(m_currentXPTarget);
    const float done = m_accumulativeXP ? current - static_cast<float>(m_lastXPTarget) : current;
    // Two equal or falling targets leave no span to divide by, so the bar is either full or empty.
    if (span <= 0.f) return done >= 0.f ? 1.f : 0.f;
    return done / span;
}

void ExperienceManager::Reflect(Engine::FieldList& f) {
    f.Field("m_saveBetweenBoots", &ExperienceManager::m_saveBetweenBoots);
}

Engine::Event<float>& ExperienceManager::XPChanged() {
    static Engine::Event<float> s_event;
    return s_event;
}

Engine::Event<std::int32_t, std::int32_t>& ExperienceManager::LevelUp() {
    static Engine::Event<std::int32_t, std::int32_t> s_event;
    return s_event;
}

void ExperienceManager::SendXPChanged(float normalised) {
    XPChanged().Invoke(normalised);
}

void ExperienceManager::SendLevelUp(std::int32_t level, std::int32_t reward) {
    LevelUp().Invoke(level, reward);
}

void ExperienceManager::Init() {
    Experience* xp = gameObject()->GetComponent<Experience>();
    if (!xp) xp = gameObject()->AddComponent<Experience>();
    m_xp = xp;
    // Without saving, Init is left to the counter's own Awake.
    if (m_saveBetweenBoots)
        xp->Init(SavedNumbers::GetInt(CURRENT_LEVEL, 0), SavedNumbers::GetInt(CURRENT_XP, 0));
}

void ExperienceManager::GiveXP(std::int32_t xp) {
    Experience* experience = m_xp.Get();
    if (!experience) return;
    Engine::Preferences& prefs = Engine::Preferences::Default();
    if (experience->GiveXP(xp)) {
        // Sent before XPChanged, so level-up listeners already read the new level and progress
        // from the manager. The reward is that of the level just reached, not the one left behind.
        SendLevelUp(experience->Level(), experience->GetReward(experience->Level()));
        if (m_saveBetweenBoots) prefs.SetInt(CURRENT_LEVEL, experience->Level());
    }
    SendXPChanged(experience->CurrentXPNormalized());
    if (m_saveBetweenBoots) prefs.SetInt(CURRENT_XP, experience->CurrentXP());
}

std::int32_t ExperienceManager::Level() const {
    return m_xp ? m_xp->Level() : 0;
}
std::int32_t ExperienceManager::CurrentXP() const {
    return m_xp ? m_xp->CurrentXP() : 0;
}
std::int32_t ExperienceManager::MaxLevel() const {
    return m_xp ? m_xp->MaxLevel() : 0;
}
float ExperienceManager::CurrentXPNormalized() const {
    return m_xp ? m_xp->CurrentXPNormalized() : 0.f;
}

ENGINE_REGISTER_COMPONENT(Experience, "TNGameplay.Experience");
ENGINE_REGISTER_COMPONENT(ExperienceManager, "TNGameplay.ExperienceManager");

}  // namespace TNGameplay
