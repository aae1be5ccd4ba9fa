#pragma once
// The backend's copy of the currency balances: keeps the last bank answer (fresh or cached) and
// reads each balance through it, so a newer bank document that reaches the document cache later
// (for example with a journal acknowledgement) is seen at once. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "backend/Requests/EconomyServers.h"

namespace TNServer {
class ResponseObjectHandler;
}
namespace TNServer::Requests {
class Player;
}

namespace TNMarket {

class BankManager : public TNServer::Requests::BankServer::IDelegate {
public:
    BankManager() = default;
    ~BankManager() override;
    BankManager(const BankManager&) = delete;
    BankManager& operator=(const BankManager&) = delete;

    /// Requests the bank (cache time-out 0) and the currency list, and asks again for a new
    /// player.
    void Initialise();
    void HandleNewPlayer(const std::shared_ptr<TNServer::Requests::Player>& player);

    /// None while no bank answer has arrived; else the answer's first hit, or its helper bank.
    std::shared_ptr<TNServer::Requests::Bank> GetBankObjectFromCache() const;
    /// The bank document's balance of the code; 0 without a document, a table or an entry.
    std::int64_t GetCurrencyBalance(const std::string& currencyCode) const;
    /// Takes an answer that holds a bank document (a journal acknowledgement) while no bank
    /// answer has arrived, so the acknowledged balance is not read as 0.
    void AdoptAnswerIfNone(const TNServer::ResponseObjectHandler& answer);

    void GetBankSuccess(const TNServer::ResponseObjectHandler& answer) override;
    void GetBankCacheSuccess(const TNServer::ResponseObjectHandler& answer) override;
    void GetBankFail() override {}
    void GetCurrenciesSuccess(
        const std::vector<std::shared_ptr<TNServer::Requests::Currency>>& currencies) override;
    void GetCurrenciesFail() override {}

private:
    std::unique_ptr<TNServer::Requests::BankServer> m_bankServer;
    std::shared_ptr<TNServer::ResponseObjectHandler> m_responseObjectHandler;
    bool m_subscribed = false;
};

}  // namespace TNMarket
