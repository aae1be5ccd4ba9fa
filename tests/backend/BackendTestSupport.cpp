/*
 * Sets up the server that the backend tests work on and turns request callbacks into lines of
 * text. SetUp installs the fake clock, registers the test documents, points the cache at the
 * test's own folder and sets a player id; Queue then appends a line per callback, so a test can
 * compare their order and content.
 */
#include "BackendTestSupport.h"

namespace BackendTest {

using TNCore::Utils::JsonSerializer;

// Text that is not a JSON table is reported as a failure, and the test goes on with an empty
// table.
TNCore::Utils::JsonTable Parse(const std::string& json) {
    auto v = JsonSerializer::JsonDecode(json);
    EXPECT_TRUE(v.GetTable()) << json;
    return v.GetTable() ? *v.GetTable() : TNCore::Utils::JsonTable();
}

void BackendFixture::SetUp() {
    TNCore::Utils::TimeUtils::SetClock(&clock);
    TNServer::ServerObjectFactory::RegisterType<Purse>("purse");
    TNServer::ServerObjectFactory::RegisterType<GoldPurse>("gold_purse");
    TNServer::ServerObjectFactory::RegisterType<Token>("token");
    server = std::make_unique<TNServer::Server>();
    server->GetServerCache().SetFolder(data.Path());
    server->RegisterServerObjects();
    server->GetAuthDetails().authPlayerId = "player-1";
}

void BackendFixture::TearDown() {
    server.reset();
}

std::string BackendFixture::Queue(const TNServer::Request& request, std::int64_t cacheTimeOut,
                                  const std::string& tag) {
    const std::string p = tag.empty() ? "" : tag + ":";
    return server->QueueRequest(
        request, "group",
        [this, p](const TNCore::Utils::JsonTable& e) {
            const auto* code = e.Find("code");
            // An error without an integer code is logged as 999. With tag "a" and code 500 the
            // line reads "a:error:500".
            log.push_back(
                p + "error:" + std::to_string(code && code->GetInt() ? *code->GetInt() : 999));
        },
        [this, p](const TNServer::ResponseObjectHandler& a) {
            log.push_back(p + "finished:" + std::to_string(a.GetNumHits()));
        },
        [this, p](const TNServer::ResponseObjectHandler& a) {
            log.push_back(p + "cache:" + std::to_string(a.GetNumHits()));
        },
        cacheTimeOut, -1.f);
}

// The extra text is raw JSON members without a leading comma, such as "amount": 3.
std::string BackendFixture::Doc(const std::string& type, const std::string& id,
                                std::int64_t updatedOn, const std::string& extra) {
    return "{\"object_type\": \"" + type + "\", \"object_id\": \"" + id +
           "\", \"updated_on\": " + std::to_string(updatedOn) +
           (extra.empty() ? "" : ", " + extra) + "}";
}

}  // namespace BackendTest
