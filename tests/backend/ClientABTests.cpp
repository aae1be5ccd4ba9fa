// Client A/B groups: the weighted draw, what is stored and what is sent with the player creation.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "RecordingBackend.h"
#include "backend/ClientAB/ClientABTestSystem.h"
#include "core/Revovavo.h"
#include "core/SaveData/SaveDataManager.h"
#include "engine/io/Preferences.h"
#include "support/TempFolder.h"

namespace {

using TNServer::ClientAB::ClientABTest;
using TNServer::ClientAB::ClientABTestScriptable;
using TNServer::ClientAB::ClientABTestSystem;

// Groups are named by their position, so "group0" or "group1" in an expectation tells which index
// was drawn. The weights are passed on as given, zeros included.
ClientABTest MakeTest(std::string id, std::vector<float> weights, bool assign = true) {
    ClientABTest t;
    t.testID = std::move(id);
    t.assignPlayers = assign;
    for (std::size_t i = 0; i < weights.size(); ++i)
        t.groups.push_back({"group" + std::to_string(i), weights[i]});
    return t;
}

// The injected unit value is scaled by the sum of the weights. With weights 1 and 3, 0.25 gives a
// draw of 1, which the first running sum reaches, while 0.26 gives 1.04 and falls to the second
// group.
TEST(ClientABDrawTest, TheFirstGroupWhoseRunningWeightReachesTheDrawIsChosen) {
    struct Case {
        std::vector<float> weights;
        float unit;
        std::optional<std::string> clientID;
        std::string letter;
    };
    // With weights 2, 0, 2 the running sums are 2, 2, 4: a draw of 2 stops at the first group, and
    // 2.04 passes over the weightless one to the third. When nothing can be drawn the client id is
    // absent but a letter still comes back, the one just past the last group: "A" for no groups,
    // "C" for two. A letter alone therefore does not show that a group was chosen.
    const std::vector<Case> cases = {
        {{1, 3}, 0.f, "group0", "A"},
        {{1, 3}, 0.25f, "group0", "A"},  // the draw equals the first running sum
        {{1, 3}, 0.26f, "group1", "B"},
        {{1, 3}, 1.f, "group1", "B"},
        {{1, 3, 0},
         1.f,
         "group1",
         "B"},                         // a draw equal to the sum: the last group of non-zero weight
        {{0, 2}, 0.f, "group1", "B"},  // a group of weight 0 is never drawn
        {{2, 0, 2}, 0.5f, "group0", "A"},
        {{2, 0, 2}, 0.51f, "group2", "C"},
        {{}, 0.5f, std::nullopt, "A"},
        {{0, 0}, 0.f, std::nullopt, "C"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.weights) + " at " + std::to_string(c.unit));
        ClientABTestSystem system;
        // Capturing the case by reference is fine here because the system does not outlive the
        // loop pass.
        system.SetRandom([&] { return c.unit; });
        const auto selection = system.SelectGroupForTest(MakeTest("t", c.weights));
        EXPECT_EQ(selection.clientID, c.clientID);
        EXPECT_EQ(selection.letter, c.letter);
    }
}

TEST(ClientABDrawTest, WithWeightsOneAndThreeAboutAQuarterOfInstallsGetTheFirstGroup) {
    ClientABTestSystem system;  // the system's own random source
    const ClientABTest test = MakeTest("t", {1, 3});
    int first = 0;
    // The share of first groups has a standard deviation of sqrt(0.25 * 0.75 / 4000), about
    // 0.0068, which is what the tolerance of 0.05 is measured against.
    const int draws = 4000;
    for (int i = 0; i < draws; ++i) first += system.SelectGroupForTest(test).letter == "A" ? 1 : 0;
    // Seven standard deviations either side: a wrong draw range fails, chance does not.
    EXPECT_NEAR(static_cast<double>(first) / draws, 0.25, 0.05);
}

// The first test leaves out "assignPlayers" and is expected to be on, so the key defaults to true;
// the second switches it off. The refused texts cover a negative weight, a weight given as text,
// an object where the list belongs and a root that is not an object.
TEST(ClientABAssetTest, TheAssetReadsItsTestsAndRefusesABadWeight) {
    std::string error;
    auto asset = ClientABTestScriptable::FromText(
        R"({"clientABTests": [{"testID": "shop", "groups": [{"clientID": "grid", "weight": 1}, {"clientID": "list", "weight": 3.5}]},
                               {"assignPlayers": false, "testID": "off", "groups": []}]})",
        error);
    ASSERT_TRUE(asset) << error;
    ASSERT_EQ(asset->clientABTests.size(), 2u);
    EXPECT_TRUE(asset->clientABTests[0].assignPlayers);
    EXPECT_EQ(asset->clientABTests[0].groups[1].clientID, "list");
    // 3.5 has an exact float value, so comparing for equality is sound.
    EXPECT_EQ(asset->clientABTests[0].groups[1].weight, 3.5f);
    EXPECT_FALSE(asset->clientABTests[1].assignPlayers);
    for (const char* bad :
         {R"({"clientABTests": [{"testID": "t", "groups": [{"clientID": "a", "weight": -1}]}]})",
          R"({"clientABTests": [{"testID": "t", "groups": [{"clientID": "a", "weight": "1"}]}]})",
          R"({"clientABTests": {}})", "[1]"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(ClientABTestScriptable::FromText(bad, error));
        EXPECT_FALSE(error.empty());
    }
}

// The system under test is never handed a save store; the fixture registers one with the Revovavo
// singleton instead. Calling StartStore again plays the part of a restart, since what was saved
// lives on in the preferences file.
class ClientABStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_preferences = std::make_unique<Engine::Preferences>(m_folder.Path() / "prefs.sqlite");
        StartStore();
    }
    void TearDown() override {
        // The singleton was given a raw pointer to the store, so it has to let go before the store
        // is destroyed.
        TNCore::Revovavo::Instance().Reset();
        m_store.reset();
    }
    /// A new save store over the same preferences, as the next start makes.
    void StartStore() {
        // Saving first puts the old store's values into the preferences, where its successor can
        // read them. On the first call, from SetUp, there is no store yet.
        if (m_store) m_store->Save();
        TNCore::Revovavo::Instance().Reset();
        m_store =
            std::make_unique<TNCore::SaveData::SaveDataManager>("1.2.1.1101", m_preferences.get());
        // The store is initialised before the singleton gets it, so nobody can reach it through
        // there half set up.
        m_store->Initialise(nullptr);
        TNCore::Revovavo::Instance().InitialiseCoreRevovavo(m_store.get(), nullptr, nullptr,
                                                            nullptr, nullptr, nullptr);
    }
    std::unique_ptr<ClientABTestSystem> System(std::vector<ClientABTest> tests, float unit) {
        auto asset = std::make_shared<ClientABTestScriptable>();
        asset->clientABTests = std::move(tests);
        auto system = std::make_unique<ClientABTestSystem>();
        system->SetClientAB(asset);
        // The unit value is captured by copy because the lambda lives on in the returned system
        // after this call ends.
        system->SetRandom([unit] { return unit; });
        return system;
    }

    // Members are destroyed in reverse order, and that order matters: the store points at the
    // preferences, and the preferences keep their file in the folder.
    TestSupport::TempFolder m_folder;
    std::unique_ptr<Engine::Preferences> m_preferences;
    std::unique_ptr<TNCore::SaveData::SaveDataManager> m_store;
};

// A unit of 0.9 draws 3.6 of 4 for "shop" and 1.8 of 2 for "colour", so both land in their second
// group: letter B is sent and "group1" is stored. The test with an empty id and the one with
// assignment switched off are passed over, and asking for their group gives an empty string.
TEST_F(ClientABStoreTest, EachTestIsAssignedOnceAndStoresTheGroupIdNotTheLetter) {
    const std::vector<ClientABTest> tests = {MakeTest("shop", {1, 3}), MakeTest("", {1}),
                                             MakeTest("off", {1}, false),
                                             MakeTest("colour", {1, 1})};
    auto system = System(tests, 0.9f);
    const auto sent = system->AssignGroups();
    ASSERT_TRUE(sent);
    EXPECT_EQ(BackendTest::RecordingBackend::Json(*sent), R"({"shop":"B","colour":"B"})");
    EXPECT_EQ(system->GetGroupIDFromTestID("shop"), "group1");
    EXPECT_EQ(system->GetGroupIDFromTestID("colour"), "group1");
    EXPECT_EQ(system->GetGroupIDFromTestID("off"), "");
    EXPECT_EQ(system->GetGroupIDFromTestID(""), "");
    EXPECT_FALSE(system->AssignGroups()) << "every test is stored: nothing more to send";

    StartStore();
    // With a unit of 0 a new draw would choose "group0", so reading "group1" below shows that the
    // stored group was used.
    auto restarted = System(tests, 0.f);
    EXPECT_FALSE(restarted->AssignGroups()) << "the stored groups survive a restart";
    EXPECT_EQ(restarted->GetGroupIDFromTestID("shop"), "group1");
}

// Groups that are missing and groups that all weigh 0 are treated alike. Such a test does not hold
// up the others: "shop", with its single group, is still assigned and sent.
TEST_F(ClientABStoreTest, ATestWithoutAGroupToDrawIsNeitherSentNorStored) {
    auto system =
        System({MakeTest("empty", {}), MakeTest("zero", {0, 0}), MakeTest("shop", {1})}, 0.5f);
    const auto sent = system->AssignGroups();
    ASSERT_TRUE(sent);
    EXPECT_EQ(BackendTest::RecordingBackend::Json(*sent), R"({"shop":"A"})");
    EXPECT_EQ(system->GetGroupIDFromTestID("empty"), "");
    EXPECT_EQ(system->GetGroupIDFromTestID("zero"), "");
}

TEST_F(ClientABStoreTest, WithoutAnAssetNothingIsAssigned) {
    ClientABTestSystem system;
    // A null asset is accepted, and AssignGroups then gives an empty result rather than an empty
    // set of groups to send.
    system.Initialise(nullptr);
    EXPECT_FALSE(system.AssignGroups());
}

}  // namespace
