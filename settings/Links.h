#pragma once
// Settings group "links": store pages and the publisher's page.

#include "settings/ServerObjectBase.h"

namespace TNGameSettings {

struct Links : TNServer::ServerObjectBase {
    TNServer::Text appstoreIOSURL;      // other platforms; not read on Android
    TNServer::Text appstoreAndroidURL;  // rate-us prompt and force-upgrade button
    TNServer::Text publishingLink;      // publish button; hidden when empty

    void AddMappings() override {
        AddMapping("appstoreIOSURL", &Links::appstoreIOSURL);
        AddMapping("appstoreAndroidURL", &Links::appstoreAndroidURL);
        AddMapping("publishingLink", &Links::publishingLink);
    }
};

}  // namespace TNGameSettings
