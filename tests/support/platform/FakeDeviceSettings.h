/*
 * Answers the device queries from public fields and records every call. Requesting the storage
 * permission only records the texts: storagePermission keeps its value until a test changes it.
 */
#pragma once
// Device settings with answers a test sets.

#include "platform/IDeviceSettings.h"
#include "support/platform/RecordingFake.h"

namespace PlatformFakes {

class FakeDeviceSettings : public Platform::IDeviceSettings, public RecordingFake {
public:
    std::string languageTag = "en-GB";
    std::string country = "GB";
    std::vector<std::string> keyboards{"en-GB"};
    bool storagePermission = false;

    // The comma operator records first and then yields the field as the result, as in the getters
    // below.
    std::string LanguageTag() override { return Record("LanguageTag"), languageTag; }
    std::string Country() override { return Record("Country"), country; }
    std::vector<std::string> KeyboardLanguages() override {
        return Record("KeyboardLanguages"), keyboards;
    }
    bool HasStoragePermission() override {
        return Record("HasStoragePermission"), storagePermission;
    }
    void RequestStoragePermission(const std::string& title, const std::string& body,
                                  const std::string& okay) override {
        // Texts A, B and C are recorded as RequestStoragePermission(A|B|C).
        Record("RequestStoragePermission(" + title + "|" + body + "|" + okay + ")");
    }
};

}  // namespace PlatformFakes
