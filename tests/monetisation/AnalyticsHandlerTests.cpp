// The analytics handler: the provider order, sampling lists from the settings (and from no later
// settings update than the first), the text filter, parameter tables that cannot be built, and
// progression events, which pass every list.

#include <gtest/gtest.h>

#include "AnalyticsFixture.h"
#include "monetisation/Analytics/AnalyticsHandler.h"
#include "settings/GameSettingsEvents.h"
#include "support/LogCapture.h"

namespace {

using AnalyticsTests::JournalProvider;
using AnalyticsTests::SettingsFrom;
using TNAnalytics::AnalyticsHandler;
using Param = TNAnalytics::IAnalyticsHandler::Param;

// Runs the analytics handler against four journal-writing providers and checks who receives an
// event, with which parameters, and when nothing is sent. A test puts settings into the shared
// settings double, builds a handler, sends events and compares the journal with "provider:event"
// entries in provider order. Settings count at initialisation, so they are set before the handler
// is built, except where a test announces an update itself. The journal belongs to the fixture and
// the providers only point to it, so a handler must not outlive its test.
class AnalyticsHandlerTest : public AnalyticsTests::AnalyticsFixture {
protected:
    /// A handler whose four providers carry the product names and write to m_journal.
    std::unique_ptr<AnalyticsHandler> MakeHandler() {
        auto handler = std::make_unique<AnalyticsHandler>([this] {
            std::vector<std::unique_ptr<TNAnalytics::Provider>> providers;
            // The order matters: tests compare journal entries in this order and reach providers
            // by index, 0 for Pelto up to 3 for Facebook.
            for (const char* name : {"Pelto", "Tenjin", "GA", "Facebook"})
                providers.push_back(std::make_unique<JournalProvider>(name, &m_journal));
            return providers;
        });
        handler->Initialize(std::nullopt);
        // Drops whatever initialisation wrote, so a test sees only the results of its own calls.
        m_journal.clear();
        return handler;
    }
    // The cast is unchecked and holds only for handlers from MakeHandler, whose providers are all
    // JournalProvider objects. A default-built handler carries other types.
    JournalProvider& ProviderOf(AnalyticsHandler& handler, std::size_t index) {
        return static_cast<JournalProvider&>(*handler.Providers()[index]);
    }
    std::vector<std::string> m_journal;
};

TEST_F(AnalyticsHandlerTest, TheProductRegistersPeltoTenjinGAAndFacebookInThatOrder) {
    // Built without a provider factory, so this handler registers its own providers and not the
    // journal doubles.
    AnalyticsHandler handler;
    handler.Initialize(std::string("player-1"));
    std::vector<std::string> names;
    for (const auto& provider : handler.Providers()) names.push_back(provider->GetName());
    EXPECT_EQ(names, (std::vector<std::string>{"Pelto", "Tenjin", "GA", "Facebook"}));
    EXPECT_EQ(handler.Providers()[0]->GetUserId(), "player-1");
}

// The name becomes part of the test's name, so it has to be unique and made of letters, digits or
// underscores. Receivers are listed in provider order.
struct SamplingCase {
    const char* name;
    const char* settings;
    const char* event;
    std::vector<std::string> receivers;
};

class SamplingLists : public AnalyticsHandlerTest,
                      public ::testing::WithParamInterface<SamplingCase> {};

TEST_P(SamplingLists, DecideWhichProvidersReceiveAnEvent) {
    // Must come before MakeHandler, which initialises the handler and thereby reads the lists.
    m_settings.settings = SettingsFrom(GetParam().settings);
    auto handler = MakeHandler();
    handler->SendEvent(GetParam().event);
    // Rebuilds the journal text from the row: receivers Pelto, Tenjin and GA with "session_length"
    // give three entries, from "Pelto:session_length" to "GA:session_length". A missing, extra or
    // misplaced receiver fails the comparison.
    std::vector<std::string> expected;
    for (const auto& receiver : GetParam().receivers)
        expected.push_back(receiver + ":" + GetParam().event);
    EXPECT_EQ(m_journal, expected);
}

// A white list restricts only the providers it names: Facebook gets "rate_us_pressed" and nothing
// else, while the other three get every event.
const char* const FACEBOOK_RATE_ONLY =
    R"({"analyticsSampling": {"samplingLists": [
        {"isWhiteList": true, "providers": ["Facebook"], "events": ["rate_us_pressed"]}]}})";

// Two white lists for one provider replace each other and do not add up: GA ends with "b" only, so
// "a" skips it. A white and a black list combine instead: Pelto may receive "a" and "b" by the
// first, but the second blocks "a", while GA, named only in the white list, still gets it.
INSTANTIATE_TEST_SUITE_P(
    , SamplingLists,
    ::testing::Values(
        SamplingCase{"NoSettingsRestrictNothing",
                     "{}",
                     "session_length",
                     {"Pelto", "Tenjin", "GA", "Facebook"}},
        SamplingCase{"WhiteListedEventReachesAll",
                     FACEBOOK_RATE_ONLY,
                     "rate_us_pressed",
                     {"Pelto", "Tenjin", "GA", "Facebook"}},
        SamplingCase{"OtherEventsSkipTheWhiteListedProvider",
                     FACEBOOK_RATE_ONLY,
                     "session_length",
                     {"Pelto", "Tenjin", "GA"}},
        SamplingCase{"TheLaterWhiteListWins",
                     R"({"analyticsSampling": {"samplingLists": [
                         {"isWhiteList": true, "providers": ["GA"], "events": ["a"]},
                         {"isWhiteList": true, "providers": ["GA"], "events": ["b"]}]}})",
                     "a",
                     {"Pelto", "Tenjin", "Facebook"}},
        SamplingCase{"WhiteAndBlackListBothApply",
                     R"({"analyticsSampling": {"samplingLists": [
                         {"isWhiteList": true, "providers": ["Pelto", "GA"], "events": ["a", "b"]},
                         {"isWhiteList": false, "providers": ["Pelto"], "events": ["a"]}]}})",
                     "a",
                     {"Tenjin", "GA", "Facebook"}},
        SamplingCase{"EmptyProvidersOrEventsChangeNothing",
                     R"({"analyticsSampling": {"samplingLists": [
                         {"isWhiteList": true, "providers": [], "events": ["a"]},
                         {"isWhiteList": true, "providers": ["Pelto"], "events": []}]}})",
                     "b",
                     {"Pelto", "Tenjin", "GA", "Facebook"}},
        SamplingCase{"NamesAreCaseSensitive",
                     R"({"analyticsSampling": {"samplingLists": [
                         {"isWhiteList": false, "providers": ["pelto"], "events": ["a"]},
                         {"isWhiteList": false, "providers": ["Tenjin"], "events": ["A"]}]}})",
                     "a",
                     {"Pelto", "Tenjin", "GA", "Facebook"}},
        // Bad input: wrong JSON kinds read as no lists; empty and repeated names are ignored,
        // so a list of only empty names never becomes an empty white list that silences all.
        SamplingCase{"ListsOfTheWrongKindAreNoLists",
                     R"({"analyticsSampling": {"samplingLists": "Facebook"}})",
                     "a",
                     {"Pelto", "Tenjin", "GA", "Facebook"}},
        SamplingCase{"NamesOfTheWrongKindAreNoNames",
                     R"({"analyticsSampling": {"samplingLists": [
                         {"isWhiteList": true, "providers": [1, 2], "events": {"a": 1}}]}})",
                     "a",
                     {"Pelto", "Tenjin", "GA", "Facebook"}},
        SamplingCase{"EmptyNamesAreIgnored",
                     R"({"analyticsSampling": {"samplingLists": [
                         {"isWhiteList": true, "providers": ["GA", ""], "events": ["", ""]}]}})",
                     "a",
                     {"Pelto", "Tenjin", "GA", "Facebook"}},
        SamplingCase{"RepeatedNamesCountOnce",
                     R"({"analyticsSampling": {"samplingLists": [
                         {"isWhiteList": false, "providers": ["GA", "GA"], "events": ["a", "a", ""]}]}})",
                     "a",
                     {"Pelto", "Tenjin", "Facebook"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnalyticsHandlerTest, SamplingFollowsTheFirstSettingsUpdateAndNoLaterOne) {
    auto handler = MakeHandler();
    m_settings.settings = SettingsFrom(FACEBOOK_RATE_ONLY);
    TNGameSettings::GameSettingsEvents::SendGameSettingsUpdatedEvent();
    // Proves that the first update reached Facebook, so the three entries checked below come from
    // its list being kept.
    ASSERT_TRUE(ProviderOf(*handler, 3).WhiteList().has_value());

    // These settings hold no lists. Had the second update been applied, Facebook would receive the
    // event too and the journal would have four entries.
    m_settings.settings = SettingsFrom("{}");
    TNGameSettings::GameSettingsEvents::SendGameSettingsUpdatedEvent();
    handler->SendEvent("session_length");
    EXPECT_EQ(m_journal, (std::vector<std::string>{"Pelto:session_length", "Tenjin:session_length",
                                                   "GA:session_length"}))
        << "the second update's lists are not applied";

    // A new initialisation reads the settings again and listens for one more update.
    handler->Initialize(std::nullopt);
    m_journal.clear();
    handler->SendEvent("session_length");
    // The current settings are the ones without lists, so all four providers receive the event
    // again.
    EXPECT_EQ(m_journal.size(), 4u);
}

TEST_F(AnalyticsHandlerTest, TextValuesAreFilteredAndNamesAndNumbersAreNot) {
    auto handler = MakeHandler();
    // Slash, hyphen and space in a text value each become an underscore, so "a/b-c d" arrives as
    // "a_b_c_d". The same characters in the event name and the parameter name stay. The value 1 <<
    // 40 does not fit in 32 bits, so it also shows that wide integers arrive uncut.
    handler->SendEvent("level-done/now", std::vector<Param>{{"the-name", "a/b-c d"},
                                                            {"count", std::int32_t(-3)},
                                                            {"big", std::int64_t(1) << 40},
                                                            {"on", true}});
    ASSERT_EQ(m_journal.front(), "Pelto:level-done/now");
    // This refers to the provider's stored copy, which the next event overwrites, so the table
    // must be read before another event is sent.
    const auto& table = *ProviderOf(*handler, 0).lastParameters;
    EXPECT_EQ(*table.Find("the-name")->GetString(), "a_b_c_d");
    EXPECT_EQ(*table.Find("count")->GetInt(), -3);
    EXPECT_EQ(*table.Find("big")->GetLong(), std::int64_t(1) << 40);
    EXPECT_TRUE(*table.Find("on")->GetBool());

    // The single-parameter overload has to filter as well; checking the last provider shows that
    // the filtered value gets that far.
    handler->SendEvent("one", "p", TNCore::Utils::JsonValue("x y"));
    EXPECT_EQ(*ProviderOf(*handler, 3).lastParameters->Find("p")->GetString(), "x_y");
    handler->SendEvent("none");
    // The journal provider stores no value only when it was handed a null pointer, so this tells a
    // missing table from an empty one.
    EXPECT_FALSE(ProviderOf(*handler, 3).lastParameters.has_value())
        << "no table, not an empty one";
}

TEST_F(AnalyticsHandlerTest, AParameterTableThatCannotBeBuiltDropsTheEventAndIsLogged) {
    TestSupport::LogCapture log;
    auto handler = MakeHandler();
    // A repeated parameter name loses the whole event; neither the first nor the second value is
    // sent.
    handler->SendEvent("twice", std::vector<Param>{{"a", 1}, {"a", 2}});
    handler->SendEvent("unnamed", std::vector<Param>{{"", 1}});
    handler->SendEvent("unnamed_single", "", TNCore::Utils::JsonValue(1));
    EXPECT_TRUE(m_journal.empty());
    // The message carries the event's name, so the count covers "twice" alone and not "unnamed",
    // which goes through the same overload.
    EXPECT_EQ(log.Count(Engine::LogLevel::Error,
                        "Analytic event twice with Param array contained errors. "),
              1);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "Analytic event unnamed_single with param "), 1);
}

TEST_F(AnalyticsHandlerTest, ProgressionPassesEveryListAndDisabledEventsStillFlush) {
    m_settings.settings = SettingsFrom(
        R"({"analyticsSampling": {"samplingLists": [
            {"isWhiteList": true, "providers": ["GA"], "events": ["rate_us_pressed"]}]}})");
    auto handler = MakeHandler();
    handler->SendProgressionEvent(4, 0, AnalyticsHandler::ProgressPhase::LEVEL_PROGRESS,
                                  AnalyticsHandler::ProgressState::COMPLETE, 0);
    EXPECT_EQ(std::count(m_journal.begin(), m_journal.end(), "GA:progression"), 1);
    // One entry per provider, GA included, although its white list names only "rate_us_pressed".
    EXPECT_EQ(m_journal.size(), 4u);

    m_journal.clear();
    handler->EnableEvents(false);
    // GA's white list lets this event through and the others have no list, so the silence can only
    // come from the switch.
    handler->SendEvent("rate_us_pressed");
    handler->SendProgressionEvent(1, 0, AnalyticsHandler::ProgressPhase::LEVEL_PROGRESS,
                                  AnalyticsHandler::ProgressState::START, -1);
    // Passing false must write nothing; only true makes each provider flush, even while events are
    // disabled.
    handler->DoOnApplicationPause(false);
    EXPECT_TRUE(m_journal.empty());
    handler->DoOnApplicationPause(true);
    EXPECT_EQ(m_journal, (std::vector<std::string>{"Pelto:flush", "Tenjin:flush", "GA:flush",
                                                   "Facebook:flush"}));
}

}  // namespace
