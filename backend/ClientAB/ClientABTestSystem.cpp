/*
 * Puts an install into one group per test by a weighted draw and remembers the choice in the save
 * store. Initialise supplies the tests, AssignGroups walks them and calls SelectGroupForTest for
 * those with nothing stored, and GetGroupIDFromTestID later reads the stored id back. The save
 * store holds the group's id, whereas the table returned to the caller holds its letter.
 */
#include "backend/ClientAB/ClientABTestSystem.h"

#include <random>

#include "core/Locator/CoreAccess.h"
#include "core/Revovavo.h"
#include "engine/io/Log.h"

namespace TNServer::ClientAB {

namespace {
float DefaultUnitRandom() {
    // The generator is seeded once and shared by all later draws; nothing locks it, so it relies
    // on the main-thread rule.
    static std::mt19937 s_generator{std::random_device{}()};
    std::uniform_real_distribution<float> unit(0.f, 1.f);
    return unit(s_generator);
}
}  // namespace

ClientABTestSystem::ClientABTestSystem() : m_random(DefaultUnitRandom) {}

void ClientABTestSystem::Initialise(IServer::IDelegate* serverInterface) {
    // A null interface leaves an asset set earlier through SetClientAB in place.
    if (serverInterface) m_clientAB = serverInterface->GetClientAB();
}

std::string ClientABTestSystem::GetGroupIDFromTestID(const std::string& testId) const {
    if (testId.empty()) return {};
    auto* core = TNCore::Revovavo::Instance().Core();
    return core ? core->GetString(AB_TEST_GROUP, "", testId) : std::string();
}

ClientABTestSystem::Selection ClientABTestSystem::SelectGroupForTest(
    const ClientABTest& test) const {
    float sum = 0.f;
    for (const ClientABTestGroup& group : test.groups) sum += group.weight;
    // With weights 1 and 3 the sum is 4. A random 0.25 gives a draw of 1, which the first group
    // reaches, so "A"; 0.5 gives 2, which only the second reaches at 4, so "B".
    const float draw = (m_random ? m_random() : 0.f) * sum;
    float running = 0.f;
    for (std::size_t i = 0; i < test.groups.size(); ++i) {
        running += test.groups[i].weight;
        // A group of weight 0 can never be drawn, also not by a draw of exactly 0.
        if (test.groups[i].weight > 0.f && running >= draw) {
            return {test.groups[i].clientID, std::string(1, static_cast<char>('A' + i))};
        }
    }
    // Reached when there are no groups or all weights are 0. Two such groups give "C" with no id,
    // so callers must test clientID before using the letter.
    return {std::nullopt, std::string(1, static_cast<char>('A' + test.groups.size()))};
}

std::optional<TNCore::Utils::JsonTable> ClientABTestSystem::AssignGroups() {
    if (!m_clientAB) return std::nullopt;
    auto* core = TNCore::Revovavo::Instance().Core();
    std::optional<TNCore::Utils::JsonTable> assigned;
    for (const ClientABTest& test : m_clientAB->clientABTests) {
        if (test.testID.empty()) continue;
        const std::string stored =
            core ? core->GetString(AB_TEST_GROUP, "", test.testID) : std::string();
        // A stored group wins over a new draw, so changing the weights later does not move an
        // install that already has one.
        if (!stored.empty() || !test.assignPlayers) continue;
        const Selection selection = SelectGroupForTest(test);
        if (!selection.clientID) {
            // A letter past the last group names no group: the backend must not hear of it.
            Engine::Log::Warning("client A/B test '" + test.testID +
                                 "' has no group that can be drawn; not assigned");
            continue;
        }
        // The table is created on the first assignment only, so the caller can tell "nothing
        // assigned now" from a result to send.
        if (!assigned) assigned.emplace();
        assigned->Set(test.testID, TNCore::Utils::JsonValue(selection.letter));
        if (core) core->SetString(AB_TEST_GROUP, *selection.clientID, test.testID);
    }
    return assigned;
}

}  // namespace TNServer::ClientAB
