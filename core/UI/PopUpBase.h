#pragma once
// Base component of every pop-up. A pop-up is cloned from a template (given directly or loaded by
// resource path, "Popups/" plus the pop-up's class name), placed on top of the root canvas and
// counted while it exists; it opens with its animator's entry state ("Intro" by convention) and
// closes with the negative button sound, its "Outro" state when it has one, and its closed
// callback. The back button closes a pop-up only when it is the single one open and does not
// refuse. Pop-ups that report themselves keep one open analytics record.
//
// Lifecycle: created, initialised (counted, listening to the back button), open, closing (outro
// playing, still counted), destroyed (count lowered, events raised). A pop-up that cannot be
// placed (no canvas, or the template lacks the pop-up component) is destroyed at once and never
// counted. `Close` acts once; later calls do nothing. Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/UI/UIAnimator.h"
#include "core/Utils/BaseBehaviour.h"
#include "engine/io/Assets.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Object.h"

namespace TNAnalytics {
class BaseSchema;
}

namespace TNCore::UI {

class PopUpBase : public Utils::BaseBehaviour {
public:
    using ClosedCallback = std::function<void()>;

    static constexpr const char* ANIM_INTRO = "Intro";
    static constexpr const char* ANIM_OUTRO = "Outro";

    /// How the pop-up analytics record is made and marked; set by the analytics service (its
    /// record type lives there). Without it pop-ups keep no record.
    struct SchemaHooks {
        /// A new record for a pop-up of the given full class name.
        std::function<std::shared_ptr<TNAnalytics::BaseSchema>(const std::string& popupType)>
            create;
        /// Records how the pop-up was closed ("Close" for the close button).
        std::function<void(const std::shared_ptr<TNAnalytics::BaseSchema>&,
                           const std::string& closeType)>
            setCloseType;
    };
    static SchemaHooks& Schemas();

    /// Clones `prefab` and shows the clone as a T; none when it could not be shown.
    template <class T>
    static T* ShowPopup(const Engine::GameObject* prefab, ClosedCallback onClosed) {
        if (!prefab) return nullptr;
        return InitialisePopup<T>(Engine::Instantiate(prefab), std::move(onClosed));
    }
    /// Loads the template at a resource path ("Popups/PopUpInfo") and shows a clone of it.
    template <class T>
    static T* ShowPopup(const std::string& resourcePath, ClosedCallback onClosed) {
        return ShowPopup<T>(Engine::Resources::LoadTemplate(resourcePath), std::move(onClosed));
    }
    /// Places `object` last under the root canvas and initialises its T; none (and the object
    /// destroyed) when there is no canvas or no T on it.
    template <class T>
    static T* InitialisePopup(Engine::GameObject* object, ClosedCallback onClosed) {
        if (!PlaceOnCanvas(object)) return nullptr;
        T* popup = object->GetComponent<T>();
        if (!popup) {
            Discard(object, "it has no pop-up component of the type asked for");
            return nullptr;
        }
        popup->Open(std::move(onClosed));
        return popup;
    }

    static bool IsTherePopupActive() { return s_popupsActive > 0; }
    static int NumPopupsActive() { return s_popupsActive; }

    /// Keeps the callback, counts the pop-up, finds its animator and starts listening to the back
    /// button. Called once by InitialisePopup.
    void InitialiseBase(ClosedCallback onClosed);
    /// Closes the pop-up: sound, "Outro" when it can play, then the closed callback and the
    /// object's destruction. Only the first call acts.
    void Close();
    /// The close button: marks the analytics record "Close", then closes.
    void OnClosedPopUpPressed();
    /// Opens the pop-up analytics record unless one is open.
    void CreateSchema();
    /// The open analytics record, or none.
    std::shared_ptr<TNAnalytics::BaseSchema> GetSchema();
    void HandleBackPressed();
    /// Whether the back button may close this pop-up.
    virtual bool AllowHardBackButtonPress() const { return true; }

    void OnDestroy() override;

    bool IsClosing() const { return m_closing; }
    std::int32_t AnalyticSchemaKey() const { return m_analyticSchemaKey; }

protected:
    ClosedCallback m_closedcallback;
    Engine::Ref<UIAnimator> m_uiAnimator;
    std::int32_t m_analyticSchemaKey = -1;

private:
    /// Re-parents under the root canvas as its last child; false (object destroyed) without one.
    static bool PlaceOnCanvas(Engine::GameObject* object);
    static void Discard(Engine::GameObject* object, const std::string& reason);
    void Open(ClosedCallback onClosed);
    void FinishClose();

    static int s_popupsActive;
    bool m_counted = false;
    bool m_closing = false;
};

}  // namespace TNCore::UI
