#pragma once
// A leaderboard: every RankedPlayer registers itself in one process-wide list; the scene
// singleton Ranking re-sorts it at the end of any frame in which a score changed and raises
// RankingChanged. Order: more points first; equal points put the local player first, then the
// later name (culture text order) first. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

#include "core/Utils/SceneSingleton.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"

namespace Engine {
class FieldList;
}

namespace TNGameplay {

class RankedPlayer : public Engine::Behaviour {
public:
    static void Reflect(Engine::FieldList& f);
    void Awake() override;
    void OnDestroy() override;

    void Init(const std::string& name, bool isLocal);
    void ChangeName(const std::string& name) { m_name = name; }
    const std::string& GetName() const { return m_name; }
    void AddPoints(std::int32_t points);
    void SetPoints(std::int32_t points);
    /// Points back to 0 without marking a change.
    void Reset() { m_points = 0; }

    const std::string& Name() const { return m_name; }
    std::int32_t Points() const { return m_points; }
    bool IsLocalPlayer() const { return m_isLocalPlayer; }

    std::int32_t m_points = 0;
    std::string m_name;
    bool m_isLocalPlayer = false;
};

class Ranking : public TNCore::Utils::SceneSingleton<Ranking> {
public:
    using BasicDelegate = Engine::Event<>;

    static BasicDelegate& RankingChanged();
    static const std::vector<RankedPlayer*>& RankedPlayers() { return s_ranking; }
    static void RegisterElement(RankedPlayer* player);
    static void DeregisterElement(RankedPlayer* player);
    /// Marks a change: the list is re-sorted at the end of this frame.
    static void ScoreChanged();
    static void Clear() { s_ranking.clear(); }
    void Init() override {}

    /// Negative when x goes before y.
    static int Compare(const RankedPlayer& x, const RankedPlayer& y);
    /// The current culture's text order: letters compared case-blind first, lower case before
    /// upper case on a tie.
    static int CultureCompare(const std::string& a, const std::string& b);
    /// Sorts the list now when a change is marked and announces it.
    void ResortIfChanged();

    void OnEnable() override;

private:
    static inline std::vector<RankedPlayer*> s_ranking;
    bool m_scoreChanged = false;
};

}  // namespace TNGameplay
