/*
 * Keeps the last bank answer, fresh or cached, and looks each balance up in it when asked instead
 * of copying numbers out. Both kinds of answer replace the held one, but only a fresh one raises
 * the bank-fetched event. The balances here leave out the journal's pending changes, which
 * MarketManager adds on top.
 */
#include "monetisation/Economy/BankManager.h"

#include "backend/ResponseObjectHandler.h"
#include "backend/ServerEvents.h"
#include "monetisation/Economy/MarketEvents.h"

namespace TNMarket {

using TNServer::Requests::Bank;

BankManager::~BankManager() {
    // The event holds a pointer to this object, so the handler has to be gone before the object
    // is.
    if (m_subscribed) TNServer::ServerEvents::NewPlayer.Remove(this, &BankManager::HandleNewPlayer);
}

void BankManager::Initialise() {
    m_bankServer = std::make_unique<TNServer::Requests::BankServer>(this);
    m_bankServer->GetBank(0);
    m_bankServer->GetCurrencies();
    // A second Initialise sends the requests again but must not register the handler twice.
    if (!m_subscribed) {
        TNServer::ServerEvents::NewPlayer.Add(this, &BankManager::HandleNewPlayer);
        m_subscribed = true;
    }
}

void BankManager::HandleNewPlayer(const std::shared_ptr<TNServer::Requests::Player>&) {
    if (!m_bankServer) return;
    m_bankServer->GetBank(0);
    m_bankServer->GetCurrencies();
}

std::shared_ptr<Bank> BankManager::GetBankObjectFromCache() const {
    if (!m_responseObjectHandler) return nullptr;
    if (auto bank = m_responseObjectHandler->GetHitFromIndex<Bank>(0)) return bank;
    return m_responseObjectHandler->GetHelperObject<Bank>();
}

std::int64_t BankManager::GetCurrencyBalance(const std::string& currencyCode) const {
    auto bank = GetBankObjectFromCache();
    if (!bank || !bank->balances) return 0;
    const std::int64_t* balance = bank->balances->Find(currencyCode);
    return balance ? *balance : 0;
}

void BankManager::AdoptAnswerIfNone(const TNServer::ResponseObjectHandler& answer) {
    // A readable bank is never displaced here; a held answer without a bank document does give
    // way.
    if (GetBankObjectFromCache()) return;
    auto copy = std::make_shared<TNServer::ResponseObjectHandler>(answer);
    if (copy->GetHitFromIndex<Bank>(0) || copy->GetHelperObject<Bank>())
        m_responseObjectHandler = std::move(copy);
}

void BankManager::GetBankSuccess(const TNServer::ResponseObjectHandler& answer) {
    m_responseObjectHandler = std::make_shared<TNServer::ResponseObjectHandler>(answer);
    MarketEvents::SendBankFetchedEvent();
}

void BankManager::GetBankCacheSuccess(const TNServer::ResponseObjectHandler& answer) {
    m_responseObjectHandler = std::make_shared<TNServer::ResponseObjectHandler>(answer);
}

void BankManager::GetCurrenciesSuccess(
    const std::vector<std::shared_ptr<TNServer::Requests::Currency>>& currencies) {
    // An empty list raises no event.
    for (std::size_t i = 0; i < currencies.size(); ++i) MarketEvents::SendEventCurrencyUpdate();
}

}  // namespace TNMarket
