#pragma once
// Link opener that applies the product's link policy and records what it opened or refused.

#include "platform/ILinkOpener.h"
#include "platform/LinkPolicy.h"
#include "support/platform/RecordingFake.h"

namespace PlatformFakes {

class FakeLinkOpener : public Platform::ILinkOpener, public RecordingFake {
public:
    std::vector<std::string> opened;

    bool OpenURL(const std::string& url) override {
        Record("OpenURL(" + url + ")");
        if (!Platform::LinkPolicy::IsAllowed(url)) return false;
        opened.push_back(url);
        return true;
    }
};

}  // namespace PlatformFakes
