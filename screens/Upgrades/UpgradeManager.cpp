/*
 * Keeps the registered upgrades and their levels, answers questions about them by name, and offers
 * earnings for time spent away. Registration fills a name index and two parallel lists, one of
 * data and one of levels, and reads the saved level. Upgrade raises and saves a level, then tells
 * listeners and analytics. Offline earnings must be registered before Configure, which makes the
 * first check; after that, pausing stamps the time and resuming compares the clock with the stamp.
 */
#include "screens/Upgrades/UpgradeManager.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <limits>

#include "core/Locator/AnalyticsAccess.h"
#include "core/Revovavo.h"
#include "core/Tarnel.h"
#include "core/UI/PopUpBase.h"
#include "core/Utils/TimeUtils.h"
#include "engine/io/Log.h"
#include "engine/scene/Reflection.h"
#include "screens/BucketGameplaySubmodule.h"
#include "screens/Resources/ResourcesWidget.h"
#include "screens/Upgrades/OfflineEarningsPopUp.h"

namespace TNGameplay {

namespace {

using Keys = BucketGameplaySubmodule;

void Missing(const std::string& name) {
    Engine::Log::Error("upgrade \"" + name + "\" is not registered");
}

// Six significant digits without trailing zeros: 2.50 becomes "2.5" and 1234567 becomes
// "1.23457e+06". The buffer is ample for that.
std::string FloatText(float value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(value));
    return buffer;
}

}  // namespace

std::string FormatWhole(std::int64_t value, const std::string& numberFormat) {
    // "0" is the one format that gives plain digits; every other format string gets the grouped
    // form.
    if (numberFormat == "0") return std::to_string(value);
    return ResourcesWidget::FormatGrouped(value);
}

UpgradeManager::StringDelegate& UpgradeManager::UpgradeUpgraded() {
    // A local static is built on first use, so subscribers can reach the event even during static
    // initialisation.
    static StringDelegate s_event;
    return s_event;
}

void UpgradeManager::SendUpgradeUpgraded(const std::string& name) {
    if (!UpgradeUpgraded().IsEmpty()) UpgradeUpgraded().Invoke(name);
}

// Lower-cases the name and turns dots into underscores: "Offline.Speed" becomes "offline_speed".
// The cast to unsigned char is needed because tolower is undefined for negative character values.
std::string UpgradeManager::AnalyticsId(const std::string& name) {
    std::string id;
    for (char c : name)
        id += c == '.' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return id;
}

std::int64_t UpgradeManager::OfflineAmount(std::int64_t seconds, float earningsPerMinute) {
    // Nothing earned for no time, or for a rate that is not a number.
    if (seconds <= 0 || std::isnan(earningsPerMinute)) return 0;
    // The rate is rounded before multiplying and part minutes are dropped: 150 seconds at 2.5 per
    // minute pay 2 x 2 = 4, not 6.
    const std::int64_t perMinute = SaturatingCoins(RoundHalfEven(earningsPerMinute));
    const std::int64_t minutes = seconds / 60;
    std::int64_t amount = 0;
    // The minutes cannot be negative here, so the sign of the rate alone gives the direction of
    // the overflow: a negative rate earns nothing, a positive one the maximum.
    if (__builtin_mul_overflow(perMinute, minutes, &amount))
        return perMinute < 0 ? 0 : std::numeric_limits<std::int64_t>::max();
    return std::max<std::int64_t>(amount, 0);
}

// Copies the optional sections of the settings over a default UpgradeData. A missing section is
// logged where noted, and its defaults stay, so the upgrade can still be registered.
UpgradeData UpgradeManager::FromSettings(const UpgradeSettings& s) {
    UpgradeData data;
    if (s.cost) {
        UpgradeCost& c = data.m_cost;
        c.exponential = s.cost->exponential;
        c.quadratic = s.cost->quadratic;
        c.initialValue = s.cost->initialValue;
        c.increaseValue = s.cost->increaseValue;
        c.numberOfUpgradesUnaffordableBeforeFreeOffer =
            s.cost->numberOfUpgradesUnaffordableBeforeFreeOffer;
        // A missing location becomes an empty one, which UpgradeButton takes to mean that the
        // upgrade has no video offer.
        c.videoRewardAdLocation = s.cost->videoRewardAdLocation.value_or(std::string());
        c.adPersistsWhenIgnored = s.cost->adPersistsWhenIgnored;
        c.gamesPlayedThisBootBeforeAdsOffered = s.cost->gamesPlayedThisBootBeforeAdsOffered;
        c.attemptsWhilstAvailableBeforeUpgradeHint =
            s.cost->attemptsWhilstAvailableBeforeUpgradeHint;
    } else {
        Engine::Log::Error("upgrade settings without \"cost\": the upgrade costs nothing");
    }
    if (s.value) {
        UpgradeValue& v = data.m_value;
        v.exponential = s.value->exponential;
        v.quadratic = s.value->quadratic;
        v.initialValue = s.value->initialValue;
        v.increaseValue = s.value->increaseValue;
    } else {
        Engine::Log::Error("upgrade settings without \"value\": the upgrade is worth nothing");
    }
    if (s.levelCapSettings) {
        data.m_levelCap.isCapped = s.levelCapSettings->isCapped;
        data.m_levelCap.cappedInternal = s.levelCapSettings->cappedInternal;
        data.m_levelCap.maxLevel = s.levelCapSettings->maxLevel;
    }
    // These texts replace the defaults just when the settings supply them.
    if (s.upgradeName) data.m_name = *s.upgradeName;
    if (s.costFormat) data.m_costFormat = *s.costFormat;
    if (s.benefitFormat) data.m_benefitFormat = *s.benefitFormat;
    data.m_freeUpgradeAfterUpgrading = s.freeUpgradeAfterUpgrading;
    data.m_order = s.order;
    return data;
}

bool UpgradeManager::Register(const std::string& name, const UpgradeData& data,
                              std::int32_t defaultLevel) {
    // A second registration would add list entries that the index no longer matches, so it is
    // refused before anything is changed.
    if (m_upgradeIndex.count(name)) {
        Engine::Log::Error("upgrade \"" + name + "\" is registered twice; the first one stays");
        return false;
    }
    // Doubtful parameters are reported but do not prevent registration.
    for (const std::string& problem : data.Problems())
        Engine::Log::Warning("upgrade \"" + name + "\" has " + problem);
    // The size before the push is the new entry's position. The data and level lists must grow
    // together, since this one index serves both.
    m_upgradeIndex[name] = m_upgradeData.size();
    m_upgradeData.push_back(data);
    // A saved level takes precedence; the default applies to an upgrade that has none saved yet.
    std::int32_t level = Tarnel::GetInt(Keys::UPGRADE_MANAGER_UPGRADE, defaultLevel, name);
    if (level < 0) {
        Engine::Log::Warning("upgrade \"" + name + "\" had a negative saved level; using 0");
        level = 0;
    }
    m_upgradeLevel.push_back(level);
    ++m_nUpgrades;
    return true;
}

bool UpgradeManager::Register(const std::string& name, const UpgradeSettings& settings,
                              std::int32_t defaultLevel) {
    return Register(name, FromSettings(settings), defaultLevel);
}

void UpgradeManager::UpdateUpgrade(const std::string& name, const UpgradeSettings& settings) {
    auto it = m_upgradeIndex.find(name);
    if (it == m_upgradeIndex.end()) return Missing(name);
    // Replaces the description and keeps the player's level. Data replaced this way does not go
    // through the checks made by Register.
    m_upgradeData[it->second] = FromSettings(settings);
}

void UpgradeManager::UpdateUpgradeData(const std::string& name, const UpgradeData& data) {
    auto it = m_upgradeIndex.find(name);
    if (it == m_upgradeIndex.end()) return Missing(name);
    m_upgradeData[it->second] = data;
}

void UpgradeManager::RegisterOfflineEarnings(const std::string& name,
                                             const UpgradeSettings& settings,
                                             std::shared_ptr<const ButtonSettings> buttons,
                                             std::int32_t defaultLevel) {
    m_offlineEarningsButtonSettings = std::move(buttons);
    // Whole seconds from milliseconds, as the settings give them.
    m_minTimeAway = static_cast<float>(settings.minTimeAway / 1000);
    m_maxTimeAway = static_cast<float>(settings.maxTimeAway / 1000);
    m_hasOfflineEarnings = true;
    // CheckOfflineEarnings reads its rate per minute from the upgrade with this name, so that
    // upgrade's value curve sets the earnings.
    m_offlineEarningsKey = name;
    Register(name, settings, defaultLevel);
}

void UpgradeManager::RegisterOfflineEarnings(const std::string& name, const UpgradeData& data,
                                             std::int32_t defaultLevel) {
    m_minTimeAway = MIN_TIME_AWAY;
    m_maxTimeAway = MAX_TIME_AWAY;
    m_hasOfflineEarnings = true;
    m_offlineEarningsKey = name;
    // Drops button settings left by an earlier call; without them the pop-up keeps its plain
    // continue button.
    m_offlineEarningsButtonSettings.reset();
    Register(name, data, defaultLevel);
}

void UpgradeManager::Configure(bool useLocalisedStrings) {
    // Pause and resume events are ignored until this is set, so no time is stamped or checked
    // before the upgrades are ready.
    m_initialised = true;
    m_useLocalisedStrings = useLocalisedStrings;
    if (m_hasOfflineEarnings) CheckOfflineEarnings();
}

// Leaving stamps the current time, and coming back measures from that stamp.
void UpgradeManager::OnApplicationPause(bool paused) {
    SceneSingleton::OnApplicationPause(paused);
    if (!m_hasOfflineEarnings || !m_initialised) return;
    if (paused)
        ResetOfflineTime();
    else
        CheckOfflineEarnings();
}

void UpgradeManager::ResetOfflineTime() {
    const std::int64_t now = TNCore::Utils::TimeUtils::GetEpochTimeSeconds();
    Tarnel::SetInt(Keys::WHILE_AWAY_TIME_STAMP, static_cast<std::int32_t>(now));
}

void UpgradeManager::CheckOfflineEarnings() {
    // The stamp keeps the seconds in 32 bits, wrapping from 2038 on: the time away is the
    // difference taken in that same width, so a wrapped stamp still measures the real gap.
    const auto now = static_cast<std::int32_t>(TNCore::Utils::TimeUtils::GetEpochTimeSeconds());
    // With no stamp saved, the current time stands in for it, so the time away is zero.
    const std::int32_t last = Tarnel::GetInt(Keys::WHILE_AWAY_TIME_STAMP, now);
    // Unsigned subtraction wraps by definition, where signed overflow would be undefined. A stamp
    // of 2147483640 and a wrapped clock of -2147483640 give 16 seconds.
    const std::int64_t away = static_cast<std::int32_t>(static_cast<std::uint32_t>(now) -
                                                        static_cast<std::uint32_t>(last));
    if (away < 0) {
        // The clock went back while away: nothing is earned, and time counts from now on.
        Engine::Log::Warning(
            "the clock is earlier than the last offline-earnings time stamp; "
            "no earnings, counting from now");
        ResetOfflineTime();
        return;
    }
    // An absence equal to the minimum earns nothing; it must be longer. The stamp is left alone,
    // and the next pause replaces it.
    if (!(static_cast<double>(away) > static_cast<double>(m_minTimeAway))) return;
    // Resuming while an offer is open must not stack a second one on top of it.
    if (OfflineEarningsPopUp::IsShowing()) return;
    auto* popup = TNCore::UI::PopUpBase::ShowPopup<OfflineEarningsPopUp>(
        OfflineEarningsPopUp::RESOURCE_PATH, nullptr);
    if (!popup) return;
    const float perMinute = GetValue(m_offlineEarningsKey);
    // Time beyond the maximum is not paid: with a maximum of 3600 seconds, 7200 seconds away count
    // as 3600, which is 60 minutes of earnings.
    const std::int64_t time = static_cast<double>(away) <= static_cast<double>(m_maxTimeAway)
                                  ? away
                                  : SaturatingCoins(m_maxTimeAway);
    // Showing the offer does not restart the time away; the pop-up does that when it pays.
    popup->Configure(time, perMinute, m_offlineEarningsButtonSettings);
}

const UpgradeData* UpgradeManager::Find(const std::string& name) const {
    auto it = m_upgradeIndex.find(name);
    if (it == m_upgradeIndex.end()) {
        Missing(name);
        return nullptr;
    }
    // Points into the list, so it is valid until the next registration, which may move the
    // entries. Callers here use it at once and do not keep it.
    return &m_upgradeData[it->second];
}

std::int32_t UpgradeManager::GetLevel(const std::string& name) const {
    auto it = m_upgradeIndex.find(name);
    if (it == m_upgradeIndex.end()) {
        Missing(name);
        // An unknown name gives level 0, the same answer as a new upgrade, so callers who must
        // tell them apart ask IsRegistered.
        return 0;
    }
    return m_upgradeLevel[it->second];
}

std::int32_t UpgradeManager::LevelOf(const std::string& name, std::int32_t level) const {
    // A negative level stands for the player's current one, which is why UpgradeButton passes -1.
    return level < 0 ? GetLevel(name) : level;
}

std::int64_t UpgradeManager::GetCost(const std::string& name, std::int32_t level) const {
    const UpgradeData* data = Find(name);
    // An unknown upgrade costs 0, which any balance covers; UpgradeButton therefore checks the
    // registration before it uses a cost.
    return data ? data->GetCost(LevelOf(name, level)) : 0;
}

float UpgradeManager::GetValue(const std::string& name, std::int32_t level) const {
    const UpgradeData* data = Find(name);
    // Gameplay gets the value held at an internal cap, whereas GetValueFormatted asks for the
    // uncapped one.
    return data ? data->GetValue(LevelOf(name, level), true) : 0.f;
}

std::string UpgradeManager::Text(const std::string& format, const std::string& argument) const {
    // In localised mode the format string is a key for the translated pattern; otherwise it is the
    // pattern itself.
    if (m_useLocalisedStrings) return Tarnel::GetLocalisedText(format, {argument});
    return Tarnel::FormatComposite(format, {argument});
}

std::string UpgradeManager::GetCostFormatted(const std::string& name, std::int32_t level,
                                             const std::string& numberFormat) const {
    const UpgradeData* data = Find(name);
    if (!data) return {};
    return Text(data->m_costFormat, FormatWhole(data->GetCost(LevelOf(name, level)), numberFormat));
}

std::string UpgradeManager::GetValueFormatted(const std::string& name, std::int32_t level) const {
    const UpgradeData* data = Find(name);
    if (!data) return {};
    return Text(data->m_benefitFormat, FloatText(data->GetValue(LevelOf(name, level), false)));
}

std::string UpgradeManager::GetName(const std::string& name) const {
    const UpgradeData* data = Find(name);
    if (!data) return {};
    return m_useLocalisedStrings ? Tarnel::GetLocalisedText(data->m_name) : data->m_name;
}

std::int32_t UpgradeManager::GetOrder(const std::string& name) const {
    const UpgradeData* data = Find(name);
    // The fallback of -1 equals the default order, so an unknown upgrade is not moved either.
    return data ? data->m_order : -1;
}

std::string UpgradeManager::GetCostAdLocation(const std::string& name) const {
    const UpgradeData* data = Find(name);
    return data ? data->m_cost.videoRewardAdLocation : std::string();
}

std::int32_t UpgradeManager::GetGamesPlayedThisBootForVideoReward(const std::string& name) const {
    const UpgradeData* data = Find(name);
    return data ? data->m_cost.gamesPlayedThisBootBeforeAdsOffered : 0;
}

std::int32_t UpgradeManager::GetCantAffordVideoRewardTarget(const std::string& name) const {
    const UpgradeData* data = Find(name);
    // The fallback is negative, which UpgradeButton treats as never offering a video for failed
    // attempts to afford the upgrade.
    return data ? data->m_cost.numberOfUpgradesUnaffordableBeforeFreeOffer : -1;
}

bool UpgradeManager::GetAdPersists(const std::string& name) const {
    const UpgradeData* data = Find(name);
    return data && data->m_cost.adPersistsWhenIgnored;
}

std::int32_t UpgradeManager::GetAttemptsWhilstAvailableBeforeUpgradeHint(
    const std::string& name) const {
    const UpgradeData* data = Find(name);
    // The fallback of -1 switches off the hint that depends on a count of attempts.
    return data ? data->m_cost.attemptsWhilstAvailableBeforeUpgradeHint : -1;
}

bool UpgradeManager::GetFreeUpgradeAfterUpgrading(const std::string& name) const {
    const UpgradeData* data = Find(name);
    return data && data->m_freeUpgradeAfterUpgrading;
}

bool UpgradeManager::IsAtLevelCap(const std::string& name) const {
    const UpgradeData* data = Find(name);
    return data && data->IsAtLevelCap(GetLevel(name));
}

// Raises the level by one without taking coins or testing the level cap; the caller settles both
// beforehand, as CoinPurchase does.
void UpgradeManager::Upgrade(const std::string& name, bool boughtWithVideo) {
    auto it = m_upgradeIndex.find(name);
    if (it == m_upgradeIndex.end()) return Missing(name);
    // Read before the level rises, so analytics reports the price of the level just bought
    // together with the new level number.
    const std::int64_t cost = GetCost(name);
    std::int32_t& level = m_upgradeLevel[it->second];
    // Stays at the 32-bit maximum, because one more increment would be signed overflow.
    if (level < std::numeric_limits<std::int32_t>::max()) ++level;
    // Saved before the event is sent, so a listener that asks for the level or reads the saved
    // value finds the new one.
    Tarnel::SetInt(Keys::UPGRADE_MANAGER_UPGRADE, level, name);
    SendUpgradeUpgraded(name);
    if (auto* analytics = TNCore::Revovavo::Instance().Analytics())
        analytics->SendEvent(UPGRADE_PRESSED, {{"upgrade_id", AnalyticsId(name)},
                                               {"upgrade_cost", cost},
                                               {"upgrade_level", level},
                                               {"reward_used", boughtWithVideo}});
    m_lastUpgrade = name;
}

ENGINE_REGISTER_COMPONENT(UpgradeManager, "TNGameplay.UpgradeManager");

}  // namespace TNGameplay
