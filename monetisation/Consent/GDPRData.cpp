/*
 * Turns the consent JSON into an immutable, shared GDPRData. Load fetches the text and logs
 * failures, while FromText does the parsing and reports its reason through `error`, so it also
 * works on text from elsewhere. Parsing is all or nothing: one field of the wrong type gives null
 * instead of a partly filled object.
 */
#include "monetisation/Consent/GDPRData.h"

#include <nlohmann/json.hpp>

#include "engine/io/Assets.h"
#include "engine/io/Log.h"

namespace TNGDPR {

namespace {

using Json = nlohmann::json;

// A key that is present must hold text; an absent one reads as empty.
bool ReadText(const Json& object, const char* key, std::string& out, std::string& error) {
    auto it = object.find(key);
    // An explicit null counts as absent: `out` keeps its value, which is empty for the freshly
    // made objects passed here.
    if (it == object.end() || it->is_null()) return true;
    if (!it->is_string()) {
        error = std::string("\"") + key + "\" is not a text";
        return false;
    }
    out = it->get<std::string>();
    return true;
}

}  // namespace

std::shared_ptr<const GDPRData> GDPRData::FromText(std::string_view text, std::string& error) {
    // The last argument turns exceptions off, so malformed text comes back as a discarded value
    // and is caught by the check below.
    const Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        error = "not a JSON object";
        return nullptr;
    }
    auto data = std::make_shared<GDPRData>();
    // The chain stops at the first failure, so `error` names the first bad key in this order.
    if (!ReadText(json, "revokeConsentIosKey", data->revokeConsentIosKey, error) ||
        !ReadText(json, "revokeConsentAndroidKey", data->revokeConsentAndroidKey, error) ||
        !ReadText(json, "titleKey", data->titleKey, error) ||
        !ReadText(json, "footerKey", data->footerKey, error) ||
        !ReadText(json, "version", data->version, error) ||
        !ReadText(json, "acceptButton", data->acceptButton, error) ||
        !ReadText(json, "privacyPolicyVersion", data->privacyPolicyVersion, error)) {
        return nullptr;
    }
    // A missing or null list is valid and leaves `bodyLinks` empty. The entries keep their order
    // from the file.
    if (auto links = json.find("bodyLinks"); links != json.end() && !links->is_null()) {
        if (!links->is_array()) {
            error = "\"bodyLinks\" is not a list";
            return nullptr;
        }
        for (const Json& entry : *links) {
            if (!entry.is_object()) {
                error = "an entry of \"bodyLinks\" is not a JSON object";
                return nullptr;
            }
            BodyLink link;
            if (!ReadText(entry, "bodyKey", link.bodyKey, error) ||
                !ReadText(entry, "linkKey", link.linkKey, error) ||
                !ReadText(entry, "link", link.link, error)) {
                return nullptr;
            }
            data->bodyLinks.push_back(std::move(link));
        }
    }
    return data;
}

std::shared_ptr<const GDPRData> GDPRData::Load(const std::string& resourcePath) {
    auto text = Engine::Resources::LoadText(resourcePath);
    if (!text) {
        Engine::Log::Error("consent data '" + resourcePath + "' not found");
        return nullptr;
    }
    std::string error;
    auto data = FromText(*text, error);
    if (!data) Engine::Log::Error("consent data '" + resourcePath + "' unusable: " + error);
    return data;
}

}  // namespace TNGDPR
