#include "monetisation/Analytics/SdkProviders.h"

#include "core/Locator/GDPRAccess.h"
#include "core/Revovavo.h"
#include "monetisation/Analytics/SdkKeys.h"
#include "platform/IAttributionSdk.h"
#include "platform/ISocialSdk.h"
#include "platform/Services.h"

namespace TNAnalytics {

using TNCore::Utils::JsonValue;

bool MayTrack() {
    auto* gdpr = TNCore::Revovavo::Instance().GDPR();
    return gdpr ? gdpr->CanTrack() : true;
}

TenjinProvider::TenjinProvider() : Provider(NAME) {}

// The providers are built before the consent manager exists at start-up, when "may track" is the
// answer for everyone; connecting then would reach the attribution SDK for a player of the consent
// region who goes on to refuse. So the SDK is connected at the first event that may be tracked.
void TenjinProvider::ConnectIfAllowed() {
    if (m_connected) return;
    const std::string& key = SdkKeys::Current().attributionApiKey;
    if (key.empty() || !MayTrack()) return;
    auto sdk = Platform::Services::Get<Platform::IAttributionSdk>();
    if (!sdk) return;
    sdk->GetInstance(key);
    sdk->Connect();
    m_connected = true;
}

GAProvider::GAProvider() : Provider(NAME) {
    if (SdkKeys::Current().gameAnalyticsKey.empty()) return;
    auto sdk = Platform::Services::Get<Platform::IGameAnalyticsSdk>();
    if (!sdk) return;
    sdk->Initialize();
    m_started = true;
}

Platform::ProgressionStatus GAProvider::StatusOf(ProgressState state) {
    switch (state) {
        case ProgressState::COMPLETE:
            return Platform::ProgressionStatus::Complete;
        case ProgressState::FAIL:
            return Platform::ProgressionStatus::Fail;
        default:
            return Platform::ProgressionStatus::Start;
    }
}

void GAProvider::SendProgressionEvent(std::int32_t levelNumber, std::int32_t stageNumber,
                                      ProgressPhase phase, ProgressState state,
                                      std::int32_t score) {
    if (!m_started) return;
    auto sdk = Platform::Services::Get<Platform::IGameAnalyticsSdk>();
    if (!sdk) return;
    const std::string level = "Level_" + std::to_string(levelNumber);
    const std::string stage = "Stage_" + std::to_string(stageNumber);
    const std::string kind =
        phase == ProgressPhase::FIGHT_WITH_BOSS ? "Fight_With_Boss" : "Level_Progress";
    if (score == -1) {
        sdk->AddProgressionEvent(StatusOf(state), level, stage, kind);
    } else {
        sdk->AddProgressionEvent(StatusOf(state), level, stage, kind, score);
    }
}

void GAProvider::LogAdEventInternal(const std::string&) {
    if (!m_started) return;
    if (auto sdk = Platform::Services::Get<Platform::IGameAnalyticsSdk>())
        sdk->AddDesignEvent(AD_DESIGN_EVENT);
}

bool FacebookProvider::InitSocialSdk() {
    if (SdkKeys::Current().socialAppId.empty()) return false;
    auto sdk = Platform::Services::Get<Platform::ISocialSdk>();
    if (!sdk) return false;
    // The callback holds nothing of the provider: providers are rebuilt at each initialisation.
    sdk->Init([] { ActivateAppIfReady(); });
    return true;
}

void FacebookProvider::ActivateAppIfReady() {
    if (SdkKeys::Current().socialAppId.empty() || !MayTrack()) return;
    auto sdk = Platform::Services::Get<Platform::ISocialSdk>();
    if (sdk && sdk->IsInitialized()) sdk->ActivateApp();
}

FacebookProvider::FacebookProvider() : Provider(NAME) {
    m_started = InitSocialSdk();
}

namespace {

/// The SDK form of a parameter value; false for values it has no form for (lists, tables, none).
bool ToSdkValue(const JsonValue& value, Platform::SdkValue& out) {
    if (const bool* b = value.GetBool()) {
        out = *b;
    } else if (const std::int32_t* i = value.GetInt()) {
        out = static_cast<std::int64_t>(*i);
    } else if (const std::int64_t* l = value.GetLong()) {
        out = *l;
    } else if (const float* f = value.GetFloat()) {
        out = static_cast<double>(*f);
    } else if (const double* d = value.GetDouble()) {
        out = *d;
    } else if (const std::string* s = value.GetString()) {
        out = *s;
    } else {
        return false;
    }
    return true;
}

}  // namespace

void FacebookProvider::LogEventInternal(const std::string& eventName,
                                        const ParamTable* parameters) {
    if (!m_started || !MayTrack()) return;
    auto sdk = Platform::Services::Get<Platform::ISocialSdk>();
    if (!sdk || !sdk->IsInitialized()) return;
    if (!parameters) {
        sdk->LogAppEvent(eventName, std::nullopt, std::nullopt);
        return;
    }
    Platform::SdkParameters dictionary;
    dictionary.reserve(parameters->Size());
    for (const auto& member : *parameters) {
        Platform::SdkValue value;
        if (!ToSdkValue(member.value, value)) {
            // A value the SDK cannot take: the event still goes, by name.
            sdk->LogAppEvent(eventName, std::nullopt, std::nullopt);
            return;
        }
        dictionary.emplace_back(member.key, std::move(value));
    }
    sdk->LogAppEvent(eventName, std::nullopt, dictionary);
}

void FacebookProvider::LogAdEventInternal(const std::string& eventName) {
    if (!m_started || !MayTrack()) return;
    auto sdk = Platform::Services::Get<Platform::ISocialSdk>();
    if (sdk && sdk->IsInitialized()) sdk->LogAppEvent(eventName, std::nullopt, std::nullopt);
}

}  // namespace TNAnalytics
