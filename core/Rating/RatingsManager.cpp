/*
 * Gathers the facts for the rate-us decision, passes them through MayShow and opens the prompt
 * when it agrees. The shown mark in the save data is read first and written last, so a refused or
 * failed attempt leaves later ones possible.
 */
#include "core/Rating/RatingsManager.h"

#include "core/Locator/CoreAccess.h"
#include "core/Locator/GameSettingsAccess.h"
#include "core/Rating/RatePopUp.h"
#include "core/Revovavo.h"
#include "core/SaveData/BucketRating.h"
#include "core/Stats/UseStatsManager.h"
#include "core/UI/PopUpBase.h"
#include "settings/GameSettings.h"
#include "settings/RatingsSettings.h"

namespace TNRating::Rating {

using TNCore::SaveData::BucketRating;

bool RatingsManager::MayShow(const ShowFacts& facts) {
    if (facts.alreadyShown) return false;
    if (!facts.enabled) return false;
    if (facts.updatedSinceInstall) return false;
    // With showAfterXGames at 2, one play refuses and the second lets the prompt through.
    if (facts.totalPlays < facts.showAfterXGames) return false;
    return facts.hasTemplate;
}

void RatingsManager::TryShowRatingsPopUp() {
    auto& locator = TNCore::Revovavo::Instance();
    TNCore::Revovavo::CoreAccess* core = locator.Core();
    if (!core) return;
    ShowFacts facts;
    facts.alreadyShown = core->GetBool(BucketRating::RATING_SHOWN, false);
    // MayShow checks this too; leaving here spares the settings and statistics lookups once the
    // prompt has been shown.
    if (facts.alreadyShown) return;

    // Without a settings document the group's defaults apply, which keep the prompt off.
    auto* settingsAccess = locator.GameSettings();
    auto settings = settingsAccess ? settingsAccess->GetGameSettings() : nullptr;
    auto ratings = settings ? settings->GetRatingsSettings()
                            : std::make_shared<const TNGameSettings::RatingsSettings>();
    facts.enabled = TNGameSettings::RatingExtension::GetRatingEnabled(*ratings);
    facts.showAfterXGames = ratings->showAfterXGames;

    // Without statistics the defaults stand: not updated and 0 plays, which refuses whenever
    // showAfterXGames is above 0.
    if (TNCore::Stats::UseStatsManager* stats = core->GetUseStats()) {
        facts.updatedSinceInstall = stats->GetHasBeenUpdated();
        facts.totalPlays = stats->GetTotalNumberOfPlays();
    }
    const Engine::GameObject* popupTemplate =
        m_delegate ? m_delegate->GetRatingTemplateObject() : nullptr;
    facts.hasTemplate = popupTemplate != nullptr;
    if (!MayShow(facts)) return;

    if (!TNCore::UI::PopUpBase::ShowPopup<UI::RatePopUp>(popupTemplate, nullptr)) return;
    core->SetBool(BucketRating::RATING_SHOWN, true);
}

}  // namespace TNRating::Rating
