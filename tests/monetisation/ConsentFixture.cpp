/*
 * Sets up one install and drives a consent manager through it. SetUp links the store, device
 * settings and doubles in the locator but leaves the manager unbuilt, so a test can save answers
 * or change settings before Start or StartWithData creates it. Step moves the clock, the world and
 * the frame counter together, and ClosePopUp uses it to play the pop-up out. Afterwards Uploads
 * reads back what the server double received, while SavedAnswer and SavedTime read the store
 * directly.
 */
#include "ConsentFixture.h"

#include "backend/Documents/GDPRConsentRecord.h"
#include "core/Locator/CoreAccess.h"
#include "core/Revovavo.h"
#include "engine/input/Input.h"
#include "engine/io/Preferences.h"
#include "engine/scene/GameObject.h"

namespace ConsentTests {

using TNCore::SaveData::BucketGDPR;

void ConsentFixture::SetUp() {
    Engine::Screen::SetSize(720, 1280);
    m_world = std::make_unique<Engine::World>();
    m_store =
        std::make_unique<TNCore::SaveData::SaveDataManager>("1.0", &Engine::Preferences::Default());
    m_store->Initialise(nullptr);

    Engine::GameObject* canvasObject = Engine::GameObject::Create("Canvas");
    m_canvas = canvasObject->AddComponent<Engine::Canvas>();
    auto* coreInterface = Engine::GameObject::Create("CoreUIInterface")
                              ->AddComponent<TNCore::Interface::CoreUIInterface>();
    coreInterface->m_canvas = m_canvas;
    m_coreUI.Initialise(coreInterface);
    auto* device = Engine::GameObject::Create(TNCore::Utils::DeviceSettingsManager::OBJECT_NAME)
                       ->AddComponent<TNCore::Utils::DeviceSettingsManager>();

    auto& locator = TNCore::Revovavo::Instance();
    locator.InitialiseCoreRevovavo(m_store.get(), nullptr, device, nullptr, &m_coreUI, &m_gate);
    locator.InitialiseServerRevovavo(&m_server, nullptr);
    locator.InitialiseGameSettingsRevovavo(&m_settingsManager);
    locator.InitialiseAnalyticsRevovavo(&m_analytics, nullptr);
    locator.InitialiseLocalisationRevovavo(&m_texts);
    m_texts.texts = {{"GDPR.Title", "Privacy"},
                     {"GDPR.Body1", "First paragraph"},
                     {"GDPR.Link1", "Privacy policy"},
                     {"GDPR.Body2", "Second paragraph"},
                     {"GDPR.Link2", "Partners"},
                     {"GDPR.RevokeIos", "How to revoke"},
                     {"GDPR.RevokeAndroid", "How to revoke"}};
    m_server.authPlayerId = "player-1";
    UseSettings(true);

    m_interface =
        Engine::GameObject::Create("GDPRInterface")->AddComponent<TNGDPR::GDPRInterface>();
    m_interface->m_gdprData = "Configs/GDPRData";
    m_interface->m_templateGDPR = Engine::Resources::LoadTemplate("Popups/PopUpGDPR");
    ASSERT_NE(m_interface->m_templateGDPR.Get(), nullptr);
    m_ads = Engine::GameObject::Create("AdsManager")->AddComponent<ConsentAds>();
    // The double gets the address of the fixture's counter, not its value, so a decision is
    // stamped with the frame in which it arrives.
    m_ads->frame = &m_frame;
}

void ConsentFixture::TearDown() {
    // The manager goes first, while the world objects and the store it was linked to still exist.
    // The store goes last, since objects torn down with the world may still reach it through the
    // locator.
    m_manager.reset();
    TestSupport::ShutDown(m_world);
    m_store.reset();
}

void ConsentFixture::UseSettings(bool enabled, bool allowNoConsent) {
    // A new document replaces the old one instead of being edited in place, so whoever still holds
    // the earlier document keeps its values.
    auto settings = std::make_shared<TNGameSettings::GameSettings>();
    settings->gdpr->enabled = enabled;
    settings->gdpr->allowNoConsent = allowNoConsent;
    m_settingsManager.settings = settings;
}

void ConsentFixture::Start(const std::string& region, bool tracking, bool answerAdvertisingId) {
    // The country has to be in place before the manager is built, since the region is part of what
    // it starts from.
    m_platform.deviceSettings->country = region;
    m_manager = std::make_unique<TNGDPR::GDPRManager>();
    m_manager->Initialise(m_interface);
    m_manager->SetAdsManager(m_ads);
    TNCore::Revovavo::Instance().InitialiseGDPRRevovavo(m_manager.get());
    // The answer comes last, when the ads manager is already attached to receive the decision.
    // Passing false leaves the request pending until the test calls AnswerAdvertisingId.
    if (answerAdvertisingId) AnswerAdvertisingId(tracking);
}

void ConsentFixture::StartWithData(const std::string& region, const std::string& dataJson) {
    std::string error;
    auto data = TNGDPR::GDPRData::FromText(dataJson, error);
    ASSERT_NE(data, nullptr) << error;
    // Clearing the path keeps the packaged data from being named at Initialise. The parsed data is
    // then set by hand, and the check is run explicitly once it is there. By that time Start has
    // already answered the advertising id with true.
    m_interface->m_gdprData.clear();
    Start(region);
    m_manager->SetGDPRData(data);
    m_manager->CheckGPDR();
}

void ConsentFixture::AnswerAdvertisingId(bool tracking) {
    m_platform.advertisingId->trackingEnabled = tracking;
    m_platform.advertisingId->AnswerPending();
}

void ConsentFixture::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        // The clock takes whole milliseconds, so it runs slightly ahead of the world: 60 steps
        // move it 1020 ms while the world advances one second. The frame counter rises after the
        // tick, so decisions made in the first tick carry frame 0.
        m_clock.Advance(17);
        m_world->Tick(1.f / 60.f);
        ++m_frame;
    }
}

void ConsentFixture::ClosePopUp() {
    TNGDPR::PopUpGDPR* popup = m_manager->OpenPopUp();
    ASSERT_NE(popup, nullptr);
    popup->OnClosedPopUpPressed();
    // The outro gets at most 120 frames, about two seconds, so a pop-up that stays open fails the
    // test instead of hanging it.
    for (int i = 0; i < 120 && m_manager->OpenPopUp(); ++i) Step();
    ASSERT_EQ(m_manager->OpenPopUp(), nullptr) << "the pop-up closed";
}

std::vector<Upload> ConsentFixture::Uploads(const std::string& consentID) const {
    std::vector<Upload> out;
    for (const auto& request : m_server.requests) {
        if (request.endpoint != "gdpr") continue;
        const auto* list = request.requestData.args.Find("consent_list");
        const auto* items = list ? list->GetList() : nullptr;
        if (!items) continue;
        for (const auto& item : *items) {
            const auto* table = item.GetTable();
            if (!table) continue;
            Upload upload;
            if (const auto* v = table->Find("consent_id"); v && v->GetString())
                upload.consentID = *v->GetString();
            if (const auto* v = table->Find("status"); v && v->GetString())
                upload.status = *v->GetString();
            if (const auto* v = table->Find("device_time")) {
                // JSON numbers keep their exact kind here, so a time may come as a 64-bit or a
                // 32-bit value and both are read. If neither fits, the time stays 0.
                if (const auto* l = v->GetLong()) upload.deviceTime = *l;
                if (const auto* i = v->GetInt()) upload.deviceTime = *i;
            }
            if (consentID.empty() || upload.consentID == consentID) out.push_back(upload);
        }
    }
    return out;
}

std::optional<bool> ConsentFixture::SavedAnswer(const std::string& consentID) const {
    auto* core = TNCore::Revovavo::Instance().Core();
    // SaveAnswer writes a bool and this reads the same entry as a number, where 0 is declined and
    // 1 is agreed. The default -1 lies outside both, which tells "never answered" apart from a
    // refusal.
    const int raw = core->GetInt(BucketGDPR::AGREED, -1, consentID);
    if (raw == -1) return std::nullopt;
    return raw == 1;
}

std::int64_t ConsentFixture::SavedTime(const std::string& consentID) const {
    return TNCore::Revovavo::Instance().Core()->GetLong(BucketGDPR::TIME_AGREED, -1, consentID);
}

void ConsentFixture::SaveAnswer(const std::string& consentID, bool agreed, std::int64_t time) {
    auto* core = TNCore::Revovavo::Instance().Core();
    // This goes straight to the store and does not tell the manager. Calling it before Start makes
    // the answer look like one left by an earlier run.
    core->SetBool(BucketGDPR::AGREED, agreed, consentID);
    core->SetLong(BucketGDPR::TIME_AGREED, time, consentID);
}

std::shared_ptr<TNServer::Requests::GDPRConsentRecord> ConsentFixture::Record(
    const std::vector<Upload>& elements) {
    using TNServer::Requests::GDPRConsentRecord;
    auto record = std::make_shared<GDPRConsentRecord>();
    std::vector<std::shared_ptr<GDPRConsentRecord::Element>> list;
    for (const Upload& e : elements) {
        auto element = std::make_shared<GDPRConsentRecord::Element>();
        element->consentID = e.consentID;
        element->status = e.status;
        element->deviceTime = e.deviceTime;
        list.push_back(element);
    }
    // The list is assigned even when `elements` is empty, so the record then holds an empty list.
    record->consents = list;
    return record;
}

}  // namespace ConsentTests
