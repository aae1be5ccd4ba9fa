#pragma once
// Base component of most of the framework's and the game's components. Its destruction hook is
// the one place where per-component clean-up of outstanding requests happens, so subclasses that
// override OnDestroy call the base: pictures a component asked for through ImageRequest are
// cancelled when it goes, so no callback reaches a destroyed component.

#include <string>
#include <vector>

#include "core/Utils/WebImage.h"
#include "engine/scene/Component.h"

namespace TNCore::Utils {

class BaseBehaviour : public Engine::Behaviour {
public:
    /// Asks WebImage for a picture, remembering the cancel key (when given) for CancelRequests.
    void ImageRequest(const std::string& url, WebImage::Success onSuccess,
                      WebImage::Failure onFailure, WebImage::Progress onProgress,
                      const std::string& cancelKey, float timeoutSeconds = -1.f) {
        if (!cancelKey.empty()) m_imageRequests.push_back(cancelKey);
        WebImage::Request(url, std::move(onSuccess), std::move(onFailure), std::move(onProgress),
                          cancelKey, timeoutSeconds);
    }
    /// Cancels every remembered request, in the order asked, and forgets them.
    void CancelRequests() {
        std::vector<std::string> keys = std::move(m_imageRequests);
        m_imageRequests.clear();
        for (const std::string& key : keys) WebImage::CancelRequest(key);
    }
    void OnDestroy() override { CancelRequests(); }

private:
    std::vector<std::string> m_imageRequests;
};

}  // namespace TNCore::Utils
