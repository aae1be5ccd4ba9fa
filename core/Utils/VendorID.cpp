#include "core/Utils/VendorID.h"

#include <random>

#include "core/Locator/CoreAccess.h"
#include "core/Revovavo.h"
#include "core/Utils/Encryption.h"
#include "core/Utils/TimeUtils.h"
#include "platform/IDeviceId.h"
#include "platform/Services.h"

namespace TNCore::Utils {

namespace {

std::string RandomFraction() {
    static std::mt19937 s_generator{std::random_device{}()};
    std::uniform_real_distribution<float> fraction(0.f, 1.f);
    return std::to_string(fraction(s_generator));
}

}  // namespace

std::string VendorID::get() {
    auto* core = Revovavo::Instance().Core();
    if (core) {
        std::string saved = core->GetString(VALUE_KEY, "");
        if (!saved.empty()) return saved;
    }
    auto device = Platform::Services::Get<Platform::IDeviceId>();
    const std::string deviceId =
        device ? device->DeviceUniqueIdentifier() : Platform::IDeviceId::NOT_AVAILABLE;
    std::string id;
    if (deviceId == Platform::IDeviceId::NOT_AVAILABLE || deviceId.empty()) {
        id =
            PACKAGE_PREFIX + Encryption::CalculateMD5Hash(
                                 std::to_string(TimeUtils::GetEpochTimeMills()) + RandomFraction());
    } else {
        id = Encryption::CalculateMD5Hash(deviceId);
    }
    if (core) {
        core->SetString(VALUE_KEY, id);
        // Written now rather than at the next pause: the id must survive a crash before it.
        core->SaveBucketData();
    }
    return id;
}

}  // namespace TNCore::Utils
