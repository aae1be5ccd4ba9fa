#pragma once
// The platform's in-app review request. This system never asks the platform: the routine waits
// one frame and ends without calling either callback.

#include <functional>

#include "engine/scene/Routine.h"

namespace TNCore::Utils {

class NativeReviewRequest {
public:
    static constexpr float RETRY_OFFSET = 0.5f;

    static Engine::Routine RequestReview(std::function<void()> onFailed,
                                         std::function<void()> onShown);
};

}  // namespace TNCore::Utils
