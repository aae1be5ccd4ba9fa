#pragma once
// The attribution SDK's desktop stand-in: every call becomes one line of the SDK call log. The
// API key is recorded by its length only; it is a credential of the publisher's account.

#include <memory>
#include <string>

#include "platform/IAttributionSdk.h"
#include "platform/SdkCallLog.h"

namespace Platform {

class DesktopAttributionSdk : public IAttributionSdk {
public:
    static constexpr const char* SDK_NAME = "attribution";

    explicit DesktopAttributionSdk(std::shared_ptr<SdkCallLog> log);

    void GetInstance(const std::string& apiKey) override;
    /// Logged as a connect of the selected instance; without an instance it is logged as
    /// refused, as the SDK refuses it.
    void Connect() override;

private:
    std::shared_ptr<SdkCallLog> m_log;
    bool m_hasInstance = false;
};

}  // namespace Platform
