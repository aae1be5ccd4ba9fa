#pragma once
// The player requests on "users": create (forced, before any player exists), fetch, update, the
// acquisition update and the social-network authentication; and the new-user hook through which
// the backend client learns the new player's identity before anybody sees the creation answer.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/Documents/Player.h"
#include "backend/IBackendClient.h"
#include "backend/Request.h"
#include "backend/Requests/BaseOptions.h"
#include "core/Utils/JsonValue.h"

namespace TNServer::Requests {

class PlayersRequest {
public:
    static inline const char* const ENDPOINT = "users";
    static inline const char* const FACEBOOK_AUTHENTICATE = "facebook-authenticate";

    /// Arguments of the fetch: the players asked for.
    class UsersOptions : public BaseOptions {
    public:
        explicit UsersOptions(std::vector<std::string> playerIDs)
            : m_playerIDs(std::move(playerIDs)) {}
        std::vector<std::string> m_playerIDs;
        /// The base arguments, then "player_ids".
        void UpdateArgs(TNCore::Utils::JsonTable& args) const override;
    };

    /// Arguments of an update: each value that is neither none nor empty is sent.
    class UpdateOptions : public BaseOptions {
    public:
        UpdateOptions(Text countryCode, Text facebookAuthCode, Text facebookBusinessToken,
                      Text name, Text facebookID, Text notificationToken, Text advertisingID,
                      Text vendorID);
        Text m_countryCode;
        Text m_facebookBusinessToken;
        Text m_name;
        Text m_notificationToken;
        Text m_facebookID;
        Text m_facebookAuthCode;
        Text m_advertisingID;
        Text m_vendorID;
        /// The base arguments, then "country", "facebook_auth_code", "facebook_id",
        /// "facebook_business_token", "name", "push_notification_token", "advertising_id",
        /// "vendor_id" where set.
        void UpdateArgs(TNCore::Utils::JsonTable& args) const override;
    };

    class UpdatePlayerAcquisitionDataOptions : public BaseOptions {
    public:
        UpdatePlayerAcquisitionDataOptions(std::string playerID,
                                           std::shared_ptr<Player::Acquisition> acquisition)
            : m_playerID(std::move(playerID)), m_acquisition(std::move(acquisition)) {}
        std::string m_playerID;
        std::shared_ptr<Player::Acquisition> m_acquisition;
        const std::string& GetPlayerID() const { return m_playerID; }
        /// The base arguments, then "acquisition" = every key of the record.
        void UpdateArgs(TNCore::Utils::JsonTable& args) const override;
    };

    class FBAuthOptions : public BaseOptions {
    public:
        std::string m_authPlayer;
        std::string m_facebookID;
        std::string m_businessToken;
        std::string m_authToken;
        std::string m_installID;
        std::string m_locale;
        std::string m_gameID;
        std::string m_gameEditionID;
        std::string m_gameEditionVersion;
        /// "auth_player_id", "facebook_id", "facebook_business_token", "facebook_auth_code",
        /// "install_id", "locale", "game_id", "game_edition_id", "game_edition_version".
        TNCore::Utils::JsonTable GeneratePayload() const;
    };

    /// Wraps the creation's finished callback so the new-user hook sees the answer first.
    class NewUserCreatedInterupt {
    public:
        explicit NewUserCreatedInterupt(IBackendClient::ResponseCallback successCallback)
            : m_successCallback(std::move(successCallback)) {}
        /// The hook, then the wrapped callback, with the same answer.
        void InteruptSuccessCallback(const ResponseObjectHandler& answer) const;
        void DoInteruptTask(const ResponseObjectHandler& answer) const;

    private:
        IBackendClient::ResponseCallback m_successCallback;
    };

    /// The backend client's new-user hook; none until the client sets it at start-up.
    static inline IBackendClient::ResponseCallback s_newUserCreatedServerCallback;
    static void SetNewUserCreatedServerCallback(IBackendClient::ResponseCallback callback) {
        s_newUserCreatedServerCallback = std::move(callback);
    }

    // Each request as it is queued (the Build functions) and its queueing.

    /// POST "users", forced; no arguments; unauthenticated "locale", then "client_ab_groups"
    /// (only when given), then "vendor_id".
    static Request BuildCreateUser(const Text& locale,
                                   const std::optional<TNCore::Utils::JsonTable>& clientABGroups);
    static std::string CreateUser(IBackendClient* backend, const Text& locale,
                                  IBackendClient::ErrorCallback onError,
                                  IBackendClient::ResponseCallback onSuccess,
                                  IBackendClient::ResponseCallback onCache,
                                  const std::optional<TNCore::Utils::JsonTable>& clientABGroups);

    /// GET "users/<id>", sent also while requests are frozen, never kept on disk.
    static Request BuildGetUsers(const std::string& playerID, const UsersOptions& options);
    static std::string GetUsers(IBackendClient* backend, const std::string& playerID,
                                const UsersOptions& options, IBackendClient::ErrorCallback onError,
                                IBackendClient::ResponseCallback onSuccess,
                                IBackendClient::ResponseCallback onCache);

    /// PUT "users/<id>".
    static Request BuildUpdateUser(const std::string& playerID, const UpdateOptions& options);
    static std::string UpdateUser(const std::string& playerID, const UpdateOptions& options,
                                  IBackendClient::ErrorCallback onError,
                                  IBackendClient::ResponseCallback onSuccess,
                                  IBackendClient::ResponseCallback onCache);

    /// PUT "users/<id>" with the acquisition record.
    static Request BuildUpdatePlayerAcquisitionData(
        const UpdatePlayerAcquisitionDataOptions& options);
    static std::string UpdatePlayerAcquisitionData(
        const UpdatePlayerAcquisitionDataOptions& options, IBackendClient::ErrorCallback onError,
        IBackendClient::ResponseCallback onSuccess);

    /// POST "users/facebook-authenticate". The identity entries travel beside the signed payload;
    /// the two social-network tokens travel inside the signed arguments, so they are never sent
    /// without the request's signature covering them.
    static Request BuildFacebookaAuthenticate(const FBAuthOptions& options);
    static std::string FacebookaAuthenticate(const FBAuthOptions& options,
                                             IBackendClient::ErrorCallback onError,
                                             IBackendClient::ResponseCallback onSuccess,
                                             IBackendClient::ResponseCallback onCache);
};

}  // namespace TNServer::Requests
