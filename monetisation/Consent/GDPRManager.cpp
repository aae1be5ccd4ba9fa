/*
 * Decides whether the player may be tracked, from the device's region, the stored pop-up answer
 * and the device's advertising setting, and passes the result to the ads manager and usage
 * reporting. Answers live in the save data under a consent id, and the member flags are copies
 * reloaded from there. Initialise starts the flow; game settings, the backend record and the
 * advertising answer may then arrive in varying order, so work that lacks an input is marked as
 * owed and done when it arrives. Reconciliation compares stored answers with the backend's and
 * uploads the local one where needed.
 */
#include "monetisation/Consent/GDPRManager.h"

#include "backend/Documents/GDPRConsentRecord.h"
#include "backend/Requests/GDPRRequest.h"
#include "backend/ServerEvents.h"
#include "core/Locator/CoreAccess.h"
#include "core/Locator/ServerAccess.h"
#include "core/Revovavo.h"
#include "core/SaveData/BucketGDPR.h"
#include "core/Services/IAdsManager.h"
#include "core/Tarnel.h"
#include "core/UI/PopUpBase.h"
#include "core/Utils/Encryption.h"
#include "core/Utils/RoutineHelper.h"
#include "core/Utils/TimeUtils.h"
#include "engine/io/Log.h"
#include "monetisation/Consent/PopUpGDPR.h"
#include "platform/IAdvertisingId.h"
#include "platform/IUsageReporting.h"
#include "platform/Services.h"
#include "settings/GDPR.h"
#include "settings/GameSettings.h"
#include "settings/GameSettingsEvents.h"

namespace TNGDPR {

using TNCore::SaveData::BucketGDPR;
using TNServer::Requests::GDPRConsentRecord;

// Shared token for callbacks that may outlive the manager. They hold it weakly and also check
// `manager`, which the destructor clears, so a late pop-up, advertising or timer callback does
// nothing.
struct GDPRManager::Alive {
    GDPRManager* manager = nullptr;
};

namespace {

std::shared_ptr<const TNGameSettings::GameSettings::GDPR> Settings() {
    auto settings = ::Tarnel::GetGameSettings();
    // Without game settings a default-constructed block stands in, so callers need no check for
    // that case.
    return settings ? settings->GetGDPR() : std::make_shared<TNGameSettings::GameSettings::GDPR>();
}

std::int64_t Now() {
    return TNCore::Utils::TimeUtils::GetEpochTimeMills();
}

bool HasAnswer(const std::string& consentID) {
    // A bool reads -1 as an integer only when it was never saved.
    return ::Tarnel::GetInt(BucketGDPR::AGREED, -1, consentID) != -1;
}

// Time 0 is reserved for a backend revocation (see DeviceConsentRevoked), so ordinary answers must
// be stored with a real time.
void SaveAnswer(const std::string& consentID, bool agreed, std::int64_t time) {
    ::Tarnel::SetBool(BucketGDPR::AGREED, agreed, consentID);
    ::Tarnel::SetLong(BucketGDPR::TIME_AGREED, time, consentID);
    ::Tarnel::Save();
}

void HandToAds(TNAds::IAdsManager* ads, bool canTrack) {
    // A standard exception ends here as a warning, so it does not escape into the delayed routine
    // that calls this.
    try {
        ads->SetConsent(canTrack);
    } catch (const std::exception& e) {
        Engine::Log::Warning(std::string("consent: the ads manager failed to take it: ") +
                             e.what());
    }
}

}  // namespace

GDPRManager::GDPRManager() : m_alive(std::make_shared<Alive>()) {
    m_alive->manager = this;
}

GDPRManager::~GDPRManager() {
    m_alive->manager = nullptr;
    if (m_initialised) {
        TNGameSettings::GameSettingsEvents::GameSettingsUpdated.Remove(
            this, &GDPRManager::HandleGameSettingsUpdated);
        TNServer::ServerEvents::NewPlayer.Remove(this, &GDPRManager::HandleNewPlayer);
    }
}

// May be called again: the event handlers are added once, while the delegate and server are
// replaced. The server comes first because Send drops uploads without one. The region must be
// known before SetGDPRData, whose UpdateConsent depends on it, and the pop-up check comes last
// because it needs both region and data.
void GDPRManager::Initialise(IGDPRManager::IDelegate* gdprDelegate) {
    // A delegate of another type becomes null here, which leaves the manager without data from it
    // and without a pop-up.
    m_delegate = dynamic_cast<IDelegate*>(gdprDelegate);
    m_server = std::make_unique<TNServer::Requests::GDPRServer>();
    if (!m_initialised) {
        TNGameSettings::GameSettingsEvents::GameSettingsUpdated.Add(
            this, &GDPRManager::HandleGameSettingsUpdated);
        TNServer::ServerEvents::NewPlayer.Add(this, &GDPRManager::HandleNewPlayer);
        m_initialised = true;
    }
    CheckEUCountry();
    RequestAdvertisingIdentifier();
    if (m_delegate) SetGDPRData(m_delegate->GetGDPRData());
    CheckGPDR();
}

void GDPRManager::SetAdsManager(TNAds::IAdsManager* adsManager) {
    m_adsManager = adsManager;
}

void GDPRManager::SetConsentRecord(const std::shared_ptr<GDPRConsentRecord>& record) {
    m_record = record;
    // Reconciling needs both the record and the settings. If the settings are still to come,
    // HandleGameSettingsUpdated does it instead.
    if (m_hasGameSettings) UpdateRecord();
}

void GDPRManager::DoOnApplicationPause(bool paused) {
    if (paused) return;
    // The advertising setting can change while the app is in the background, so it is asked for
    // again on return.
    RequestAdvertisingIdentifier();
    CheckGPDR();
}

// Outside the consent region the device setting is not consulted. Inside it, both the device and
// the player must agree.
bool GDPRManager::CanTrack() const {
    if (!m_euCountry) return true;
    return DeviceAllowsTracking() && m_constentGiven;
}

bool GDPRManager::HasAnsweredGDPR() const {
    if (!m_euCountry) return true;
    const GDPRData* data = UsableData();
    return data && HasAnswer(data->version);
}

bool GDPRManager::HasGivenConsent() const {
    // Outside the consent region nobody is asked, so nobody refuses.
    if (!m_euCountry) return true;
    if (!Settings()->enabled) return false;
    // No data at all counts as consent here, whereas data without a version gives false below.
    // CanTrack differs: inside the region it is false in both cases.
    if (!m_data) return true;
    const GDPRData* data = UsableData();
    return data && ::Tarnel::GetBool(BucketGDPR::AGREED, false, data->version);
}

bool GDPRManager::DeviceAllowsTracking() const {
    return m_trackingEnabled && !DeviceConsentRevoked();
}

PopUpGDPR* GDPRManager::OpenPopUp() const {
    return m_popup.Get();
}

void GDPRManager::SetGDPRData(std::shared_ptr<const GDPRData> data) {
    m_data = std::move(data);
    if (m_data && m_data->version.empty())
        Engine::Log::Error(
            "consent data without a version: no consent can be asked for or stored; the player "
            "counts as not consenting");
    // The stored answer must be loaded first, since UpdateConsent reads it through CanTrack.
    LoadConsentGiven();
    UpdateConsent();
}

void GDPRManager::CheckGPDR() {
    // Passing IsItTimeForGPDR guarantees that `m_data` is set and has a version, which Configure
    // below relies on.
    if (!IsItTimeForGPDR() || !m_delegate) return;
    const Engine::GameObject* popupTemplate = m_delegate->GetGDPRPopUpTemplate();
    if (!popupTemplate) return;
    std::weak_ptr<Alive> alive = m_alive;
    PopUpGDPR* popup = TNCore::UI::PopUpBase::ShowPopup<PopUpGDPR>(popupTemplate, [alive] {
        if (auto a = alive.lock(); a && a->manager) a->manager->PopupClosed();
    });
    if (!popup) return;
    popup->Configure(m_data);
    m_popup = popup;
    // Set only once a pop-up has really opened, so a failed attempt can be repeated on the next
    // resume. It is not reset on closing, so a pop-up closed without an answer does not return
    // during this manager's life.
    m_popupShown = true;
}

bool GDPRManager::IsItTimeForGPDR() const {
    return !m_popupShown && UsableData() && Settings()->enabled && m_euCountry &&
           !HasAnsweredGDPR();
}

void GDPRManager::CheckEUCountry() {
    // Without the core service the region is empty, and the settings' list decides what that
    // means.
    auto* core = TNCore::Revovavo::Instance().Core();
    const std::string region = core ? core->DeviceGetRegion() : std::string();
    m_euCountry = Settings()->IsRegionInList(region);
}

void GDPRManager::PopupClosed() {
    m_popup = nullptr;
    // The pop-up uploaded its answer itself: a reconciliation of this run need not repeat it.
    if (const GDPRData* data = UsableData(); data && HasAnswer(data->version)) {
        m_sentThisRun.insert({data->version,
                              ::Tarnel::GetBool(BucketGDPR::AGREED, false, data->version),
                              ::Tarnel::GetLong(BucketGDPR::TIME_AGREED, 0, data->version)});
    }
    LoadConsentGiven();
    UpdateConsent();
}

void GDPRManager::HandleGameSettingsUpdated() {
    if (m_hasAdvertisingAnswer) {
        SendDeviceConsent();
    } else {
        // Until the device has answered, "not allowed" is only the starting value.
        m_deviceConsentOwed = true;
    }
    // The region list is part of the settings, so the region is judged again before UpdateRecord
    // publishes a result based on it.
    CheckEUCountry();
    m_hasGameSettings = true;
    if (m_record) UpdateRecord();
}

void GDPRManager::UpdateRecord() {
    const GDPRData* data = UsableData();
    if (!data) return;
    LoadConsentGiven();
    const std::int64_t versionTime = ::Tarnel::GetLong(BucketGDPR::TIME_AGREED, 0, data->version);
    // An unanswered consent has nothing to reconcile: "not answered" is no refusal.
    if (HasAnswer(data->version))
        UpdateConsentRecord(m_record.get(), m_constentGiven, versionTime, data->version);
    if (m_hasAdvertisingAnswer) {
        ReconcileDeviceConsent();
    } else {
        m_deviceReconcileOwed = true;
    }
    // Reconciling may have stored a revocation, so the flag loaded above can be out of date.
    // Without this reload a revoked player would still count as consenting.
    LoadConsentGiven();
    UpdateConsent();
}

// Publishes the current decision on two paths: the ads manager gets it after a delay, usage
// reporting at once. Call it after any change to the region, the device answer or
// `m_constentGiven`.
void GDPRManager::UpdateConsent() {
    const bool canTrack = CanTrack();
    if (TNCore::Utils::RoutineHelper* helper = TNCore::Utils::RoutineHelper::Instance())
        helper->Run(DelaySetConsent(m_alive, canTrack));
    if (auto reporting = Platform::Services::Get<Platform::IUsageReporting>()) {
        try {
            // The third switch is the inverse of the others: a player who may not be tracked gives
            // {false, false, true, false}.
            reporting->Apply({canTrack, canTrack, !canTrack, canTrack});
        } catch (...) {
            // The switches are best effort; a platform that refuses them changes nothing here.
        }
    }
}

// The token is taken by value so that it lives in the coroutine across the wait. The ads manager
// is looked up afterwards, so one set in the meantime still gets the answer, but `canTrack` stays
// as it was when the routine started.
Engine::Routine GDPRManager::DelaySetConsent(std::weak_ptr<Alive> alive, bool canTrack) {
    co_await Engine::WaitSeconds{ADS_CONSENT_DELAY_SECONDS};
    auto a = alive.lock();
    if (!a || !a->manager || !a->manager->m_adsManager) co_return;
    HandToAds(a->manager->m_adsManager, canTrack);
}

void GDPRManager::GotAdvertisingIdentifier(const std::string& identifier, bool trackingEnabled,
                                           const std::string& error) {
    m_trackingEnabled = trackingEnabled;
    m_hasAdvertisingAnswer = true;
    // With tracking off, the current time is hashed in place of the identifier, so the resulting
    // id does not derive from the device's.
    const std::string source = trackingEnabled ? identifier : std::to_string(Now());
    m_anonymousIdfa = TNCore::Utils::Encryption::CalculateMD5Hash(source);
    const bool saved = ::Tarnel::GetBool(BucketGDPR::AGREED, false, DEVICE_CONSENT);
    // A revocation by the backend stands until the backend says otherwise.
    if (!DeviceConsentRevoked() && (!HasAnswer(DEVICE_CONSENT) || saved != trackingEnabled))
        SaveAnswer(DEVICE_CONSENT, trackingEnabled, Now());
    if (m_deviceConsentOwed) {
        m_deviceConsentOwed = false;
        SendDeviceConsent();
    }
    // The debt stays open while the record or usable data is missing, and a later advertising
    // answer can settle it.
    if (m_deviceReconcileOwed && m_record && UsableData()) {
        m_deviceReconcileOwed = false;
        ReconcileDeviceConsent();
    }
    UpdateConsent();
}

void GDPRManager::RequestAdvertisingIdentifier() {
    auto advertising = Platform::Services::Get<Platform::IAdvertisingId>();
    if (!advertising) return;
    std::weak_ptr<Alive> alive = m_alive;
    advertising->RequestAdvertisingId(
        [alive](const std::string& id, bool tracking, const std::string& error) {
            if (auto a = alive.lock(); a && a->manager)
                a->manager->GotAdvertisingIdentifier(id, tracking, error);
        });
}

void GDPRManager::HandleNewPlayer(const std::shared_ptr<TNServer::Requests::Player>&) {
    // Nothing sent before the player existed reached the backend: send what is stored now.
    if (const GDPRData* data = UsableData(); data && HasAnswer(data->version)) {
        // Sent with `once` false, because the same answer may already be noted as sent from before
        // the player existed.
        Send(data->version, ::Tarnel::GetBool(BucketGDPR::AGREED, false, data->version),
             ::Tarnel::GetLong(BucketGDPR::TIME_AGREED, 0, data->version), false);
    }
    if (m_hasAdvertisingAnswer) SendDeviceConsent();
}

// Compares a local answer with the backend's entries for the same id and uploads the local one if
// the backend has no usable entry or holds an older, different answer. With local agreement at
// time 2000, a refusal at 1000 leads to an upload, while one at 3000 does not. A null record means
// the backend knows nothing, so the answer is sent.
void GDPRManager::UpdateConsentRecord(const GDPRConsentRecord* record, bool agreed,
                                      std::int64_t time, const std::string& consentID) {
    if (!record) {
        Send(consentID, agreed, time, true);
        return;
    }
    bool matched = false;
    bool backendAnswer = false;
    bool send = false;
    if (record->consents) {
        for (const auto& element : *record->consents) {
            if (!element || element->consentID.value_or(std::string()) != consentID) continue;
            const std::string status = element->status.value_or(std::string());
            if (status == ADMIN_REVOKED) {
                // The revocation replaces the local answer whatever its time. Clearing `send`
                // drops an upload that an earlier duplicate entry asked for, and with `time` at 0
                // a later entry with a non-negative time cannot ask for one.
                SaveAnswer(consentID, false, 0);
                agreed = false;
                time = 0;
                backendAnswer = false;
                matched = true;
                send = false;
                continue;
            }
            if (status != CONSENTED && status != REFUSED) {
                Engine::Log::Warning("consent record: unknown status '" + status + "' for '" +
                                     consentID + "' taken as no answer");
                // `matched` stays false, so if no other entry fits, the local answer is uploaded.
                continue;
            }
            matched = true;
            backendAnswer = status == CONSENTED;
            // A newer backend answer never overwrites the local one, and is not overwritten.
            if (backendAnswer != agreed && element->deviceTime < time) send = true;
        }
    }
    if (!matched) send = true;
    if (send) Send(consentID, agreed, time, true);
}

void GDPRManager::ReconcileDeviceConsent() {
    UpdateConsentRecord(m_record.get(), DeviceAllowsTracking(),
                        ::Tarnel::GetLong(BucketGDPR::TIME_AGREED, 0, DEVICE_CONSENT),
                        DEVICE_CONSENT);
}

// The pointer is borrowed from `m_data` and is valid until SetGDPRData replaces it. Null covers
// both missing data and an empty version, which could not serve as a storage id.
const GDPRData* GDPRManager::UsableData() const {
    return m_data && !m_data->version.empty() ? m_data.get() : nullptr;
}

void GDPRManager::LoadConsentGiven() {
    const GDPRData* data = UsableData();
    m_constentGiven = data && ::Tarnel::GetBool(BucketGDPR::AGREED, false, data->version);
}

bool GDPRManager::DeviceConsentRevoked() const {
    // A revocation is the only way an answer is stored with the time 0.
    return HasAnswer(DEVICE_CONSENT) &&
           !::Tarnel::GetBool(BucketGDPR::AGREED, false, DEVICE_CONSENT) &&
           ::Tarnel::GetLong(BucketGDPR::TIME_AGREED, -1, DEVICE_CONSENT) == 0;
}

void GDPRManager::SendDeviceConsent() {
    Send(DEVICE_CONSENT, DeviceAllowsTracking(),
         ::Tarnel::GetLong(BucketGDPR::TIME_AGREED, 0, DEVICE_CONSENT), false);
}

void GDPRManager::Send(const std::string& consentID, bool agreed, std::int64_t time, bool once) {
    if (!m_server || consentID.empty()) return;
    // The time is part of the identity: after ("v2", true, 1000) the same triple is skipped when
    // `once` is set, but ("v2", false, 2000) goes out. Sends without `once` are noted too, so a
    // later reconciliation does not repeat them.
    auto upload = std::make_tuple(consentID, agreed, time);
    if (once && m_sentThisRun.count(upload)) return;
    m_sentThisRun.insert(upload);
    m_server->UpdateGDPRAgreed(consentID, agreed, time);
}

}  // namespace TNGDPR
