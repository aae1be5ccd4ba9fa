#pragma once
// Fixture of the backend tests: a fresh type registry with small test documents, a fake clock
// and a Server whose player exists.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "backend/Server.h"
#include "backend/ServerObjectFactory.h"
#include "core/Utils/Crypto.h"
#include "core/Utils/JsonSerializer.h"
#include "core/Utils/TimeUtils.h"
#include "settings/ServerObjectDocument.h"
#include "support/TestContext.h"

namespace BackendTest {

struct FakeClock : TNCore::Utils::TimeUtils::IClock {
    std::int64_t now = 1'700'000'000'000;
    std::int64_t GetEpochTimeMills() const override { return now; }
};

/// A document with one number, standing in for a bank.
struct Purse : TNServer::ServerObjectDocument {
    std::int32_t amount = 0;
    void AddMappings() override {
        ServerObjectDocument::AddMappings();
        AddMapping("amount", &Purse::amount);
    }
};
/// Derived from Purse: a search for Purse finds it too.
struct GoldPurse : Purse {
    TNServer::Text colour;
    void AddMappings() override {
        Purse::AddMappings();
        AddMapping("colour", &GoldPurse::colour);
    }
};
struct Token : TNServer::ServerObjectDocument {
    TNServer::Text label;
    void AddMappings() override {
        ServerObjectDocument::AddMappings();
        AddMapping("label", &Token::label);
    }
};

TNCore::Utils::JsonTable Parse(const std::string& json);

class BackendFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Queues `request` recording every callback as "finished:<n hits>", "cache:<n hits>" or
    /// "error:<code>" into `log`.
    std::string Queue(const TNServer::Request& request, std::int64_t cacheTimeOut,
                      const std::string& tag = "");
    /// A document table with header.
    static std::string Doc(const std::string& type, const std::string& id, std::int64_t updatedOn,
                           const std::string& extra = "");

    FakeClock clock;
    /// The persistent data folder of the test: the disk copy of the cache and the preferences.
    TestSupport::DataFolder data;
    std::unique_ptr<TNServer::Server> server;
    std::vector<std::string> log;
};

}  // namespace BackendTest
