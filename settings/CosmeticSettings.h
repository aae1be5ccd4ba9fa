#pragma once
// Settings group "cosmeticSettings": the cosmetics in unlock order.

#include <cstdint>
#include <memory>

#include "settings/GameSettingsClass.h"

namespace TNGameSettings {

struct GameSettings::CosmeticSettings : TNServer::ServerObjectBase {
    /// One cosmetic and its place in the unlock order.
    struct OrderableClientID : TNServer::ServerObjectBase {
        TNServer::Text clientID;
        std::int32_t order = 0;

        /// Negative, zero or positive as this entry's order is below, equal to or above the
        /// other's.
        int CompareTo(const OrderableClientID& other) const {
            return order < other.order ? -1 : (order > other.order ? 1 : 0);
        }

        void AddMappings() override {
            AddMapping("clientID", &OrderableClientID::clientID);
            AddMapping("order", &OrderableClientID::order);
        }
    };

    TNServer::Array<std::shared_ptr<OrderableClientID>> cosmeticOrder;
    std::int32_t unlockEveryLevel = 3;  // read by nothing

    /// Sorts cosmeticOrder by order, ascending; entries of equal order keep their places.
    void SortCosmeticOrder();

    void AddMappings() override {
        AddMapping("cosmeticOrder", &CosmeticSettings::cosmeticOrder);
        AddMapping("unlockEveryLevel", &CosmeticSettings::unlockEveryLevel);
    }
};

}  // namespace TNGameSettings
