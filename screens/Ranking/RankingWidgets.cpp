/*
 * Turns the shared ranking list into rows on screen. Both widgets pass a player and its list index
 * to RankingCell::Init, which fills in the texts and colours. RankingWidget creates its cells once
 * from a model and does not follow later changes. RealTimeRankingWidget reuses cells placed
 * beforehand and refills them whenever the ranking announces a re-sort, so Init has to work on a
 * cell that showed someone else before.
 */
#include "screens/Ranking/RankingWidgets.h"

#include <algorithm>

#include "core/Tarnel.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Reflection.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "screens/Ranking/Ranking.h"

namespace TNGameplay {

void RankingCell::Reflect(Engine::FieldList& f) {
    f.Field("m_pointsFormat", &RankingCell::m_pointsFormat);
    f.Field("m_useLocalisation", &RankingCell::m_useLocalisation);
    f.Field("m_background", &RankingCell::m_background);
    f.Field("m_icon", &RankingCell::m_icon);
    f.Field("m_nameText", &RankingCell::m_nameText);
    f.Field("m_pointsText", &RankingCell::m_pointsText);
    f.Field("m_positionText", &RankingCell::m_positionText);
    f.Field("m_fontSizeChangePerPosition", &RankingCell::m_fontSizeChangePerPosition);
    f.Field("m_colorLocalPlayerDifferent", &RankingCell::m_colorLocalPlayerDifferent);
    f.Field("m_otherBackgroundColor", &RankingCell::m_otherBackgroundColor);
    f.Field("m_playeBackgroundrColor", &RankingCell::m_playeBackgroundrColor);
    f.Field("m_otherTextColor", &RankingCell::m_otherTextColor);
    f.Field("m_playerTextColor", &RankingCell::m_playerTextColor);
    f.Field("m_colorWinningPositions", &RankingCell::m_colorWinningPositions);
    f.Field("m_firstColor", &RankingCell::m_firstColor);
    f.Field("m_secondColor", &RankingCell::m_secondColor);
    f.Field("m_thirdColor", &RankingCell::m_thirdColor);
    f.Field("m_normalColor", &RankingCell::m_normalColor);
}

// Each linked object is optional: a missing text or image is skipped and the rest of the row is
// still filled.
void RankingCell::Init(const RankedPlayer& player, int position) {
    Engine::Text* name = m_nameText.Get();
    if (name) name->SetText(player.Name());
    if (Engine::Text* points = m_pointsText.Get())
        points->SetText(
            Tarnel::GetLocalisedText(m_pointsFormat, {std::to_string(player.Points())}));
    // Both cases set a colour, so a reused row that showed the local player does not keep the
    // highlight for the next one.
    if (m_colorLocalPlayerDifferent) {
        const bool local = player.IsLocalPlayer();
        if (Engine::Image* background = m_background.Get())
            background->SetColor(local ? m_playeBackgroundrColor : m_otherBackgroundColor);
        if (name) name->SetColor(local ? m_playerTextColor : m_otherTextColor);
    }
    // The index counts from 0 and the shown place from 1, so index 0 reads "1".
    if (Engine::Text* positionText = m_positionText.Get())
        positionText->SetText(std::to_string(position + 1));
    // Lower rows get a smaller upper limit for the text size: with font size 40 and a change of 2,
    // index 3 gives 40 - 3 * 2 = 34. The default change of 0 leaves the limit at the font size.
    if (name) name->m_resizeTextMaxSize = name->fontSize() - position * m_fontSizeChangePerPosition;
    if (m_colorWinningPositions) {
        if (Engine::Image* icon = m_icon.Get()) {
            const Engine::Color podium[] = {m_firstColor, m_secondColor, m_thirdColor};
            // The range test guards the three-entry array; index 3 and beyond, or a negative one,
            // takes the normal colour.
            icon->SetColor(position >= 0 && position < 3 ? podium[position] : m_normalColor);
        }
    }
}

void RankingWidget::Reflect(Engine::FieldList& f) {
    f.Field("m_cellModel", &RankingWidget::m_cellModel);
    f.Field("m_layout", &RankingWidget::m_layout);
}

// Builds one row per player in the order the list has at this moment; without a model or a layout
// it builds nothing.
void RankingWidget::Start() {
    RankingCell* model = m_cellModel.Get();
    Engine::VerticalLayoutGroup* layout = m_layout.Get();
    if (!model || !layout) return;
    // A copy, so that a player registering or leaving while cells are created cannot invalidate
    // the loop's indexing. The pointers still refer to the live players.
    const std::vector<RankedPlayer*> players = Ranking::RankedPlayers();
    for (std::size_t i = 0; i < players.size(); ++i) {
        RankingCell* cell = Engine::Instantiate(model, layout->gameObject()->transform());
        if (!cell) continue;
        // Shows the new row even when the model itself is kept inactive.
        cell->gameObject()->SetActive(true);
        cell->Init(*players[i], static_cast<int>(i));
    }
}

void RealTimeRankingWidget::Reflect(Engine::FieldList& f) {
    f.Field("m_elements", &RealTimeRankingWidget::m_elements);
    f.Field("m_extraElement", &RealTimeRankingWidget::m_extraElement);
}

void RealTimeRankingWidget::Awake() {
    Ranking::RankingChanged().Add(this, &RealTimeRankingWidget::UpdateRows);
    // The event reports only future re-sorts, so the rows are filled once by hand here.
    UpdateRows();
}

void RealTimeRankingWidget::OnDestroy() {
    // The key must name the same object and method as the Add in Awake, or the event would keep
    // calling a destroyed widget.
    Ranking::RankingChanged().Remove(Engine::HandlerKey(this, &RealTimeRankingWidget::UpdateRows));
}

// Row i shows player i and surplus rows are hidden: with five rows and three players, rows 3 and 4
// go inactive. The extra row serves a local player ranked below the fixed rows: with three rows
// and the local player at index 4, it shows place 5.
void RealTimeRankingWidget::UpdateRows() {
    const std::vector<RankedPlayer*>& players = Ranking::RankedPlayers();
    bool localShown = false;
    for (std::size_t i = 0; i < m_elements.size(); ++i) {
        RankingCell* cell = m_elements[i].Get();
        if (!cell) continue;
        const bool has = i < players.size();
        cell->gameObject()->SetActive(has);
        if (!has) continue;
        cell->Init(*players[i], static_cast<int>(i));
        localShown = localShown || players[i]->IsLocalPlayer();
    }
    RankingCell* extra = m_extraElement.Get();
    if (!extra) return;
    // The local player already has a fixed row, so the extra one would show them twice.
    if (localShown) {
        extra->gameObject()->SetActive(false);
        return;
    }
    extra->gameObject()->SetActive(true);
    int found = -1;
    // The search starts after the fixed rows, since those were checked above. The index found is
    // also the position, so the extra row shows the real place.
    for (std::size_t i = m_elements.size(); i < players.size(); ++i)
        if (players[i]->IsLocalPlayer()) found = static_cast<int>(i);
    if (found >= 0) extra->Init(*players[static_cast<std::size_t>(found)], found);
}

ENGINE_REGISTER_COMPONENT(RankingCell, "TNGameplay.RankingCell");
ENGINE_REGISTER_COMPONENT(RankingWidget, "TNGameplay.RankingWidget");
ENGINE_REGISTER_COMPONENT(RealTimeRankingWidget, "TNGameplay.RealTimeRankingWidget");

}  // namespace TNGameplay
