#pragma once
// What the economy tests share: a data folder with fresh preferences, a fake clock, and a backend
// double that keeps every queued request and answers one when the test says so, through a real
// document cache (so a newer bank document replaces the older one as the backend client's would).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "backend/Documents/EconomyDocuments.h"
#include "backend/Request.h"
#include "backend/ResponseObjectHandler.h"
#include "backend/ServerCache.h"
#include "backend/ServerObjectFactory.h"
#include "core/Revovavo.h"
#include "core/Utils/JsonSerializer.h"
#include "core/Utils/TimeUtils.h"
#include "engine/io/Preferences.h"
#include "support/FakeClock.h"
#include "support/ServiceDoubles.h"
#include "support/TestContext.h"

namespace EconomyTests {

class AnsweringServer : public TestSupport::ServerDouble {
public:
    struct Call {
        TNServer::Request request;
        ErrorCallback onError;
        ResponseCallback onFinished;
        ResponseCallback onCache;
        bool answered = false;
    };

    using ServerDouble::ServerDouble;
    std::string QueueRequest(const TNServer::Request& request, const std::string&,
                             ErrorCallback onError, ResponseCallback onFinished,
                             ResponseCallback onCache, std::int64_t, float) override {
        calls.push_back({request, std::move(onError), std::move(onFinished), std::move(onCache)});
        return "key" + std::to_string(calls.size());
    }
    void WriteOutCache(bool) override {
        ++cacheWrites;
        if (onCacheWrite) onCacheWrite();
    }
    void WriteOutCache() override { WriteOutCache(false); }

    /// Indices of the calls to `endpoint` not answered yet.
    std::vector<std::size_t> Open(const std::string& endpoint) const {
        std::vector<std::size_t> out;
        for (std::size_t i = 0; i < calls.size(); ++i) {
            if (calls[i].request.endpoint == endpoint && !calls[i].answered) out.push_back(i);
        }
        return out;
    }
    /// Answers call `index` with the resources table `resourcesJson` (its documents enter the
    /// cache first).
    void Answer(std::size_t index, const std::string& resourcesJson, bool fromCache = false) {
        Call& call = calls.at(index);
        call.answered = true;
        const auto value = TNCore::Utils::JsonSerializer::JsonDecode(resourcesJson);
        ASSERT_TRUE(value.GetTable()) << resourcesJson;
        TNServer::RecordResult error = TNServer::RecordResult::Ok();
        auto answer =
            TNServer::ResponseObjectHandler::FromResources(*value.GetTable(), cache, &error);
        ASSERT_TRUE(answer);
        auto& callback = fromCache ? call.onCache : call.onFinished;
        if (callback) callback(*answer);
    }
    /// Answers every open call to `endpoint`.
    void AnswerAll(const std::string& endpoint, const std::string& resourcesJson) {
        for (std::size_t i : Open(endpoint)) Answer(i, resourcesJson);
    }
    void Fail(std::size_t index) {
        Call& call = calls.at(index);
        call.answered = true;
        if (call.onError) call.onError(TNCore::Utils::JsonTable());
    }

    std::vector<Call> calls;
    TNServer::ServerCache cache{[] { return TNCore::Utils::TimeUtils::GetEpochTimeMills(); }};
    int cacheWrites = 0;
    std::function<void()> onCacheWrite;
};

/// Registers the economy's document types, as the backend client does at start-up.
inline void RegisterEconomyTypes() {
    using namespace TNServer::Requests;
    using TNServer::ServerObjectFactory;
    ServerObjectFactory::RegisterType<Product>("product");
    ServerObjectFactory::RegisterType<Bank>("bank");
    ServerObjectFactory::RegisterType<Currency>("currency");
    ServerObjectFactory::RegisterType<ProductCategory>("product_category");
    ServerObjectFactory::RegisterType<InventoryItem>("inventory_item");
    ServerObjectFactory::RegisterType<Inventory>("base_inventory");
    ServerObjectFactory::RegisterType<InventoryGroup>("inventory_group");
    ServerObjectFactory::RegisterType<InventoryCategory>("inventory_item_category");
    ServerObjectFactory::RegisterType<ItemRarity>("item_rarity");
    ServerObjectFactory::RegisterType<MutationHistoryData>("mutation_history_data");
    ServerObjectFactory::RegisterType<ProductSpecialOffer>("product_special_offer");
}

/// {"hits": {"bank-1": bank}, "order": ["bank-1"]} with one "coin" balance.
inline std::string BankResources(std::int64_t coins, std::int64_t updatedOn) {
    return R"({"hits": {"bank-1": {"object_type": "bank", "object_id": "bank-1", "updated_on": )" +
           std::to_string(updatedOn) + R"(, "balances": {"coin": )" + std::to_string(coins) +
           R"(}}}, "order": ["bank-1"], "helper_objects": {}})";
}

/// An upload's answer: the acknowledged index, and the bank the backend now keeps.
inline std::string AckResources(std::int64_t index, std::int64_t coins, std::int64_t updatedOn) {
    return R"({"hits": {"m-1": {"object_type": "mutation_history_data", "object_id": "m-1", )"
           R"("updated_on": )" +
           std::to_string(updatedOn) + R"(, "current_mutation_index": )" + std::to_string(index) +
           R"(}}, "order": ["m-1"], "helper_objects": {"bank-1": {"object_type": "bank", )"
           R"("object_id": "bank-1", "updated_on": )" +
           std::to_string(updatedOn) + R"(, "balances": {"coin": )" + std::to_string(coins) +
           R"(}}}})";
}

class EconomyFixture : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterEconomyTypes();
        TNCore::Revovavo::Instance().InitialiseServerRevovavo(&m_server, nullptr);
    }
    void TearDown() override {
        TNCore::Revovavo::Instance().Reset();
        TestSupport::ResetGameState();
    }

    Engine::Preferences& Prefs() { return Engine::Preferences::Default(); }

    TestSupport::DataFolder m_data;
    TestSupport::FakeClock m_clock{1'700'000'000'000};
    TestSupport::CallJournal m_calls;
    AnsweringServer m_server{&m_calls};
};

}  // namespace EconomyTests
