/*
 * Takes a pop-up from its placement under the root canvas to its destruction and keeps a shared
 * count of the open ones. Opening runs through PlaceOnCanvas and Open to InitialiseBase, which
 * counts the pop-up and subscribes it to the back button. Closing runs through Close to
 * FinishClose, either directly or from the outro's callback. FinishClose only asks for
 * destruction, so the count falls later, in OnDestroy. The analytics record is held by a key that
 * is negative while none is open.
 */
#include "core/UI/PopUpBase.h"

#include <typeinfo>
#include <utility>

#include "core/Audio/AudioSoundList.h"
#include "core/Events/CoreEvents.h"
#include "core/Events/UIEvents.h"
#include "core/Locator/AnalyticsAccess.h"
#include "core/Locator/AudioAccess.h"
#include "core/Locator/CoreAccess.h"
#include "core/Revovavo.h"
#include "core/Utils/TypeName.h"
#include "engine/animation/AnimationEvents.h"
#include "engine/io/Log.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"

namespace TNCore::UI {

namespace {

constexpr int CHANNEL_SFX = 2;

// What buttons and animation events of pop-up templates may call.
const bool s_operationsRegistered = [] {
    using E = const Engine::AnimationEvent&;
    // Bound by string: renaming the method leaves this working, while changing the string cuts off
    // templates that use it.
    Engine::AnimationEvents::Register<PopUpBase>("OnClosedPopUpPressed",
                                                 [](PopUpBase& p, E) { p.OnClosedPopUpPressed(); });
    Engine::AnimationEvents::Register<PopUpBase>("Close", [](PopUpBase& p, E) { p.Close(); });
    return true;
}();

// A missing audio service or sound list makes the close silent but does not stop it.
void PlayCloseSound() {
    auto* audio = Revovavo::Instance().Audio();
    if (!audio) return;
    TNAudio::AudioSoundList* sounds = audio->AudioSoundList();
    if (!sounds) return;
    audio->PlaySFX(sounds->ButtonNegative, 0, true, false, nullptr, CHANNEL_SFX, 1.f);
}

}  // namespace

int PopUpBase::s_popupsActive = 0;

PopUpBase::SchemaHooks& PopUpBase::Schemas() {
    // Built on first use, so hooks can be installed even from another static initialiser, whatever
    // the order.
    static SchemaHooks s_hooks;
    return s_hooks;
}

bool PopUpBase::PlaceOnCanvas(Engine::GameObject* object) {
    if (!object) return false;
    auto* core = Revovavo::Instance().Core();
    Engine::Canvas* canvas = core ? core->GetCanvas() : nullptr;
    if (!canvas) {
        // The object is destroyed here, so after false the caller must not touch it.
        Discard(object, "there is no root canvas (set the canvas of the core UI interface)");
        return false;
    }
    object->transform()->SetParent(canvas->transform(), false);
    object->transform()->SetAsLastSibling();
    return true;
}

void PopUpBase::Discard(Engine::GameObject* object, const std::string& reason) {
    // A clone nobody can reach or close would cover the screen for good.
    Engine::Log::Warning("pop-up '" + object->name() + "' was not shown: " + reason);
    Engine::Object::DestroyImmediate(object);
}

void PopUpBase::Open(ClosedCallback onClosed) {
    // Sent before the count rises; the UI event in InitialiseBase carries the new count.
    Events::CoreEvents::SendPopupShownEvent(this);
    InitialiseBase(std::move(onClosed));
}

void PopUpBase::InitialiseBase(ClosedCallback onClosed) {
    // A repeated call changes nothing: the first callback stays and the count is not raised twice.
    if (m_counted) return;
    m_closedcallback = std::move(onClosed);
    m_counted = true;
    ++s_popupsActive;
    m_uiAnimator = GetComponent<UIAnimator>();
    Events::UIEvents::SendPopUpShownEvent(s_popupsActive);
    Events::CoreEvents::SystemBackPressed().Add(this, &PopUpBase::HandleBackPressed);
}

void PopUpBase::Close() {
    if (m_closing) return;
    // Set before any callback can run, so a Close made from inside one returns at once.
    m_closing = true;
    PlayCloseSound();
    UIAnimator* animator = m_uiAnimator.Get();
    if (animator && animator->HasAnimationStateWithName(ANIM_OUTRO)) {
        // An outro that cannot play answers at once, so the pop-up then closes at once.
        Engine::Ref<PopUpBase> self(this);
        // Captures a Ref rather than `this`, because the pop-up may be destroyed before the outro
        // ends.
        animator->PlayAnimation(ANIM_OUTRO, [self] {
            if (PopUpBase* popup = self.Get()) popup->FinishClose();
        });
    } else {
        FinishClose();
    }
    // With an outro, the record closes as the outro begins, not when it ends.
    if (m_analyticSchemaKey >= 0) {
        if (auto* analytics = Revovavo::Instance().Analytics())
            analytics->CloseOpenEventWithKey<TNAnalytics::BaseSchema>(m_analyticSchemaKey);
        m_analyticSchemaKey = -1;
    }
}

void PopUpBase::FinishClose() {
    // Moved out first, so the callback cannot run twice and does not depend on the member while it
    // runs.
    ClosedCallback callback = std::move(m_closedcallback);
    m_closedcallback = nullptr;
    if (callback) callback();
    // The callback may already have destroyed the pop-up.
    if (!IsDestroyed() && gameObject()) Engine::Object::Destroy(gameObject());
}

void PopUpBase::OnClosedPopUpPressed() {
    if (m_analyticSchemaKey >= 0) {
        // The mark must come before Close, which resets the key and so makes GetSchema return
        // none.
        const std::shared_ptr<TNAnalytics::BaseSchema> schema = GetSchema();
        if (schema && Schemas().setCloseType) Schemas().setCloseType(schema, "Close");
    }
    Close();
}

void PopUpBase::CreateSchema() {
    if (m_analyticSchemaKey >= 0) return;
    auto* analytics = Revovavo::Instance().Analytics();
    if (!analytics || !Schemas().create) return;
    // `typeid(*this)` gives the derived class, so a PopUpInfo is recorded under its own name.
    std::shared_ptr<TNAnalytics::BaseSchema> schema =
        Schemas().create(Utils::FullTypeName(typeid(*this)));
    // The key stays -1, so a later call can try again.
    if (!schema) return;
    m_analyticSchemaKey = analytics->AddOpenEventWithKey(std::move(schema));
}

std::shared_ptr<TNAnalytics::BaseSchema> PopUpBase::GetSchema() {
    if (m_analyticSchemaKey < 0) return nullptr;
    auto* analytics = Revovavo::Instance().Analytics();
    return analytics ? analytics->GetOpenRecordWithKey(m_analyticSchemaKey) : nullptr;
}

void PopUpBase::HandleBackPressed() {
    // A pop-up playing its outro still counts: with one closing and one open the count is 2, and
    // the back button does nothing.
    if (NumPopupsActive() == 1 && AllowHardBackButtonPress()) Close();
}

void PopUpBase::OnDestroy() {
    BaseBehaviour::OnDestroy();
    // A pop-up discarded before InitialiseBase was never counted or subscribed, so it leaves
    // without events.
    if (!m_counted) return;
    m_counted = false;
    Events::CoreEvents::SendPopupClosedEvent(this);
    --s_popupsActive;
    Events::UIEvents::SendPopUpClosedEvent(s_popupsActive);
    Events::CoreEvents::SystemBackPressed().Remove(this, &PopUpBase::HandleBackPressed);
}

}  // namespace TNCore::UI
