#pragma once
// Experience points: the XP table (ExpData), the counter of XP and levels (Experience) and the
// scene singleton that owns one counter, keeps it in the preferences store ("current_level",
// "current_xp") and announces changes (ExperienceManager). Main thread only.

#include <cstdint>
#include <vector>

#include "core/Utils/SceneSingleton.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/scene/Object.h"

namespace Engine {
class FieldList;
}

namespace TNGameplay {

/// The XP needed for each level, indexed by level from 0.
struct ExpData {
    struct LevelData {
        static void Reflect(Engine::FieldList& f);
        std::int32_t nextLevelXP = 0;
        std::int32_t reward = 0;
    };
    static void Reflect(Engine::FieldList& f);
    std::vector<LevelData> levelData;
};

class Experience : public Engine::Behaviour {
public:
    static void Reflect(Engine::FieldList& f);
    void Awake() override;

    /// Starts at `level` with `currentXP`; a level outside the table (a damaged save) is brought
    /// into it and logged.
    void Init(std::int32_t level, std::int32_t currentXP);
    /// Adds XP; true on a level-up. One call raises at most one level. Once the last level's
    /// target is reached the table is complete: nothing more is added and no level-up follows.
    bool GiveXP(std::int32_t xp);
    /// The reward of the current level (the argument is not used).
    std::int32_t GetReward(std::int32_t level) const;

    std::int32_t Level() const { return m_level; }
    std::int32_t CurrentXP() const { return m_currentXP; }
    std::int32_t MaxLevel() const { return m_maxLevel; }
    /// Progress towards the next level in 0..1; 1 once the last target is reached (never a
    /// division by zero).
    float CurrentXPNormalized() const;
    /// True once the last level's target has been reached.
    bool IsComplete() const;

    ExpData m_xpData;
    bool m_accumulativeXP = true;

private:
    std::int32_t TargetOf(std::int32_t level) const;

    bool m_initialized = false;
    std::int32_t m_level = 0;
    std::int32_t m_currentXP = 0;
    std::int32_t m_currentXPTarget = 0;
    std::int32_t m_lastXPTarget = 0;
    std::int32_t m_maxLevel = 0;
};

class ExperienceManager : public TNCore::Utils::SceneSingleton<ExperienceManager> {
public:
    static constexpr const char* CURRENT_XP = "current_xp";
    static constexpr const char* CURRENT_LEVEL = "current_level";

    static void Reflect(Engine::FieldList& f);

    static Engine::Event<float>& XPChanged();
    static Engine::Event<std::int32_t, std::int32_t>& LevelUp();
    static void SendXPChanged(float normalised);
    static void SendLevelUp(std::int32_t level, std::int32_t reward);

    void GiveXP(std::int32_t xp);

    std::int32_t Level() const;
    std::int32_t CurrentXP() const;
    std::int32_t MaxLevel() const;
    float CurrentXPNormalized() const;

    bool m_saveBetweenBoots = false;

protected:
    void Init() override;

private:
    Engine::Ref<Experience> m_xp;
};

}  // namespace TNGameplay
