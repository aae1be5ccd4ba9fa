// The consent manager: who is asked and who may be tracked, the pop-up's decline and agree flows
// with the ads hearing the decision 2 s later, the backend's revocations, the reconciliation of
// the local answers with the backend record, and the device consent's timing.

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "ConsentFixture.h"
#include "core/Locator/GDPRAccess.h"
#include "core/Revovavo.h"
#include "engine/scene/Transform.h"
#include "monetisation/Analytics/SdkProviders.h"
#include "settings/GameSettingsEvents.h"

namespace ConsentTests {
namespace {

using TNGDPR::GDPRManager;
using TNGDPR::PopUpGDPR;

// Key of the device's own tracking answer, saved and uploaded separately from the answer to the
// consent version. Both must allow tracking before a player in the consent region may be tracked.
constexpr const char* DEVICE = GDPRManager::DEVICE_CONSENT;

// Looks the button up by its path below the pop-up's root. The result is null both when the path
// does not exist and when the object there has no button; the pop-up itself must not be null.
Engine::Button* ButtonUnder(PopUpGDPR* popup, const std::string& path) {
    Engine::Transform* t = popup->gameObject()->transform()->Find(path);
    return t ? t->gameObject()->GetComponent<Engine::Button>() : nullptr;
}

// --- Who is asked, who may be tracked -------------------------------------------------------

struct RegionCase {
    // One row of the decision table: the first group of fields sets up the start, the booleans
    // after the saved answer are what the manager must then report.
    const char* name;
    const char* region;
    bool enabled;
    bool tracking;
    // An empty optional means nothing is saved, which differs from a saved refusal: the first
    // makes the pop-up appear where the settings and region ask for it, the second counts as
    // answered and keeps it away.
    std::optional<bool> answered;  // the saved answer to the version's consent
    bool asks;
    bool canTrack;
    // Also true for a player outside the region who was never asked, so it does not prove that an
    // answer was saved.
    bool hasGivenConsent;
    bool hasAnswered;
};

// GoogleTest finds this overload by the argument's type and prints the case name in failure
// messages; without it the struct would be shown as raw bytes.
void PrintTo(const RegionCase& c, std::ostream* os) {
    *os << c.name;
}

class RegionAndCanTrack : public ConsentFixture,
                          public ::testing::WithParamInterface<RegionCase> {};

// Settings and saved answer have to be in place before Start, because the expectations are read
// straight after it. For InsideAgreedTrackingOff the saved answer is true and the device says no,
// so consent and answered are true while CanTrack is false.
TEST_P(RegionAndCanTrack, AsksAndDecidesByRegionSettingsAnswerAndDeviceTracking) {
    const RegionCase& c = GetParam();
    UseSettings(c.enabled);
    if (c.answered) SaveAnswer(VERSION, *c.answered, 1'600'000'000'000);
    Start(c.region, c.tracking);
    EXPECT_EQ(m_manager->OpenPopUp() != nullptr, c.asks);
    EXPECT_EQ(m_manager->CanTrack(), c.canTrack);
    EXPECT_EQ(m_manager->HasGivenConsent(), c.hasGivenConsent)
        << "only a player asked in the consent region can count as refusing";
    EXPECT_EQ(m_manager->HasAnsweredGDPR(), c.hasAnswered);
    // The SDK providers' gate answers the manager's decision.
    EXPECT_EQ(TNAnalytics::MayTrack(), c.canTrack);
    // The platform's own reporting switches at once, the ads 2 s later.
    ASSERT_FALSE(m_platform.usageReporting->applied.empty());
    // The third switch is the inverse of the other three: a player who may not be tracked gives
    // {false, false, true, false}.
    const Platform::UsageReportingSwitches expected{c.canTrack, c.canTrack, !c.canTrack,
                                                    c.canTrack};
    EXPECT_EQ(m_platform.usageReporting->applied.back(), expected);
    EXPECT_TRUE(m_ads->decisions.empty());
    // Slightly more than the 2 s delay, so the decision has arrived without the test depending on
    // the exact frame.
    StepSeconds(2.2f);
    ASSERT_FALSE(m_ads->decisions.empty());
    EXPECT_EQ(m_ads->decisions.back().canTrack, c.canTrack);
}

// An empty pair of braces in the fifth place is the unanswered state. The case names become part
// of the test names, so they must be unique and hold only characters GoogleTest accepts there. The
// US rows show that neither the device setting nor the consent setting matters outside the region.
INSTANTIATE_TEST_SUITE_P(
    Table, RegionAndCanTrack,
    ::testing::Values(
        RegionCase{"OutsideTheRegionTrackingOff", "US", true, false, {}, false, true, true, true},
        RegionCase{"OutsideTheRegionConsentOff", "US", false, true, {}, false, true, true, true},
        RegionCase{"AnEmptyRegionCountsAsInside", "", true, true, {}, true, false, false, false},
        RegionCase{"InsideConsentOffNoAnswer", "DE", false, true, {}, false, false, false, false},
        RegionCase{"InsideAgreedTrackingOn", "DE", true, true, true, false, true, true, true},
        RegionCase{"InsideAgreedTrackingOff", "FR", true, false, true, false, false, true, true},
        RegionCase{"InsideDeclined", "DE", true, true, false, false, false, false, true},
        RegionCase{"NorwayIsInTheDefaultList", "NO", true, true, {}, true, false, false, false},
        RegionCase{"IcelandIsInTheDefaultList", "IS", true, true, {}, true, false, false, false},
        RegionCase{"LiechtensteinLowerCase", "li", true, true, {}, true, false, false, false}),
    [](const ::testing::TestParamInfo<RegionCase>& info) { return std::string(info.param.name); });

// --- The pop-up's answers -------------------------------------------------------------------

class ConsentFlow : public ConsentFixture {
protected:
    // Compares whole journal lines, arguments included, so an event sent with other arguments is
    // not counted.
    int Count(const std::string& line) const {
        return static_cast<int>(std::count(m_calls.begin(), m_calls.end(), line));
    }
    /// An EU player's start, with the start-up decisions delivered and forgotten.
    PopUpGDPR* StartAsked(bool tracking = true) {
        Start("DE", tracking);
        // Must outlast the 2 s delay: otherwise the start-up decision would arrive after the clear
        // below and be counted as a result of the test's own presses.
        StepSeconds(3.f);
        m_ads->decisions.clear();
        return m_manager->OpenPopUp();
    }
};

TEST_F(ConsentFlow, DecliningSavesTheAnswerClosesThePopUpAndTheAdsHearNoConsent2sLater) {
    PopUpGDPR* popup = StartAsked();
    ASSERT_NE(popup, nullptr);
    Engine::Button* decline = ButtonUnder(popup, "Panel/NoThanksButton");
    ASSERT_NE(decline, nullptr);
    ASSERT_TRUE(decline->gameObject()->activeInHierarchy()) << "the settings allow declining";
    // Taken before the press so that the saved time and the uploaded device time can both be
    // compared with the moment of the answer, not with a later frame.
    const std::int64_t pressedAt = m_clock.GetEpochTimeMills();
    decline->Press();
    EXPECT_EQ(SavedAnswer(VERSION), false);
    EXPECT_EQ(SavedTime(VERSION), pressedAt);
    const auto sent = Uploads(VERSION);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].status, "refused");
    EXPECT_EQ(sent[0].deviceTime, pressedAt);
    EXPECT_TRUE(popup->IsClosing());
    while (m_manager->OpenPopUp()) Step();
    // Closing takes some frames after the press, and the 2 s run from the first frame without an
    // open pop-up, so this frame is the reference for the delay below.
    const int closedAt = m_frame;
    EXPECT_FALSE(m_platform.usageReporting->applied.back().collectionEnabled);
    // The delay is about 120 frames: after 114 nothing may have arrived, and after 10 more, 124 in
    // total, exactly one decision must have. The decision's own frame is then checked to lie
    // between 118 and 122 after closing.
    Step(114);
    EXPECT_TRUE(m_ads->decisions.empty()) << "not before 2 s";
    Step(10);
    ASSERT_EQ(m_ads->decisions.size(), 1u);
    EXPECT_FALSE(m_ads->decisions[0].canTrack);
    EXPECT_NEAR(m_ads->decisions[0].frame - closedAt, 120, 2);
    EXPECT_TRUE(m_manager->HasAnsweredGDPR());
    EXPECT_FALSE(m_manager->HasGivenConsent());
    EXPECT_EQ(Count("AnalyticsHandler.SendEvent(gdpr_popup_shown,[1])"), 1);
    EXPECT_EQ(Count("AnalyticsHandler.SendEvent(gdpr_no_thanks_pressed)"), 1);
    // The next player answer carries no record yet: the pop-up's upload is not repeated.
    TNGameSettings::GameSettingsEvents::SendGameSettingsUpdatedEvent();
    // A settings update and a handed-over record together start the reconciliation, and a null
    // record normally gets the local answer uploaded. Here the count stays at one because the
    // pop-up has already sent it in this run.
    m_manager->SetConsentRecord(nullptr);
    EXPECT_EQ(Uploads(VERSION).size(), 1u);
}

TEST_F(ConsentFlow, AgreeingNeedsTheTickKeepsThePopUpOnTheRevocationTextAndTracksAfterItCloses) {
    PopUpGDPR* popup = StartAsked();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->TextElements().size(), 3u) << "entry 0's link, entry 1's paragraph and link";
    Engine::Button* agree = popup->m_ok.Get();
    ASSERT_NE(agree, nullptr);
    EXPECT_FALSE(agree->IsInteractable());
    // Pressing the locked button must have no effect at all; the single analytics event counted at
    // the end covers this press too.
    agree->Press();
    EXPECT_FALSE(SavedAnswer(VERSION)) << "the agree button is locked until the tick";

    Engine::Button* tick = ButtonUnder(popup, "Panel/AcceptGroup/TickBox");
    ASSERT_NE(tick, nullptr);
    tick->Press();
    EXPECT_TRUE(agree->IsInteractable());
    EXPECT_EQ(popup->m_textOk->color(), Engine::Color(1.f, 1.f, 1.f, 1.f));
    tick->Press();
    EXPECT_FALSE(agree->IsInteractable()) << "unticking locks it again";
    // Third press of the tick box: on, off, on again, which leaves the agree button unlocked for
    // the real answer.
    tick->Press();

    agree->Press();
    EXPECT_EQ(SavedAnswer(VERSION), true);
    ASSERT_EQ(Uploads(VERSION).size(), 1u);
    EXPECT_EQ(Uploads(VERSION)[0].status, "consented");
    Step(30);
    EXPECT_EQ(m_manager->OpenPopUp(), popup) << "the pop-up stays open on how to revoke";
    EXPECT_EQ(popup->m_body->text(), "How to revoke");
    EXPECT_TRUE(popup->m_revokeGroup->activeSelf());
    EXPECT_FALSE(popup->m_acceptGroup->activeSelf());
    EXPECT_FALSE(popup->m_noThanks->activeSelf());
    EXPECT_TRUE(popup->TextElements().empty());
    // The same button is still there on the revocation text. Pressing it now must neither upload a
    // second answer nor send the agree event again.
    agree->Press();
    EXPECT_EQ(Uploads(VERSION).size(), 1u) << "one answer per pop-up";
    EXPECT_EQ(Count("AnalyticsHandler.SendEvent(gdpr_I_agree_ok_pressed,[1])"), 1);

    // Longer than the 2 s delay, which shows that the countdown starts when the pop-up closes and
    // not when the player agrees.
    StepSeconds(3.f);
    EXPECT_TRUE(m_ads->decisions.empty()) << "nothing changes while the pop-up is open";
    ClosePopUp();
    EXPECT_TRUE(m_platform.usageReporting->applied.back().collectionEnabled);
    StepSeconds(2.2f);
    ASSERT_EQ(m_ads->decisions.size(), 1u);
    EXPECT_TRUE(m_ads->decisions[0].canTrack);
    EXPECT_TRUE(m_manager->CanTrack());
}

// The player's agreement and the device's refusal are stored side by side; the refusal wins, so
// the one decision after closing is still a no.
TEST_F(ConsentFlow, AgreeingWithDeviceTrackingOffStillMayNotTrack) {
    PopUpGDPR* popup = StartAsked(false);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(m_manager->GetAnonIDFA().size(), 32u);
    // The refusal is saved under the device's key at start-up, before the player has touched the
    // pop-up.
    EXPECT_EQ(SavedAnswer(DEVICE), false);
    ButtonUnder(popup, "Panel/AcceptGroup/TickBox")->Press();
    popup->m_ok->Press();
    ClosePopUp();
    StepSeconds(2.2f);
    ASSERT_EQ(m_ads->decisions.size(), 1u);
    EXPECT_FALSE(m_ads->decisions[0].canTrack);
}

TEST_F(ConsentFlow, ThePopUpsLinksGoThroughTheOpenersSchemeCheck) {
    PopUpGDPR* popup = StartAsked();
    ASSERT_NE(popup, nullptr);
    for (const auto& element : popup->TextElements()) {
        auto* button = element->GetComponent<Engine::Button>();
        // The paragraph among the three text elements has no button and is skipped, which leaves
        // two links, opened in the order of the elements.
        if (button) button->Press();
    }
    EXPECT_EQ(m_platform.linkOpener->opened,
              (std::vector<std::string>{"https://vantro.example/privacy",
                                        "https://vantro.example/partners"}));
    // Calls the handler directly, to pass links that the pop-up's own elements do not carry. The
    // count of two from the presses above must not grow.
    popup->OnLinkPressed("javascript:alert(1)");
    popup->OnLinkPressed("");
    EXPECT_EQ(m_platform.linkOpener->opened.size(), 2u) << "unsafe and empty links open nothing";
}

TEST_F(ConsentFlow, WithoutPermissionToDeclineTheDeclineButtonIsHidden) {
    // Has to come before the start, since the pop-up is already built when StartAsked returns.
    // Without the permission the footer disappears together with the button.
    UseSettings(true, false);
    PopUpGDPR* popup = StartAsked();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(popup->m_noThanks->activeSelf());
    EXPECT_FALSE(popup->m_footer->gameObject()->activeSelf());
}

TEST_F(ConsentFlow, ThePopUpShowsOncePerRunAndAnAnsweredConsentNotAgain) {
    PopUpGDPR* popup = StartAsked();
    ASSERT_NE(popup, nullptr);
    ClosePopUp();  // closed without an answer
    // A pause and resume is the moment at which the pop-up could come back, as the consent is
    // still unanswered.
    m_manager->DoOnApplicationPause(true);
    m_manager->DoOnApplicationPause(false);
    EXPECT_EQ(m_manager->OpenPopUp(), nullptr) << "once per run";
    EXPECT_FALSE(m_manager->HasAnsweredGDPR());
}

// --- The backend's record -------------------------------------------------------------------

struct RevocationCase {
    const char* name;
    const char* consentID;
};

void PrintTo(const RevocationCase& c, std::ostream* os) {
    *os << c.name;
}

class AdminRevocation : public ConsentFixture,
                        public ::testing::WithParamInterface<RevocationCase> {};

// Runs once for each of the two consents: both start out granted, and revoking either one alone
// must be enough to stop tracking.
TEST_P(AdminRevocation, ResetsTheLocalAnswerAndItStaysRevokedAcrossResumes) {
    const std::string id = GetParam().consentID;
    SaveAnswer(VERSION, true, 1'600'000'000'000);
    Start("DE", true);
    EXPECT_TRUE(m_manager->CanTrack());
    // Handing over the record is not enough; it takes effect with the settings update on the next
    // line.
    m_manager->SetConsentRecord(Record({{id, "admin_revoked", 1'650'000'000'000}}));
    TNGameSettings::GameSettingsEvents::SendGameSettingsUpdatedEvent();
    EXPECT_EQ(SavedAnswer(id), false);
    // The saved time becomes 0 and does not take over the record's 1'650'000'000'000.
    EXPECT_EQ(SavedTime(id), 0);
    EXPECT_FALSE(m_manager->CanTrack());
    EXPECT_TRUE(m_manager->HasAnsweredGDPR()) << "a revoked consent counts as answered";
    StepSeconds(2.2f);
    EXPECT_FALSE(m_ads->decisions.back().canTrack);

    // The next resume asks the device again: it still allows tracking, and the revocation stands.
    m_manager->DoOnApplicationPause(true);
    m_manager->DoOnApplicationPause(false);
    // A changed device answer is normally saved with a new time, so without the revocation being
    // remembered this yes would overwrite the false and the 0 checked below.
    AnswerAdvertisingId(true);
    EXPECT_EQ(m_manager->OpenPopUp(), nullptr) << "the pop-up does not return";
    EXPECT_EQ(SavedAnswer(id), false);
    EXPECT_EQ(SavedTime(id), 0);
    EXPECT_FALSE(m_manager->CanTrack());
}

INSTANTIATE_TEST_SUITE_P(Consents, AdminRevocation,
                         ::testing::Values(RevocationCase{"TheVersion", "1.0"},
                                           RevocationCase{"TheDevice", "device_constent"}),
                         [](const ::testing::TestParamInfo<RevocationCase>& info) {
                             return std::string(info.param.name);
                         });

struct ReconcileCase {
    const char* name;
    std::vector<Upload> record;  // none: no record at all
    // Tells a null record apart from a record whose list is empty.
    bool noRecord;
    std::vector<std::string> sent;  // statuses uploaded for the version
};

// The time of the local answer; rows use one less and one more to put the backend's differing
// answer just before or just after it.
constexpr std::int64_t LOCAL_TIME = 1'600'000'000'000;

void PrintTo(const ReconcileCase& c, std::ostream* os) {
    *os << c.name;
}

class Reconciliation : public ConsentFixture,
                       public ::testing::WithParamInterface<ReconcileCase> {};

TEST_P(Reconciliation, TheLocalAnswerStandsAndIsSentAtMostOnce) {
    const ReconcileCase& c = GetParam();
    SaveAnswer(VERSION, true, LOCAL_TIME);
    Start("DE", true);
    const auto record = c.noRecord ? nullptr : Record(c.record);
    m_manager->SetConsentRecord(record);
    EXPECT_TRUE(Uploads(VERSION).empty()) << "reconciling waits for the settings";
    TNGameSettings::GameSettingsEvents::SendGameSettingsUpdatedEvent();
    // The player handler hands the record over again with every player answer.
    m_manager->SetConsentRecord(record);
    std::vector<std::string> statuses;
    for (const Upload& u : Uploads(VERSION)) {
        statuses.push_back(u.status);
        // The upload carries the time at which the player answered, not the time of sending.
        EXPECT_EQ(u.deviceTime, LOCAL_TIME);
    }
    EXPECT_EQ(statuses, c.sent);
    EXPECT_EQ(SavedAnswer(VERSION), true) << "a backend answer never overwrites the local one";
    EXPECT_EQ(SavedTime(VERSION), LOCAL_TIME);
    EXPECT_TRUE(m_manager->CanTrack());
    for (const Upload& u : Uploads()) EXPECT_FALSE(u.consentID.empty());
}

// The local yes is sent unless the record already holds the same answer, however old, or a
// different one given later. A refusal at LOCAL_TIME - 1 leads to one upload, one at LOCAL_TIME +
// 1 to none, and two older refusals still to just one. Elements with an unknown status or without
// an id are ignored.
INSTANTIATE_TEST_SUITE_P(
    Table, Reconciliation,
    ::testing::Values(
        ReconcileCase{"NoRecord", {}, true, {"consented"}},
        ReconcileCase{"NoElementOfTheConsent", {{"0.9", "refused", 1}}, false, {"consented"}},
        ReconcileCase{"TheSameAnswer", {{"1.0", "consented", 1}}, false, {}},
        ReconcileCase{
            "AnOlderDifferentAnswer", {{"1.0", "refused", LOCAL_TIME - 1}}, false, {"consented"}},
        ReconcileCase{"ALaterDifferentAnswer", {{"1.0", "refused", LOCAL_TIME + 1}}, false, {}},
        ReconcileCase{"TwoOlderDifferentAnswers",
                      {{"1.0", "refused", 1}, {"1.0", "refused", 2}},
                      false,
                      {"consented"}},
        ReconcileCase{"AnUnknownStatusIsNoAnswer", {{"1.0", "maybe", 1}}, false, {"consented"}},
        ReconcileCase{"AnUnknownStatusBesideTheSameAnswer",
                      {{"1.0", "consented", 1}, {"1.0", "", 2}},
                      false,
                      {}},
        ReconcileCase{"AnElementWithoutAnId", {{"", "refused", 1}}, false, {"consented"}}),
    [](const ::testing::TestParamInfo<ReconcileCase>& info) {
        return std::string(info.param.name);
    });

TEST_F(ConsentFixture, ConsentDataWithoutAVersionAsksNothingStoresNothingAndMayNotTrack) {
    StartWithData("DE", R"({"titleKey": "GDPR.Title", "version": "",
                            "bodyLinks": [{"bodyKey": "GDPR.Body1"}]})");
    EXPECT_EQ(m_manager->OpenPopUp(), nullptr);
    EXPECT_FALSE(m_manager->HasGivenConsent());
    EXPECT_FALSE(m_manager->HasAnsweredGDPR());
    EXPECT_FALSE(m_manager->CanTrack());
    // A record element whose id is as blank as the version must not be matched with it and taken
    // for a consent.
    m_manager->SetConsentRecord(Record({{"", "consented", 1}}));
    TNGameSettings::GameSettingsEvents::SendGameSettingsUpdatedEvent();
    // The device's answer does not depend on the consent data, so its uploads are allowed here.
    for (const Upload& u : Uploads()) EXPECT_EQ(u.consentID, DEVICE);
    EXPECT_FALSE(SavedAnswer(""));
}

TEST_F(ConsentFixture, MalformedConsentDataIsRefusedWithItsReason) {
    struct Row {
        const char* text;
        const char* reason;
    };
    const std::vector<Row> rows = {{"[]", "not a JSON object"},
                                   {"{\"version\": 2}", "\"version\" is not a text"},
                                   {"{\"bodyLinks\": {}}", "\"bodyLinks\" is not a list"},
                                   {"{\"bodyLinks\": [3]}", "is not a JSON object"},
                                   {"{\"bodyLinks\": [{\"link\": false}]}", "\"link\""}};
    for (const Row& row : rows) {
        std::string error;
        EXPECT_EQ(TNGDPR::GDPRData::FromText(row.text, error), nullptr) << row.text;
        // Searches for a part of the message only, so the wording around the reason may change
        // freely.
        EXPECT_NE(error.find(row.reason), std::string::npos) << row.text << ": " << error;
    }
    std::string error;
    // Counterpart to the refused rows: the packaged data must load, and its version must equal the
    // one the tests save answers under.
    auto data = TNGDPR::GDPRData::Load("Configs/GDPRData");
    ASSERT_NE(data, nullptr) << "the packaged data";
    EXPECT_EQ(data->version, VERSION);
    EXPECT_EQ(data->bodyLinks.size(), 2u);
}

// --- The device consent ---------------------------------------------------------------------

TEST_F(ConsentFixture, ASettingsUpdateBeforeTheAdvertisingIdAnswerWaitsForItsAnswer) {
    // The last argument leaves the advertising id request unanswered, so the settings update
    // arrives first.
    Start("DE", true, false);
    TNGameSettings::GameSettingsEvents::SendGameSettingsUpdatedEvent();
    EXPECT_TRUE(Uploads(DEVICE).empty()) << "the device has not said yet: no refusal is sent";
    AnswerAdvertisingId(true);
    ASSERT_EQ(Uploads(DEVICE).size(), 1u);
    EXPECT_EQ(Uploads(DEVICE)[0].status, "consented");
    EXPECT_EQ(Uploads(DEVICE)[0].deviceTime, SavedTime(DEVICE));
    // Every further settings update sends it again.
    TNGameSettings::GameSettingsEvents::SendGameSettingsUpdatedEvent();
    EXPECT_EQ(Uploads(DEVICE).size(), 2u);
}

TEST_F(ConsentFixture, AnUnchangedDeviceAnswerIsNotSavedAgainAndAChangedOneIs) {
    Start("DE", true);
    const std::int64_t first = SavedTime(DEVICE);
    EXPECT_EQ(SavedAnswer(DEVICE), true);
    // Lets time pass, so that saving the same answer again would show up as a different saved
    // time.
    Step(60);
    m_manager->DoOnApplicationPause(false);
    AnswerAdvertisingId(true);
    EXPECT_EQ(SavedTime(DEVICE), first);
    Step(60);
    m_manager->DoOnApplicationPause(false);
    AnswerAdvertisingId(false);
    EXPECT_EQ(SavedAnswer(DEVICE), false);
    EXPECT_GT(SavedTime(DEVICE), first);
}

TEST_F(ConsentFixture, TheManagerGoingAwayBeforeItsCallbacksLeavesThemHarmless) {
    Start("DE", true, false);
    ASSERT_NE(m_manager->OpenPopUp(), nullptr);
    // Destroys the manager while the pop-up is open and the advertising id request is pending. The
    // late answer and the 3 s, longer than the ads' delay, then give each leftover callback the
    // chance to run without its manager.
    m_manager.reset();
    TNCore::Revovavo::Instance().Reset();
    AnswerAdvertisingId(true);
    StepSeconds(3.f);
    EXPECT_TRUE(m_ads->decisions.empty());
}

}  // namespace
}  // namespace ConsentTests
