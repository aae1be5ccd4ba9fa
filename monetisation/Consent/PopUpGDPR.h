#pragma once
// The consent pop-up: the consent data's title, its paragraphs and links (each link opened
// through the platform's link opener, which refuses unsafe schemes), a tick box that unlocks the
// agree button, and, when the settings allow playing without consent, a decline button. Every
// answer is saved under the data's version with its time and sent to the backend at once.
// Declining closes the pop-up; agreeing keeps it open on how to revoke consent until the player
// closes it. Its closing makes the consent manager apply the answer.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/UI/PopUpBase.h"
#include "engine/math/Color.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Object.h"
#include "engine/scene/Reflection.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "monetisation/Consent/GDPRData.h"

namespace TNServer::Requests {
class GDPRServer;
}

namespace TNGDPR {

class PopUpGDPR : public TNCore::UI::PopUpBase {
public:
    static constexpr const char* EVENT_SHOWN = "gdpr_popup_shown";
    static constexpr const char* EVENT_LINK_PRESSED = "gdpr_link_pressed";
    static constexpr const char* EVENT_NO_THANKS = "gdpr_no_thanks_pressed";
    static constexpr const char* EVENT_AGREE = "gdpr_I_agree_ok_pressed";
    static constexpr const char* PARAM_NO_CONSENT_ALLOWED = "no_consent_allowed";
    static constexpr const char* PARAM_VERSION = "version";
    static constexpr const char* CLOSE_NO_THANKS = "No Thanks";
    static constexpr const char* CLOSE_AGREE = "Agree";

    static void Reflect(Engine::FieldList& f);

    PopUpGDPR();
    ~PopUpGDPR() override;

    void Awake() override;

    /// Fills the pop-up from the consent data (none leaves it as the template has it).
    void Configure(std::shared_ptr<const GDPRData> data);
    void OnTickPressed();
    /// The agree button (true) and the decline button (false).
    void OnAgreePressed(bool agreed);
    void OnLinkPressed(const std::string& link);

    /// The paragraph and link elements that Configure made or reused.
    const std::vector<Engine::Ref<Engine::Text>>& TextElements() const { return m_text; }

    // Editor-set.
    Engine::Ref<Engine::Text> m_title;
    Engine::Ref<Engine::Text> m_body;
    Engine::Ref<Engine::Text> m_link;
    Engine::Ref<Engine::Text> m_footer;
    Engine::Ref<Engine::GameObject> m_textGroup;
    Engine::Ref<Engine::GameObject> m_tick;
    Engine::Ref<Engine::Button> m_ok;
    Engine::Ref<Engine::Text> m_textOk;
    Engine::Ref<Engine::GameObject> m_acceptGroup;
    Engine::Ref<Engine::GameObject> m_revokeGroup;
    Engine::Ref<Engine::GameObject> m_noThanks;

private:
    void BindLink(Engine::Text* text, const std::string& link);
    void SetCloseType(const std::string& closeType);

    std::shared_ptr<const GDPRData> m_data;
    std::unique_ptr<TNServer::Requests::GDPRServer> m_server;
    Engine::Color m_textOkStartColor;
    std::vector<Engine::Ref<Engine::Text>> m_text;
    bool m_answered = false;
};

}  // namespace TNGDPR
