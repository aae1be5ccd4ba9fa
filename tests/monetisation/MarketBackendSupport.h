#pragma once
// One launch of the economy against the loopback backend, as the game's start-up makes it: a
// World whose frames drive the request queue, the backend client with its credentials and cache
// in a data folder, and the market. The data folder survives the launch, so the next launch (in
// this process or another) is a restart.

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "EconomyFixture.h"
#include "backend/Request.h"
#include "backend/ResponseObjectHandler.h"
#include "backend/Server.h"
#include "backend/ServerSettings.h"
#include "core/Revovavo.h"
#include "engine/io/Preferences.h"
#include "engine/scene/World.h"
#include "engine/web/WebClient.h"
#include "monetisation/Economy/MarketEvents.h"
#include "monetisation/Economy/MarketManager.h"
#include "platform/Services.h"
#include "platform/desktop/DesktopCredentialStore.h"
#include "support/TestContext.h"

namespace EconomyTests {

class MarketSession {
public:
    /// `connected` answers the journal's network test (offline play keeps everything local).
    MarketSession(const std::filesystem::path& data, const std::string& baseUrl,
                  const std::string& caFile, std::function<bool()> connected = nullptr) {
        TestSupport::UseDataFolder(data);
        RegisterEconomyTypes();
        Platform::Services::Install<Platform::ICredentialStore>(
            std::make_shared<Platform::DesktopCredentialStore>(data));
        world = std::make_unique<Engine::World>();
        Engine::WebClient::Of(*world).SetExtraCaFile(caFile);
        TNServer::ServerSettings::Current().liveBaseURI = baseUrl;
        TNServer::ServerSettings::Current().testBaseURI = baseUrl + "test/";
        TNServer::ServerSettings::Current().transportTimeoutSeconds = 3600.f;
        server = std::make_unique<TNServer::Server>();
        server->Initialise(nullptr);
        TNCore::Revovavo::Instance().InitialiseServerRevovavo(server.get(), nullptr);
        if (server->GetAuthPlayerId().empty()) CreatePlayer();
        TNMarket::MutationHistoryManager::Links links;
        links.isConnected = std::move(connected);
        market = std::make_unique<TNMarket::MarketManager>(nullptr, std::move(links));
        TNCore::Revovavo::Instance().InitialiseMarketRevovavo(market.get());
        TNMarket::MarketEvents::BankFetched.Add(Engine::HandlerKey(this), [this] { ++freshBanks; });
        market->Initialise(nullptr);
    }
    ~MarketSession() {
        TNMarket::MarketEvents::BankFetched.Remove(Engine::HandlerKey(this));
        TNCore::Revovavo::Instance().Reset();
        market.reset();
        server.reset();
        world.reset();
        // As the game's quit path does.
        (void)Engine::Preferences::Default().Save();
        Engine::Preferences::ResetDefaultForTesting();
    }

    /// Frames until `done` holds (at most 30 s of wall time); true when it held.
    bool Pump(const std::function<bool()>& done) {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < giveUp) {
            if (done()) return true;
            Frame();
        }
        return done();
    }
    void Frame() {
        world->Tick(0.01f);
        Engine::WebClient& client = Engine::WebClient::Of(*world);
        if (client.PendingCount() > 0)
            client.WaitForActivity(1);
        else
            std::this_thread::yield();
    }
    /// Until the journal holds nothing unacknowledged, a fresh bank answer has arrived and no
    /// request is left in the queue.
    bool Resync() {
        return Pump([this] {
            return market->Journal().PendingEntries().empty() && freshBanks > 0 &&
                   server->GetRequestQueue().Keys().empty();
        });
    }
    std::int64_t Coins() { return market->GetBalanceForCurrency("coin"); }
    std::string PlayerId() const { return server->GetAuthPlayerId(); }

    std::unique_ptr<Engine::World> world;
    std::unique_ptr<TNServer::Server> server;
    std::unique_ptr<TNMarket::MarketManager> market;
    int freshBanks = 0;

private:
    void CreatePlayer() {
        TNServer::Request r;
        r.method = "POST";
        r.endpoint = "users";
        r.forceDoRequest = true;
        bool done = false;
        server->QueueRequest(
            r, "player", [&](const TNCore::Utils::JsonTable&) { done = true; },
            [&](const TNServer::ResponseObjectHandler& a) {
                server->SaveNewPlayerCreatedAuthDetails(a);
                done = true;
            },
            nullptr, 0, -1.f);
        Pump([&] { return done; });
    }
};

}  // namespace EconomyTests
