/*
 * Supplies a routine whose single one-frame wait is also what makes it a coroutine.
 */
#include "core/Utils/NativeReviewRequest.h"

namespace TNCore::Utils {

Engine::Routine NativeReviewRequest::RequestReview(std::function<void()> onFailed,
                                                   std::function<void()> onShown) {
    co_await Engine::WaitFrame{};
}

}  // namespace TNCore::Utils
