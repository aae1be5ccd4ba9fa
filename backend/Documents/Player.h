#pragma once
// The backend's record of this install's player (object type "player"), and where the player
// came from. Only the advertising id and the push token are read by the client (to upload a
// change); the other fields are carried for game code.

#include <cstdint>
#include <memory>

#include "settings/ServerObjectDocument.h"

namespace TNServer::Requests {

class Player : public ServerObjectDocument {
public:
    /// One acquisition record: the campaign that brought the player.
    class Acquisition : public ServerObjectBase {
    public:
        Text status;
        Text source;
        Text sourceHash;
        Text campaign;
        Text campaignHash;

        void AddMappings() override;
    };

    static inline const char* const REGULAR_PLAYER = "regular_player";
    static inline const char* const GUEST_PLAYER = "guest_player";
    static inline const char* const GHOST_PLAYER = "ghost_player";
    static inline const char* const TARNEL_PLAYER = "tarnel_player";

    Text country;
    Text pushNotificationToken;
    Text status;
    std::int64_t lastActive = 0;
    Text playerType;
    Array<std::shared_ptr<Acquisition>> acquisition;
    bool recordAnalytics = false;
    Text advertisingID;
    Text vendorID;
    bool pristinePlayer = false;
    Text facebookBusinessToken;

    void AddMappings() override;
};

}  // namespace TNServer::Requests
