/*
 * Calls split over two independent routes: named events, progression events and the player id go
 * to the handler, typed records to the manager. Each call fetches its service pointer afresh and,
 * if there is none, does nothing or answers -1 or a null pointer. A record added as open can later
 * be looked up or closed by its type, or by the key returned when it was added. A record added as
 * closed goes over in one step and returns no key.
 */
#pragma once
// Access to analytics: named events go to the handler, typed records to the manager.

#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "core/Locator/ServiceHandle.h"
#include "core/Revovavo.h"
#include "core/Services/IAnalyticsHandler.h"
#include "core/Services/IAnalyticsManager.h"

namespace TNCore {

class Revovavo::AnalyticsAccess {
public:
    using Param = TNAnalytics::IAnalyticsHandler::Param;
    using ProgressPhase = TNAnalytics::IAnalyticsHandler::ProgressPhase;
    using ProgressState = TNAnalytics::IAnalyticsHandler::ProgressState;

    AnalyticsAccess(TNAnalytics::IAnalyticsHandler* analyticsHandler,
                    TNAnalytics::IAnalyticsManager* analyticsManager)
        : m_analyticsHandler(analyticsHandler), m_analyticsManager(analyticsManager) {}

    void SendEvent(const std::string& eventName) {
        if (auto* h = m_analyticsHandler.Get()) h->SendEvent(eventName);
    }
    void SendEvent(const std::string& eventName, const std::string& parameterName,
                   const TNCore::Utils::JsonValue& value) {
        if (auto* h = m_analyticsHandler.Get()) h->SendEvent(eventName, parameterName, value);
    }
    void SendEvent(const std::string& eventName, const std::vector<Param>& parameters) {
        if (auto* h = m_analyticsHandler.Get()) h->SendEvent(eventName, parameters);
    }
    // Level, stage and score are all 32-bit integers, so two of them swapped at a call still
    // compile; the order here is the order the handler receives.
    void SendProgressionEvent(std::int32_t level, std::int32_t stage, ProgressPhase phase,
                              ProgressState state, std::int32_t score) {
        if (auto* h = m_analyticsHandler.Get())
            h->SendProgressionEvent(level, stage, phase, state, score);
    }
    void SetPlayerID(const std::string& playerId) {
        if (auto* h = m_analyticsHandler.Get()) h->SetUserId(playerId);
    }

    // Goes to the manager's instant-event call, so the caller gets nothing back by which to reach
    // the record later.
    void AddClosedEvent(std::shared_ptr<TNAnalytics::BaseSchema> schema) {
        if (auto* m = m_analyticsManager.Get()) m->AddInstantEvent(std::move(schema));
    }
    void AddOpenEvent(std::shared_ptr<TNAnalytics::BaseSchema> schema) {
        if (auto* m = m_analyticsManager.Get()) m->AddOpenEvent(std::move(schema));
    }
    /// The key of the kept record, -1 without the manager.
    std::int32_t AddOpenEventWithKey(std::shared_ptr<TNAnalytics::BaseSchema> schema) {
        auto* m = m_analyticsManager.Get();
        return m ? m->AddOpenEventWithKey(std::move(schema)) : -1;
    }
    /// The open record of type T, or none.
    template <class T>
    std::shared_ptr<T> GetOpenEvent() {
        // The manager searches by the type_info of T and the cast then checks the object it
        // returned, so a record that is not a T comes out as null. On success the result shares
        // ownership with the manager's pointer.
        auto* m = m_analyticsManager.Get();
        return m ? std::dynamic_pointer_cast<T>(m->GetOpenEvent(typeid(T))) : nullptr;
    }
    /// The open record with that key when it is a T, or none.
    template <class T>
    std::shared_ptr<T> GetOpenEventWithKey(std::int32_t key) {
        // The key selects and T only filters: a record of another type reads as none, just as a
        // missing manager does. GetOpenRecordWithKey skips the cast and so tells the two apart.
        auto* m = m_analyticsManager.Get();
        return m ? std::dynamic_pointer_cast<T>(m->GetOpenEventWithKey(key)) : nullptr;
    }
    /// The open record with that key, whatever its type, or none.
    std::shared_ptr<TNAnalytics::BaseSchema> GetOpenRecordWithKey(std::int32_t key) {
        auto* m = m_analyticsManager.Get();
        return m ? m->GetOpenEventWithKey(key) : nullptr;
    }
    // T must be the same type as the one given to GetOpenEvent, since a base class has a different
    // type_info.
    template <class T>
    void CloseOpenEvent() {
        if (auto* m = m_analyticsManager.Get()) m->CloseOpenEvent(typeid(T));
    }
    // T cannot be deduced from the arguments and has to be written at the call; the manager
    // receives only the key.
    template <class T>
    void CloseOpenEventWithKey(std::int32_t key) {
        if (auto* m = m_analyticsManager.Get()) m->CloseOpenEventWithKey(key);
    }

private:
    ServiceHandle<TNAnalytics::IAnalyticsHandler> m_analyticsHandler;
    ServiceHandle<TNAnalytics::IAnalyticsManager> m_analyticsManager;
};

}  // namespace TNCore
