/*
 * Decides when house ads may appear and opens them, using the rules of a named location and the
 * delegate's templates. Initialise has to run first: it stores the delegate, the manager and the
 * location names that the later calls read. The ads manager's "can show" questions are not plain
 * queries, because a yes resets the location's saved ad count and a refused banner raises it. The
 * normal and the boot interstitial share ShowHouseInterstitial, which also saves the time that the
 * cool-down check reads.
 */
#include "monetisation/CrossPromotion/CrossPromotionDisplay.h"

#include <memory>

#include "core/Locator/CoreAccess.h"
#include "core/Revovavo.h"
#include "core/SaveData/BucketCrossPromotion.h"
#include "core/UI/PopUpBase.h"
#include "core/Utils/TimeUtils.h"
#include "engine/io/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "monetisation/CrossPromotion/CrossPromotionHelpers.h"
#include "monetisation/CrossPromotion/CrossPromotionLocation.h"
#include "monetisation/CrossPromotion/CrossPromotionManager.h"
#include "monetisation/CrossPromotion/CrossPromotionOwners.h"
#include "monetisation/CrossPromotion/CrossPromotionTypes.h"

namespace TNCrossPromotion {

using Bucket = TNCore::SaveData::BucketCrossPromotion;

namespace {

std::string NameOr(std::string answer, const char* fallback) {
    return answer.empty() ? std::string(fallback) : answer;
}

}  // namespace

// The default names are set before the delegate is looked at, so they hold without a delegate, and
// an empty answer from one falls back to the same default.
void CrossPromotionDisplay::Initialise(IDelegate* displayDelegate,
                                       ICrossPromotionManager* manager) {
    m_delegate = displayDelegate;
    // A manager of another class casts to null. Location() then finds nothing, and the
    // interstitial, boot, banner and ambient checks all refuse.
    m_crossPromotionManager = dynamic_cast<CrossPromotionManager*>(manager);
    m_crossPromotionInterstitialLocation = CrossPromotionTypes::INTERSTITIAL;
    m_crossPromotionBootInterstitialLocation = CrossPromotionTypes::BOOT_INTERS;
    m_crossPromotionBannerLocation = CrossPromotionTypes::BANNER;
    if (!m_delegate) return;
    m_crossPromotionInterstitialLocation = NameOr(
        m_delegate->GetCrossPromotionInterstitialLocation(), CrossPromotionTypes::INTERSTITIAL);
    m_crossPromotionBootInterstitialLocation = NameOr(
        m_delegate->GetCrossPromotionBootInterstitialLocation(), CrossPromotionTypes::BOOT_INTERS);
    m_crossPromotionBannerLocation =
        NameOr(m_delegate->GetCrossPromotionBannerLocation(), CrossPromotionTypes::BANNER);
}

// Looked up by name at each call, so no location pointer is kept here between calls. Callers have
// to handle null.
CrossPromotionLocation* CrossPromotionDisplay::Location(const std::string& name) const {
    return m_crossPromotionManager ? m_crossPromotionManager->GetLocationSettings(name) : nullptr;
}

bool CrossPromotionDisplay::CanShowCrossPromotionInterstitial() {
    if (!Helpers::HasInternet()) return false;
    CrossPromotionLocation* location = Location(m_crossPromotionInterstitialLocation);
    // CanShow() comes first because it changes nothing, while a yes from CanShow_AdsBetween()
    // resets the count. In the other order, a location with no ad to show would use up its turn.
    if (!location || !location->CanShow()) return false;
    return location->CanShow_AdsBetween();
}

bool CrossPromotionDisplay::IsCrossPromotionCoolingDown() {
    CrossPromotionLocation* location = Location(m_crossPromotionInterstitialLocation);
    // The parameter is in milliseconds and the division drops the rest: 90999 gives 90 seconds. A
    // missing location gives 0.
    const std::int64_t coolDown =
        location ? location->GetIntParam(CrossPromotionLocation::EXTRAPARAM_COOLDOWN) / 1000 : 0;
    auto* core = TNCore::Revovavo::Instance().Core();
    const std::int64_t last = core ? core->GetLong(Bucket::INTERSTITITAL_SHOWN_TIMESTAMP, 0) : 0;
    const std::int64_t now = TNCore::Utils::TimeUtils::GetEpochTimeMills() / 1000;
    // With a cool-down of 90 and a last show at second 1000, second 1090 is still cooling down and
    // 1091 is not. With nothing saved, last is 0 and the difference is the whole epoch time, so a
    // first interstitial is not held back.
    return now - last <= coolDown;
}

bool CrossPromotionDisplay::ShowHouseInterstitial(CrossPromotionLocation* location,
                                                  std::function<void()> onFinish,
                                                  const std::string& analyticsLocation) {
    const Engine::GameObject* popupTemplate =
        m_delegate ? m_delegate->GetCrossPromotionInterstitialTemplate() : nullptr;
    if (!popupTemplate || !location) {
        // The caller's continuation is owned here: it runs even when nothing can open.
        if (onFinish) onFinish();
        return false;
    }
    // A pop-up that cannot be placed (no root canvas) drops its closed callback: the
    // continuation is shared so that it still runs, once.
    auto finish = std::make_shared<std::function<void()>>(std::move(onFinish));
    // The function is moved out and the shared one cleared before it runs, so a second call finds
    // it empty, even one made from inside the continuation.
    const auto finishOnce = [finish] {
        std::function<void()> run = std::move(*finish);
        *finish = nullptr;
        if (run) run();
    };
    auto* popup = TNCore::UI::PopUpBase::ShowPopup<CrossPromotionInterstitialPopup>(popupTemplate,
                                                                                    finishOnce);
    // Whether or not the closed callback has already run, finishOnce runs the continuation at most
    // once.
    if (!popup) {
        finishOnce();
        return false;
    }
    popup->Init(location, analyticsLocation);
    // Saved only once a pop-up exists, so a failed opening starts no cool-down. A boot
    // interstitial passes here too and therefore delays the next normal one.
    if (auto* core = TNCore::Revovavo::Instance().Core())
        core->SetLong(Bucket::INTERSTITITAL_SHOWN_TIMESTAMP,
                      TNCore::Utils::TimeUtils::GetEpochTimeSeconds());
    return true;
}

// The result can be ignored because onFinish is run or handed to the pop-up on each path.
void CrossPromotionDisplay::ShowCrossPromotionInterstitial(std::function<void()> onFinish,
                                                           const std::string& analyticsLocation) {
    ShowHouseInterstitial(Location(m_crossPromotionInterstitialLocation), std::move(onFinish),
                          analyticsLocation);
}

// Another ad shown in the interstitial slot counts towards the number this location waits for
// between its own.
void CrossPromotionDisplay::OtherInsterstitialShown() {
    if (auto* location = Location(m_crossPromotionInterstitialLocation))
        location->IncreaseAdsBetweenCounter();
}

bool CrossPromotionDisplay::TryShowBootPromotionInterstitial(std::function<void()> onFinish) {
    // A missing template or network returns before the request flag is set, so a later call in the
    // same run can still try. After the flag is set, each further call answers false.
    if (!m_delegate || !m_delegate->GetCrossPromotionInterstitialTemplate()) return false;
    if (!Helpers::HasInternet() || m_bootCrossPromoInterstititalRequested) return false;
    CrossPromotionLocation* location = Location(m_crossPromotionBootInterstitialLocation);
    m_bootCrossPromoInterstititalRequested = true;
    // Nothing to show spends no boot count: the rule is asked only of a location that can show,
    // and a pop-up that would close at once is not opened (nor its cool-down started).
    if (!location || !location->CanShow()) return false;
    if (!location->CanShow_BootsBetween()) return false;
    Engine::Log::Info("cross-promotion: boot house interstitial at '" + location->Name() + "'");
    // The earlier refusals return without calling onFinish; from here on ShowHouseInterstitial
    // takes care of it.
    return ShowHouseInterstitial(location, std::move(onFinish), "boot");
}

bool CrossPromotionDisplay::CanShowCrossPromotionBanner() {
    if (!Helpers::HasInternet()) return false;
    CrossPromotionLocation* location = Location(m_crossPromotionBannerLocation);
    if (!location) return false;
    if (location->CanShow() && location->CanShow_AdsBetween()) return true;
    // Each refusal by the location's rules counts as one other ad. Once the first banner has been
    // allowed, with two ads between and no session minimum, the counts 0 and 1 are refused and
    // raised, and the third question finds 2 and answers true. Being offline or having no location
    // leaves the count alone.
    location->IncreaseAdsBetweenCounter();
    return false;
}

void CrossPromotionDisplay::ShowCrossPromotionBanner(std::function<void()> displayed,
                                                     std::function<void()> failed) {
    // The previous banner goes first, so at most one is held, and it is gone even when the new one
    // fails.
    BannerDestroy();
    auto* core = TNCore::Revovavo::Instance().Core();
    Engine::Canvas* canvas = core ? core->GetCanvas() : nullptr;
    const Engine::GameObject* bannerTemplate =
        m_delegate ? m_delegate->GetCrossPromotionBannerTemplate() : nullptr;
    // A banner that cannot be made reports failed at once: the ads manager waits for one of the
    // two answers and would otherwise keep the slot busy for the rest of the run.
    const auto cannotShow = [&failed](const char* why) {
        Engine::Log::Warning(std::string("cross-promotion: house banner not shown: ") + why);
        if (failed) failed();
    };
    // cannotShow refers to the failed parameter itself, so it may be called only before that
    // parameter is moved into Init below.
    if (!canvas || !bannerTemplate) return cannotShow(canvas ? "no template" : "no canvas");
    Engine::GameObject* banner = Engine::Instantiate(bannerTemplate, canvas->transform());
    if (!banner) return cannotShow("its template could not be made");
    auto* component = banner->GetComponent<CrossPromotionBanner>();
    if (!component) {
        // The copy is already under the canvas at this point and would stay there if it were not
        // destroyed.
        Engine::Object::Destroy(banner);
        return cannotShow("its template has no CrossPromotionBanner");
    }
    // Stored before Init, so that a callback run during Init can already reach this banner through
    // BannerDestroy().
    m_crossPromotionBanner = component;
    component->Init(Location(m_crossPromotionBannerLocation), std::move(displayed),
                    std::move(failed));
}

// Destroys the whole game object, not just the component, and clears the reference, so a repeated
// call does nothing.
void CrossPromotionDisplay::BannerDestroy() {
    if (auto* banner = m_crossPromotionBanner.Get()) Engine::Object::Destroy(banner->gameObject());
    m_crossPromotionBanner = nullptr;
}

bool CrossPromotionDisplay::TryShowCrossPromotionAmbient(Engine::Transform* container) {
    if (!m_delegate || !container) return false;
    const Engine::GameObject* ambientTemplate = m_delegate->GetCrossPromotionAmbientTemplate();
    // The location's rule and the template are both checked before anything is created under the
    // container.
    if (!m_crossPromotionManager ||
        !m_crossPromotionManager->CanShowCrossPromotionAtLocation(CrossPromotionTypes::AMBIENT) ||
        !ambientTemplate)
        return false;
    Engine::GameObject* panel = Engine::Instantiate(ambientTemplate, container);
    if (!panel) return false;
    // The result reports that the panel was made; the location is handed over only when the panel
    // carries the component.
    if (auto* ambient = panel->GetComponent<CrossPromotionAmbient>())
        ambient->Init(Location(CrossPromotionTypes::AMBIENT), "demo_loc", {});
    return true;
}

}  // namespace TNCrossPromotion
