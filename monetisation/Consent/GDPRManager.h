#pragma once
// The consent manager: decides whether the player must be asked for consent (a player whose
// device region is in the settings' consent list, or unknown), shows the consent pop-up at most
// once per run, stores each answer with its time in the save bucket "GDPR" (the pop-up's consent
// under the data's version, the device's advertising-tracking setting under "device_constent"),
// keeps both in step with the backend's consent record, and tells the ads (2 s after each
// change) and the platform's usage reporting (at once) whether the player may be tracked.
//
// Sound behaviour where the plain rules would go wrong:
// - outside the consent region the player has given consent (no refusal cool-down for the ads);
// - answers given before the backend player exists are sent once it exists;
// - the device consent is not sent (as refused) before the advertising-id answer has told what
//   the device allows; it is sent when that answer arrives;
// - a device consent that the backend revoked stays revoked: the next advertising-id answer does
//   not answer it again;
// - one reconciliation sends each consent at most once, an upload already sent in this run is not
//   sent again, a record element of an unknown status counts as no answer, and consent data
//   without a version asks nothing and counts as no consent.
//
// A plain object owned by the start-up sequence; callbacks that outlive it do nothing. Main thread
// only.

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <tuple>

#include "core/Services/IGDPRManager.h"
#include "engine/scene/Object.h"
#include "engine/scene/Routine.h"
#include "monetisation/Consent/GDPRData.h"

namespace Engine {
class GameObject;
}
namespace TNServer::Requests {
class GDPRServer;
class Player;
}  // namespace TNServer::Requests

namespace TNGDPR {

class PopUpGDPR;

class GDPRManager : public IGDPRManager {
public:
    /// The source of the consent data and the pop-up template (the scene's GDPRInterface).
    class IDelegate : public IGDPRManager::IDelegate {
    public:
        virtual std::shared_ptr<const GDPRData> GetGDPRData() = 0;
        virtual const Engine::GameObject* GetGDPRPopUpTemplate() = 0;
    };

    static constexpr const char* DEVICE_CONSENT = "device_constent";
    static constexpr const char* CONSENTED = "consented";
    static constexpr const char* REFUSED = "refused";
    static constexpr const char* ADMIN_REVOKED = "admin_revoked";
    /// How long after a consent update the ads learn the tracking decision.
    static constexpr float ADS_CONSENT_DELAY_SECONDS = 2.f;

    GDPRManager();
    ~GDPRManager() override;

    void Initialise(IGDPRManager::IDelegate* gdprDelegate) override;
    void SetAdsManager(TNAds::IAdsManager* adsManager) override;
    void SetConsentRecord(
        const std::shared_ptr<TNServer::Requests::GDPRConsentRecord>& record) override;
    /// On resume: asks for the advertising identifier again and runs the pop-up check.
    void DoOnApplicationPause(bool paused) override;
    bool CanTrack() const override;
    bool HasAnsweredGDPR() const override;
    bool HasGivenConsent() const override;

    /// MD5 of the advertising identifier (of the time text when tracking is off).
    const std::string& GetAnonIDFA() const { return m_anonymousIdfa; }
    bool IsEUCountry() const { return m_euCountry; }
    /// The device allows tracking and the backend has not revoked that.
    bool DeviceAllowsTracking() const;
    /// The pop-up of this run while it is open.
    PopUpGDPR* OpenPopUp() const;

    void SetGDPRData(std::shared_ptr<const GDPRData> data);
    void CheckGPDR();
    bool IsItTimeForGPDR() const;
    void CheckEUCountry();
    void PopupClosed();
    void HandleGameSettingsUpdated();
    void UpdateRecord();
    /// Applies the decision: the ads 2 s later, the platform's usage reporting now.
    void UpdateConsent();

private:
    struct Alive;

    void GotAdvertisingIdentifier(const std::string& identifier, bool trackingEnabled,
                                  const std::string& error);
    void RequestAdvertisingIdentifier();
    void HandleNewPlayer(const std::shared_ptr<TNServer::Requests::Player>& player);
    /// Reconciles one consent with the record; sends the local answer at most once.
    void UpdateConsentRecord(const TNServer::Requests::GDPRConsentRecord* record, bool agreed,
                             std::int64_t time, const std::string& consentID);
    void ReconcileDeviceConsent();
    /// The consent data, when it has a version to store answers under.
    const GDPRData* UsableData() const;
    void LoadConsentGiven();
    bool DeviceConsentRevoked() const;
    void SendDeviceConsent();
    /// Sends an upload, unless the same one was sent already in this run when `once` is set.
    void Send(const std::string& consentID, bool agreed, std::int64_t time, bool once);
    static Engine::Routine DelaySetConsent(std::weak_ptr<Alive> alive, bool canTrack);

    IDelegate* m_delegate = nullptr;
    std::shared_ptr<const GDPRData> m_data;
    std::unique_ptr<TNServer::Requests::GDPRServer> m_server;
    std::shared_ptr<TNServer::Requests::GDPRConsentRecord> m_record;
    bool m_popupShown = false;
    bool m_trackingEnabled = false;
    bool m_constentGiven = false;
    bool m_euCountry = true;
    bool m_hasGameSettings = false;
    std::string m_anonymousIdfa;
    TNAds::IAdsManager* m_adsManager = nullptr;

    bool m_initialised = false;
    bool m_hasAdvertisingAnswer = false;
    /// A settings update came before the advertising-id answer: the device consent is sent then.
    bool m_deviceConsentOwed = false;
    /// The device consent's reconciliation waits for the advertising-id answer.
    bool m_deviceReconcileOwed = false;
    std::set<std::tuple<std::string, bool, std::int64_t>> m_sentThisRun;
    Engine::Ref<PopUpGDPR> m_popup;
    std::shared_ptr<Alive> m_alive;
};

}  // namespace TNGDPR
