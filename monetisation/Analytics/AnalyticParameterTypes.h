/*
 * Gives each analytics parameter a struct of its own, so that code picks a parameter by type and
 * gets its dictionary key and required value kind at compile time. BaseSchema::SetDictValue<T>
 * compares the kind of the incoming value with T::Type and stores it under T::Name, and
 * GetDictValue<T> looks the entry up by the same name. The structs hold no data per object and are
 * used as template arguments. The macro that generates them is undefined after the list, so it
 * does not reach the files that include this one.
 */
#pragma once
// The typed analytics parameters: one class per parameter with its dictionary key (`Name`) and
// the exact value kind a value must have (`Type`). A schema drops a value of any other kind.

#include "core/Utils/JsonValue.h"

namespace TNAnalytics::AnalyticParameterTypes {

using Kind = TNCore::Utils::JsonValue::Kind;

// The third argument is pasted behind Kind::, so it must be the bare name of a JsonValue kind; a
// misspelt one does not compile. The semicolon after the struct is part of the expansion, which is
// why the entries below end without one. For example, (AppAdBid, "app_ad_bid_usd", Float) yields
// struct AppAdBid with Name "app_ad_bid_usd" and Type Kind::Float: the key is independent of the
// class name, so renaming a class leaves the recorded key as it was.
#define TN_ANALYTIC_PARAMETER(ClassName, KeyName, ValueKind) \
    struct ClassName {                                       \
        static constexpr const char* Name = KeyName;         \
        static constexpr Kind Type = Kind::ValueKind;        \
    };

// Entries are grouped by kind: String, Int, Long, Float, then Bool. SetDictValue tests for
// equality and converts nothing, so an Int value given to GameStageDuration (Long) or
// GameStageDistance (Float) is dropped without a log line. Changing a kind here therefore means
// changing the code that sets the parameter too, as the compiler reports no mismatch. Keys must
// stay unique, because two structs with one key would share a single dictionary entry.
TN_ANALYTIC_PARAMETER(AppActionContext, "app_action_context", String)
TN_ANALYTIC_PARAMETER(AppActionType, "app_action_type", String)
TN_ANALYTIC_PARAMETER(AppAdContext, "app_ad_context", String)
TN_ANALYTIC_PARAMETER(AppAdProvider, "app_ad_provider", String)
TN_ANALYTIC_PARAMETER(AppAdType, "app_ad_type", String)
TN_ANALYTIC_PARAMETER(EventInfoType, "event_info_type", String)
TN_ANALYTIC_PARAMETER(GameCurrencyContext, "game_currency_context", String)
TN_ANALYTIC_PARAMETER(GameCurrencyType, "game_currency_type", String)
TN_ANALYTIC_PARAMETER(GameDeviceCountry, "game_device_country", String)
TN_ANALYTIC_PARAMETER(GameDeviceModel, "game_device_model", String)
TN_ANALYTIC_PARAMETER(GameDeviceOS, "game_device_os", String)
TN_ANALYTIC_PARAMETER(GameDevicePlatform, "game_device_platform", String)
TN_ANALYTIC_PARAMETER(GameDeviceProcessorType, "game_device_processor_type", String)
TN_ANALYTIC_PARAMETER(GameDeviceType, "game_device_type", String)
TN_ANALYTIC_PARAMETER(GameDeviceVersion, "game_device_version", String)
TN_ANALYTIC_PARAMETER(GameInfoID, "game_info_id", String)
TN_ANALYTIC_PARAMETER(GameItemContext, "game_item_context", String)
TN_ANALYTIC_PARAMETER(GameItemType, "game_item_type", String)
TN_ANALYTIC_PARAMETER(GameLevelContext, "game_level_context", String)
TN_ANALYTIC_PARAMETER(GameLevelID, "game_level_id", String)
TN_ANALYTIC_PARAMETER(GameLevelType, "game_level_type", String)
TN_ANALYTIC_PARAMETER(GamePlayerID, "game_player_id", String)
TN_ANALYTIC_PARAMETER(GameStageEnvObjectID, "game_stage_env_object_id", String)
TN_ANALYTIC_PARAMETER(GameStageEnvObjectType, "game_stage_env_object_type", String)
TN_ANALYTIC_PARAMETER(GameStageID, "game_stage_id", String)
TN_ANALYTIC_PARAMETER(GameStageItem, "game_stage_item", String)
TN_ANALYTIC_PARAMETER(GameStageOutcome, "game_stage_outcome", String)
TN_ANALYTIC_PARAMETER(GameStagePlayerObjectID, "game_stage_player_object_id", String)
TN_ANALYTIC_PARAMETER(GameStagePlayerObjectType, "game_stage_player_object_type", String)
TN_ANALYTIC_PARAMETER(GameStageRewardID, "game_stage_reward_id", String)
TN_ANALYTIC_PARAMETER(GameStageRewardType, "game_stage_reward_type", String)
TN_ANALYTIC_PARAMETER(GameStageType, "game_stage_type", String)
TN_ANALYTIC_PARAMETER(GameVendorID, "game_vendor_id", String)
TN_ANALYTIC_PARAMETER(AppActionValue, "app_action_value", Int)
TN_ANALYTIC_PARAMETER(AppAdValue, "app_ad_value", Int)
TN_ANALYTIC_PARAMETER(EventInfoTimezoneOffset, "event_info_timezone_offset", Int)
TN_ANALYTIC_PARAMETER(GameCurrencyAdjustment, "game_currency_adjustment", Int)
TN_ANALYTIC_PARAMETER(GameCurrencyBalance, "game_currency_balance", Int)
TN_ANALYTIC_PARAMETER(GameDeviceScreenHeight, "game_device_screen_height", Int)
TN_ANALYTIC_PARAMETER(GameDeviceScreenWidth, "game_device_screen_width", Int)
TN_ANALYTIC_PARAMETER(GameDeviceSystemMemory, "game_device_system_memory", Int)
TN_ANALYTIC_PARAMETER(GameItemValue, "game_item_value", Int)
TN_ANALYTIC_PARAMETER(GameLevelValue, "game_level_value", Int)
TN_ANALYTIC_PARAMETER(GameStageBalance, "game_stage_balance", Int)
TN_ANALYTIC_PARAMETER(GameStageCount, "game_stage_count", Int)
TN_ANALYTIC_PARAMETER(GameStageEnvObjectCount, "game_stage_env_object_count", Int)
TN_ANALYTIC_PARAMETER(GameStageEnvObjectDamage, "game_stage_env_object_damage", Int)
TN_ANALYTIC_PARAMETER(GameStageEnvObjectHealth, "game_stage_env_object_health", Int)
TN_ANALYTIC_PARAMETER(GameStagePlayerObjectCount, "game_stage_player_object_count", Int)
TN_ANALYTIC_PARAMETER(GameStagePlayerObjectDamage, "game_stage_player_object_damage", Int)
TN_ANALYTIC_PARAMETER(GameStagePlayerObjectHealth, "game_stage_player_object_health", Int)
TN_ANALYTIC_PARAMETER(GameStagePosition, "game_stage_position", Int)
TN_ANALYTIC_PARAMETER(GameStageScore, "game_stage_score", Int)
TN_ANALYTIC_PARAMETER(GameStageValue, "game_stage_value", Int)
TN_ANALYTIC_PARAMETER(AppSessionID, "app_session_id", Long)
TN_ANALYTIC_PARAMETER(AppTransactionID, "app_transaction_id", Long)
TN_ANALYTIC_PARAMETER(EventInfoCreated, "event_info_created", Long)
TN_ANALYTIC_PARAMETER(EventInfoSubmitted, "event_info_submitted", Long)
TN_ANALYTIC_PARAMETER(GameStageDuration, "game_stage_duration", Long)
TN_ANALYTIC_PARAMETER(AppAdBid, "app_ad_bid_usd", Float)
TN_ANALYTIC_PARAMETER(GameDeviceScreenDPI, "game_device_screen_dpi", Float)
TN_ANALYTIC_PARAMETER(GameDeviceScreenSize, "game_device_screen_size", Float)
TN_ANALYTIC_PARAMETER(GameStageDistance, "game_stage_distance", Float)
TN_ANALYTIC_PARAMETER(GameStageProgression, "game_stage_progression", Float)
TN_ANALYTIC_PARAMETER(GameStageRewardUsed, "game_stage_reward_used", Bool)

#undef TN_ANALYTIC_PARAMETER

}  // namespace TNAnalytics::AnalyticParameterTypes
