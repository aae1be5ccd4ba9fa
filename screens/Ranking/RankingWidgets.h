#pragma once
// Leaderboard rows: RankingCell shows one ranked player at a position; RankingWidget builds a
// fixed table of the ranking when it starts; RealTimeRankingWidget keeps its rows (and an extra
// row for the local player further down) up to date with every re-sort.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Engine {
class FieldList;
class GameObject;
class Image;
class Text;
class VerticalLayoutGroup;
}  // namespace Engine

namespace TNGameplay {

class RankedPlayer;

class RankingCell : public Engine::Behaviour {
public:
    static void Reflect(Engine::FieldList& f);
    /// Shows `player` at the 0-based `position`.
    void Init(const RankedPlayer& player, int position);

    std::string m_pointsFormat = "{0}pts";
    bool m_useLocalisation = false;
    Engine::Ref<Engine::Image> m_background;
    Engine::Ref<Engine::Image> m_icon;
    Engine::Ref<Engine::Text> m_nameText;
    Engine::Ref<Engine::Text> m_pointsText;
    Engine::Ref<Engine::Text> m_positionText;
    std::int32_t m_fontSizeChangePerPosition = 0;
    bool m_colorLocalPlayerDifferent = false;
    Engine::Color m_otherBackgroundColor = Engine::Color::Black();
    Engine::Color m_playeBackgroundrColor{0.5f, 0.5f, 0.5f, 1.f};
    Engine::Color m_otherTextColor = Engine::Color::Black();
    Engine::Color m_playerTextColor{0.5f, 0.5f, 0.5f, 1.f};
    bool m_colorWinningPositions = true;
    Engine::Color m_firstColor{1.f, 0.92f, 0.016f, 1.f};
    Engine::Color m_secondColor{0.5f, 0.5f, 0.5f, 1.f};
    Engine::Color m_thirdColor{1.f, 0.f, 1.f, 1.f};
    Engine::Color m_normalColor = Engine::Color::Black();
};

class RankingWidget : public Engine::Behaviour {
public:
    static void Reflect(Engine::FieldList& f);
    void Start() override;

    Engine::Ref<RankingCell> m_cellModel;
    Engine::Ref<Engine::VerticalLayoutGroup> m_layout;
};

class RealTimeRankingWidget : public Engine::Behaviour {
public:
    static void Reflect(Engine::FieldList& f);
    void Awake() override;
    void OnDestroy() override;
    void UpdateRows();

    std::vector<Engine::Ref<RankingCell>> m_elements;
    Engine::Ref<RankingCell> m_extraElement;
};

}  // namespace TNGameplay
