#pragma once
// The button that opens the publisher's page (settings `links.publishingLink`). When first
// enabled it hides its object if the settings give no link; a press sends the analytics event
// "settings_publish_pressed" and opens the link, read again from the settings. Buttons call it
// as "OnPublishPressed" (m_onClickCalls).

#include <string>

#include "engine/scene/Component.h"

class PublishButton : public Engine::Behaviour {
public:
    static constexpr const char* PRESSED_EVENT = "settings_publish_pressed";
    static constexpr const char* CALL_NAME = "OnPublishPressed";

    void Start() override;
    void OnPublishPressed();

    std::string m_url;
};
