/*
 * Feeds hand-written JSON answers to ResponseObjectHandler::FromResources and checks what can be
 * read back from them: the order, typed hits, helper objects, the creation key and the JSON round
 * trip. Read passes the fixture server's own cache each time, so the answers of one test share
 * their documents, and a later answer can change what an earlier one returns. The last test leaves
 * answers aside and checks the registry that ties type names to document classes.
 */
#include "BackendTestSupport.h"
#include "settings/GameSettings.h"

using namespace BackendTest;
using TNServer::ResponseObjectHandler;

class AnswerTest : public BackendFixture {
protected:
    // Callers use the result at once, so pass JSON that is expected to read. A failed read is
    // reported with its error but does not end the test, and the pointer returned is then empty.
    std::shared_ptr<ResponseObjectHandler> Read(const std::string& json) {
        TNServer::RecordResult error = TNServer::RecordResult::Ok();
        auto a =
            ResponseObjectHandler::FromResources(Parse(json), server->GetServerCache(), &error);
        EXPECT_TRUE(a) << error.Describe();
        return a;
    }
};

// GetNumHits follows the order and gives 2, while GetNumHitIDs gives 1, matching the one document
// delivered. Index 1 is "b", which has no document, and 2 and -1 lie outside the order; all three
// give an empty pointer instead of failing.
TEST_F(AnswerTest, IdsWithoutADocumentStayInTheOrder) {
    auto a = Read("{\"hits\": {\"a\": " + Doc("purse", "a", 1) + "}, \"order\": [\"a\", \"b\"]}");
    EXPECT_EQ(a->GetOrder(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(a->GetNumHits(), 2);
    EXPECT_EQ(a->GetNumHitIDs(), 1);
    EXPECT_TRUE(a->GetHitFromIndex<Purse>(0));
    EXPECT_FALSE(a->GetHitFromIndex<Purse>(1));
    EXPECT_FALSE(a->GetHitFromIndex<Purse>(2));
    EXPECT_FALSE(a->GetHitFromIndex<Purse>(-1));
    EXPECT_FALSE(a->GetHit<Token>("a")) << "a typed read of the wrong class";
}

// Without "hits" and "order", the value of object_id names the key that holds the document, here
// "p1", and the order is made of that single id.
TEST_F(AnswerTest, TheShortFormHoldsOneDocumentAtTheTop) {
    auto a = Read("{\"object_id\": \"p1\", \"p1\": " + Doc("token", "p1", 1) +
                  ", \"creation_key\": \"ck\"}");
    EXPECT_EQ(a->GetOrder(), (std::vector<std::string>{"p1"}));
    EXPECT_EQ(a->GetObjectId(), "p1");
    EXPECT_EQ(a->GetCreationKey(), "ck");
    EXPECT_TRUE(a->GetHit<Token>("p1"));
}

// The keys x and y are written in alphabetical order too, so this does not settle which of the two
// orders a null "order" takes.
TEST_F(AnswerTest, ExtraDataCreationKeyWinsAndNullOrderUsesTheHitKeys) {
    auto a =
        Read("{\"hits\": {\"x\": " + Doc("token", "x", 1) + ", \"y\": " + Doc("token", "y", 1) +
             "}, \"order\": null, \"creation_key\": \"top\", \"extra_data\": {\"creation_key\": "
             "\"inner\"}}");
    EXPECT_EQ(a->GetOrder(), (std::vector<std::string>{"x", "y"}));
    EXPECT_EQ(a->GetCreationKey(), "inner");
}

// The helper carries neither type nor id: the id comes from its key, the type reads "game", and
// the document is also entered in the server cache under "settings".
TEST_F(AnswerTest, TheSettingsHelperBecomesTheSettingsDocument) {
    auto a =
        Read(R"({"hits": {}, "order": [], "helper_objects": {"settings": {"gameID": "vantro"}}})");
    auto settings = a->GetHelperObject<TNGameSettings::GameSettings>();
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->objectID, "settings");
    EXPECT_EQ(settings->objectType, "game");
    EXPECT_TRUE(server->GetServerCache().GetObject(std::string("settings")));
}

// The number under "n" is passed over without spoiling the answer, and the purse between the
// tokens is left out by class.
TEST_F(AnswerTest, HelpersOfAClassComeInHelperOrder) {
    auto a = Read(
        "{\"hits\": {}, \"order\": [], \"helper_objects\": {\"t1\": " + Doc("token", "t1", 1) +
        ", \"n\": 5, \"p\": " + Doc("purse", "p", 1) + ", \"t2\": " + Doc("token", "t2", 1) + "}}");
    EXPECT_EQ(*a->GetHelperObject<Token>()->objectID, "t1");
    auto all = a->GetHelperObjects<Token>();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(*all[1]->objectID, "t2");
}

// Hits are read through the shared cache. Once updated_on 20 is stored over 10, the older answer
// gives amount 2 as well; the copy with updated_on 5 is not taken, so even its own answer gives 2
// and not 9.
TEST_F(AnswerTest, AnOlderAnswerReadsTheNewerCopyStoredLater) {
    auto older = Read("{\"hits\": {\"p\": " + Doc("purse", "p", 10, "\"amount\": 1") +
                      "}, \"order\": [\"p\"]}");
    auto newer = Read("{\"hits\": {\"p\": " + Doc("purse", "p", 20, "\"amount\": 2") +
                      "}, \"order\": [\"p\"]}");
    EXPECT_EQ(older->GetHit<Purse>("p")->amount, 2);
    auto stale = Read("{\"hits\": {\"p\": " + Doc("purse", "p", 5, "\"amount\": 9") +
                      "}, \"order\": [\"p\"]}");
    EXPECT_EQ(stale->GetHit<Purse>("p")->amount, 2)
        << "a copy that is not newer leaves the cached one";
}

// Each case spoils one field. A refusal must do both things: return nothing and fill in the error.
// Null is refused for "hits", though it is accepted for "order".
TEST_F(AnswerTest, ResourcesOfTheWrongKindCannotBeRead) {
    const char* cases[] = {
        R"({"hits": null, "order": []})",
        R"({"hits": {}, "order": "a"})",
        R"({"hits": {}, "order": [1]})",
        R"({"hits": {}, "order": [], "helper_objects": 3})",
        R"({"hits": {}, "order": [], "creation_key": 5})",
    };
    for (const char* json : cases) {
        TNServer::RecordResult error = TNServer::RecordResult::Ok();
        EXPECT_FALSE(
            ResponseObjectHandler::FromResources(Parse(json), server->GetServerCache(), &error))
            << json;
        EXPECT_FALSE(error.IsOk());
    }
}

TEST_F(AnswerTest, TheJsonFormRoundTrips) {
    auto a = Read("{\"hits\": {\"p\": " + Doc("purse", "p", 1) +
                  "}, \"order\": [\"p\", \"q\"], \"creation_key\": \"k\"}");
    const auto table = a->GenerateHashTable();
    // This handler shares the cache that already holds "p", so the final read does not prove that
    // the table carries the document itself.
    ResponseObjectHandler b(&server->GetServerCache());
    b.LoadFromHashtable(table);
    EXPECT_EQ(b.GetOrder(), a->GetOrder());
    EXPECT_EQ(b.GetCreationTime(), a->GetCreationTime());
    EXPECT_EQ(b.GetCreationKey(), "k");
    EXPECT_TRUE(b.GetHit<Purse>("p"));
}

// Needs a registry in which Token has no earlier name: had "token" been registered first,
// GetObjectType would give that instead of "player".
TEST(ServerObjectFactoryTest, TheFirstRegistrationOfANameWins) {
    TNServer::ServerObjectFactory::RegisterType<Token>("player");
    TNServer::ServerObjectFactory::RegisterType<Purse>("player");
    TNServer::ServerObjectFactory::RegisterType<Token>("token_again");
    EXPECT_TRUE(std::dynamic_pointer_cast<Token>(
        TNServer::ServerObjectFactory::CreateInstance(std::string("player"))));
    EXPECT_FALSE(TNServer::ServerObjectFactory::CreateInstance(std::string("nobody")));
    EXPECT_FALSE(TNServer::ServerObjectFactory::CreateInstance(std::nullopt));
    EXPECT_EQ(TNServer::ServerObjectFactory::GetObjectType(typeid(Token)), "player")
        << "the first name of a class";
    // Purse's only registration here was under a name already taken, so the class is left with no
    // name at all.
    EXPECT_EQ(TNServer::ServerObjectFactory::GetObjectType(typeid(Purse)), std::nullopt);
    EXPECT_EQ(TNServer::ServerObjectFactory::GetObjectType(typeid(TNServer::ServerObjectDocument)),
              std::nullopt);
}
