/*
 * A plain record of two scalars and four texts, which AddMappings binds to document keys spelled
 * like the fields.
 */
#pragma once
// Settings group "firehoseSettings"; carried in the document, read by nothing.

#include <cstdint>

#include "settings/ServerObjectBase.h"

namespace TNGameSettings {

struct FirehoseSettings : TNServer::ServerObjectBase {
    bool enabled = false;
    std::int32_t countToSend = 0;
    TNServer::Text streamName;
    TNServer::Text cognitoIdentityPoolID;
    TNServer::Text cognitoRegion;
    TNServer::Text apiEndPoint;

    // The quoted string is what links a field to the document, so a renamed field must keep its
    // string, and a new field needs its own line here.
    void AddMappings() override {
        AddMapping("enabled", &FirehoseSettings::enabled);
        AddMapping("countToSend", &FirehoseSettings::countToSend);
        AddMapping("streamName", &FirehoseSettings::streamName);
        AddMapping("cognitoIdentityPoolID", &FirehoseSettings::cognitoIdentityPoolID);
        AddMapping("cognitoRegion", &FirehoseSettings::cognitoRegion);
        AddMapping("apiEndPoint", &FirehoseSettings::apiEndPoint);
    }
};

}  // namespace TNGameSettings
