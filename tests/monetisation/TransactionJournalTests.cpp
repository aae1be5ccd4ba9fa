// The transaction journal and the balance rule of the market: entries in the preferences store,
// merging and batch closing, uploads and acknowledgements, restarts, and bad stored or answered
// input.

#include <gtest/gtest.h>

#include <limits>

#include "EconomyFixture.h"
#include "monetisation/Economy/MarketEvents.h"
#include "monetisation/Economy/MarketManager.h"
#include "monetisation/Economy/Saturating.h"
#include "support/LogCapture.h"

namespace {

using EconomyTests::AckResources;
using EconomyTests::BankResources;
using TNMarket::MarketManager;
using TNMarket::MutationHistoryManager;
using Mutation = MutationHistoryManager::Mutation;

constexpr std::int64_t T0 = 1'700'000'000'000;

class JournalTest : public EconomyTests::EconomyFixture {
protected:
    /// A market started as at a launch, its startup requests left unanswered.
    std::unique_ptr<MarketManager> Launch() {
        MutationHistoryManager::Links links;
        links.isConnected = [this] { return m_online; };
        auto market = std::make_unique<MarketManager>(&Prefs(), std::move(links));
        market->Initialise(nullptr);
        return market;
    }
    std::vector<std::size_t> Uploads() const { return m_server.Open("partial-online-data"); }
    bool m_online = true;
    /// The "queue" of upload call `index`.
    const TNCore::Utils::JsonList& QueueOf(std::size_t index) {
        const auto* queue = m_server.calls.at(index).request.requestData.args.Find("queue");
        static const TNCore::Utils::JsonList none;
        return queue && queue->GetList() ? *queue->GetList() : none;
    }
    std::vector<std::int32_t> IndicesOf(std::size_t index) {
        std::vector<std::int32_t> out;
        for (const auto& e : QueueOf(index))
            out.push_back(*e.GetTable()->Find("mutation_index")->GetInt());
        return out;
    }
};

TEST(SaturatingTest, SumsStopAtTheLimits) {
    constexpr auto MAX = std::numeric_limits<std::int64_t>::max();
    constexpr auto MIN = std::numeric_limits<std::int64_t>::min();
    struct Row {
        std::int64_t a, b, sum;
    } rows[] = {{1, 2, 3},      {MAX, 1, MAX},  {MAX, MAX, MAX},
                {MIN, -1, MIN}, {MIN, MAX, -1}, {-5, 3, -2}};
    for (const Row& r : rows)
        EXPECT_EQ(TNMarket::SaturatingAdd(r.a, r.b), r.sum) << r.a << "+" << r.b;
}

TEST_F(JournalTest, BalanceIsTheServerBalancePlusTheJournalClampedAtZero) {
    auto market = Launch();
    // No bank answer yet: a spend of 10 reads 0, a later gain of 5 still 0 (journal -5).
    market->DoCurrencyTransaction("coin", -10, "spend");
    EXPECT_EQ(market->GetBalanceForCurrency("coin"), 0);
    market->DoCurrencyTransaction("coin", 5, "gain");
    EXPECT_EQ(market->GetBalanceForCurrency("coin"), 0);
    // The bank arrives with 100: 100 - 5.
    m_server.AnswerAll("bank", BankResources(100, T0));
    EXPECT_EQ(market->GetBalanceForCurrency("coin"), 95);
    EXPECT_EQ(market->GetBalanceForCurrency("gem"), 0) << "a currency the bank lacks";
    // The backend acknowledges both and keeps 95: the balance stays 95.
    const auto uploads = Uploads();
    ASSERT_FALSE(uploads.empty());
    m_server.Answer(uploads.back(), AckResources(2, 95, T0 + 1));
    EXPECT_TRUE(market->Journal().PendingEntries().empty());
    EXPECT_EQ(market->GetBalanceForCurrency("coin"), 95);
    // An amount of 0 records nothing and raises nothing.
    int updates = 0;
    TNMarket::MarketEvents::CurrencyUpdated.Add(Engine::HandlerKey(&updates), [&] { ++updates; });
    market->DoCurrencyTransaction("coin", 0, "nothing");
    EXPECT_EQ(updates, 0);
    EXPECT_FALSE(Prefs().HasKey(MutationHistoryManager::KeyOf(3)));
    market->DoCurrencyTransaction("coin", 1, "one");
    EXPECT_EQ(updates, 1);
}

TEST_F(JournalTest, ABackendBalanceBeyondThirtyTwoBitsIsReadAsItIs) {
    auto market = Launch();
    m_server.AnswerAll("bank", BankResources(5'000'000'000, T0));
    EXPECT_EQ(market->GetBalanceForCurrency("coin"), 5'000'000'000);
    market->DoCurrencyTransaction("coin", -1, "spend");
    EXPECT_EQ(market->GetBalanceForCurrency("coin"), 4'999'999'999);
}

TEST_F(JournalTest, GainsBeyondThirtyTwoBitsAreKeptNotWrapped) {
    auto market = Launch();
    constexpr std::int32_t BIG = std::numeric_limits<std::int32_t>::max();
    m_server.AnswerAll("bank", BankResources(BIG, T0));
    // An upload start makes the next gains merge; the second would overflow the open entry.
    market->DoCurrencyTransaction("coin", -1, "spend");
    market->DoCurrencyTransaction("coin", BIG, "a");
    market->DoCurrencyTransaction("coin", BIG, "b");
    EXPECT_EQ(market->GetBalanceForCurrency("coin"), std::int64_t(BIG) * 3 - 1);
    EXPECT_EQ(market->Journal().PendingEntries().size(), 3u);
}

TEST_F(JournalTest, MergeAndCloseRules) {
    struct Step {
        MutationHistoryManager::ObjectType type;
        const char* key;
        std::int32_t amount;
        const char* description;
    };
    using OT = MutationHistoryManager::ObjectType;
    struct Case {
        const char* name;
        std::vector<Step> steps;
        /// Amount and description of each entry after the steps (after the first spend).
        std::vector<std::pair<std::int32_t, std::string>> entries;
    };
    const Case cases[] = {
        {"three gains within the batch merge",
         {{OT::BANK, "coin", 5, "a"}, {OT::BANK, "coin", 5, "b"}, {OT::BANK, "coin", 5, "c"}},
         {{15, "a;b;c"}}},
        {"a spend closes: the next gain is new",
         {{OT::BANK, "coin", 5, "a"}, {OT::BANK, "coin", -2, "s"}, {OT::BANK, "coin", 5, "b"}},
         {{5, "a"}, {-2, "s"}, {5, "b"}}},
        {"another currency never merges",
         {{OT::BANK, "coin", 5, "a"}, {OT::BANK, "gem", 5, "b"}},
         {{5, "a"}, {5, "b"}}},
        {"an inventory change never merges",
         {{OT::BANK, "coin", 5, "a"}, {OT::INVENTORY, "coin", 5, ""}, {OT::BANK, "coin", 5, "b"}},
         {{5, "a"}, {5, ""}, {5, "b"}}},
        {"no description adds only the separator",
         {{OT::BANK, "coin", 5, "a"}, {OT::BANK, "coin", 5, ""}},
         {{10, "a;"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Prefs().DeleteAll();
        Prefs().Save();
        auto market = Launch();
        auto& journal = market->Journal();
        // The opening spend closes its batch and starts an upload, so the gains fall within the
        // time-out of an upload start.
        journal.DoBankTransaction("coin", -1, "start");
        m_clock.Advance(1000);
        for (const Step& s : c.steps) {
            if (s.type == OT::BANK)
                journal.DoBankTransaction(s.key, s.amount, s.description);
            else
                journal.DoInventoryTransaction(s.key, s.amount);
        }
        auto pending = journal.PendingEntries();
        ASSERT_EQ(pending.size(), c.entries.size() + 1);
        for (std::size_t i = 0; i < c.entries.size(); ++i) {
            EXPECT_EQ(pending[i + 1].amount, c.entries[i].first);
            EXPECT_EQ(pending[i + 1].description.value_or(""), c.entries[i].second);
            // The stored copy says the same.
            std::string error;
            auto stored = Mutation::FromJson(
                Prefs().GetString(MutationHistoryManager::KeyOf(pending[i + 1].mutationIndex)),
                error);
            ASSERT_TRUE(stored) << error;
            EXPECT_EQ(stored->amount, c.entries[i].first);
        }
    }
}

TEST_F(JournalTest, TheTenthNewEntryAndTheTimeOutCloseTheBatch) {
    auto market = Launch();
    auto& journal = market->Journal();
    journal.DoBankTransaction("coin", -1, "start");
    const std::size_t uploadsBefore = Uploads().size();
    // Nine more new entries (inventory changes never merge) keep the batch open ...
    for (int i = 0; i < 9; ++i) journal.DoInventoryTransaction("item" + std::to_string(i), 1);
    EXPECT_EQ(Uploads().size(), uploadsBefore);
    // ... the tenth closes it and, connected, it goes up at once.
    journal.DoInventoryTransaction("item9", 1);
    EXPECT_EQ(Uploads().size(), uploadsBefore + 1);
    // More than 10 s after that upload started, the next change closes its batch by itself.
    journal.DoBankTransaction("coin", 5, "a");
    EXPECT_EQ(Uploads().size(), uploadsBefore + 1);
    m_clock.Advance(10'001);
    journal.DoBankTransaction("coin", 5, "b");
    EXPECT_EQ(Uploads().size(), uploadsBefore + 2);
    // Merged into the open entry of that batch.
    EXPECT_EQ(journal.PendingEntries().back().description.value_or(""), "a;b");
}

TEST_F(JournalTest, FreshInstallSpendIsEntryOneAndGoesUpInTheDocumentedWireForm) {
    auto market = Launch();
    EXPECT_TRUE(Uploads().empty()) << "nothing to send at start";
    market->Journal().DoBankTransaction("coin", -20, "");
    EXPECT_TRUE(Prefs().HasKey("transhist_transaction_1"));
    EXPECT_EQ(Prefs().GetInt("transhist_transaction_id"), 2);
    const auto uploads = Uploads();
    ASSERT_EQ(uploads.size(), 1u);
    const auto& args = m_server.calls[uploads[0]].request.requestData.args;
    const auto& queue = QueueOf(uploads[0]);
    ASSERT_EQ(queue.size(), 1u);
    const auto& entry = *queue[0].GetTable();
    EXPECT_EQ(*entry.Find("mutation_index")->GetInt(), 1);
    EXPECT_EQ(*entry.Find("object_type")->GetString(), "bank");
    const auto& parameters = *entry.Find("parameters")->GetTable();
    EXPECT_EQ(*parameters.Find("type")->GetString(), "transaction");
    EXPECT_EQ(*parameters.Find("amount")->GetInt(), -20);
    EXPECT_EQ(*parameters.Find("description")->GetString(), "none");
    EXPECT_EQ(*parameters.Find("currency_code")->GetString(), "coin");
    const auto* types = args.Find("returned_object_types");
    ASSERT_TRUE(types && types->GetList());
    ASSERT_EQ(types->GetList()->size(), 2u);
    EXPECT_EQ(*(*types->GetList())[0].GetString(), "bank");
    EXPECT_EQ(*(*types->GetList())[1].GetString(), "base_inventory");
    // An inventory entry carries "item_code" and a null description.
    market->Journal().DoInventoryTransaction("skin", -1);
    const auto& second = *QueueOf(Uploads().back()).back().GetTable();
    const auto& p2 = *second.Find("parameters")->GetTable();
    EXPECT_TRUE(p2.Find("item_code") && !p2.Find("currency_code"));
    EXPECT_EQ(*second.Find("object_type")->GetString(), "base_inventory");
}

TEST_F(JournalTest, AcknowledgementOfSevenWithFiveToNinePendingDeletesFiveToSeven) {
    Prefs().SetInt("transhist_transaction_id", 10);
    Prefs().SetInt("last_transhist_transaction_id", 4);
    for (int i = 5; i <= 9; ++i) {
        Mutation m{i, -1, "transaction", "d", MutationHistoryManager::ObjectType::BANK, "coin"};
        Prefs().SetString(MutationHistoryManager::KeyOf(i), m.ToJson());
    }
    Prefs().Save();
    auto market = Launch();
    // Restarted with entries pending: they count at once and go up at once.
    ASSERT_EQ(Uploads().size(), 1u);
    EXPECT_EQ(IndicesOf(Uploads()[0]), (std::vector<std::int32_t>{5, 6, 7, 8, 9}));
    m_server.AnswerAll("bank", BankResources(100, T0));
    EXPECT_EQ(market->GetBalanceForCurrency("coin"), 95);
    m_server.Answer(Uploads()[0], AckResources(7, 97, T0 + 1));
    for (int i = 5; i <= 7; ++i) EXPECT_FALSE(Prefs().HasKey(MutationHistoryManager::KeyOf(i)));
    for (int i = 8; i <= 9; ++i) EXPECT_TRUE(Prefs().HasKey(MutationHistoryManager::KeyOf(i)));
    EXPECT_EQ(Prefs().GetInt("last_transhist_transaction_id"), 7);
    EXPECT_EQ(market->GetBalanceForCurrency("coin"), 95) << "97 acknowledged, -2 pending";
}

TEST_F(JournalTest, AGainMadeWhileAnUploadIsOnItsWayIsNotDeletedByItsAcknowledgement) {
    auto market = Launch();
    auto& journal = market->Journal();
    m_server.AnswerAll("bank", BankResources(0, T0));
    // An upload starts (its time-out lets gains merge). Offline, a spend closes its batch and a
    // gain opens a new entry; back online, a second gain merges into it and the closed batch
    // goes up, carrying the open entry with 8.
    journal.DoBankTransaction("coin", -1, "first");
    m_online = false;
    journal.DoBankTransaction("coin", -1, "spend");
    journal.DoBankTransaction("coin", 5, "a");
    m_online = true;
    journal.DoBankTransaction("coin", 3, "b");
    ASSERT_EQ(Uploads().size(), 2u);
    const std::size_t inFlight = Uploads()[1];
    EXPECT_EQ(IndicesOf(inFlight), (std::vector<std::int32_t>{1, 2, 3}));
    // A gain made before the answer must not grow the entry that is on its way.
    journal.DoBankTransaction("coin", 2, "c");
    m_server.Answer(inFlight, AckResources(3, 6, T0 + 1));
    EXPECT_EQ(market->GetBalanceForCurrency("coin"), 8) << "the last gain survives";
    ASSERT_EQ(journal.PendingEntries().size(), 1u);
    EXPECT_EQ(journal.PendingEntries()[0].amount, 2);
}

TEST_F(JournalTest, DeletionsReachDiskBeforeTheCacheFileThatHoldsTheAcknowledgedBank) {
    auto market = Launch();
    m_server.AnswerAll("bank", BankResources(0, T0));
    market->Journal().DoBankTransaction("coin", -3, "x");
    bool checked = false;
    m_server.onCacheWrite = [&] {
        // What a process killed at this moment would find in the store on disk.
        Engine::Preferences onDisk(Prefs().File());
        EXPECT_FALSE(onDisk.HasKey("transhist_transaction_1"));
        EXPECT_EQ(onDisk.GetInt("last_transhist_transaction_id"), 1);
        checked = true;
    };
    m_server.Answer(Uploads()[0], AckResources(1, 0, T0 + 1));
    EXPECT_TRUE(checked);
}

TEST_F(JournalTest, BadAcknowledgementsChangeNothing) {
    auto market = Launch();
    auto& journal = market->Journal();
    for (int i = 0; i < 3; ++i) journal.DoBankTransaction("coin", -1, "s");  // entries 1..3
    m_server.Answer(Uploads().back(), AckResources(2, 0, T0 + 1));
    ASSERT_EQ(journal.LastMutationIndexSent(), 2);
    struct Row {
        const char* name;
        std::int32_t index;
    } rows[] = {{"negative", -4}, {"future", 9}, {"backwards", 1}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        TestSupport::LogCapture log;
        journal.ClearQueue(r.index);
        EXPECT_EQ(journal.LastMutationIndexSent(), 2);
        EXPECT_EQ(Prefs().GetInt("last_transhist_transaction_id"), 2);
        EXPECT_TRUE(Prefs().HasKey("transhist_transaction_3"));
    }
    // An answer without an acknowledgement keeps every entry.
    journal.DoBankTransaction("coin", -1, "s");
    m_server.Answer(Uploads().back(), BankResources(5, T0 + 2));
    EXPECT_EQ(journal.PendingEntries().size(), 2u);
}

TEST_F(JournalTest, RestartSkipsAnUnreadableEntryAndKeepsTheRest) {
    Prefs().SetInt("transhist_transaction_id", 6);
    const auto put = [&](int i, std::int32_t amount, const char* type) {
        Mutation m{i, amount, type, "d", MutationHistoryManager::ObjectType::BANK, "coin"};
        Prefs().SetString(MutationHistoryManager::KeyOf(i), m.ToJson());
    };
    put(1, 10, "transaction");
    Prefs().SetString(MutationHistoryManager::KeyOf(2), "{not json");
    put(3, 20, "");  // empty type: not counted
    // 4 missing: a gap is allowed.
    put(5, 30, "transaction");
    Prefs().Save();
    TestSupport::LogCapture log;
    auto market = Launch();
    EXPECT_EQ(market->GetBalanceForCurrency("coin"), 40);
    EXPECT_EQ(IndicesOf(Uploads().at(0)), (std::vector<std::int32_t>{1, 5}));
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "transhist_transaction_2"), 1);
    // New entries continue after the stored next index; the acknowledgement of all of them
    // removes every key of the range, the unreadable and the empty-type ones too.
    market->DoCurrencyTransaction("coin", -1, "s");
    EXPECT_TRUE(Prefs().HasKey("transhist_transaction_6"));
    m_server.Answer(Uploads().back(), AckResources(6, 39, T0 + 1));
    for (int i = 1; i <= 6; ++i)
        EXPECT_FALSE(Prefs().HasKey(MutationHistoryManager::KeyOf(i))) << i;
    EXPECT_EQ(market->GetBalanceForCurrency("coin"), 39);
}

TEST_F(JournalTest, ANextIndexNotAboveTheAcknowledgedOneContinuesAfterIt) {
    // A store whose next index fell behind the acknowledged one would hand out indices the
    // backend takes for applied ones and ignores.
    Prefs().SetInt("transhist_transaction_id", 3);
    Prefs().SetInt("last_transhist_transaction_id", 5);
    Prefs().Save();
    TestSupport::LogCapture log;
    auto market = Launch();
    market->DoCurrencyTransaction("coin", -1, "s");
    EXPECT_TRUE(Prefs().HasKey("transhist_transaction_6"));
    EXPECT_EQ(IndicesOf(Uploads().back()), (std::vector<std::int32_t>{6}));
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "acknowledged 5"), 1);
}

TEST_F(JournalTest, ABackendAheadOfAResetStoreGetsThePendingEntriesAfterItsOwnIndex) {
    // The preferences were reset while the player kept their id: the backend has applied 50
    // entries and skips every index up to 50, so entries numbered from 1 again would never count.
    auto market = Launch();
    auto& journal = market->Journal();
    m_server.AnswerAll("bank", BankResources(100, T0));
    journal.DoBankTransaction("coin", -1, "a");
    m_online = false;
    journal.DoBankTransaction("coin", -2, "b");
    journal.DoBankTransaction("coin", 7, "c");
    m_online = true;
    ASSERT_EQ(IndicesOf(Uploads().back()), (std::vector<std::int32_t>{1}));
    TestSupport::LogCapture log;
    m_server.Answer(Uploads().back(), AckResources(50, 100, T0 + 1));
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "up to 50"), 1);
    EXPECT_EQ(market->GetBalanceForCurrency("coin"), 104) << "nothing pending was dropped";
    ASSERT_EQ(Uploads().size(), 1u) << "the renumbered entries go up again at once";
    EXPECT_EQ(IndicesOf(Uploads().back()), (std::vector<std::int32_t>{51, 52, 53}));
    {
        // What a process killed now would find: one numbering, in the same order.
        Engine::Preferences onDisk(Prefs().File());
        for (int i = 1; i <= 3; ++i) EXPECT_FALSE(onDisk.HasKey(MutationHistoryManager::KeyOf(i)));
        for (int i = 51; i <= 53; ++i)
            EXPECT_TRUE(onDisk.HasKey(MutationHistoryManager::KeyOf(i))) << i;
        EXPECT_EQ(onDisk.GetInt("last_transhist_transaction_id"), 50);
        EXPECT_EQ(onDisk.GetInt("transhist_transaction_id"), 54);
    }
    std::vector<std::int32_t> amounts;
    for (const Mutation& m : journal.PendingEntries()) amounts.push_back(m.amount);
    EXPECT_EQ(amounts, (std::vector<std::int32_t>{-1, -2, 7}));
    // The backend applies them; the next change continues after them.
    m_server.Answer(Uploads().back(), AckResources(53, 104, T0 + 2));
    EXPECT_TRUE(journal.PendingEntries().empty());
    EXPECT_EQ(market->GetBalanceForCurrency("coin"), 104);
    market->DoCurrencyTransaction("coin", -4, "d");
    EXPECT_EQ(IndicesOf(Uploads().back()), (std::vector<std::int32_t>{54}));
}

TEST_F(JournalTest, AnAcknowledgementBeforeAnyBankAnswerKeepsTheAcknowledgedBalance) {
    auto market = Launch();
    m_server.Fail(m_server.Open("bank").at(0));
    market->DoCurrencyTransaction("coin", 25, "gift");
    EXPECT_EQ(market->GetBalanceForCurrency("coin"), 25);
    m_server.Answer(Uploads().back(), AckResources(1, 25, T0 + 1));
    EXPECT_EQ(market->GetBalanceForCurrency("coin"), 25);
}

}  // namespace
