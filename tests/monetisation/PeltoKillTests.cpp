// Offline pages under SIGKILL: a child process logs events and pauses in a loop with no backend
// user id (each pause writes one page) and is killed at a moment it chooses nothing about. After
// each kill a restart with a user id uploads the pages: every page the child had finished is
// uploaded whole and once, and no event is uploaded twice over the whole run.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <set>

#include "AnalyticsFixture.h"
#include "monetisation/Analytics/PeltoProvider.h"
#include "settings/GameSettingsEvents.h"

namespace {

using TNAnalytics::PeltoProvider;

constexpr int KILLS = 30;

/// The child: pages of `perPage` events numbered from `firstId`; after each page it reports the
/// last id written. Never returns.
[[noreturn]] void LogAndPauseForever(int report, std::int64_t firstId, int perPage) {
    PeltoProvider pelto;
    std::int64_t id = firstId;
    for (;;) {
        for (int i = 0; i < perPage; ++i) {
            TNAnalytics::ParamTable parameters;
            parameters.Set("id", TNCore::Utils::JsonValue(id++));
            pelto.LogEvent("kill_test", &parameters);
        }
        pelto.FlushSession();
        const std::int64_t last = id - 1;
        if (write(report, &last, sizeof(last)) != static_cast<ssize_t>(sizeof(last))) _exit(0);
    }
}

class PeltoKillTest : public AnalyticsTests::AnalyticsFixture {};

TEST_F(PeltoKillTest, AKillAtAnyMomentLosesNoCountedPageAndSendsNoneTwice) {
    std::set<std::int64_t> uploaded;
    std::size_t uploadsSeen = 0;
    for (int round = 0; round < KILLS; ++round) {
        const std::int64_t firstId = std::int64_t(round) * 1000000;
        const int perPage = 1 + round % 7;
        int pipeEnds[2];
        ASSERT_EQ(pipe(pipeEnds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeEnds[0]);
            LogAndPauseForever(pipeEnds[1], firstId, perPage);
        }
        close(pipeEnds[1]);
        // Let the child finish a few pages, then kill it wherever it is in the next one.
        const int pagesBeforeKill = 1 + round % 4;
        std::int64_t lastCounted = firstId - 1;
        for (int i = 0; i < pagesBeforeKill; ++i) {
            std::int64_t last = 0;
            ASSERT_EQ(read(pipeEnds[0], &last, sizeof(last)), static_cast<ssize_t>(sizeof(last)));
            lastCounted = last;
        }
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        close(pipeEnds[0]);
        ASSERT_TRUE(WIFSIGNALED(status));

        // The restart, with the player known.
        PeltoProvider restarted;
        restarted.SetUserId("player-1");
        TNGameSettings::GameSettingsEvents::SendGameSettingsUpdatedEvent();
        const auto uploads = m_server.Uploads();
        std::int64_t highest = firstId - 1;
        for (; uploadsSeen < uploads.size(); ++uploadsSeen) {
            const auto& page = uploads[uploadsSeen];
            ASSERT_EQ(page.size(), static_cast<std::size_t>(perPage)) << "a whole page";
            for (const auto& record : page) {
                // Read back by its text: a small id comes back as a 32-bit integer.
                double number = -1;
                const auto* parameters = record.Find("parameters");
                const auto* value = parameters ? parameters->Find("id") : nullptr;
                ASSERT_TRUE(value && value->TryGetNumber(number));
                const auto id = static_cast<std::int64_t>(number);
                EXPECT_TRUE(uploaded.insert(id).second) << "event " << id << " sent twice";
                highest = std::max(highest, id);
            }
        }
        EXPECT_GE(highest, lastCounted) << "round " << round << ": a counted page was lost";
        for (std::int64_t id = firstId; id <= highest; ++id)
            EXPECT_TRUE(uploaded.count(id)) << "round " << round << ": event " << id << " lost";
        EXPECT_TRUE(restarted.LocalStorage().PageNumbers().empty());
        if (HasFailure()) return;
    }
}

}  // namespace
