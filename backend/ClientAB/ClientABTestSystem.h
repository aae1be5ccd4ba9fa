#pragma once
// Client A/B groups: for every test of the game's asset, each install is put once into one of
// the test's groups by a weighted random draw. The chosen group's id is kept in the save store
// ("AB_TEST_GROUP", sub-key: the test id); the groups drawn on the start that creates the backend
// player are sent with the creation as "client_ab_groups" (test id -> "A", "B", ... by the
// group's position). Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "backend/ClientAB/ClientABTestScriptable.h"
#include "core/Services/IClientABTestSystem.h"
#include "core/Utils/JsonValue.h"

namespace TNServer::ClientAB {

class ClientABTestSystem : public IClientABTestSystem {
public:
    /// A uniform random number in [0, 1].
    using UnitRandom = std::function<float()>;

    /// The result of one draw: the chosen group's id (none when no group could be chosen) and
    /// its letter.
    struct Selection {
        std::optional<std::string> clientID;
        std::string letter;
    };

    ClientABTestSystem();

    /// Takes the asset of the scene's `ServerInterface`; none leaves the system without tests.
    void Initialise(IServer::IDelegate* serverInterface) override;
    /// The stored group id of the test; empty for an empty test id or a test never assigned.
    std::string GetGroupIDFromTestID(const std::string& testId) const override;

    /// Draws and stores a group for every test not assigned yet whose `assignPlayers` is set;
    /// the drawn letters by test id, or none when no test was assigned now. A test without a
    /// group that can be chosen is left out and stays unassigned.
    std::optional<TNCore::Utils::JsonTable> AssignGroups();
    /// One weighted draw: the first group (of non-zero weight) whose running sum of weights
    /// reaches the drawn number. With no group to choose the id is none.
    Selection SelectGroupForTest(const ClientABTest& test) const;

    void SetClientAB(std::shared_ptr<const ClientABTestScriptable> clientAB) {
        m_clientAB = std::move(clientAB);
    }
    /// Replaces the random source (tests).
    void SetRandom(UnitRandom random) { m_random = std::move(random); }

    static constexpr const char* AB_TEST_GROUP = "AB_TEST_GROUP";

private:
    std::shared_ptr<const ClientABTestScriptable> m_clientAB;
    UnitRandom m_random;
};

}  // namespace TNServer::ClientAB
