#pragma once
// Settings group "peltoSettings"; carried in the document, read by nothing.

#include "settings/ServerObjectBase.h"

namespace TNGameSettings {

struct PeltoSettings : TNServer::ServerObjectBase {
    TNServer::Text productCodeForLocaleIOS;

    void AddMappings() override {
        AddMapping("productCodeForLocaleIOS", &PeltoSettings::productCodeForLocaleIOS);
    }
};

}  // namespace TNGameSettings
