#pragma once
// Fixture of the disk-cache tests: the backend fixture plus a bank and an inventory document
// type, an assets folder of the test's own (for the packaged copies and diffs) and helpers that
// restart the backend client on the same data folder.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "BackendTestSupport.h"
#include "backend/Cache/PrefixedGZip.h"
#include "engine/io/Assets.h"
#include "engine/io/Files.h"
#include "engine/io/Preferences.h"

namespace BackendTest {

struct TestBank : TNServer::ServerObjectDocument {
    std::int32_t balance = 0;
    TNServer::Text note;
    void AddMappings() override {
        ServerObjectDocument::AddMappings();
        AddMapping("balance", &TestBank::balance);
        AddMapping("note", &TestBank::note);
    }
};
struct TestInventory : TNServer::ServerObjectDocument {
    std::int32_t slots = 0;
    void AddMappings() override {
        ServerObjectDocument::AddMappings();
        AddMapping("slots", &TestInventory::slots);
    }
};
/// A document class nobody registers.
struct StrayDocument : TNServer::ServerObjectDocument {
    void AddMappings() override { ServerObjectDocument::AddMappings(); }
};

class CacheFixture : public BackendFixture {
protected:
    void SetUp() override {
        BackendFixture::SetUp();
        RegisterTypes();
        Engine::Files::CreateDirectories(assets / "Resources" / "Configs" / "Diffs");
        Engine::Files::WriteAllText(assets / "manifest.json", "{}");
        Engine::Assets::SetRoot(assets.Path());
    }
    /// The test's bank and inventory take the kept type names before the framework's own
    /// registrations (the first registration of a name wins).
    void RegisterTypes() {
        TNServer::ServerObjectFactory::ResetForTesting();
        TNServer::ServerObjectFactory::RegisterType<TestBank>("bank");
        TNServer::ServerObjectFactory::RegisterType<TestInventory>("base_inventory");
        TNServer::ServerObjectFactory::RegisterType<Purse>("purse");
        TNServer::ServerObjectFactory::RegisterType<GoldPurse>("gold_purse");
        TNServer::ServerObjectFactory::RegisterType<Token>("token");
        server->RegisterServerObjects();
    }

    /// Stores a document the way an answer does, marked for disk when asked.
    std::shared_ptr<TNServer::ServerObjectDocument> Store(const std::string& json,
                                                          bool forDisk = true) {
        const auto table = Parse(json);
        auto doc =
            TNServer::ServerObjectFactory::CreateInstance(*table.Find("object_type")->GetString());
        EXPECT_TRUE(doc) << json;
        if (!doc) return nullptr;
        EXPECT_TRUE(doc->ParseResponse(table, true).IsOk());
        doc->SetWriteToDisk(forDisk);
        server->GetServerCache().SetObject(*doc->objectID, doc);
        return doc;
    }
    /// A new backend client on the same data folder, its player known, nothing loaded yet.
    void NewServer() {
        server = std::make_unique<TNServer::Server>();
        server->GetServerCache().SetFolder(data.Path());
        server->GetAuthDetails().authPlayerId = "player-1";
    }
    /// A restart with an unchanged app version: the disk copy is loaded as it is.
    void Restart() {
        NewServer();
        server->GetServerCache().LoadCache();
    }
    bool Write() { return server->GetServerCache().WriteOutSerializeCache(false); }

    std::filesystem::path File(const char* name) const { return data / name; }
    std::vector<std::uint8_t> Bytes(const char* name) const {
        return Engine::Files::ReadAllBytes(File(name)).value_or(std::vector<std::uint8_t>{});
    }
    /// The balance of bank "b" that a generation file holds; -1 when it holds none.
    std::int32_t BalanceIn(const char* name) {
        auto content = TNServer::Cache::PrefixedGZip::Unpack(Bytes(name));
        if (!content) return -1;
        TNServer::ServerCache probe([] { return std::int64_t{0}; });
        if (!probe.RestoreSerialized(*content)) return -1;
        auto item = probe.GetObject(std::string("b"));
        auto bank = item ? std::dynamic_pointer_cast<TestBank>(item->objectData) : nullptr;
        return bank ? bank->balance : -1;
    }
    std::int32_t Balance() {
        auto item = server->GetServerCache().GetObject(std::string("b"));
        auto bank = item ? std::dynamic_pointer_cast<TestBank>(item->objectData) : nullptr;
        return bank ? bank->balance : -1;
    }
    /// Writes bank "b" with the balance as a new generation.
    void WriteBalance(std::int32_t balance) {
        Store(Doc("bank", "b", 100 + balance, "\"balance\": " + std::to_string(balance)));
        if (auto item = server->GetServerCache().GetObject(std::string("b"))) {
            std::dynamic_pointer_cast<TestBank>(item->objectData)->balance = balance;
        }
        ASSERT_TRUE(Write());
    }
    void Package(const std::string& relative, const std::string& content) {
        const auto path = assets / "Resources" / relative;
        Engine::Files::CreateDirectories(path.parent_path());
        ASSERT_TRUE(Engine::Files::WriteAllText(path, content));
        Engine::Assets::SetRoot(assets.Path());
    }

    TestSupport::TempFolder assets;
};

}  // namespace BackendTest
