/*
 * Gives each framework system a numeric identity through a scoped enum nested in a class that
 * holds no data.
 */
#pragma once
// Identifiers of the framework's systems, handed to the debug logger at start-up.

class SharedSystems {
public:
    SharedSystems() = default;

    // Values run from 0 without gaps, so MAX_SYSTEMS (43 here) equals the number of entries above
    // it. New entries belong before it; inserting one in the middle shifts the value of each entry
    // that follows.
    enum class Systems {
        SERVER,
        OS_MESSAGES,
        HTTP_REQUEST,
        HTTP_RESPONSE,
        HTTP_PRETTY_RESPONSE,
        SERVER_OBJECT,
        SERVER_CACHE,
        ANALYTICS,
        AUX_ANALYTICS,
        AUDIO,
        SCREEN_MANAGER,
        POPUP_MANAGER,
        DRAG_AND_DROP,
        QUEST,
        UIIMAGE_PICKER,
        CAMERA_FEED,
        CORE,
        WEB_IMAGE,
        SOCIAL_NETWORK,
        MARKET,
        ADS,
        GDPR,
        TEXT_MANAGER,
        UPGRADES_SERVER,
        INSTALL_ATTRIBUTION,
        DEBUG_UTILS,
        MENU_MEDIATOR,
        NOTIFICATIONS,
        SAVE_DATA,
        GAMEPLAY_RECORDING,
        CROSS_PROMOTION,
        GAME_SETTINGS,
        MUTATION_HISTORY,
        SPECIAL_OFFER,
        XPSYSTEM,
        ECONOMY,
        THEME_MANAGER,
        NETWORK_MANAGER,
        PLAYER,
        HAPTICS,
        FORCE_AB_TEST,
        CLIENT_AB,
        ATTRIBUTION,
        MAX_SYSTEMS,
    };
};
