#pragma once
// The market's notifications for game code. Each is a multicast callback without arguments;
// a raiser does nothing when nobody listens. Main thread only.

#include "engine/scene/Event.h"

namespace TNMarket {

class MarketEvents {
public:
    /// The item catalogue was set from an inventory-items answer, cached or fresh.
    static inline Engine::Event<> InventoryItemsFetched;
    /// A fresh inventory answer arrived (not for the cached one).
    static inline Engine::Event<> InventoryFetched;
    /// A fresh bank answer arrived (not for the cached one).
    static inline Engine::Event<> BankFetched;
    /// Once per currency of a currencies answer, cached or fresh; and after every bank change
    /// the journal records or the backend acknowledges, so a balance shown can be read again.
    static inline Engine::Event<> CurrencyUpdated;

    static void SendInventoryItemsFetchedEvent() { Raise(InventoryItemsFetched); }
    static void SendInventoryFetchedEvent() { Raise(InventoryFetched); }
    static void SendBankFetchedEvent() { Raise(BankFetched); }
    static void SendEventCurrencyUpdate() { Raise(CurrencyUpdated); }

    static void ClearAllForTesting() {
        InventoryItemsFetched.Clear();
        InventoryFetched.Clear();
        BankFetched.Clear();
        CurrencyUpdated.Clear();
    }

private:
    static void Raise(const Engine::Event<>& event) {
        if (!event.IsEmpty()) event.Invoke();
    }
};

}  // namespace TNMarket
