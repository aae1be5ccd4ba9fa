// Feature requests on the wire: which of them still go out while the backend has frozen
// requests, and the consent upload surviving a restart while it was unanswered.

#include <nlohmann/json.hpp>

#include "WireTestSupport.h"
#include "backend/Requests/CrossPromotionRequest.h"
#include "backend/Requests/EconomyServers.h"
#include "backend/Requests/GDPRRequest.h"
#include "backend/Requests/ServerAnalytics.h"
#include "core/Revovavo.h"

namespace BackendTest {
namespace {

using namespace TNServer::Requests;

// The request servers report to a delegate, but these tests judge by what the backend received, so
// the callbacks do nothing.
struct QuietPromotion : CrossPromotionServer::IDelegate {
    void GetCrossPromotionSuccess(const TNServer::ResponseObjectHandler&) override {}
    void GetCrossPromotionCache(const TNServer::ResponseObjectHandler&) override {}
    void GetCrossPromotionFailed() override {}
};
struct QuietBank : BankServer::IDelegate {
    void GetBankSuccess(const TNServer::ResponseObjectHandler&) override {}
    void GetBankCacheSuccess(const TNServer::ResponseObjectHandler&) override {}
    void GetBankFail() override {}
    void GetCurrenciesSuccess(const std::vector<std::shared_ptr<Currency>>&) override {}
    void GetCurrenciesFail() override {}
};

// The feature requests are not told which server to use; they find it through the Revovavo
// singleton, so Register must run before any of them is sent.
class FeatureRequestWireTest : public WireFixture {
protected:
    void TearDown() override {
        // The singleton holds a raw pointer to the fixture's server, so it is cleared before the
        // base class tears that server down.
        TNCore::Revovavo::Instance().Reset();
        WireFixture::TearDown();
    }
    void Register() {
        TNCore::Revovavo::Instance().Reset();
        TNCore::Revovavo::Instance().InitialiseServerRevovavo(server.get(), nullptr);
    }
    // Returns copies of the matching requests in the order in which they arrived, so index 0 is
    // the first one sent.
    std::vector<TestBackend::Received> Seen(const std::string& method,
                                            const std::string& path) const {
        std::vector<TestBackend::Received> out;
        for (const auto& r : backend->Requests()) {
            if (r.method == method && r.path == path) out.push_back(r);
        }
        return out;
    }
};

TEST_F(FeatureRequestWireTest, WhileRequestsAreFrozenOnlyTheRequestsThatIgnoreTheFreezeGoOut) {
    StartServer();
    CreatePlayerNow();
    Register();
    // The freeze is set after the player has been created, so the creation itself is not affected
    // by it.
    server->GetAuthDetails().freezeRequests = true;
    QuietPromotion promotion;
    QuietBank bank;
    CrossPromotionServer promotionServer(&promotion);
    BankServer bankServer(&bank);
    GDPRServer().UpdateGDPRAgreed("2.1", true, 1700000000123);
    ServerAnalytics::Send({{}, false}, nullptr, nullptr);
    promotionServer.GetCrossPromotion(0);
    bankServer.GetBank(0);
    bankServer.GetCurrencies();
    // Waits for both conditions: the queue has drained and the backend has at least four requests,
    // the creation of the player and the three expected below. The two absences checked at the end
    // mean something only once nothing is left to send.
    ASSERT_TRUE(
        Pump([&] { return server->GetRequestQueue().Empty() && backend->RequestCount() >= 4; }));
    for (const auto& [method, path] : std::vector<std::pair<std::string, std::string>>{
             {"PUT", "/gdpr/consent"}, {"POST", "/analytics_events"}, {"GET", "/bank"}}) {
        SCOPED_TRACE(path);
        const auto seen = Seen(method, path);
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_TRUE(seen[0].signatureValid);
    }
    EXPECT_TRUE(Seen("GET", "/cross-promotion").empty());
    EXPECT_TRUE(Seen("GET", "/currencies").empty());
}

TEST_F(FeatureRequestWireTest, AnUnansweredConsentUploadIsSentAgainAfterARestart) {
    StartServer();
    CreatePlayerNow();
    Register();
    TestBackend::Scenario stalled;
    stalled.stall = true;
    backend->Script("gdpr/consent", stalled);
    GDPRServer().UpdateGDPRAgreed("2.1", false, 1700000000123);
    // Waiting for the stalled request makes sure the upload has reached the backend and is
    // unanswered when the pause comes.
    ASSERT_TRUE(Pump([&] { return backend->Stalled() == 1; }));

    // The game goes away while the upload waits for its answer: the pause writes the queue.
    server->DoOnApplicationPause(true);
    // Register is not called again after the restart, so the second upload can come only from the
    // saved queue and not from a new GDPRServer call.
    TNCore::Revovavo::Instance().Reset();
    StartServer();
    backend->Release();
    ASSERT_TRUE(Pump([&] {
        return Seen("PUT", "/gdpr/consent").size() == 2 && server->GetRequestQueue().Empty();
    }));
    const auto sent = Seen("PUT", "/gdpr/consent");
    EXPECT_TRUE(sent[1].signatureValid);
    // "request_data" is JSON held as text inside the payload and has to be parsed first. The
    // comparison is limited to its "args", the part that carries the consent.
    const auto args = [](const TestBackend::Received& r) {
        return nlohmann::json::parse(r.payload.at("request_data"))["args"];
    };
    EXPECT_EQ(args(sent[1]), args(sent[0]));
    // The false passed to UpdateGDPRAgreed goes out as the status "refused", and it is still there
    // in the repeated upload.
    EXPECT_EQ(args(sent[1])["consent_list"][0]["status"], "refused");
}

}  // namespace
}  // namespace BackendTest
