// The game's real start-up scene against the loopback backend: the first run creates the
// player and then fetches the settings and the level list, all signed; the next run fetches the
// stored player instead of creating another.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "BackendGameTest.h"
#include "LoopbackBackend.h"
#include "support/platform/FakePlatform.h"

namespace {

class GameAgainstBackend : public TestSupport::BackendGameTest {};

TEST_F(GameAgainstBackend, TheFirstRunCreatesThePlayerAndFetchesItsDataAndTheNextRunFindsIt) {
    StartGame();
    ASSERT_TRUE(Pump([&] {
        return !Seen("POST", "/users").empty() && !Seen("GET", "/games-settings").empty() &&
               !Seen("GET", "/vantro/levels").empty();
    })) << "requests seen: "
        << m_backend->RequestCount();
    ASSERT_EQ(Seen("POST", "/users").size(), 1u);
    ASSERT_EQ(m_backend->Players().size(), 1u);
    const std::string id = m_backend->Players().begin()->first;
    EXPECT_EQ(m_platform->credentialStore->values["authPlayerId"], id);
    EXPECT_TRUE(AllSigned(Seen("GET", "/games-settings")));
    EXPECT_TRUE(AllSigned(Seen("GET", "/vantro/levels")));
    // The creation's advertising-id step: the desktop answer is uploaded for the new player.
    m_platform->advertisingId->AnswerPending();
    ASSERT_TRUE(Pump([&] { return !Seen("PUT", "/users/" + id).empty(); }));
    EXPECT_TRUE(AllSigned(Seen("PUT", "/users/" + id)));

    StartGame();
    ASSERT_TRUE(Pump([&] { return !Seen("GET", "/users/" + id).empty(); }));
    EXPECT_TRUE(AllSigned(Seen("GET", "/users/" + id)));
    EXPECT_EQ(Seen("POST", "/users").size(), 1u) << "the stored player is not created again";
    EXPECT_EQ(m_backend->Players().size(), 1u);
}

}  // namespace
