/*
 * Builds the dictionaries of the typed analytics events. The BaseSchema constructor stores the
 * entries common to all events, and the derived constructors and setters add their own, with the
 * parameter type given to SetDictValue choosing the entry. Reading the dictionary through one of
 * its three getters first refreshes the event type, player id and submission time.
 * DeviceDescription::Current gathers the device values that the player_created event reports.
 */
#include "monetisation/Analytics/Schemas.h"

#include <sys/utsname.h>

#include <cmath>
#include <random>

#include "core/Locator/ServerAccess.h"
#include "core/Revovavo.h"
#include "core/Utils/Application.h"
#include "core/Utils/JsonSerializer.h"
#include "core/Utils/TimeUtils.h"
#include "core/Utils/VendorID.h"
#include "engine/input/Input.h"
#include "platform/IMemoryInfo.h"
#include "platform/Services.h"

namespace TNAnalytics {

using namespace AnalyticParameterTypes;
using TNCore::Utils::JsonTable;
using TNCore::Utils::JsonValue;

namespace {

// Gives an empty text while there is no server object, so a schema can be built before the server
// exists.
std::string PlayerId() {
    auto* server = TNCore::Revovavo::Instance().Server();
    return server ? server->GetPlayerID() : std::string();
}

}  // namespace

// ---- BaseSchema ----

std::int64_t BaseSchema::SessionId() {
    // The static local is initialised once, on first use, so all schemas of one process run carry
    // the same id and the next run draws a new one.
    static const std::int64_t s_id = [] {
        std::random_device device;
        // Two draws of the random device are combined, the first moved into the upper 32 bits, to
        // seed the whole 64-bit state input.
        std::mt19937_64 generator((static_cast<std::uint64_t>(device()) << 32) ^ device());
        // The shift clears the top bit, so the id is never negative: the largest possible draw,
        // 2^64 - 1, becomes 2^63 - 1.
        return static_cast<std::int64_t>(generator() >> 1);
    }();
    return s_id;
}

// The creation time is fixed here, when the schema is built. The event type is not stored yet; it
// enters the dictionary only through ApplySpecialParams.
BaseSchema::BaseSchema(std::string eventName) : m_eventName(std::move(eventName)) {
    SetDictValue<EventInfoCreated>(JsonValue(TNCore::Utils::TimeUtils::GetEpochTimeMills()));
    SetDictValue<EventInfoTimezoneOffset>(
        JsonValue(static_cast<std::int32_t>(TNCore::Utils::TimeUtils::GetUTCOffsetHours())));
    SetDictValue<AppSessionID>(JsonValue(SessionId()));
    SetDictValue<GameInfoID>(JsonValue(GAME_INFO_ID));
    SetDictValue<GamePlayerID>(JsonValue(PlayerId()));
    SetDictValue<GameVendorID>(JsonValue(TNCore::Utils::VendorID::get()));
}

// Returns 0 both when the entry is missing and when it holds something other than an int32, so a
// caller cannot tell these cases from a stored 0.
std::int32_t BaseSchema::GetDictInt(const char* name) const {
    const JsonValue* value = m_dataDict.Find(name);
    const std::int32_t* i = value ? value->GetInt() : nullptr;
    return i ? *i : 0;
}

// Called by each getter just before the data leaves the schema. The player id is looked up again
// because the server may have appeared, or the id changed, since construction. The submission time
// is that of the latest read, so two reads of one schema can differ in it.
void BaseSchema::ApplySpecialParams() {
    SetDictValue<EventInfoType>(JsonValue(m_eventName));
    SetDictValue<GamePlayerID>(JsonValue(PlayerId()));
    SetDictValue<EventInfoSubmitted>(JsonValue(TNCore::Utils::TimeUtils::GetEpochTimeMills()));
}

// The reference is to the schema's own dictionary: it lasts only as long as the schema and shows
// later changes. GetDataHastable returns an independent copy instead.
const JsonTable& BaseSchema::GetDataDictionary() {
    ApplySpecialParams();
    return m_dataDict;
}

JsonTable BaseSchema::GetDataHastable() {
    ApplySpecialParams();
    return m_dataDict;
}

std::string BaseSchema::GetDataDictionaryAsJson() {
    ApplySpecialParams();
    // A dictionary that cannot be encoded comes out as "{}", so the result is a JSON object in
    // either case.
    return TNCore::Utils::JsonSerializer::JsonEncode(JsonValue(m_dataDict)).value_or("{}");
}

// ---- device ----

DeviceDescription DeviceDescription::Current() {
    DeviceDescription d;
    utsname names{};
    d.model = "desktop";
    // If uname fails, the operating system and processor texts stay empty.
    if (uname(&names) == 0) {
        d.operatingSystem = std::string(names.sysname) + " " + names.release;
        d.processorType = names.machine;
    }
    d.screenWidth = Engine::Screen::Width();
    d.screenHeight = Engine::Screen::Height();
    d.screenDpi = 96.f;
    // Without a memory service the field keeps its default of 0. Otherwise bytes are divided down
    // to whole mebibytes: 8,589,934,592 bytes give 8192.
    if (auto memory = Platform::Services::Get<Platform::IMemoryInfo>())
        d.systemMemoryMegabytes =
            static_cast<std::int32_t>(memory->Query().systemTotalBytes / (1024u * 1024u));
    return d;
}

// ---- schemas ----

PlayerCreatedSchema::PlayerCreatedSchema() : PlayerCreatedSchema(DeviceDescription::Current()) {}

// Takes the description as an argument, so the event can be built for given values; the default
// constructor delegates here with the current device.
PlayerCreatedSchema::PlayerCreatedSchema(const DeviceDescription& device)
    : BaseSchema("player_created") {
    SetDictValue<GameDevicePlatform>(JsonValue("android"));
    // The running build's version, not a fixed text.
    SetDictValue<GameDeviceVersion>(JsonValue(TNCore::Utils::Application::VERSION));
    SetDictValue<GameDeviceModel>(JsonValue(device.model));
    SetDictValue<GameDeviceOS>(JsonValue(device.operatingSystem));
    SetDictValue<GameDeviceScreenDPI>(JsonValue(device.screenDpi));
    SetDictValue<GameDeviceScreenHeight>(JsonValue(device.screenHeight));
    SetDictValue<GameDeviceScreenWidth>(JsonValue(device.screenWidth));
    SetDictValue<GameDeviceSystemMemory>(JsonValue(device.systemMemoryMegabytes));
    SetDictValue<GameDeviceProcessorType>(JsonValue(device.processorType));
    // Doubles keep the squares below from overflowing int32 arithmetic. The diagonal in pixels
    // over the DPI is the size in inches: 1080 x 1920 has a diagonal of about 2203 pixels, which
    // is about 5.5 inches at 400 DPI and about 22.9 at 96.
    const double width = device.screenWidth;
    const double height = device.screenHeight;
    // No DPI gives no size (never a division by zero) and the phone class.
    const float size =
        device.screenDpi > 0.f
            ? static_cast<float>(std::sqrt(width * width + height * height) / device.screenDpi)
            : 0.f;
    SetDictValue<GameDeviceScreenSize>(JsonValue(size));
    // The comparison is strict, so a diagonal of exactly 6.75 inches still counts as "MOBILE".
    SetDictValue<GameDeviceType>(JsonValue(size > TABLET_DIAGONAL_INCHES ? "TABLET" : "MOBILE"));
}

PlayerCreatedCountrySchema::PlayerCreatedCountrySchema(const std::string& countryCode)
    : BaseSchema("player_created") {
    SetDictValue<GameDeviceCountry>(JsonValue(countryCode));
}

PlayerInteractionSchema::PlayerInteractionSchema(const std::string& context,
                                                 InteractionAction action, std::int32_t value)
    : BaseSchema("player_interaction") {
    SetDictValue<AppActionContext>(JsonValue(context));
    // There is no default case: a new action needs its own case here, or the event would carry no
    // action type.
    switch (action) {
        case InteractionAction::TOGGLED:
            SetDictValue<AppActionType>(JsonValue("TOGGLED"));
            break;
    }
    SetDictValue<AppActionValue>(JsonValue(value));
}

PlayerNotificationSchema::PlayerNotificationSchema(PushNotificationAcceptance acceptance)
    : BaseSchema("player_notification") {
    // Any value other than ACCEPTED is reported as "rejected".
    SetDictValue<AppActionContext>(
        JsonValue(acceptance == PushNotificationAcceptance::ACCEPTED ? "accepted" : "rejected"));
}

// Only the popup type is stored at construction. The close type and value entries are added by
// their setters, so a popup event read before those calls lacks them.
PlayerPopupSchema::PlayerPopupSchema(const std::string& popupType) : BaseSchema("player_popup") {
    SetDictValue<AppActionType>(JsonValue(popupType));
}
void PlayerPopupSchema::SetCloseType(const std::string& closeType) {
    SetDictValue<AppActionContext>(JsonValue(closeType));
}
void PlayerPopupSchema::SetValue(std::int32_t value) {
    SetDictValue<AppActionValue>(JsonValue(value));
}

ProgressionSchema::ProgressionSchema(const std::string& itemName) : BaseSchema("progression") {
    SetDictValue<AppActionType>(JsonValue(itemName));
}
void ProgressionSchema::SetDescription(const std::string& description) {
    SetDictValue<AppActionContext>(JsonValue(description));
}
void ProgressionSchema::SetValue(std::int32_t value) {
    SetDictValue<AppActionValue>(JsonValue(value));
}

RewardAdOfferedSchema::RewardAdOfferedSchema() : BaseSchema("ad_reward_offered") {}
// The count lives only in the dictionary and reads as 0 until it is set. To count up, read it and
// store the sum: after SetOfferedCount(2), storing OfferedCount() + 1 gives 3.
std::int32_t RewardAdOfferedSchema::OfferedCount() const {
    return GetDictInt(AppAdValue::Name);
}
void RewardAdOfferedSchema::SetOfferedCount(std::int32_t count) {
    SetDictValue<AppAdValue>(JsonValue(count));
}

AdSchema::AdSchema(std::string eventName, const std::string& mediator)
    : BaseSchema(std::move(eventName)) {
    SetDictValue<AppAdContext>(JsonValue(mediator));
}
// This setter and the next two write the same AppAdType entry, so they describe one interaction
// and not a history of them.
void AdSchema::SetInteractionShown() {
    SetDictValue<AppAdType>(JsonValue("shown"));
}
void AdSchema::SetInteractionClicked() {
    SetDictValue<AppAdType>(JsonValue("clicked"));
}
void AdSchema::SetInteractionClosed() {
    SetDictValue<AppAdType>(JsonValue("closed"));
}
void AdSchema::SetBidUSD(float bid) {
    SetDictValue<AppAdBid>(JsonValue(bid));
}
void AdSchema::SetAdProvider(const std::string& provider) {
    SetDictValue<AppAdProvider>(JsonValue(provider));
}
AdInterstitialSchema::AdInterstitialSchema(const std::string& mediator)
    : AdSchema("ad_interstitial", mediator) {}
AdBannerSchema::AdBannerSchema(const std::string& mediator) : AdSchema("ad_banner", mediator) {}
AdRewardSchema::AdRewardSchema(const std::string& mediator) : AdSchema("ad_reward", mediator) {}

CurrencyTransactionSchema::CurrencyTransactionSchema(CurrencyType type,
                                                     const std::string& currencyCode,
                                                     std::int32_t change, std::int32_t newBalance,
                                                     const std::string& description)
    : BaseSchema("") {
    // The currency code matters only for soft currency: SOFT with code "gems" gives
    // "soft_currency_gems", while HARD gives "hard_currency" whatever the code.
    SetDictValue<GameCurrencyType>(JsonValue(type == CurrencyType::SOFT
                                                 ? "soft_currency_" + currencyCode
                                                 : std::string("hard_currency")));
    SetDictValue<GameCurrencyAdjustment>(JsonValue(change));
    SetDictValue<GameCurrencyBalance>(JsonValue(newBalance));
    SetDictValue<GameCurrencyContext>(JsonValue(description));
}

GameItemSchema::GameItemSchema(const std::string& itemId, std::int32_t quantity,
                               const std::string& context)
    : BaseSchema("game_item") {
    SetDictValue<GameItemType>(JsonValue(itemId));
    SetDictValue<GameItemValue>(JsonValue(quantity));
    SetDictValue<GameItemContext>(JsonValue(context));
}

GameOverStatsSchema::GameOverStatsSchema(const std::string& levelId, const std::string& stageId,
                                         std::int32_t levelNumber, std::int32_t stageNumber)
    : BaseSchema("game_over_stats") {
    // Empty ids are left out of the dictionary, so a reader sees a missing entry and not an empty
    // text. The level and stage numbers are stored in all cases, 0 included.
    if (!levelId.empty()) SetDictValue<GameLevelID>(JsonValue(levelId));
    if (!stageId.empty()) SetDictValue<GameStageID>(JsonValue(stageId));
    SetDictValue<GameLevelValue>(JsonValue(levelNumber));
    SetDictValue<GameStageValue>(JsonValue(stageNumber));
}
void GameOverStatsSchema::SetCompletedStatus(CompletedStatus status) {
    // RETRY is the fallback branch, so a status added to the enum would be reported as "retry"
    // until it gets its own test.
    const char* name = status == CompletedStatus::SUCCESS  ? "success"
                       : status == CompletedStatus::FAILED ? "failed"
                                                           : "retry";
    SetDictValue<GameStageOutcome>(JsonValue(name));
}
void GameOverStatsSchema::SetEnvironmentObjectID(const std::string& id) {
    SetDictValue<GameStageEnvObjectID>(JsonValue(id));
}
void GameOverStatsSchema::SetPlayerObjectID(const std::string& id) {
    SetDictValue<GameStagePlayerObjectID>(JsonValue(id));
}
// Reads the damage entry back, 0 before the first set, so damage can be summed up: with 10 stored,
// setting EnvironmentObjectDamage() + 5 leaves 15.
std::int32_t GameOverStatsSchema::EnvironmentObjectDamage() const {
    return GetDictInt(GameStageEnvObjectDamage::Name);
}
void GameOverStatsSchema::SetEnvironmentObjectDamage(std::int32_t damage) {
    SetDictValue<GameStageEnvObjectDamage>(JsonValue(damage));
}
std::int32_t GameOverStatsSchema::EnvironmentObjectHealth() const {
    return GetDictInt(GameStageEnvObjectHealth::Name);
}
// Writes the entry that EnvironmentObjectHealth() reads.
void GameOverStatsSchema::SetEnvironmentObjectHealthValue(std::int32_t health) {
    SetDictValue<GameStageEnvObjectHealth>(JsonValue(health));
}
void GameOverStatsSchema::SetEnvironmentObjectHealth(std::int32_t damage) {
    SetDictValue<GameStageEnvObjectDamage>(JsonValue(damage));
}
void GameOverStatsSchema::SetRewardUsed(bool used) {
    SetDictValue<GameStageRewardUsed>(JsonValue(used));
}

}  // namespace TNAnalytics
