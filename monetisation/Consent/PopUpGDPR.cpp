/*
 * Builds the consent question from the consent data and turns the player's answer into a saved
 * value, an upload and analytics events. Awake prepares the schema, the server object and the
 * locked caption colour; Configure then fills the texts and keeps the data for the later steps.
 * The template's buttons arrive through operations registered by name at static initialisation,
 * while links are bound in code. The data's version is the key of the stored answer, and m_text
 * remembers which elements must go when an agreement swaps the question for the revocation text.
 */
#include "monetisation/Consent/PopUpGDPR.h"

#include "backend/Requests/GDPRRequest.h"
#include "core/Locator/AnalyticsAccess.h"
#include "core/Revovavo.h"
#include "core/SaveData/BucketGDPR.h"
#include "core/Tarnel.h"
#include "core/Utils/TimeUtils.h"
#include "engine/animation/AnimationEvents.h"
#include "engine/scene/Instantiate.h"
#include "platform/ILinkOpener.h"
#include "platform/Services.h"
#include "settings/GDPR.h"
#include "settings/GameSettings.h"

namespace TNGDPR {

namespace {

// The template's buttons reach the pop-up by name.
const bool s_operationsRegistered = [] {
    using E = const Engine::AnimationEvent&;
    Engine::AnimationEvents::Register<PopUpGDPR>("OnTickPressed",
                                                 [](PopUpGDPR& p, E) { p.OnTickPressed(); });
    // One operation serves both buttons and the event's integer tells them apart: 0 declines, any
    // other value agrees.
    Engine::AnimationEvents::Register<PopUpGDPR>(
        "OnAgreePressed", [](PopUpGDPR& p, E e) { p.OnAgreePressed(e.intParameter != 0); });
    return true;
}();

// Without loaded settings the answer is the default written in the GDPR settings struct, so the
// pop-up still has a defined layout.
bool AllowNoConsent() {
    auto settings = ::Tarnel::GetGameSettings();
    return settings ? settings->GetGDPR()->allowNoConsent
                    : TNGameSettings::GameSettings::GDPR{}.allowNoConsent;
}

// An event is dropped silently when there is no analytics object, so callers need no check of
// their own.
void SendEvent(const std::string& name,
               const std::vector<TNCore::Revovavo::AnalyticsAccess::Param>& parameters) {
    auto* analytics = TNCore::Revovavo::Instance().Analytics();
    if (!analytics) return;
    if (parameters.empty()) {
        analytics->SendEvent(name);
    } else {
        analytics->SendEvent(name, parameters);
    }
}

void SetActive(const Engine::Ref<Engine::GameObject>& object, bool active) {
    if (Engine::GameObject* o = object.Get()) o->SetActive(active);
}

}  // namespace

void PopUpGDPR::Reflect(Engine::FieldList& f) {
    f.Field("m_title", &PopUpGDPR::m_title)
        .Field("m_body", &PopUpGDPR::m_body)
        .Field("m_link", &PopUpGDPR::m_link)
        .Field("m_footer", &PopUpGDPR::m_footer)
        .Field("m_textGroup", &PopUpGDPR::m_textGroup)
        .Field("m_tick", &PopUpGDPR::m_tick)
        .Field("m_ok", &PopUpGDPR::m_ok)
        .Field("m_textOk", &PopUpGDPR::m_textOk)
        .Field("m_acceptGroup", &PopUpGDPR::m_acceptGroup)
        .Field("m_revokeGroup", &PopUpGDPR::m_revokeGroup)
        .Field("m_noThanks", &PopUpGDPR::m_noThanks);
}

// Constructor and destructor are defined here because the header only forward-declares GDPRServer,
// and the unique_ptr member needs the complete type to delete it.
PopUpGDPR::PopUpGDPR() = default;
PopUpGDPR::~PopUpGDPR() = default;

void PopUpGDPR::Awake() {
    CreateSchema();
    m_server = std::make_unique<TNServer::Requests::GDPRServer>();
    // The caption's template colour is kept as the locked look; OnTickPressed restores it when the
    // tick is taken off.
    if (Engine::Text* caption = m_textOk.Get()) m_textOkStartColor = caption->color();
}

void PopUpGDPR::Configure(std::shared_ptr<const GDPRData> data) {
    m_data = std::move(data);
    if (!m_data) return;
    if (Engine::Text* title = m_title.Get())
        title->SetText(::Tarnel::GetLocalisedText(m_data->titleKey));
    Engine::GameObject* group = m_textGroup.Get();
    for (std::size_t i = 0; i < m_data->bodyLinks.size(); ++i) {
        const GDPRData::BodyLink& entry = m_data->bodyLinks[i];
        if (!entry.bodyKey.empty()) {
            Engine::Text* body = m_body.Get();
            // The first entry writes into the template's own paragraph and later ones into copies
            // under the text group. Only copies enter m_text, so m_body outlives the clean-up in
            // OnAgreePressed and can carry the revocation text.
            if (body && i > 0) {
                body = Engine::Instantiate(body, group ? group->transform() : nullptr);
                if (body) m_text.emplace_back(body);
            }
            if (body) body->SetText(::Tarnel::GetLocalisedText(entry.bodyKey));
        }
        if (!entry.linkKey.empty()) {
            Engine::Text* link = m_link.Get();
            if (link && i > 0)
                link = Engine::Instantiate(link, group ? group->transform() : nullptr);
            if (link) {
                link->SetText(::Tarnel::GetLocalisedText(entry.linkKey));
                // Binding must come before the append, since BindLink takes the current size of
                // m_text as its handler number. Unlike the first paragraph, the first link is
                // listed too and so is removed after agreement.
                BindLink(link, entry.link);
                m_text.emplace_back(link);
            }
        }
    }
    const bool allowNoConsent = AllowNoConsent();
    SetActive(m_noThanks, allowNoConsent);
    if (Engine::Text* footer = m_footer.Get()) footer->gameObject()->SetActive(allowNoConsent);
    SendEvent(EVENT_SHOWN, {{PARAM_NO_CONSENT_ALLOWED, allowNoConsent}});
}

void PopUpGDPR::BindLink(Engine::Text* text, const std::string& link) {
    auto* button = text->GetComponent<Engine::Button>();
    if (!button) return;
    Engine::Ref<PopUpGDPR> self(this);
    // Each bound link is appended right after, so the numbers differ: two entries with body and
    // link give 0 for the first link and 2 for the second. The handler holds a Ref, not a bare
    // pointer, and does nothing once the pop-up has gone.
    button->onClick.Add(Engine::HandlerKey(this, m_text.size()), [self, link] {
        if (PopUpGDPR* popup = self.Get()) popup->OnLinkPressed(link);
    });
}

void PopUpGDPR::OnTickPressed() {
    Engine::GameObject* tick = m_tick.Get();
    if (!tick) return;
    tick->SetActive(!tick->activeSelf());
    // Read after the toggle, so it is the new state: a visible tick unlocks the button and turns
    // its caption white.
    const bool interactable = tick->activeSelf();
    if (Engine::Button* ok = m_ok.Get()) ok->SetInteractable(interactable);
    if (Engine::Text* caption = m_textOk.Get())
        caption->SetColor(interactable ? Engine::Color(1.f, 1.f, 1.f, 1.f) : m_textOkStartColor);
}

void PopUpGDPR::OnLinkPressed(const std::string& link) {
    // Sent before the opener is asked, so the event counts presses, including those of links the
    // opener refuses.
    SendEvent(EVENT_LINK_PRESSED, {{PARAM_VERSION, m_data ? m_data->version : std::string()},
                                   {PARAM_NO_CONSENT_ALLOWED, AllowNoConsent()}});
    // The opener refuses every scheme but the web, mail and store ones, and empty links.
    if (auto opener = Platform::Services::Get<Platform::ILinkOpener>()) opener->OpenURL(link);
}

void PopUpGDPR::OnAgreePressed(bool agreed) {
    // One answer per pop-up: a second press while it closes or shows the revocation text would
    // store a second time stamp and send the answer twice.
    if (m_answered || IsClosing()) return;
    if (!m_data || m_data->version.empty()) {
        // Without a version there is nowhere to store the answer: the pop-up just goes.
        Close();
        return;
    }
    m_answered = true;
    // A single time stamp goes to both the save and the upload, so the two copies of the answer
    // can be matched by time.
    const std::int64_t now = TNCore::Utils::TimeUtils::GetEpochTimeMills();
    using TNCore::SaveData::BucketGDPR;
    ::Tarnel::SetBool(BucketGDPR::AGREED, agreed, m_data->version);
    ::Tarnel::SetLong(BucketGDPR::TIME_AGREED, now, m_data->version);
    ::Tarnel::Save();
    if (m_server) m_server->UpdateGDPRAgreed(m_data->version, agreed, now);
    if (!agreed) {
        SendEvent(EVENT_NO_THANKS, {});
        SetCloseType(CLOSE_NO_THANKS);
        Close();
        return;
    }
    // Listed elements that no longer exist are skipped; the list is then emptied so that no
    // reference to a destroyed text stays behind.
    for (const auto& element : m_text) {
        if (Engine::Text* text = element.Get()) Engine::Object::Destroy(text->gameObject());
    }
    m_text.clear();
#if defined(__ANDROID__)
    const std::string& revokeKey = m_data->revokeConsentAndroidKey;
#else
    const std::string& revokeKey = m_data->revokeConsentIosKey;
#endif
    if (Engine::Text* body = m_body.Get()) body->SetText(::Tarnel::GetLocalisedText(revokeKey));
    if (Engine::Text* footer = m_footer.Get()) footer->gameObject()->SetActive(false);
    SetActive(m_acceptGroup, false);
    SetActive(m_noThanks, false);
    SetActive(m_revokeGroup, true);
    SendEvent(EVENT_AGREE, {{PARAM_NO_CONSENT_ALLOWED, AllowNoConsent()}});
    // Only the close type is set here; the pop-up stays open on the revocation text, and the type
    // is already in place when the player closes it.
    SetCloseType(CLOSE_AGREE);
}

void PopUpGDPR::SetCloseType(const std::string& closeType) {
    auto schema = GetSchema();
    const auto& hooks = Schemas();
    // With no schema or no installed hook the close type is simply not recorded.
    if (schema && hooks.setCloseType) hooks.setCloseType(schema, closeType);
}

ENGINE_REGISTER_COMPONENT(PopUpGDPR, "TNGDPR.PopUpGDPR");

}  // namespace TNGDPR
