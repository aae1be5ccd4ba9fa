// The consent pop-up as a player meets it: the real start-up scene on the 720x1280 screen, the
// device in a region of the consent list or outside it, consent switched on by the settings.
// An EU player is asked at start-up and declines with the pop-up's own button; the ads hear "no
// consent" 2 s later. A player elsewhere is never asked and counts as consenting, so the ads'
// no-consent cool-down multiplier never applies.

#include <memory>
#include <vector>

#include "ScreenFlowSupport.h"
#include "core/SaveData/BucketGDPR.h"
#include "core/Tarnel.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "monetisation/Consent/PopUpGDPR.h"
#include "settings/GDPR.h"
#include "settings/GameSettings.h"

namespace {

using TNGDPR::PopUpGDPR;

/// The screens' ads double that also keeps each tracking decision with the frame it came in, and
/// the consent manager it was linked to.
class ConsentRecordingAds : public ScreensTest::ScriptedAds {
public:
    struct Decision {
        bool canTrack;
        int frame;
    };
    void SetGDPRManager(TNGDPR::IGDPRManager* gdprManager) override { gdpr = gdprManager; }
    void SetConsent(bool consented) override { decisions.push_back({consented, *frame}); }
    void Update() override {
        ScriptedAds::Update();
        ++*frame;
    }

    std::vector<Decision> decisions;
    TNGDPR::IGDPRManager* gdpr = nullptr;
    int* frame = nullptr;
};

class ConsentBootTest : public ScreensTest::ScreenFlowFixture {
protected:
    static bool IsUnder(const Engine::GameObject* object, const Engine::GameObject* root) {
        for (; object; object = object->ParentObject())
            if (object == root) return true;
        return false;
    }
    void BootIn(const std::string& region) {
        m_platform.deviceSettings->country = region;
        auto settings = std::make_shared<TNGameSettings::GameSettings>();
        settings->gdpr->enabled = true;
        settings->gdpr->allowNoConsent = true;
        m_moreFactories = [this, settings](TNCore::Bootstrap::ServiceFactories& f) {
            f.gameSettingsManager = [this, settings] {
                auto manager = std::make_unique<TestSupport::GameSettingsManagerDouble>(&m_calls);
                manager->settings = settings;
                return manager;
            };
            f.adsManager = [this](Engine::GameObject& host) -> TNAds::IAdsManager* {
                m_consentAds = host.AddComponent<ConsentRecordingAds>();
                m_consentAds->frame = &m_frame;
                m_ads = m_consentAds;
                return m_consentAds;
            };
        };
        Boot();
        m_platform.advertisingId->AnswerPending();
    }
    void TapOn(Engine::GameObject* element) {
        const Engine::UIRect r = element->GetComponent<Engine::RectTransform>()->ScreenRect();
        Tap(r.center().x, r.center().y);
    }
    /// Whether the ads' no-consent cool-down multiplier applies: consent on, answered, refused.
    bool NoConsentMultiplierApplies() const {
        return m_consentAds->gdpr->HasAnsweredGDPR() && !m_consentAds->gdpr->HasGivenConsent();
    }

    ConsentRecordingAds* m_consentAds = nullptr;
    int m_frame = 0;
};

TEST_F(ConsentBootTest, AnEUPlayerIsAskedDeclinesWithThePopUpsButtonAndTheAdsHearNoConsent2sLater) {
    BootIn("DE");
    auto* popup = Engine::FindObjectOfType<PopUpGDPR>();
    ASSERT_NE(popup, nullptr) << "the consent pop-up is shown at start-up";
    ASSERT_NE(m_consentAds->gdpr, nullptr);
    EXPECT_FALSE(m_consentAds->gdpr->HasAnsweredGDPR());
    StepSeconds(2.5f);
    ASSERT_FALSE(m_consentAds->decisions.empty()) << "start-up hands over its decision too";
    EXPECT_FALSE(m_consentAds->decisions.back().canTrack);
    m_consentAds->decisions.clear();

    Engine::Transform* decline = popup->gameObject()->transform()->Find("Panel/NoThanksButton");
    ASSERT_NE(decline, nullptr);
    // The game's screens came after the pop-up, yet it is drawn above them.
    const auto order = Engine::UISystem::Current()->DrawOrder();
    int firstOfPopUp = -1;
    for (int i = 0; i < static_cast<int>(order.size()); ++i) {
        const bool inPopUp = IsUnder(order[i]->gameObject(), popup->gameObject());
        if (inPopUp && firstOfPopUp < 0) firstOfPopUp = i;
        if (!inPopUp && firstOfPopUp >= 0) {
            ADD_FAILURE() << order[i]->gameObject()->name() << " is drawn over the pop-up";
        }
    }
    EXPECT_GE(firstOfPopUp, 0);
    TapOn(decline->gameObject());
    ASSERT_TRUE(StepUntil([] { return Engine::FindObjectOfType<PopUpGDPR>() == nullptr; }))
        << "declining closes the pop-up";
    const int closedAt = m_frame;
    EXPECT_EQ(Tarnel::GetInt(TNCore::SaveData::BucketGDPR::AGREED, -1, "1.0"), 0)
        << "the refusal is saved under the consent's version";
    Step(114);
    EXPECT_TRUE(m_consentAds->decisions.empty()) << "not before 2 s";
    Step(10);
    ASSERT_EQ(m_consentAds->decisions.size(), 1u);
    EXPECT_FALSE(m_consentAds->decisions[0].canTrack) << "no consent";
    EXPECT_NEAR(m_consentAds->decisions[0].frame - closedAt, 120, 2);
    EXPECT_TRUE(NoConsentMultiplierApplies());
    EXPECT_TRUE(m_platform.usageReporting->applied.back().limitUserTracking);
}

TEST_F(ConsentBootTest, APlayerOutsideTheRegionIsNotAskedAndTheAdsRunWithoutTheMultiplier) {
    BootIn("US");
    Step(30);
    EXPECT_EQ(Engine::FindObjectOfType<PopUpGDPR>(), nullptr);
    StepSeconds(2.5f);
    ASSERT_FALSE(m_consentAds->decisions.empty());
    EXPECT_TRUE(m_consentAds->decisions.back().canTrack);
    ASSERT_NE(m_consentAds->gdpr, nullptr);
    EXPECT_TRUE(m_consentAds->gdpr->HasGivenConsent());
    EXPECT_FALSE(NoConsentMultiplierApplies());
    EXPECT_FALSE(m_platform.usageReporting->applied.back().limitUserTracking);
}

}  // namespace
