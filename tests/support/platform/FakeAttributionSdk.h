/*
 * Records attribution calls by method name only and keeps the key of the latest GetInstance in
 * apiKey, so the key never enters the call list.
 */
#pragma once

#include "platform/IAttributionSdk.h"
#include "support/platform/RecordingFake.h"

namespace PlatformFakes {

class FakeAttributionSdk : public Platform::IAttributionSdk, public RecordingFake {
public:
    std::string apiKey;
    void GetInstance(const std::string& key) override {
        Record("GetInstance");
        apiKey = key;
    }
    void Connect() override { Record("Connect"); }
};

}  // namespace PlatformFakes
