/*
 * Each method hands its arguments to one core service and supplies a fallback when that service is
 * absent. The save store and the notification service are held as plain pointers and tested for
 * null, while device settings, the core UI and the connection gate are asked for again through
 * their handles on every call. Saved values pass through typed getters and setters to the store,
 * and SaveBucketData is the separate step that asks the store to save.
 */
#include "core/Locator/CoreAccess.h"

#include "core/Device/LocalPushNotification.h"

namespace TNCore {

// No pointer is tested or used here, so any service may be null at construction; each method makes
// its own test later.
Revovavo::CoreAccess::CoreAccess(SaveData::SaveDataManager* saveDataManager,
                                 Stats::UseStatsManager* useStatsManager,
                                 Utils::DeviceSettingsManager* deviceSettingsManager,
                                 Utils::LocalPushNotification* localPushNotification,
                                 UI::ICoreUI* coreUI,
                                 Network::INetworkSettingsManager* networkSettingsManager)
    : m_saveDataManager(saveDataManager),
      m_useStatsManager(useStatsManager),
      m_deviceSettingsManager(deviceSettingsManager),
      m_localPushNotification(localPushNotification),
      m_coreUI(coreUI),
      m_networkSettingsManager(networkSettingsManager) {}

// The default comes before the sub-key here, because the sub-key is optional for callers, but the
// store takes the sub-key second and the default last. Without the store GetInt("a", 5) answers 5.
std::int32_t Revovavo::CoreAccess::GetInt(std::string_view valueKey, std::int32_t defaultValue,
                                          std::string_view subKey) {
    return m_saveDataManager ? m_saveDataManager->GetIntInternal(valueKey, subKey, defaultValue)
                             : defaultValue;
}
void Revovavo::CoreAccess::SetInt(std::string_view valueKey, std::int32_t value,
                                  std::string_view subKey) {
    if (m_saveDataManager) m_saveDataManager->SetIntInternal(valueKey, subKey, value);
}
// Must stay paired with SetLong, as both use the store's 64-bit form; a value written with SetInt
// belongs to GetInt.
std::int64_t Revovavo::CoreAccess::GetLong(std::string_view valueKey, std::int64_t defaultValue,
                                           std::string_view subKey) {
    return m_saveDataManager ? m_saveDataManager->GetLongInternal(valueKey, subKey, defaultValue)
                             : defaultValue;
}
void Revovavo::CoreAccess::SetLong(std::string_view valueKey, std::int64_t value,
                                   std::string_view subKey) {
    // The decimal-text form: a plain 64-bit number would not read back through GetLong.
    if (m_saveDataManager) m_saveDataManager->SetLongInternal(valueKey, subKey, value);
}
float Revovavo::CoreAccess::GetFloat(std::string_view valueKey, float defaultValue,
                                     std::string_view subKey) {
    return m_saveDataManager ? m_saveDataManager->GetFloatInternal(valueKey, subKey, defaultValue)
                             : defaultValue;
}
void Revovavo::CoreAccess::SetFloat(std::string_view valueKey, float value,
                                    std::string_view subKey) {
    if (m_saveDataManager) m_saveDataManager->SetFloatInternal(valueKey, subKey, value);
}
bool Revovavo::CoreAccess::GetBool(std::string_view valueKey, bool defaultValue,
                                   std::string_view subKey) {
    return m_saveDataManager ? m_saveDataManager->GetBoolInternal(valueKey, subKey, defaultValue)
                             : defaultValue;
}
void Revovavo::CoreAccess::SetBool(std::string_view valueKey, bool value, std::string_view subKey) {
    if (m_saveDataManager) m_saveDataManager->SetBoolInternal(valueKey, subKey, value);
}
// All three arguments are string views, so exchanging sub-key and default in the store call would
// compile and look up the wrong entry. The fallback is copied into a std::string, so the result
// does not depend on the caller's buffer.
std::string Revovavo::CoreAccess::GetString(std::string_view valueKey,
                                            std::string_view defaultValue,
                                            std::string_view subKey) {
    return m_saveDataManager ? m_saveDataManager->GetStringInternal(valueKey, subKey, defaultValue)
                             : std::string(defaultValue);
}
// Text has no typed setter call like the other values: it is wrapped in a JsonValue and stored
// through the general SetValue.
void Revovavo::CoreAccess::SetString(std::string_view valueKey, std::string_view value,
                                     std::string_view subKey) {
    if (m_saveDataManager) m_saveDataManager->SetValue(valueKey, subKey, Utils::JsonValue(value));
}
void Revovavo::CoreAccess::DeleteKey(std::string_view valueKey, std::string_view subKey) {
    if (m_saveDataManager) m_saveDataManager->DeleteKeyInternal(valueKey, subKey);
}
// The setters and DeleteKey above do not call Save themselves, so a caller that needs its changes
// written at a given moment calls this after them.
void Revovavo::CoreAccess::SaveBucketData() {
    if (m_saveDataManager) m_saveDataManager->Save();
}

// An empty string stands for a missing component, so callers need a language of their own to fall
// back on.
std::string Revovavo::CoreAccess::DeviceGetLanguageCode() {
    auto* manager = m_deviceSettingsManager.Get();
    return manager ? manager->Settings().GetLanguageCode() : std::string();
}

std::string Revovavo::CoreAccess::DeviceGetRegion() {
    auto* manager = m_deviceSettingsManager.Get();
    return manager ? manager->Settings().GetRegion() : std::string();
}

// A missing service is not reported: the call returns as usual and nothing is scheduled.
void Revovavo::CoreAccess::CreateLocalPushNotification(std::int64_t delayMs,
                                                       const std::string& title,
                                                       const std::string& body,
                                                       const std::string& cancelKey) {
    if (m_localPushNotification)
        m_localPushNotification->SendLocalPushNotification(delayMs, title, body, cancelKey);
}

// Without the core UI no pop-up opens and `onClosed` is not called, so a flow that waits for the
// callback would not continue.
void Revovavo::CoreAccess::ShowPopUpInfo(std::function<void()> onClosed,
                                         const std::string& overrideBodyText) {
    if (auto* ui = m_coreUI.Get()) ui->ShowInfoPopUp(std::move(onClosed), overrideBodyText);
}

Engine::Canvas* Revovavo::CoreAccess::GetCanvas() {
    auto* ui = m_coreUI.Get();
    return ui ? ui->GetCanvas() : nullptr;
}

// When there is no gate the answer is true and `onClosed` is dropped uncalled, so the caller must
// go on from the return value and not wait for the callback.
bool Revovavo::CoreAccess::CheckForConnectionToPlay(std::function<void()> onClosed) {
    // The gate only ever blocks when it finds no connection and its settings ask for it; with
    // no gate there is nothing to block on, and answering false would stop every game start.
    auto* gate = m_networkSettingsManager.Get();
    return gate ? gate->CheckCanPlay(std::move(onClosed)) : true;
}

// The fallback is false to agree with CheckForConnectionToPlay: a missing gate reads as connected
// in both.
bool Revovavo::CoreAccess::IsAirplaneMode() {
    auto* gate = m_networkSettingsManager.Get();
    return gate && gate->IsAirplaneMode();
}

}  // namespace TNCore
