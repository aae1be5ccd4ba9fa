/*
 * Builds and queues the player requests. Each Build function fills a Request without side effects
 * on the queue, and its partner adds the group, callbacks and cache time-out. Creation and fetch
 * are queued on a given client through QueueOn; the others go through AddRequest. Options write
 * signed arguments, whereas creation and Facebook authentication also fill the unauthenticated
 * payload. A creation answer passes through the static new-user hook before it reaches the caller,
 * so the hook has to be set before that answer arrives.
 */
#include "backend/Requests/PlayersRequest.h"

#include "backend/Requests/RequestQueueing.h"
#include "core/Utils/VendorID.h"

namespace TNServer::Requests {

using TNCore::Utils::JsonList;
using TNCore::Utils::JsonTable;
using TNCore::Utils::JsonValue;

namespace {
// A key already in the table wins, so an update value cannot replace a base argument of the same
// name. Empty text is treated like none, which means an update cannot clear a stored value by
// sending "".
void AddIfSet(JsonTable& args, const char* key, const Text& value) {
    if (value && !value->empty() && !args.Contains(key)) args.Set(key, JsonValue(*value));
}
}  // namespace

void PlayersRequest::UsersOptions::UpdateArgs(JsonTable& args) const {
    BaseOptions::UpdateArgs(args);
    // The list is set even when it holds no ids, so "player_ids" is present in every fetch.
    JsonList ids;
    for (const std::string& id : m_playerIDs) ids.emplace_back(id);
    args.Set("player_ids", JsonValue(std::move(ids)));
}

// The initialisers follow the declaration order of the members, which differs from the parameter
// order. Callers must go by the parameter order: the auth code comes second here although its
// member is declared sixth.
PlayersRequest::UpdateOptions::UpdateOptions(Text countryCode, Text facebookAuthCode,
                                             Text facebookBusinessToken, Text name, Text facebookID,
                                             Text notificationToken, Text advertisingID,
                                             Text vendorID)
    : m_countryCode(std::move(countryCode)),
      m_facebookBusinessToken(std::move(facebookBusinessToken)),
      m_name(std::move(name)),
      m_notificationToken(std::move(notificationToken)),
      m_facebookID(std::move(facebookID)),
      m_facebookAuthCode(std::move(facebookAuthCode)),
      m_advertisingID(std::move(advertisingID)),
      m_vendorID(std::move(vendorID)) {}

void PlayersRequest::UpdateOptions::UpdateArgs(JsonTable& args) const {
    // The base arguments must go in first, because AddIfSet checks against what the table already
    // holds.
    BaseOptions::UpdateArgs(args);
    AddIfSet(args, "country", m_countryCode);
    AddIfSet(args, "facebook_auth_code", m_facebookAuthCode);
    AddIfSet(args, "facebook_id", m_facebookID);
    AddIfSet(args, "facebook_business_token", m_facebookBusinessToken);
    AddIfSet(args, "name", m_name);
    AddIfSet(args, "push_notification_token", m_notificationToken);
    AddIfSet(args, "advertising_id", m_advertisingID);
    AddIfSet(args, "vendor_id", m_vendorID);
}

void PlayersRequest::UpdatePlayerAcquisitionDataOptions::UpdateArgs(JsonTable& args) const {
    BaseOptions::UpdateArgs(args);
    // Without a record the key is still sent, with a null value, instead of being left out.
    args.Set("acquisition",
             m_acquisition ? JsonValue(m_acquisition->GenerateHashTable(false)) : JsonValue());
}

// Unlike the update arguments, all nine entries are written even when their text is empty.
// BuildFacebookaAuthenticate later takes two of them out again.
JsonTable PlayersRequest::FBAuthOptions::GeneratePayload() const {
    JsonTable t;
    t.Set("auth_player_id", JsonValue(m_authPlayer));
    t.Set("facebook_id", JsonValue(m_facebookID));
    t.Set("facebook_business_token", JsonValue(m_businessToken));
    t.Set("facebook_auth_code", JsonValue(m_authToken));
    t.Set("install_id", JsonValue(m_installID));
    t.Set("locale", JsonValue(m_locale));
    t.Set("game_id", JsonValue(m_gameID));
    t.Set("game_edition_id", JsonValue(m_gameEditionID));
    t.Set("game_edition_version", JsonValue(m_gameEditionVersion));
    return t;
}

void PlayersRequest::NewUserCreatedInterupt::InteruptSuccessCallback(
    const ResponseObjectHandler& answer) const {
    // The hook must run first: the caller's callback may queue further requests that depend on the
    // identity the hook hands to the client.
    DoInteruptTask(answer);
    if (m_successCallback) m_successCallback(answer);
}

void PlayersRequest::NewUserCreatedInterupt::DoInteruptTask(
    const ResponseObjectHandler& answer) const {
    // The hook is read when the answer arrives, not when the request is queued, so one set in
    // between is still called. It is static and therefore shared by all creations; with none set,
    // the step is skipped.
    if (s_newUserCreatedServerCallback) s_newUserCreatedServerCallback(answer);
}

// Everything goes into the unauthenticated payload, and the signed arguments are left untouched,
// as no player exists yet.
Request PlayersRequest::BuildCreateUser(const Text& locale,
                                        const std::optional<JsonTable>& clientABGroups) {
    Request request;
    request.method = "POST";
    request.endpoint = ENDPOINT;
    request.forceDoRequest = true;
    JsonTable payload;
    // The two optional values behave differently: a missing locale is sent as an explicit null,
    // while missing A/B groups leave their key out.
    payload.Set("locale", locale ? JsonValue(*locale) : JsonValue());
    if (clientABGroups) payload.Set("client_ab_groups", JsonValue(*clientABGroups));
    payload.Set("vendor_id", JsonValue(TNCore::Utils::VendorID::get()));
    request.unAuthPayload = std::move(payload);
    return request;
}

std::string PlayersRequest::CreateUser(IBackendClient* backend, const Text& locale,
                                       IBackendClient::ErrorCallback onError,
                                       IBackendClient::ResponseCallback onSuccess,
                                       IBackendClient::ResponseCallback onCache,
                                       const std::optional<JsonTable>& clientABGroups) {
    // The lambda below captures this wrapper by copy, so it outlives the function. Only the
    // finished callback is wrapped; the error and cache callbacks bypass the hook.
    const NewUserCreatedInterupt interupt(std::move(onSuccess));
    return QueueOn(
        backend, BuildCreateUser(locale, clientABGroups), "", std::move(onError),
        [interupt](const ResponseObjectHandler& answer) {
            interupt.InteruptSuccessCallback(answer);
        },
        std::move(onCache), 0);
}

// The id forms the path, while the options add their own id list to the arguments. Nothing here
// compares the two, so the caller must keep them in agreement, as PlayerServer::GetPlayer does.
Request PlayersRequest::BuildGetUsers(const std::string& playerID, const UsersOptions& options) {
    Request request;
    request.method = "GET";
    request.endpoint = ENDPOINT;
    request.uriObject = playerID;
    request.cacheToDisk = false;
    request.ignoreFrozenRequestsFlag = true;
    options.UpdateArgs(request.requestData.args);
    return request;
}

std::string PlayersRequest::GetUsers(IBackendClient* backend, const std::string& playerID,
                                     const UsersOptions& options,
                                     IBackendClient::ErrorCallback onError,
                                     IBackendClient::ResponseCallback onSuccess,
                                     IBackendClient::ResponseCallback onCache) {
    // A missing group id becomes the empty group name, here and in the two update requests.
    return QueueOn(backend, BuildGetUsers(playerID, options), options.requestGroupId.value_or(""),
                   std::move(onError), std::move(onSuccess), std::move(onCache),
                   options.cacheTimeOut);
}

// Unlike the fetch, this request does not set the flag for passing a frozen queue.
Request PlayersRequest::BuildUpdateUser(const std::string& playerID, const UpdateOptions& options) {
    Request request;
    request.method = "PUT";
    request.endpoint = ENDPOINT;
    request.uriObject = playerID;
    request.cacheToDisk = false;
    options.UpdateArgs(request.requestData.args);
    return request;
}

std::string PlayersRequest::UpdateUser(const std::string& playerID, const UpdateOptions& options,
                                       IBackendClient::ErrorCallback onError,
                                       IBackendClient::ResponseCallback onSuccess,
                                       IBackendClient::ResponseCallback onCache) {
    return AddRequest(BuildUpdateUser(playerID, options), options.requestGroupId.value_or(""),
                      std::move(onError), std::move(onSuccess), std::move(onCache),
                      options.cacheTimeOut);
}

// The path takes its id from the options themselves, so the player and the record travel together
// in one object.
Request PlayersRequest::BuildUpdatePlayerAcquisitionData(
    const UpdatePlayerAcquisitionDataOptions& options) {
    Request request;
    request.method = "PUT";
    request.endpoint = ENDPOINT;
    request.uriObject = options.GetPlayerID();
    options.UpdateArgs(request.requestData.args);
    return request;
}

std::string PlayersRequest::UpdatePlayerAcquisitionData(
    const UpdatePlayerAcquisitionDataOptions& options, IBackendClient::ErrorCallback onError,
    IBackendClient::ResponseCallback onSuccess) {
    // There is no cache callback, and the options' own cache time-out is not used: 0 is passed
    // instead.
    return AddRequest(BuildUpdatePlayerAcquisitionData(options),
                      options.requestGroupId.value_or(""), std::move(onError), std::move(onSuccess),
                      nullptr, 0);
}

Request PlayersRequest::BuildFacebookaAuthenticate(const FBAuthOptions& options) {
    Request request;
    request.method = "POST";
    request.endpoint = ENDPOINT;
    request.action = FACEBOOK_AUTHENTICATE;
    // FBAuthOptions does not override UpdateArgs, so this adds the base arguments only; its own
    // fields come from GeneratePayload.
    options.UpdateArgs(request.requestData.args);
    JsonTable payload = options.GeneratePayload();
    // Credentials never ride outside the signature: the unauthenticated entries replace signed
    // ones and are not covered by it.
    for (const char* secret : {"facebook_business_token", "facebook_auth_code"}) {
        // The pointer refers to an entry inside the payload, so the value has to be read before
        // Erase removes it. Of the nine entries, two move to the arguments and seven stay, among
        // them "facebook_id" and "install_id".
        if (const JsonValue* value = payload.Find(secret)) {
            request.requestData.args.Set(secret, *value);
            payload.Erase(secret);
        }
    }
    // Moved only after the loop, so that the payload sent no longer holds the two tokens.
    request.unAuthPayload = std::move(payload);
    return request;
}

std::string PlayersRequest::FacebookaAuthenticate(const FBAuthOptions& options,
                                                  IBackendClient::ErrorCallback onError,
                                                  IBackendClient::ResponseCallback onSuccess,
                                                  IBackendClient::ResponseCallback onCache) {
    // The group and cache time-out in the options are not consulted; the request is queued with an
    // empty group and 0.
    return AddRequest(BuildFacebookaAuthenticate(options), "", std::move(onError),
                      std::move(onSuccess), std::move(onCache), 0);
}

}  // namespace TNServer::Requests
