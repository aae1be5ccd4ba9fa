/*
 * Fans analytics calls out to a list of providers that exists only after Initialize, so an event
 * sent earlier reaches nobody. Initialize rebuilds the list from the stored factory, sets the user
 * id, starts the sessions, applies the sampling lists and waits for one settings update to apply
 * them again. The SendEvent overloads check and filter their parameters into a table and end in
 * LogEvent. The enabled flag stops new events, while user ids, the end of timed events and flushes
 * still pass. Pause and quit both lead to FlushSession.
 */
#include "monetisation/Analytics/AnalyticsHandler.h"

#include <algorithm>

#include "core/Locator/GameSettingsAccess.h"
#include "core/Revovavo.h"
#include "core/Utils/JsonSerializer.h"
#include "engine/io/Log.h"
#include "engine/io/Preferences.h"
#include "monetisation/Analytics/PeltoProvider.h"
#include "monetisation/Analytics/SdkProviders.h"
#include "settings/AnalyticsSamplingSettings.h"
#include "settings/GameSettings.h"
#include "settings/GameSettingsEvents.h"

namespace TNAnalytics {

using TNCore::Utils::JsonValue;

namespace {

/// The names of a settings array: empty and missing names dropped, each name once, in order.
std::vector<std::string> Names(const TNServer::Array<TNServer::Text>& array) {
    std::vector<std::string> names;
    if (!array) return names;
    for (const TNServer::Text& name : *array) {
        if (!name || name->empty()) continue;
        // The linear search keeps the order of the settings: "a", "", "b", "a" becomes "a", "b".
        if (std::find(names.begin(), names.end(), *name) == names.end()) names.push_back(*name);
    }
    return names;
}

// Renders a value for the error message of the one-parameter SendEvent. A kind that is neither
// text, bool nor number comes out as the word "value", an absent one as "null".
std::string ValueText(const JsonValue& value) {
    if (const std::string* s = value.GetString()) return *s;
    if (const bool* b = value.GetBool()) return *b ? "True" : "False";
    double number = 0;
    if (value.TryGetNumber(number)) {
        std::string out;
        TNCore::Utils::JsonSerializer::SerializeNumber(number, out);
        return out;
    }
    return value.IsAbsent() ? "null" : "value";
}

}  // namespace

std::vector<std::unique_ptr<Provider>> AnalyticsHandler::ProductProviders() {
    std::vector<std::unique_ptr<Provider>> providers;
    providers.push_back(std::make_unique<PeltoProvider>());
    providers.push_back(std::make_unique<TenjinProvider>());
    providers.push_back(std::make_unique<GAProvider>());
    providers.push_back(std::make_unique<FacebookProvider>());
    return providers;
}

// Passes the factory and not a finished set, so no provider is created before Initialize runs.
AnalyticsHandler::AnalyticsHandler() : AnalyticsHandler(&AnalyticsHandler::ProductProviders) {}

AnalyticsHandler::AnalyticsHandler(ProviderSet providers) : m_providerSet(std::move(providers)) {}

// The settings event holds a raw pointer to this object, so it must be removed before the object
// goes away.
AnalyticsHandler::~AnalyticsHandler() {
    UnsubscribeFromSettings();
}

void AnalyticsHandler::RegisterProvider(std::unique_ptr<Provider> provider) {
    if (provider) m_providers.push_back(std::move(provider));
}

void AnalyticsHandler::Initialize(const std::optional<std::string>& userId) {
    // The old providers must be flushed before clear() destroys them; on the first call there are
    // none.
    for (const auto& provider : m_providers) provider->FlushSession();
    m_providers.clear();
    if (m_providerSet) {
        for (auto& provider : m_providerSet()) RegisterProvider(std::move(provider));
    }
    // Without an id the new providers get no SetUserId call at all. With one, it is set before
    // their sessions start.
    if (userId) {
        for (const auto& provider : m_providers) provider->SetUserId(*userId);
    }
    for (const auto& provider : m_providers) provider->StartSession();
    SetSampling();
    // Subscribes again if an earlier update has used up the subscription, so each initialisation
    // gets its own follow-up.
    SubscribeToSettings();

    const bool recordEvents = Engine::Preferences::Default().GetInt(PREF_RECORDANALYTICS, 1) != 0;
    for (const auto& provider : m_providers) {
        // The newest backend provider: the set holds one.
        if (auto* pelto = dynamic_cast<PeltoProvider*>(provider.get()))
            SetPeltoMandatoryEvents(*pelto, recordEvents);
    }
}

void AnalyticsHandler::SubscribeToSettings() {
    // Keeps a repeated Initialize from registering the handler twice, which would need two
    // removals.
    if (m_subscribed) return;
    TNGameSettings::GameSettingsEvents::GameSettingsUpdated.Add(
        this, &AnalyticsHandler::GameSettingsReceived);
    m_subscribed = true;
}

void AnalyticsHandler::UnsubscribeFromSettings() {
    if (!m_subscribed) return;
    TNGameSettings::GameSettingsEvents::GameSettingsUpdated.Remove(
        this, &AnalyticsHandler::GameSettingsReceived);
    m_subscribed = false;
}

void AnalyticsHandler::GameSettingsReceived() {
    // Sampling follows the first settings update after an initialisation, no later one.
    UnsubscribeFromSettings();
    SetSampling();
}

// Null both when no settings access is registered and when it has no settings yet; callers must
// test the result.
std::shared_ptr<TNGameSettings::GameSettings> AnalyticsHandler::CurrentSettings() {
    auto* access = TNCore::Revovavo::Instance().GameSettings();
    return access ? access->GetGameSettings() : nullptr;
}

bool AnalyticsHandler::DoesListContainsProvider(const std::vector<std::string>& providers,
                                                const std::string& providerName) {
    // The match is exact and case-sensitive: "pelto" in a list does not select "Pelto".
    return std::find(providers.begin(), providers.end(), providerName) != providers.end();
}

void AnalyticsHandler::SetSampling() {
    // Clearing comes before the early returns, so missing settings do not leave the lists of an
    // earlier call in force.
    for (const auto& provider : m_providers) provider->ClearLists();
    const auto settings = CurrentSettings();
    if (!settings) return;
    const auto sampling = settings->GetAnalyticsSamplingSettings();
    if (!sampling || !sampling->samplingLists) return;
    for (const auto& list : *sampling->samplingLists) {
        // A list that could not be read, or that names no provider or no event, restricts
        // nothing: an empty white list would silence its providers entirely.
        if (!list) continue;
        std::vector<std::string> events = Names(list->events);
        const std::vector<std::string> providers = Names(list->providers);
        if (events.empty() || providers.empty()) continue;
        // A white list with providers "GA" and "Facebook" is set on those two and leaves the
        // others alone. The events are passed without a move because several providers may need
        // them.
        for (const auto& provider : m_providers) {
            if (!DoesListContainsProvider(providers, provider->GetName())) continue;
            if (list->isWhiteList) {
                provider->SetWhiteList(events);
            } else {
                provider->SetBlackList(events);
            }
        }
    }
}

// Applies the choice and stores it, so the next Initialize reads it back. The mandatory list is
// touched only when full recording is off; with settings or sampling missing, the provider keeps
// the list it has.
void AnalyticsHandler::SetPeltoMandatoryEvents(PeltoProvider& provider, bool recordEvents) {
    provider.SetRecordAnalytics(recordEvents);
    Engine::Preferences::Default().SetInt(PREF_RECORDANALYTICS, recordEvents ? 1 : 0);
    if (recordEvents) return;
    const auto settings = CurrentSettings();
    if (!settings) return;
    const auto sampling = settings->GetAnalyticsSamplingSettings();
    if (!sampling) return;
    // A missing array is passed on as no list, whereas an array that is present but empty gives an
    // empty list; the two must stay distinct.
    if (sampling->peltoMandatoryEvents) {
        provider.SetMandatoryList(Names(sampling->peltoMandatoryEvents));
    } else {
        provider.SetMandatoryList(std::nullopt);
    }
}

void AnalyticsHandler::SetPlayerRecordPeltoAnalytics(bool recordEvents) {
    for (const auto& provider : m_providers) {
        // Compares the exact class, which makes the static_cast valid; a class derived from
        // PeltoProvider does not match.
        if (typeid(*provider) == typeid(PeltoProvider))
            SetPeltoMandatoryEvents(static_cast<PeltoProvider&>(*provider), recordEvents);
    }
}

void AnalyticsHandler::SetUserId(const std::string& userId) {
    for (const auto& provider : m_providers) provider->SetUserId(userId);
}

JsonValue AnalyticsHandler::Filter(const JsonValue& value) {
    const std::string* text = value.GetString();
    if (!text) return value;
    std::string filtered = *text;
    // Works byte by byte on ASCII characters, so UTF-8 sequences stay intact: "boss-fight 1/2"
    // becomes "boss_fight_1_2".
    for (const char c : {'/', '-', ' '}) std::replace(filtered.begin(), filtered.end(), c, '_');
    return JsonValue(std::move(filtered));
}

void AnalyticsHandler::SendEvent(const std::string& eventName) {
    // Null tells the providers that there are no parameters, unlike an empty table.
    LogEvent(eventName, nullptr);
}

void AnalyticsHandler::SendEvent(const std::string& eventName, const std::string& parameterName,
                                 const JsonValue& value) {
    if (parameterName.empty()) {
        Engine::Log::Error("Analytic event " + eventName + " with param " + parameterName +
                           " and value " + ValueText(value) +
                           " contained errors. The parameter has no name.");
        return;
    }
    ParamTable table;
    table.Set(parameterName, Filter(value));
    LogEvent(eventName, &table);
}

void AnalyticsHandler::SendEvent(const std::string& eventName,
                                 const std::vector<Param>& parameters) {
    ParamTable table;
    table.Reserve(parameters.size());
    // The table holds the parameters accepted so far, so a repeat shows up against an earlier
    // entry: with names a, b, a the third one fails. Since LogEvent runs only after the loop, a
    // failure sends nothing, not even the parameters already accepted.
    for (const Param& p : parameters) {
        std::string error;
        if (p.name.empty()) {
            error = "A parameter has no name.";
        } else if (table.Contains(p.name)) {
            error = "An item with the same key has already been added. Key: " + p.name;
        }
        if (!error.empty()) {
            Engine::Log::Error("Analytic event " + eventName +
                               " with Param array contained errors. " + error);
            return;
        }
        table.Set(p.name, Filter(p.value));
    }
    // An empty parameter array still passes a pointer to an empty table here.
    LogEvent(eventName, &table);
}

void AnalyticsHandler::LogEvent(const std::string& eventName, const ParamTable* parameters) {
    if (!m_enabled) return;
    for (const auto& provider : m_providers) provider->LogEvent(eventName, parameters);
}

void AnalyticsHandler::SendProgressionEvent(std::int32_t levelNumber, std::int32_t stageNumber,
                                            ProgressPhase phase, ProgressState state,
                                            std::int32_t score) {
    if (!m_enabled) return;
    for (const auto& provider : m_providers)
        provider->SendProgressionEvent(levelNumber, stageNumber, phase, state, score);
}

void AnalyticsHandler::LogAdEvent(const std::string& eventName) {
    if (!m_enabled) return;
    for (const auto& provider : m_providers) provider->LogAdEvent(eventName);
}

void AnalyticsHandler::LogErrorEvent(const std::string& eventName, const std::string& description) {
    if (!m_enabled) return;
    for (const auto& provider : m_providers) provider->LogErrorEvent(eventName, description);
}

void AnalyticsHandler::StartTimeEvent(const std::string& eventName, const ParamTable* parameters) {
    if (!m_enabled) return;
    for (const auto& provider : m_providers) provider->StartTimedEvent(eventName, parameters);
}

// Does not test the enabled flag, so a timed event started before events were switched off can
// still end. The table is ignored; providers get the name alone.
void AnalyticsHandler::StopTimedEvent(const std::string& eventName, const ParamTable*) {
    for (const auto& provider : m_providers) provider->StopTimedEvent(eventName);
}

void AnalyticsHandler::DoOnApplicationPause(bool paused) {
    // Returning from a pause needs no step, because a flush leaves the providers registered.
    if (paused) FlushSession();
}

void AnalyticsHandler::DoOnApplicationQuit() {
    FlushSession();
}

void AnalyticsHandler::FlushSession() {
    for (const auto& provider : m_providers) provider->FlushSession();
}

}  // namespace TNAnalytics
