#pragma once
// Currency codes: free texts matching the keys of the bank document's "balances" and the "code"
// of the currency documents.

namespace TNMarket {

class Currencies {
public:
    static constexpr const char* CURRENCY_COINS = "coin";
};

}  // namespace TNMarket
