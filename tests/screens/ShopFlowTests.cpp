// The shop flow through the real screens: a special offer from the catalogue shows at the home
// screen (its image downloaded from the image host), the player buys it with coins by pressing
// its button, and the item is still owned after the game is killed and started again.

#include <gtest/gtest.h>

#include <chrono>

#include "LoopbackBackend.h"
#include "ScreenFlowSupport.h"
#include "core/Locator/MarketAccess.h"
#include "core/Revovavo.h"
#include "engine/WebTestServer.h"
#include "engine/scene/GameObject.h"
#include "engine/web/WebClient.h"
#include "monetisation/CrossPromotion/CrossPromotionLocation.h"
#include "monetisation/Economy/MarketManager.h"
#include "monetisation/Economy/SpecialOfferPopup.h"
#include "monetisation/EconomyFixture.h"
#include "support/SourcePaths.h"

namespace {

using TNCrossPromotion::CrossPromotionLocation;

const char* const CATALOGUE = R"({"hits": {
  "p1": {"object_type": "product", "object_id": "p1", "updated_on": 1, "code": "gold_skin",
         "client_id": "gold", "name": "Gold skin", "consumable": false, "active": true,
         "costs": [{"value": 30, "related_code": "coin"}],
         "side_effects": [{"quantity": 1, "related_code": "skin_gold"}]}},
  "order": ["p1"],
  "helper_objects": {
    "offer-1": {"object_type": "product_special_offer", "object_id": "offer-1", "updated_on": 1,
                "product_code": "gold_skin", "image_url": "media/puzzle.png",
                "title": "Gold skin", "body": "Shine on every level",
                "current_pricing_descriptor": "Buy for 30 coins", "locations": ["home"],
                "triggers": [{"condition_type": "boot_count", "value": 1}]}}})";

class ShopFlowTest : public ScreensTest::ScreenFlowFixture {
protected:
    void SetUp() override {
        ScreenFlowFixture::SetUp();
        if (!s_certs) s_certs = std::make_unique<WebTest::TestCertificates>();
        m_imageHost = std::make_unique<TestBackend::LoopbackBackend>(
            s_certs->ServerCert(), s_certs->ServerKey(),
            TestSupport::SourceRoot() / "tools/testbackend/fixtures");
        ASSERT_TRUE(m_imageHost->Start());
        m_previousHost = CrossPromotionLocation::ImageHostBaseAddress();
        CrossPromotionLocation::SetImageHostBaseAddress(m_imageHost->BaseUrl());
        m_moreFactories = [this](TNCore::Bootstrap::ServiceFactories& f) {
            f.server = [this] {
                auto server = std::make_unique<EconomyTests::AnsweringServer>(&m_calls);
                m_backend = server.get();
                return server;
            };
        };
    }
    void TearDown() override {
        CrossPromotionLocation::SetImageHostBaseAddress(m_previousHost);
        ScreenFlowFixture::TearDown();
        m_imageHost->Stop();
    }
    /// The backend's answers to the market's start-up requests: 100 coins and the catalogue.
    void AnswerStartUp() {
        // The backend client registers them at its start; the double does not.
        EconomyTests::RegisterEconomyTypes();
        Engine::WebClient::Of(*m_world).SetExtraCaFile(s_certs->CaFile());
        m_backend->AnswerAll("bank", EconomyTests::BankResources(100, 1'700'000'000'000));
        m_backend->AnswerAll("products", CATALOGUE);
    }
    /// StepUntil for a condition that waits on an exchange with the image host: between frames a
    /// running exchange gets up to a millisecond, so a slow handshake on a loaded machine does not
    /// use up the frames (which run far faster than 60 a second here) before the server hears it.
    template <class F>
    bool StepUntilHeard(F condition, int maxFrames) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        for (int i = 0; i < maxFrames && std::chrono::steady_clock::now() < giveUp; ++i) {
            if (condition()) return true;
            Step();
            Engine::WebClient& client = Engine::WebClient::Of(*m_world);
            if (client.PendingCount() > 0) client.WaitForActivity(1);
        }
        return condition();
    }
    TNCore::Revovavo::MarketAccess& Market() { return *TNCore::Revovavo::Instance().Market(); }
    TNMarket::SpecialOfferPopup* Offer() {
        return Engine::FindObjectOfType<TNMarket::SpecialOfferPopup>();
    }

    static inline std::unique_ptr<WebTest::TestCertificates> s_certs;
    std::unique_ptr<TestBackend::LoopbackBackend> m_imageHost;
    std::string m_previousHost;
    EconomyTests::AnsweringServer* m_backend = nullptr;
};

TEST_F(ShopFlowTest, AnOfferAtHomeIsBoughtWithCoinsAndTheItemIsOwnedAfterARestart) {
    Boot(4);
    ASSERT_TRUE(m_backend);
    AnswerStartUp();
    ASSERT_EQ(Market().GetBalanceForCurrency("coin"), 100);
    // The image arrives from the image host; until then the offer waits.
    ASSERT_TRUE(StepUntilHeard(
        [this] {
            for (const auto& r : m_imageHost->Requests())
                if (r.path == "/media/puzzle.png") return true;
            return false;
        },
        600));
    // Its answer delivered (nothing left in flight), then a second of play.
    ASSERT_TRUE(StepUntilHeard(
        [this] { return Engine::WebClient::Of(*m_world).PendingCount() == 0; }, 600));
    StepSeconds(1.f);

    // Play a level and restart it: the home screen comes back and shows the offer.
    Tap();
    ASSERT_TRUE(StepUntil([this] { return TopScreen() == "GameScreen(Clone)"; }, 120));
    Tap(114, 64);
    ASSERT_TRUE(StepUntil([this] { return TopScreen() == "StartScreen(Clone)" && Offer(); }, 900));
    TNMarket::SpecialOfferPopup* offer = Offer();
    EXPECT_EQ(offer->m_titleText.Get()->text(), "Gold skin");
    ASSERT_TRUE(offer->m_mainImage.Get()->texture()) << "the downloaded image";
    StepSeconds(1.f);  // the intro plays

    // The player presses the offer's button.
    Tap(360, 270);
    ASSERT_TRUE(StepUntil([this] { return !Offer(); }, 300)) << "a purchase closes the pop-up";
    EXPECT_EQ(Market().GetBalanceForCurrency("coin"), 70);
    EXPECT_TRUE(Market().HasPurchasedProduct(Market().GetProductWithCode("gold_skin")));

    // Killed and started again: the item is still owned.
    Relaunch();
    AnswerStartUp();
    EXPECT_TRUE(Market().HasPurchasedProductWithClientID("gold"));
    EXPECT_EQ(Market().GetBalanceForCurrency("coin"), 70);
}

}  // namespace
