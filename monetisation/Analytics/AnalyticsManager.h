#pragma once
// The typed analytics pipeline: schemas recorded at once, or kept open by their class or under a
// key until they are closed (or until the next pause or quit, which closes every open one). Every
// recorded schema goes to the registered output providers; the game registers none, so records
// stay on the device. Keys count 0, 1, 2, ... per process and are never reused. Main thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "core/Services/IAnalyticsManager.h"

namespace TNAnalytics {

class BaseSchema;

/// An output of the typed pipeline.
class BaseProvider {
public:
    virtual ~BaseProvider() = default;
    virtual void StartSession() = 0;
    virtual void FlushSession() = 0;
    virtual void LogEventInternal(const std::shared_ptr<BaseSchema>& schema) = 0;
    virtual void AppSuspendHasBegun(bool suspending) {}
    void LogEvent(const std::shared_ptr<BaseSchema>& schema) { LogEventInternal(schema); }
};

class AnalyticsManager : public IAnalyticsManager {
public:
    static constexpr const char* PREF_RECORDANALYTICS = "prefs_recordAnalytics";

    AnalyticsManager();
    ~AnalyticsManager() override;
    AnalyticsManager(const AnalyticsManager&) = delete;
    AnalyticsManager& operator=(const AnalyticsManager&) = delete;

    /// The user id is not used; makes the pop-ups keep their "player_popup" records.
    void Initialize(const std::optional<std::string>& userId) override;
    void RegisterProvider(std::shared_ptr<BaseProvider> provider);

    void AddInstantEvent(std::shared_ptr<BaseSchema> schema) override;
    /// Ignored while a schema of the same class is open.
    void AddOpenEvent(std::shared_ptr<BaseSchema> schema) override;
    /// -1 when the next key is still in use (only after the key counter wrapped around).
    std::int32_t AddOpenEventWithKey(std::shared_ptr<BaseSchema> schema) override;
    std::shared_ptr<BaseSchema> GetOpenEvent(std::type_index schemaType) override;
    std::shared_ptr<BaseSchema> GetOpenEventWithKey(std::int32_t key) override;
    void CloseOpenEvent(std::type_index schemaType) override;
    void CloseOpenEventWithKey(std::int32_t key) override;
    /// Records every open schema (by class first, then by key) and forgets them.
    void CloseAnyOpenEvents();
    void FlushSession();

    void AppSuspendHasBegun(bool suspending) override;
    void DoOnApplicationPause(bool paused) override;
    void DoOnApplicationQuit() override;

    std::size_t OpenEventCount() const { return m_openSchemas.size() + m_openKeySchemas.size(); }

private:
    void LogEvent(const std::shared_ptr<BaseSchema>& schema);

    std::vector<std::shared_ptr<BaseProvider>> m_providersList;
    // Kept in the order they were opened, so closing all records them in that order.
    std::vector<std::pair<std::type_index, std::shared_ptr<BaseSchema>>> m_openSchemas;
    std::map<std::int32_t, std::shared_ptr<BaseSchema>> m_openKeySchemas;
    std::int32_t m_openSchemaKeyIndex = 0;
    bool m_ownsPopupHooks = false;
};

}  // namespace TNAnalytics
