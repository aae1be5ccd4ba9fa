// Special offers: which offer is valid at a location (ownership, location, image, repeats,
// cool-downs in time, boots and sessions, triggers), what opening the pop-up records, and bad
// offers skipped without hiding the good ones.

#include <gtest/gtest.h>

#include <algorithm>

#include "EconomyFixture.h"
#include "core/Locator/CoreAccess.h"
#include "core/SaveData/BucketSpecialOffer.h"
#include "core/SaveData/SaveDataManager.h"
#include "core/Stats/UseStatsManager.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "monetisation/Economy/MarketManager.h"
#include "monetisation/Economy/SpecialOfferPopup.h"
#include "support/LogCapture.h"

namespace {

using TNCore::SaveData::BucketSpecialOffer;
using TNMarket::MarketManager;

// A day in milliseconds, the unit of the test clock: 24 * 60 * 60 * 1000.
constexpr std::int64_t DAY = 86'400'000;

/// One offer document; `extra` adds keys (triggers, limits, locations). Each copy is newer than
/// the last, so it replaces an earlier one of the same id in the document cache.
std::string OfferJson(const std::string& id, const std::string& extra,
                      const std::string& product = "skin", bool image = true) {
    // The counter is static, so it keeps rising across the tests of one process. The first
    // document gets 2. The extra text is pasted in as raw JSON members and must have no comma at
    // either end.
    static int updated = 1;
    return "\"" + id + R"(": {"object_type": "product_special_offer", "object_id": ")" + id +
           R"(", "updated_on": )" + std::to_string(++updated) + R"(, "product_code": ")" + product +
           "\"" + (image ? R"(, "image_url": "offers/)" + id + ".png\"" : "") +
           R"(, "title": "Title )" + id + "\"" + (extra.empty() ? "" : ", " + extra) + "}";
}

// Builds a products answer in which the offers travel as helper objects beside two fixed products.
// Buying "skin" grants skin_item once and for good; "pack" is consumable and grants pack_item. An
// offer for another product code, such as "gone", finds no product.
std::string Catalogue(const std::vector<std::string>& offers) {
    std::string helpers;
    for (const auto& o : offers) helpers += (helpers.empty() ? "" : ", ") + o;
    return R"({"hits": {
      "p1": {"object_type": "product", "object_id": "p1", "updated_on": 1, "code": "skin",
             "name": "Skin", "consumable": false,
             "costs": [{"value": 30, "related_code": "coin"}],
             "side_effects": [{"quantity": 1, "related_code": "skin_item"}]},
      "p2": {"object_type": "product", "object_id": "p2", "updated_on": 1, "code": "pack",
             "name": "Pack", "consumable": true,
             "costs": [{"value": 10, "related_code": "coin"}],
             "side_effects": [{"quantity": 1, "related_code": "pack_item"}]}},
      "order": ["p1", "p2"], "helper_objects": {)" +
           helpers + "}}";
}

// A boot count of at least 0 holds from the first boot on. Offers need such a trigger, because one
// with an empty trigger list does not show.
const std::string ALWAYS = R"("triggers": [{"condition_type": "boot_count", "value": 0}])";

// Preferences and the save store live through Boot(), while the statistics and the market are
// rebuilt. That is how a test sees which counts and times carry over from one boot to the next.
class OfferTest : public EconomyTests::EconomyFixture {
protected:
    void SetUp() override {
        EconomyFixture::SetUp();
        // Show() creates game objects, so a world has to exist before a test opens a pop-up.
        m_world = std::make_unique<Engine::World>();
        m_store = std::make_unique<TNCore::SaveData::SaveDataManager>("1.0", &Prefs());
        m_store->Initialise(nullptr);
        // Offers are held back in airplane mode, so the network must be on before any of them can
        // be valid.
        m_network.airplane = false;
        Boot();
    }
    // Users go before what they use: the world with its pop-ups, then the market, then the
    // statistics, and last the store the statistics were initialised with.
    void TearDown() override {
        TestSupport::ShutDown(m_world);
        m_market.reset();
        m_stats.reset();
        m_store.reset();
        EconomyFixture::TearDown();
    }
    /// A new boot of the game: the statistics count it, the services register again.
    void Boot() {
        auto& locator = TNCore::Revovavo::Instance();
        // The locator holds raw pointers, so it is emptied before the old market and statistics
        // are destroyed.
        locator.Reset();
        m_market.reset();
        m_stats = std::make_unique<TNCore::Stats::UseStatsManager>("1.0");
        m_stats->Initialise(m_store.get());
        // The boot's first session starts as the application comes to the front.
        m_stats->DoOnApplicationPause(false);
        locator.InitialiseCoreRevovavo(m_store.get(), m_stats.get(), nullptr, nullptr, nullptr,
                                       &m_network);
        locator.InitialiseServerRevovavo(&m_server, nullptr);
        locator.InitialiseAnalyticsRevovavo(&m_analytics, nullptr);
        // The market is built after the core, server and analytics services are registered, and is
        // itself registered before it is initialised, so each step finds the earlier ones in the
        // locator.
        m_market = std::make_unique<MarketManager>(&Prefs());
        locator.InitialiseMarketRevovavo(m_market.get());
        m_market->Initialise(nullptr);
        // The new market has not been given the offers or their images, so the last catalogue is
        // answered again. In SetUp the list is still empty and nothing is sent.
        if (!m_catalogue.empty()) SetOffers(m_catalogue);
    }
    // Going to the background and back starts one more session. The boot count and the clock stay
    // as they are.
    void NewSession() {
        m_stats->DoOnApplicationPause(true);
        m_stats->DoOnApplicationPause(false);
    }
    /// The catalogue answer holds these offers; every offer's image has arrived.
    void SetOffers(const std::vector<std::string>& offers) {
        // When Boot() calls this, the argument is m_catalogue itself; assigning a vector to itself
        // leaves it unchanged.
        m_catalogue = offers;
        AnswerProducts(Catalogue(offers));
        for (const auto& offer : m_market->SpecialOffers().Offers())
            m_market->SpecialOffers().AddImageForID(
                *offer->objectID,
                std::make_shared<Engine::Texture2D>(1, 1, std::vector<std::uint8_t>(4, 255)));
    }
    /// A new products answer (the market asks again, as for a new player).
    void AnswerProducts(const std::string& resources) {
        // A request may already be open, for instance from the market's start. A new one is made
        // only if there is none, so that AnswerAll has something to answer.
        if (m_server.Open("products").empty()) m_market->Products().GetServerProducts(0);
        m_server.AnswerAll("products", resources);
    }
    // Asks without recording a showing, so the same offer can come back from several calls in a
    // row. An empty string means no offer is valid.
    std::string Valid(const std::string& location = "home") {
        auto offer = m_market->SpecialOffers().FindValidSpecialOfferAtLocation(location);
        return offer ? *offer->objectID : "";
    }
    /// Opens the pop-up of the valid offer as the manager would (without a canvas).
    std::string Show(const std::string& location = "home") {
        auto offer = m_market->SpecialOffers().FindValidSpecialOfferAtLocation(location);
        if (!offer) return "";
        auto* object = Engine::GameObject::Create("SpecialOfferPopup");
        // Initialising the pop-up is what records the showing, so a later call can be refused by
        // the repeat limit or a cool-down.
        object->AddComponent<TNMarket::SpecialOfferPopup>()->Initialise(offer, nullptr);
        return *offer->objectID;
    }
    // Takes an item code such as skin_item, not the product code "skin": ownership follows from
    // the items a product grants.
    void Own(const std::string& itemCode) {
        m_market->Journal().DoInventoryTransaction(itemCode, 1);
    }

    std::unique_ptr<Engine::World> m_world;
    std::unique_ptr<TNCore::SaveData::SaveDataManager> m_store;
    std::unique_ptr<TNCore::Stats::UseStatsManager> m_stats;
    std::unique_ptr<MarketManager> m_market;
    TestSupport::NetworkSettingsManagerDouble m_network{&m_calls};
    TestSupport::AnalyticsHandlerDouble m_analytics{&m_calls};
    std::vector<std::string> m_catalogue;
};

TEST_F(OfferTest, RepeatCountAndTimeCoolDown) {
    // A repeat count of 2 allows two showings after the first, three in total.
    SetOffers(
        {OfferJson("o1", std::string(R"("repeat_count": 2, "cooldown_timer": 60000, )") + ALWAYS)});
    std::vector<std::string> shown;
    // Every 30 s for five minutes: at most three showings, never two within a minute.
    std::int64_t last = -1;
    for (int step = 0; step < 10; ++step) {
        if (!Show().empty()) {
            if (last >= 0) {
                EXPECT_GE(step * 30'000 - last, 60'000);
            }
            last = step * 30'000;
            shown.push_back(std::to_string(step));
        }
        m_clock.Advance(30'000);
    }
    // Step 2 is exactly 60 s after step 0, so the cool-down ends at its limit and not after it.
    // Step 4 uses the last repeat, and steps 5 to 9 stay empty although the cool-down is over from
    // step 6.
    EXPECT_EQ(shown, (std::vector<std::string>{"0", "2", "4"}));
}

TEST_F(OfferTest, BootCoolDownWaitsForTheNextBoot) {
    SetOffers(
        {OfferJson("o1", std::string(R"("repeat_count": -1, "cooldown_boots": 1, )") + ALWAYS)});
    EXPECT_EQ(Show(), "o1");
    // A day and a new session pass within the same boot, to show that neither stands in for a
    // boot.
    m_clock.Advance(DAY);
    NewSession();
    EXPECT_EQ(Valid(), "") << "shown in this boot";
    Boot();
    EXPECT_EQ(Show(), "o1");
    EXPECT_EQ(Show(), "");
    Boot();
    EXPECT_EQ(Show(), "o1") << "no repeat limit";
}

TEST_F(OfferTest, Triggers) {
    struct Case {
        const char* name;
        std::string triggers;
        /// Sessions (1 at install) and days since install when asked; whether it shows.
        std::vector<std::tuple<int, int, bool>> checks;
    };
    // Limits are inclusive: a value of 3 holds in the third session. The last case needs 64 bits:
    // 8,640,000,000 ms is 100 days, but cut to 32 bits it would be 50,065,408 ms, about 14 hours,
    // and the offer would wrongly show on day 99.
    const Case cases[] = {
        {"third session on",
         R"([{"condition_type": "session_count", "value": 3}])",
         {{1, 0, false}, {2, 0, false}, {3, 0, true}, {4, 0, true}}},
        {"third session and a day since install",
         R"([{"condition_type": "session_count", "value": 3},
             {"condition_type": "time_since_install", "value": 86400000}])",
         {{3, 0, false}, {3, 1, true}}},
        {"unknown condition first: never",
         R"([{"condition_type": "moon_phase", "value": 0},
             {"condition_type": "boot_count", "value": 0}])",
         {{1, 0, false}, {5, 3, false}}},
        {"unknown condition after one that held: ignored",
         R"([{"condition_type": "boot_count", "value": 0},
             {"condition_type": "moon_phase", "value": 0}])",
         {{1, 0, true}}},
        {"no triggers: never", R"([])", {{1, 0, false}, {9, 9, false}}},
        {"a trigger value beyond 32 bits",
         R"([{"condition_type": "time_since_install",
                                              "value": 8640000000}])",
         {{1, 99, false}, {1, 101, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case is a fresh install: saved values are wiped, a new store is made and the clock
        // is set back before Boot(), so sessions and install time start again.
        Prefs().DeleteAll();
        m_store = std::make_unique<TNCore::SaveData::SaveDataManager>("1.0", &Prefs());
        m_store->Initialise(nullptr);
        m_clock.Set(1'700'000'000'000);
        // Otherwise Boot() would answer with the offer of the previous case.
        m_catalogue.clear();
        Boot();
        SetOffers({OfferJson("o1", R"("repeat_count": -1, "triggers": )" + c.triggers)});
        // Boot() has already started the first session.
        int sessions = 1;
        std::int64_t days = 0;
        for (const auto& [wantSessions, wantDays, shows] : c.checks) {
            while (sessions < wantSessions) {
                NewSession();
                ++sessions;
            }
            // Advances by the difference from the last check: from day 99 to day 101 is two days.
            // The 64-bit operands keep the product from overflowing.
            m_clock.Advance((wantDays - days) * DAY);
            days = wantDays;
            EXPECT_EQ(Valid() == "o1", shows) << "session " << wantSessions << ", day " << wantDays;
        }
    }
}

TEST_F(OfferTest, LocationsOwnershipAndImages) {
    SetOffers(
        {OfferJson("elsewhere", std::string(R"("locations": ["game_over"], )") + ALWAYS),
         OfferJson("home", std::string(R"("locations": ["level_complete", "home"], )") + ALWAYS),
         OfferJson("anywhere", ALWAYS)});
    // Both "home" and "anywhere" are valid here; the one listed earlier is returned.
    EXPECT_EQ(Valid("home"), "home");
    EXPECT_EQ(Valid("game_over"), "elsewhere");
    EXPECT_EQ(Valid("level_complete"), "home");
    EXPECT_EQ(Valid("shop"), "anywhere") << "an offer without locations shows everywhere";

    // Owning the offered non-consumable product hides its offers ...
    Own("skin_item");
    EXPECT_EQ(Valid("home"), "");
    // ... unless the offer replaces a consumable product the player owns.
    SetOffers({OfferJson("upgrade", std::string(R"("old_product_code": "pack", )") + ALWAYS)});
    // The player owns the skin but not yet the pack, so the exception does not apply.
    EXPECT_EQ(Valid(), "");
    Own("pack_item");
    EXPECT_EQ(Valid(), "upgrade");

    // An image that has not arrived keeps its offer back.
    AnswerProducts(
        Catalogue({OfferJson("late", std::string(R"("old_product_code": "pack", )") + ALWAYS)}));
    // "upgrade" was valid a moment ago and is gone as well: the new answer replaces the earlier
    // offers.
    EXPECT_EQ(Valid(), "");
    // The arrival of the image is what counts, not its content; these pixels are all zero.
    m_market->SpecialOffers().AddImageForID(
        "late", std::make_shared<Engine::Texture2D>(1, 1, std::vector<std::uint8_t>(4, 0)));
    EXPECT_EQ(Valid(), "late");

    // Offline nothing is offered.
    m_network.airplane = true;
    EXPECT_EQ(Valid(), "");
}

TEST_F(OfferTest, AnOfferWithoutImageOrProductIsSkippedAndTheNextShows) {
    // Set up before the offers are delivered, so warnings are caught whether they come on delivery
    // or on the later query.
    TestSupport::LogCapture log;
    SetOffers({OfferJson("no_image", ALWAYS, "skin", false),
               OfferJson("no_product", ALWAYS, "gone"), OfferJson("good", ALWAYS)});
    EXPECT_EQ(Valid(), "good");
    // At least one warning, as the number of times an offer is looked at is not part of the rule.
    EXPECT_GE(log.Count(Engine::LogLevel::Warning, "no_image"), 1);
    EXPECT_GE(log.Count(Engine::LogLevel::Warning, "no_product"), 1);
}

TEST_F(OfferTest, OpeningRecordsTheShowingAndTheTimeSinceTheLastOfferCountsAnyOffer) {
    // o1 gives no repeat count, which allows a single showing. o2 depends on the time since an
    // offer was last shown, whichever offer that was.
    SetOffers(
        {OfferJson("o1", ALWAYS),
         OfferJson(
             "o2",
             R"("triggers": [{"condition_type": "time_since_last_offer", "value": 600000}])")});
    m_stats->RecordANewPlay();
    NewSession();
    auto* core = TNCore::Revovavo::Instance().Core();
    // The test clock stands still until it is advanced, so the recorded times can be compared for
    // equality.
    const std::int64_t now = TNCore::Utils::TimeUtils::GetEpochTimeMills();
    ASSERT_EQ(Show(), "o1");
    // The time of the last offer is stored without an offer id, while the values below are stored
    // under "o1". This shared value is what o2's trigger measures from.
    EXPECT_EQ(core->GetLong(BucketSpecialOffer::LAST_OFFER_TIME, 0), now);
    EXPECT_EQ(core->GetInt(BucketSpecialOffer::REPEAT_SHOWN_COUNT, 0, "o1"), 1);
    EXPECT_EQ(core->GetLong(BucketSpecialOffer::REPEAT_COOLDOWN_LAST_SHOWN_TIME, 0, "o1"), now);
    EXPECT_EQ(core->GetInt(BucketSpecialOffer::REPEAT_COOLDOWN_BOOTS_AT_LAST_SHOWN, 0, "o1"),
              m_stats->GetNumberOfBoots());
    // The first session came with Boot(), the second with NewSession().
    EXPECT_EQ(core->GetInt(BucketSpecialOffer::REPEAT_COOLDOWN_SESSIONS_AT_LAST_SHOWN, 0, "o1"), 2);
    EXPECT_NE(std::find(m_calls.begin(), m_calls.end(),
                        "AnalyticsHandler.SendEvent(special_offer_popup,product_id)"),
              m_calls.end());
    // The values are on disk at once: a killed game still counts the showing.
    {
        // A second Preferences object on the same file reads what was written there, not the
        // values the running store holds in memory.
        Engine::Preferences onDisk(Prefs().File());
        TNCore::SaveData::SaveDataManager reread("1.0", &onDisk);
        reread.Initialise(nullptr);
        // The argument order differs from the calls above: here the offer id comes before the
        // default.
        EXPECT_EQ(reread.GetInt(BucketSpecialOffer::REPEAT_SHOWN_COUNT, "o1", 0), 1);
    }
    // o1 is spent (repeat_count 0); o2 waits ten minutes after o1's showing.
    EXPECT_EQ(Valid(), "");
    // Exactly the trigger's 600,000 ms, so the limit itself is enough.
    m_clock.Advance(600'000);
    EXPECT_EQ(Valid(), "o2");
}

}  // namespace
